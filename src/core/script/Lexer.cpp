#include "Lexer.h"

#include <QHash>

#include <cmath>

namespace tarvex::script {

namespace {

const QHash<QString, TokenKind>& reservedWords()
{
    static const QHash<QString, TokenKind> words = {
        {QStringLiteral("and"), TokenKind::KwAnd},
        {QStringLiteral("array"), TokenKind::KwArray},
        {QStringLiteral("begin"), TokenKind::KwBegin},
        {QStringLiteral("case"), TokenKind::KwCase},
        {QStringLiteral("const"), TokenKind::KwConst},
        {QStringLiteral("div"), TokenKind::KwDiv},
        {QStringLiteral("do"), TokenKind::KwDo},
        {QStringLiteral("downto"), TokenKind::KwDownto},
        {QStringLiteral("else"), TokenKind::KwElse},
        {QStringLiteral("end"), TokenKind::KwEnd},
        {QStringLiteral("for"), TokenKind::KwFor},
        {QStringLiteral("forward"), TokenKind::KwForward},
        {QStringLiteral("function"), TokenKind::KwFunction},
        {QStringLiteral("if"), TokenKind::KwIf},
        {QStringLiteral("in"), TokenKind::KwIn},
        {QStringLiteral("mod"), TokenKind::KwMod},
        {QStringLiteral("not"), TokenKind::KwNot},
        {QStringLiteral("of"), TokenKind::KwOf},
        {QStringLiteral("or"), TokenKind::KwOr},
        {QStringLiteral("out"), TokenKind::KwOut},
        {QStringLiteral("procedure"), TokenKind::KwProcedure},
        {QStringLiteral("program"), TokenKind::KwProgram},
        {QStringLiteral("record"), TokenKind::KwRecord},
        {QStringLiteral("repeat"), TokenKind::KwRepeat},
        {QStringLiteral("shl"), TokenKind::KwShl},
        {QStringLiteral("shr"), TokenKind::KwShr},
        {QStringLiteral("then"), TokenKind::KwThen},
        {QStringLiteral("to"), TokenKind::KwTo},
        {QStringLiteral("type"), TokenKind::KwType},
        {QStringLiteral("until"), TokenKind::KwUntil},
        {QStringLiteral("uses"), TokenKind::KwUses},
        {QStringLiteral("var"), TokenKind::KwVar},
        {QStringLiteral("while"), TokenKind::KwWhile},
        {QStringLiteral("with"), TokenKind::KwWith},
        {QStringLiteral("xor"), TokenKind::KwXor},
    };
    return words;
}

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isHex(QChar c)
{
    return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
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
    for (auto it = reservedWords().cbegin(); it != reservedWords().cend(); ++it) {
        if (it.value() == kind)
            return QLatin1Char('\'') + it.key() + QLatin1Char('\'');
    }
    return QStringLiteral("token");
}

Lexer::Lexer(const QString& text) : m_text(text) {}

QChar Lexer::peek(int ahead) const
{
    const qsizetype at = m_index + ahead;
    return at < m_text.size() ? m_text.at(at) : QChar();
}

void Lexer::advance()
{
    if (m_index >= m_text.size())
        return;
    if (m_text.at(m_index) == QLatin1Char('\n')) {
        ++m_line;
        m_column = 1;
    } else {
        ++m_column;
    }
    ++m_index;
}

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
    if (c.isDigit() || (c == QLatin1Char('$') && isHex(peek(1))))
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
    token.text = m_text.mid(from, m_index - from);
    const auto it = reservedWords().constFind(token.text.toLower());
    token.kind = it == reservedWords().cend() ? TokenKind::Identifier : it.value();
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
    while (peek().isDigit())
        advance();
    bool isFloat = false;
    // "1..5" is a range, not the number 1.
    if (peek() == QLatin1Char('.') && peek(1).isDigit()) {
        isFloat = true;
        advance();
        while (peek().isDigit())
            advance();
    }
    if (peek().toLower() == QLatin1Char('e') &&
        (peek(1).isDigit() ||
         ((peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) && peek(2).isDigit()))) {
        isFloat = true;
        advance();
        advance();
        while (peek().isDigit())
            advance();
    }
    const QString text = m_text.mid(from, m_index - from);
    if (!isFloat) {
        bool ok = false;
        token.intValue = text.toLongLong(&ok);
        if (ok) {
            token.kind = TokenKind::IntegerLiteral;
            return token;
        }
        // Too large for Int64: read as a float, as Delphi does.
    }
    bool ok = false;
    token.floatValue = text.toDouble(&ok);
    if (!ok || !std::isfinite(token.floatValue))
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
                while (peek().isDigit() && code <= 0xFFFF) {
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
