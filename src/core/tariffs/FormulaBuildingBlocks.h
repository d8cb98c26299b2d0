#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::tariffs {

// The record editor's list of building blocks for the formula and the charge base: variables, functions,
// operators and charge-base units, each entry naming what it inserts between "{" and "}" ("vessel:    Gross
// Tonnage  {GT, GTU}": GT into a formula, /GTU into a charge base).
class FormulaBuildingBlocks final
{
public:
    // The entries, sorted without regard to letter case; the tug entries only for the tugs and mooring
    // section.
    static QStringList entries(bool tugsSection);
    // The text between "{" and "}" of an entry, trimmed.
    static QString token(const QString& entry);

    // The formula after inserting the entry's formula word: appended after a blank; in the tugs and mooring
    // section a per-tug quantity ("EVERYTUG[THP]") joins the EVERYTUG group the formula already has.
    static QString insertIntoFormula(const QString& formula, const QString& entry, bool tugsSection);
    // The charge base after inserting the entry's unit ("/GTU") before its not-less part; nothing when the
    // entry has no unit (operators, functions, SCRIPT).
    static std::optional<QString> insertIntoChargeBase(const QString& chargeBase, const QString& entry);
};

} // namespace tarvex::tariffs
