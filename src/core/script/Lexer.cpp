/*
 * Turns script text into tokens one call of next() at a time, tracking the line and line start so
 * every token gets a SourcePos. Blanks and the three comment forms are skipped first; then the
 * first character picks words, numbers, strings or punctuation. Reserved words are matched through
 * an index built at compile time by length and first letter. Identifiers and plain quoted strings
 * are views into the text, while strings that need decoding are copied into the arena. On bad
 * input, fail stores the message and position and false is returned; describeToken names token
 * kinds for messages.
 */
#include "Lexer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarvex::script {

namespace {

struct ReservedWord
{
    const char* word;
    TokenKind kind;
};

// Sorted by word; describeToken names the reserved words from here.
constexpr ReservedWord reservedWords[] = {
    {"and", TokenKind::KwAnd},
    {"array", TokenKind::KwArray},
    {"begin", TokenKind::KwBegin},
    {"case", TokenKind::KwCase},
    {"const", TokenKind::KwConst},
    {"div", TokenKind::KwDiv},
    {"do", TokenKind::KwDo},
    {"downto", TokenKind::KwDownto},
    {"else", TokenKind::KwElse},
    {"end", TokenKind::KwEnd},
    {"for", TokenKind::KwFor},
    {"forward", TokenKind::KwForward},
    {"function", TokenKind::KwFunction},
    {"if", TokenKind::KwIf},
    {"in", TokenKind::KwIn},
    {"mod", TokenKind::KwMod},
    {"not", TokenKind::KwNot},
    {"of", TokenKind::KwOf},
    {"or", TokenKind::KwOr},
    {"out", TokenKind::KwOut},
    {"procedure", TokenKind::KwProcedure},
    {"program", TokenKind::KwProgram},
    {"record", TokenKind::KwRecord},
    {"repeat", TokenKind::KwRepeat},
    {"shl", TokenKind::KwShl},
    {"shr", TokenKind::KwShr},
    {"then", TokenKind::KwThen},
    {"to", TokenKind::KwTo},
    {"type", TokenKind::KwType},
    {"until", TokenKind::KwUntil},
    {"uses", TokenKind::KwUses},
    {"var", TokenKind::KwVar},
    {"while", TokenKind::KwWhile},
    {"with", TokenKind::KwWith},
    {"xor", TokenKind::KwXor},
};

// Must be at least the length of the longest entry; a longer word would never be indexed.
constexpr std::size_t longestReservedWord = 9;

// The reserved words by length and first letter, so that a word is compared with at most a few of them.
struct ReservedIndex
{
    // Per length and letter: the range [first, first + count) of entries in `words`.
    struct Bucket
    {
        // unsigned char holds indexes up to 255, enough for the table's 35 entries.
        unsigned char first = 0;
        unsigned char count = 0;
    };
    Bucket buckets[longestReservedWord + 1][26]{};
    std::size_t lengths[std::size(reservedWords)]{};
    ReservedWord words[std::size(reservedWords)]{};

