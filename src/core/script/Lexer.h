#pragma once

#include "Arena.h"
#include "Token.h"

#include <QString>

#include <optional>

namespace tarvex::script {

// Splits a script text into tokens. Identifiers and reserved words are case-insensitive; comments are
// `// ...`, `{ ... }` and `(* ... *)`; strings are quoted with ' (doubled inside) and may be joined with
// character codes #13, #$0A. Tokens are views into the text, which must outlive them; string literals
// that need decoding are stored in `arena`.
class Lexer final
{
public:
    Lexer(const QString& text, Arena& arena);

    // The next token. On a lexical error returns nothing and sets error() and errorPos().
    std::optional<Token> next();

    const QString& error() const { return m_error; }
    SourcePos errorPos() const { return m_errorPos; }

private:
    QChar peek(int ahead = 0) const
    {
        const qsizetype at = m_index + ahead;
        return at < m_size ? m_data[at] : QChar();
    }
    void advance()
    {
        if (m_index >= m_size)
            return;
        if (m_data[m_index] == QLatin1Char('\n')) {
            ++m_line;
            m_lineStart = m_index + 1;
        }
        ++m_index;
    }
    SourcePos here() const { return {m_line, int(m_index - m_lineStart) + 1}; }
    bool skipBlanksAndComments();
    std::optional<Token> fail(SourcePos pos, const QString& text);
    std::optional<Token> number(SourcePos start);
    std::optional<Token> stringLiteral(SourcePos start);
    Token word(SourcePos start);

    const QString& m_text;
    Arena& m_arena;
    const QChar* m_data;
    qsizetype m_size;
    qsizetype m_index = 0;
    int m_line = 1;
    qsizetype m_lineStart = 0; // index of the first character of the current line
    QString m_error;
    SourcePos m_errorPos;
};

} // namespace tarvex::script
