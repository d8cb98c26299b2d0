#include "Lexer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tarvex::script {

namespace {

struct ReservedWord
{
    const char* word;
    TokenKind kind;
};

// Sorted by word, for a binary search without allocating.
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

TokenKind classifyWord(QStringView text)
{
    char lower[12];
    const qsizetype n = text.size();
    if (n < 2 || n >= qsizetype(sizeof lower))
        return TokenKind::Identifier;
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = text[k].unicode();
        if (c >= 128)
            return TokenKind::Identifier;
        lower[k] = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    // The table is sorted, so the words of one first letter are adjacent.
    for (const ReservedWord& w : reservedWords) {
        if (w.word[0] > lower[0])
            break;
        if (w.word[0] == lower[0] && std::strlen(w.word) == size_t(n) &&
            std::memcmp(w.word, lower, size_t(n)) == 0)
            return w.kind;
    }
    return TokenKind::Identifier;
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
    return c.isLetter();
}

bool isIdentPart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
    return c.isLetterOrNumber();
}

bool isHex(QChar c)
{
    return isAsciiDigit(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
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
    for (const ReservedWord& w : reservedWords) {
        if (w.kind == kind)
            return QLatin1Char('\'') + QLatin1String(w.word) + QLatin1Char('\'');
    }
    return QStringLiteral("token");
}

Lexer::Lexer(const QString& text) : m_text(text), m_data(text.constData()), m_size(text.size()) {}

std::optional<Token> Lexer::fail(SourcePos pos, const QString& text)
{
    m_error = text;
    m_errorPos = pos;
    return std::nullopt;
}

// Returns false on an unterminated comment (error set).
bool Lexer::skipBlanksAndComments()
{
    for (;;) {
        const QChar c = peek();
        if (c.isNull())
            return true;
        if (c.isSpace()) {
            advance();
        } else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
            while (!peek().isNull() && peek() != QLatin1Char('\n'))
                advance();
        } else if (c == QLatin1Char('{')) {
            const SourcePos start{m_line, m_column};
            while (!peek().isNull() && peek() != QLatin1Char('}'))
                advance();
            if (peek().isNull()) {
                fail(start, QStringLiteral("Unterminated comment"));
                return false;
            }
            advance();
        } else if (c == QLatin1Char('(') && peek(1) == QLatin1Char('*')) {
            const SourcePos start{m_line, m_column};
            advance();
            advance();
            while (!peek().isNull() && !(peek() == QLatin1Char('*') && peek(1) == QLatin1Char(')')))
                advance();
            if (peek().isNull()) {
                fail(start, QStringLiteral("Unterminated comment"));
                return false;
            }
            advance();
            advance();
        } else {
            return true;
        }
    }
}

std::optional<Token> Lexer::next()
{
    if (!skipBlanksAndComments())
        return std::nullopt;
    const SourcePos start{m_line, m_column};
    Token token;
    token.pos = start;
    const QChar c = peek();
    if (c.isNull())
        return token;
    if (isIdentStart(c))
        return word(start);
    if (isAsciiDigit(c) || (c == QLatin1Char('$') && isHex(peek(1))))
        return number(start);
    if (c == QLatin1Char('\'') || c == QLatin1Char('#'))
        return stringLiteral(start);

    const auto single = [&](TokenKind kind) {
        advance();
        token.kind = kind;
        return token;
    };
    const auto pair = [&](TokenKind kind) {
        advance();
        advance();
        token.kind = kind;
        return token;
    };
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

Token Lexer::word(SourcePos start)
{
    const qsizetype from = m_index;
    while (isIdentPart(peek()))
        advance();
    Token token;
    token.pos = start;
    const QStringView text = QStringView(m_text).mid(from, m_index - from);
    token.kind = classifyWord(text);
    if (token.kind == TokenKind::Identifier)
        token.text = text.toString();
    return token;
}

std::optional<Token> Lexer::number(SourcePos start)
{
    Token token;
    token.pos = start;
    if (peek() == QLatin1Char('$')) {
        advance();
        std::uint64_t value = 0;
        while (isHex(peek())) {
            value = value * 16 + static_cast<std::uint64_t>(QString(peek()).toInt(nullptr, 16));
            if (value > 0x7FFFFFFFFFFFFFFFull)
                return fail(start, QStringLiteral("Number is too large"));
            advance();
        }
        token.kind = TokenKind::IntegerLiteral;
        token.intValue = static_cast<std::int64_t>(value);
        return token;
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
            if (value > (std::uint64_t(INT64_MAX) - digit) / 10)
                fits = false;
            value = value * 10 + digit;
        }
        if (fits) {
            token.kind = TokenKind::IntegerLiteral;
            token.intValue = std::int64_t(value);
            return token;
        }
        // Too large for Int64: read as a float, as Delphi does.
    }
    // The digits are ASCII; from_chars reads them without any locale.
    QByteArray latin = text.toLatin1();
    const auto parsed =
        std::from_chars(latin.constData(), latin.constData() + latin.size(), token.floatValue);
    if (parsed.ec != std::errc() || !std::isfinite(token.floatValue))
        return fail(start, QStringLiteral("Invalid number '%1'").arg(text));
    token.kind = TokenKind::FloatLiteral;
    return token;
}

// string = { "'" chars "'" | "#" number } .
std::optional<Token> Lexer::stringLiteral(SourcePos start)
{
    Token token;
    token.pos = start;
    token.kind = TokenKind::StringLiteral;
    for (;;) {
        if (peek() == QLatin1Char('\'')) {
            advance();
            for (;;) {
                const QChar c = peek();
                if (c.isNull() || c == QLatin1Char('\n'))
                    return fail(start, QStringLiteral("Unterminated string"));
                advance();
                if (c == QLatin1Char('\'')) {
                    if (peek() != QLatin1Char('\''))
                        break;
                    advance();
                }
                token.text += c;
            }
        } else if (peek() == QLatin1Char('#')) {
            advance();
            std::uint32_t code = 0;
            bool any = false;
            if (peek() == QLatin1Char('$')) {
                advance();
                while (isHex(peek()) && code <= 0xFFFF) {
                    code = code * 16 + static_cast<std::uint32_t>(QString(peek()).toInt(nullptr, 16));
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
            token.text += QChar(static_cast<char16_t>(code));
        } else {
            return token;
        }
    }
}

} // namespace tarvex::script
