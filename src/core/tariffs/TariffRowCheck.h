#pragma once

#include "common/DateFormat.h"

#include <QList>
#include <QString>

namespace tarvex {
class TXStringGrid;
}

namespace tarvex::tariffs {

// The checks made on a tariff row's fields: by the record editor while the user types (a refused field is
// shown in red) and by the command line's tariffs check over every row of a file (TariffRecordFields::
// problems gathers them for a row). One set, so that both refuse the same texts.
class TariffRowCheck final
{
public:
    // The field a problem is in.
    enum class Field { Code, Validity, Tariff, ChargeBase, NotLess, TonnageRange, LoaRange, Script };
    // The column the field lives in ("Charge base, Not less" for both of its parts), "Script" for the script.
    static QString fieldName(Field field);

    struct Problem
    {
        Field field;
        QString message;
    };

    // "GT: val1 - val2" (or "NT:", "TC:", or no prefix): at most one prefix; the lower bound a number of at
    // least 0, the upper one above 0, not below the lower one and below 1100000. Blank: accepted. A prefix
    // with no range: refused.
    static bool tonnageRangeAccepted(const QString& text);
    // "val1 - val2" in metres: the lower bound at least 0 and not above the upper one, which is below 1001.
    // Blank: accepted.
    static bool loaRangeAccepted(const QString& text);
    // Blank, or a number with "." as the decimal point.
    static bool notLessAccepted(const QString& text);
    // Blank, or two dates of `format` joined by " - ".
    static bool validityAccepted(const QString& text, const DateFormat& format = DateFormat::machine());
    // The currency name and the charge-base units, each at most once, letter case ignored.
    static bool chargeBaseAccepted(const QString& chargeBase, const QString& currency);

    // The formula with every calculation variable replaced by a sample value (gt 8000, days 10, ...),
    // each with a blank on either side, and SCRIPT by 1: what the check evaluates.
    static QString sampleFormula(const QString& formula);
    struct FormulaResult
    {
        bool accepted = true;
        bool empty = false; // nothing left to evaluate: "Tariff's value or formula ?"
        QString message;    // why it was refused
    };
    static FormulaResult checkFormula(const QString& formula);

    // Whether a data row of `grid` other than `editedRow` has exactly `code` in its Code cell.
    static bool codeTaken(const TXStringGrid& grid, int editedRow, const QString& code);

    // The messages of the problems.
    static QString codeExistsMessage() { return QStringLiteral("This code exists already !"); }
    static QString emptyFormulaMessage() { return QStringLiteral("Tariff's value or formula ?"); }
};

} // namespace tarvex::tariffs
