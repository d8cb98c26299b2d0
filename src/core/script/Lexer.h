#pragma once

#include "Arena.h"
#include "Token.h"

#include <QString>

namespace tarvex::script {

// Splits a script text into tokens. Identifiers and reserved words are case-insensitive; comments are
// `// ...`, `{ ... }` and `(* ... *)`; strings are quoted with ' (doubled inside) and may be joined with
// character codes #13, #$0A. Tokens are views into the text, which must outlive them; string literals
// that need decoding are stored in `arena`.
class Lexer final
{
public:
    Lexer(const QString& text, Arena& arena);

    // Reads the next token into `token`. On a lexical error returns false and sets error() and errorPos().
    bool next(Token& token);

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
    // Moves to `end`, counting the line breaks on the way.
    void skipTo(qsizetype end);
    bool skipBlanksAndComments();
    bool fail(SourcePos pos, const QString& text);
    bool number(Token& token);
    bool stringLiteral(Token& token);
    bool word(Token& token);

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