    constexpr ReservedIndex()
    {
        std::size_t n = 0;
        // Entries are laid out by length, then letter, then table order, so each bucket is
        // contiguous. For example, length 2 with 'i' holds "if" and "in". Lengths 0 and 1 stay
        // empty.
        for (std::size_t len = 2; len <= longestReservedWord; ++len) {
            for (int letter = 0; letter < 26; ++letter) {
                buckets[len][letter].first = static_cast<unsigned char>(n);
                for (const ReservedWord& w : reservedWords) {
                    std::size_t wordLength = 0;
                    while (w.word[wordLength] != 0)
                        ++wordLength;
                    if (wordLength == len && w.word[0] == 'a' + letter) {
                        lengths[n] = wordLength;
                        words[n++] = w;
                        ++buckets[len][letter].count;
                    }
                }
            }
        }
    }
};

constexpr ReservedIndex reservedIndex;

// `lower` holds the word's `n` characters, ASCII and lowered.
TokenKind classifyWord(const char* lower, std::size_t n)
{
    // Words too short or too long, or not starting with a lowercase ASCII letter, cannot be
    // reserved.
    if (n < 2 || n > longestReservedWord || lower[0] < 'a' || lower[0] > 'z')
        return TokenKind::Identifier;
    const ReservedIndex::Bucket bucket = reservedIndex.buckets[n][lower[0] - 'a'];
    for (std::size_t k = bucket.first; k < std::size_t(bucket.first) + bucket.count; ++k) {
        const char* word = reservedIndex.words[k].word;
        // Starts at the second character because the bucket already matched the first and the
        // length. Reaching n means a full match, so "IN", lowered to "in", fails against "if" and
        // then matches "in".
        std::size_t i = 1;
        while (i < n && word[i] == lower[i])
            ++i;
        if (i == n)
            return reservedIndex.words[k].kind;
    }
    return TokenKind::Identifier;
}

// The ASCII characters an identifier may hold.
struct IdentTable
{
    bool part[128]{};
    constexpr IdentTable()
    {
        for (int c = 0; c < 128; ++c)
            part[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
};

constexpr IdentTable identTable;

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isIdentStart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
    // Outside ASCII, any Unicode letter may start an identifier.
    return c.isLetter();
}

bool isHex(QChar c)
{
    return hexValue(c) >= 0;
}

} // namespace

QString describeToken(TokenKind kind)
{
    switch (kind) {
    case TokenKind::EndOfText:
        return QStringLiteral("end of text");
    case TokenKind::Identifier:
        return QStringLiteral("identifier");
    case TokenKind::IntegerLiteral:
    case TokenKind::FloatLiteral:
        return QStringLiteral("number");
    case TokenKind::StringLiteral:
        return QStringLiteral("string constant");
    case TokenKind::Plus:
        return QStringLiteral("'+'");
    case TokenKind::Minus:
        return QStringLiteral("'-'");
    case TokenKind::Star:
        return QStringLiteral("'*'");
    case TokenKind::Slash:
        return QStringLiteral("'/'");
    case TokenKind::Equal:
        return QStringLiteral("'='");
    case TokenKind::NotEqual:
        return QStringLiteral("'<>'");
    case TokenKind::Less:
        return QStringLiteral("'<'");
    case TokenKind::LessEqual:
        return QStringLiteral("'<='");
    case TokenKind::Greater:
        return QStringLiteral("'>'");
    case TokenKind::GreaterEqual:
        return QStringLiteral("'>='");
    case TokenKind::Assign:
        return QStringLiteral("':='");
    case TokenKind::LeftParen:
        return QStringLiteral("'('");
    case TokenKind::RightParen:
        return QStringLiteral("')'");
    case TokenKind::LeftBracket:
        return QStringLiteral("'['");
    case TokenKind::RightBracket:
        return QStringLiteral("']'");
    case TokenKind::Dot:
        return QStringLiteral("'.'");
    case TokenKind::DotDot:
        return QStringLiteral("'..'");
    case TokenKind::Comma:
        return QStringLiteral("','");
    case TokenKind::Semicolon:
        return QStringLiteral("';'");
    case TokenKind::Colon:
        return QStringLiteral("':'");
    case TokenKind::Caret:
        return QStringLiteral("'^'");
    case TokenKind::At:
        return QStringLiteral("'@'");
    default:
        break;
    }
    // Reserved words are named in quotes, such as 'begin'; any other kind falls back to "token".
    for (const ReservedWord& w : reservedWords) {
        if (w.kind == kind)
            return QLatin1Char('\'') + QLatin1String(w.word) + QLatin1Char('\'');
    }
    return QStringLiteral("token");
}

// Identifier and string tokens are views over m_data, the characters of text as passed here.
Lexer::Lexer(const QString& text, Arena& arena)
    : m_text(text), m_arena(arena), m_data(text.constData()), m_size(text.size())
{}

bool Lexer::fail(SourcePos pos, const QString& text)
{
    m_error = text;
    m_errorPos = pos;
    // Always false, so callers can return fail(...) directly.
    return false;
}

void Lexer::skipTo(qsizetype end)
{
    // Counts newlines while advancing, so line and column stay right after a comment was scanned
    // with a separate index.
    for (; m_index < end; ++m_index) {
        if (m_data[m_index] == QLatin1Char('\n')) {
            m_lineStart = m_index + 1;
            ++m_line;
        }
    }
}

// Returns false on an unterminated comment (error set). A NUL character ends the text, in a comment too.
bool Lexer::skipBlanksAndComments()
{
    for (;;) {
        char16_t u = 0;
        while (m_index < m_size) {
            u = m_data[m_index].unicode();
            if (u == ' ' || u == '\t' || u == '\r') {
                ++m_index;
            } else if (u == '\n') {
                m_lineStart = ++m_index;
                ++m_line;
            } else {
                break;
            }
        }
        // The end of text or a NUL stops skipping; next then sees the null character.
        if (m_index >= m_size || u == 0)
            return true;
        // Other Unicode spaces are skipped one at a time and never count as line breaks.
        if (QChar::isSpace(u)) {
            ++m_index;
        } else if (u == '/' && peek(1) == QLatin1Char('/')) {
            qsizetype end = m_index;
            // The newline is left in place, so the next pass counts it.
            while (end < m_size && m_data[end] != QLatin1Char('\n') && !m_data[end].isNull())
                ++end;
            m_index = end; // no line break before `end`
        } else if (u == '{') {
            const SourcePos start = here();
            qsizetype end = m_index;
            while (end < m_size && m_data[end] != QLatin1Char('}') && !m_data[end].isNull())
                ++end;
            // Reaching the end or a NUL without a closing brace is reported at the comment's
            // start.
            skipTo(end);
            if (peek().isNull()) {
                fail(start, QStringLiteral("Unterminated comment"));
                return false;
            }
            ++m_index;
        } else if (u == '(' && peek(1) == QLatin1Char('*')) {
            const SourcePos start = here();
            // The scan starts past "(*", so "(*)" does not close itself.
            qsizetype end = m_index + 2;
            while (
                end < m_size && !m_data[end].isNull() &&
                !(m_data[end] == QLatin1Char('*') && end + 1 < m_size && m_data[end + 1] == QLatin1Char(')')))
                ++end;
            skipTo(end);
            if (peek().isNull()) {
                fail(start, QStringLiteral("Unterminated comment"));
                return false;
            }
            // Skips the closing "*)".
            m_index += 2;
        } else {
            return true;
        }
    }
}

bool Lexer::next(Token& token)
{
    if (!skipBlanksAndComments())
        return false;
    const SourcePos start = here();
    token = Token();
    token.pos = start;
    const QChar c = peek();
    // At the end of text or a NUL this returns true with a default Token at that position.
    if (c.isNull())
        return true;
    if (isIdentStart(c))
        return word(token);
    // "$" starts a number only before a hex digit; a lone "$" falls through to the invalid
    // character error.
    if (isAsciiDigit(c) || (c == QLatin1Char('$') && isHex(peek(1))))
        return number(token);
    if (c == QLatin1Char('\'') || c == QLatin1Char('#'))
        return stringLiteral(token);

    const auto single = [&](TokenKind kind) {
        advance();
        token.kind = kind;
        return true;
    };
    const auto pair = [&](TokenKind kind) {
        advance();
        advance();
        token.kind = kind;
        return true;
    };
    // The next character decides two-character tokens such as "<>", ":=" and "..".
    const QChar n = peek(1);
    switch (c.unicode()) {
    case '+':
        return single(TokenKind::Plus);
    case '-':
        return single(TokenKind::Minus);
    case '*':
        return single(TokenKind::Star);
    case '/':
        return single(TokenKind::Slash);
    case '=':
        return single(TokenKind::Equal);
    case '(':
        return single(TokenKind::LeftParen);
    case ')':
        return single(TokenKind::RightParen);
    case '[':
        return single(TokenKind::LeftBracket);
    case ']':
        return single(TokenKind::RightBracket);
    case ',':
        return single(TokenKind::Comma);
    case ';':
        return single(TokenKind::Semicolon);
    case '^':
        return single(TokenKind::Caret);
    case '@':
        return single(TokenKind::At);
    case '<':
        if (n == QLatin1Char('='))
            return pair(TokenKind::LessEqual);
        if (n == QLatin1Char('>'))
            return pair(TokenKind::NotEqual);
        return single(TokenKind::Less);
    case '>':
        return n == QLatin1Char('=') ? pair(TokenKind::GreaterEqual) : single(TokenKind::Greater);
    case ':':
        return n == QLatin1Char('=') ? pair(TokenKind::Assign) : single(TokenKind::Colon);
    case '.':
        return n == QLatin1Char('.') ? pair(TokenKind::DotDot) : single(TokenKind::Dot);
    default:
        break;
    }
    return fail(start, QStringLiteral("Invalid character '%1'").arg(c));
}

bool Lexer::word(Token& token)
{
    // Identifiers hold no line breaks: the column follows from the index. The word is lowered as it is
    // read, as far as a reserved word could go.
    const qsizetype from = m_index;
    // Ten slots; only indexes 0 to 9 are written, and longer words are rejected by classifyWord
    // before it reads them.
    char lower[longestReservedWord + 1];
    bool ascii = true;
    while (m_index < m_size) {
        const char16_t u = m_data[m_index].unicode();
        if (u < 128) {
            if (!identTable.part[u])
                break;
            const qsizetype k = m_index - from;
            if (k <= qsizetype(longestReservedWord))
                lower[k] = char(u >= 'A' && u <= 'Z' ? u + 32 : u);
        } else if (QChar::isLetterOrNumber(u)) {
            ascii = false;
        } else {
            break;
        }
        ++m_index;
    }
    const auto n = std::size_t(m_index - from);
    token.kind = ascii ? classifyWord(lower, n) : TokenKind::Identifier;
    if (token.kind == TokenKind::Identifier)
        token.text = QStringView(m_data + from, m_index - from);
    return true;
}

bool Lexer::number(Token& token)
{
    const SourcePos start = token.pos;
    if (peek() == QLatin1Char('$')) {
        advance();
        // A hex literal is always an integer token, never a float.
        std::uint64_t value = 0;
        while (isHex(peek())) {
            value = value * 16 + static_cast<std::uint64_t>(hexValue(peek()));
            if (value > 0x7FFFFFFFFFFFFFFFull)
                return fail(start, QStringLiteral("Number is too large"));
            advance();
        }
        token.kind = TokenKind::IntegerLiteral;
        token.intValue = static_cast<std::int64_t>(value);
        return true;
    }
    const qsizetype from = m_index;
    while (isAsciiDigit(peek()))
        advance();
    bool isFloat = false;
    // "1..5" is a range, not the number 1.
    if (peek() == QLatin1Char('.') && isAsciiDigit(peek(1))) {
        isFloat = true;
        advance();
        while (isAsciiDigit(peek()))
            advance();
    }
    // An exponent needs a digit after the "e" or after its sign. "2e3" is a float, while "2ex"
    // lexes as 2 followed by the identifier "ex".
    if (peek().toLower() == QLatin1Char('e') &&
        (isAsciiDigit(peek(1)) ||
         ((peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) && isAsciiDigit(peek(2))))) {
        isFloat = true;
        advance();
        advance();
        while (isAsciiDigit(peek()))
            advance();
    }
    const QStringView text = QStringView(m_text).mid(from, m_index - from);
    if (!isFloat) {
        std::uint64_t value = 0;
        bool fits = true;
        for (QChar c : text) {
            const std::uint64_t digit = std::uint64_t(c.unicode() - '0');
            // The test is made before multiplying. 9223372036854775807 fits, while
            // 9223372036854775808 fails at its last digit and is read as a float.
            if (value > (std::uint64_t(INT64_MAX) - digit) / 10)
                fits = false;
            value = value * 10 + digit;
        }
        if (fits) {
            token.kind = TokenKind::IntegerLiteral;
            token.intValue = std::int64_t(value);
            return true;
        }
        // Too large for Int64: read as a float, as Delphi does.
    }
    // The digits are ASCII; from_chars reads them without any locale.
    char small[64];
    QByteArray large;
    const char* digits = small;
    // Up to 64 characters are copied to the stack; longer text goes through a Latin-1 copy.
    if (text.size() <= qsizetype(sizeof small)) {
        for (qsizetype k = 0; k < text.size(); ++k)
            small[k] = char(text[k].unicode());
    } else {
        large = text.toLatin1();
        digits = large.constData();
    }
    const auto parsed = std::from_chars(digits, digits + text.size(), token.floatValue);
    // An out-of-range value such as 1e400 makes from_chars report an error, which is reported as
    // an invalid number.
    if (parsed.ec != std::errc() || !std::isfinite(token.floatValue))
        return fail(start, QStringLiteral("Invalid number '%1'").arg(text));
    token.kind = TokenKind::FloatLiteral;
    return true;
}

// string = { "'" chars "'" | "#" number } .
bool Lexer::stringLiteral(Token& token)
{
    const SourcePos start = token.pos;
    token.kind = TokenKind::StringLiteral;
    // The common case, one quoted part without doubled quotes, is a view into the text.
    if (peek() == QLatin1Char('\'')) {
        qsizetype end = m_index + 1;
        while (end < m_size && m_data[end] != QLatin1Char('\'') && m_data[end] != QLatin1Char('\n') &&
               !m_data[end].isNull())
            ++end;
        // The fast path applies only if the closing quote is not followed by another quote or "#".
        // So 'abc' becomes a view of abc, while 'it''s' or 'a'#10 are decoded. An empty '' leaves
        // text unset.
        if (end < m_size && m_data[end] == QLatin1Char('\'') &&
            (end + 1 >= m_size ||
             (m_data[end + 1] != QLatin1Char('\'') && m_data[end + 1] != QLatin1Char('#')))) {
            if (end > m_index + 1)
                token.text = QStringView(m_data + m_index + 1, end - m_index - 1);
            while (m_index <= end)
                advance();
            return true;
        }
    }
    QString decoded;
    for (;;) {
        if (peek() == QLatin1Char('\'')) {
            advance();
            for (;;) {
                const QChar c = peek();
                if (c.isNull() || c == QLatin1Char('\n'))
                    return fail(start, QStringLiteral("Unterminated string"));
                advance();
                if (c == QLatin1Char('\'')) {
                    // Two quotes in a row add one quote to the text; a single quote ends this
                    // part.
                    if (peek() != QLatin1Char('\''))
                        break;
                    advance();
                }
                decoded += c;
            }
        } else if (peek() == QLatin1Char('#')) {
            advance();
            std::uint32_t code = 0;
            bool any = false;
            if (peek() == QLatin1Char('$')) {
                advance();
                // The loop stops once the code passes 0xFFFF, so it cannot overflow. #65 gives
                // "A", while #70000 or a bare "#" is an invalid character code.
                while (isHex(peek()) && code <= 0xFFFF) {
                    code = code * 16 + static_cast<std::uint32_t>(hexValue(peek()));
                    any = true;
                    advance();
                }
            } else {
                while (isAsciiDigit(peek()) && code <= 0xFFFF) {
                    code = code * 10 + static_cast<std::uint32_t>(peek().digitValue());
                    any = true;
                    advance();
                }
            }
            if (!any || code > 0xFFFF)
                return fail(start, QStringLiteral("Invalid character code"));
            decoded += QChar(static_cast<char16_t>(code));
        } else {
            // decoded stays null only if nothing was added. Otherwise it is copied into the arena,
            // because the local string ends with this call.
            if (!decoded.isNull())
                token.text = m_arena.copy(decoded);
            return true;
        }
    }
}

} // namespace tarvex::script
