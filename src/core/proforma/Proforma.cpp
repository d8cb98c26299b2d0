/*
 * Maps line kinds to and from their one-letter codes and collects the proforma's lines in order.
 */
#include "Proforma.h"

namespace tarvex::proforma {

QChar lineKindCode(LineKind kind)
{
    // The enumerators' values are the Latin-1 letters themselves, so the cast gives the code
    // directly.
    return QLatin1Char(static_cast<char>(kind));
}

bool lineKindFromCode(QChar code, LineKind* kind)
{
    for (LineKind k :
         {LineKind::Introduction, LineKind::Item, LineKind::Section, LineKind::Note, LineKind::Ending}) {
        // On an unknown code *kind is left untouched.
        if (code == lineKindCode(k)) {
            *kind = k;
            return true;
        }
    }
    return false;
}

void Proforma::append(LineKind kind, const QString& text)
{
    m_lines.push_back(ProformaLine{text, kind});
}

void Proforma::appendSeparator()
{
    append(LineKind::Section, QStringLiteral(" "));
}

QStringList Proforma::texts() const
{
    QStringList result;
    result.reserve(size());
    for (const ProformaLine& line : m_lines)
        result.append(line.text);
    return result;
}

} // namespace tarvex::proforma
