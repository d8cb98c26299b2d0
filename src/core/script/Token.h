#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace tarvex::script {

// A place in the script text; lines and columns count from 1.
struct SourcePos
{
    int line = 1;
    int column = 1;
};

enum class TokenKind {
    EndOfText,
    Identifier,
    IntegerLiteral,
    FloatLiteral,
    StringLiteral,
    // Punctuation and operators.
    Plus,
    Minus,
    Star,
    Slash,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Assign,
    LeftParen,
    RightParen,
    LeftBracket,
    RightBracket,
    Dot,
    DotDot,
    Comma,
    Semicolon,
    Colon,
    Caret,
    At,
    // Reserved words.
    KwAnd,
    KwArray,
    KwBegin,
    KwCase,
    KwConst,
    KwDiv,
    KwDo,
    KwDownto,
    KwElse,
    KwEnd,
    KwFor,
    KwForward,
    KwFunction,
    KwIf,
    KwIn,
    KwMod,
    KwNot,
    KwOf,
    KwOr,
    KwProcedure,
    KwProgram,
    KwRecord,
    KwRepeat,
    KwShl,
    KwShr,
    KwThen,
    KwTo,
    KwType,
    KwUntil,
    KwUses,
    KwVar,
    KwWhile,
    KwWith,
    KwXor,
    KwOut,
};

struct Token
{
    TokenKind kind = TokenKind::EndOfText;
    SourcePos pos;
    // The identifier as written (a view into the script text), or the decoded string literal (a view
    // into the text or into the lexer's arena).
    QStringView text;
    std::int64_t intValue = 0;
    double floatValue = 0.0;
};

// How a token is named in messages: "';'", "'begin'", "identifier", "end of text".
QString describeToken(TokenKind kind);

} // namespace tarvex::script
