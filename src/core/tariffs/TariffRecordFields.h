#pragma once

#include "TariffRowCheck.h"

#include <QString>
#include <QStringList>

namespace tarvex {
class TXStringGrid;
}

namespace tarvex::tariffs {

// The cells of one tariff row by their column, as the record editor splits and writes them.
struct TariffRowCells
{
    QString code;
    QString validity;
    QString operations;
    QString vesselType;
    QString tariff;
    QString chargeBase; // "Charge base, Not less"
    QString tonnage;
    QString loa;
    QString remark;
};

// The cells of a section grid's row, found by their column titles; writing sets them as the program's
// write (no edit events), leaving a column the grid does not have alone.
TariffRowCells readRowCells(const TXStringGrid& grid, int row);
void writeRowCells(TXStringGrid& grid, int row, const TariffRowCells& cells);

// A tariff row split into the fields of the record editor, and written back from them in the cells' text
// forms. Reading and writing a row without touching a field gives its cells back in the editor's forms
// (remark marks rewritten, other remark text dropped).
struct TariffRecordFields
{
    static constexpr int GroupCount = 26; // group numbers 0 to 25

    QString codeSection; // "PA", or "xPAR" for a rate
    QString codeNumber;
    bool isRate = false;
    bool autoCheck = false;         // "AC"
    bool formulaNotPrinted = false; // "FNP"
    QString validity;
    QString operations;
    // The ticked vessel types as the cell will name them, in the list's order. A name the cell gave with a
    // group tag ("Reefer <mer>") keeps it, so that confirming a row does not lose a type the user added.
    QStringList vesselTypes;
    QString tonnage;
    QString loa;
    bool tugsScenarios = false;
    QString tugsIn;
    QString tugsOut;
    QString formula;
    bool scripting = false; // the formula cell, upper-cased, is "SCRIPT"
    QString chargeBase;
    QString notLess;
    bool minGroup = false;
    bool maxGroup = false;
    int group = 0;

    // Splits `cells` of a row of the section whose code prefix is `prefix`. The tugs scenarios are read only
    // when `tugsShown`; `vesselTypeList` is the editor's list, against which the cell's names are ticked
    // (letter case ignored); an empty charge base gets `currency`.
    static TariffRecordFields read(const TariffRowCells& cells, const QString& prefix, bool tugsShown,
                                   const QStringList& vesselTypeList, const QString& currency);
    // The cells as the editor writes them; the Tariff cell is the formula ("SCRIPT" when `scripting`).
    TariffRowCells write() const;

    // Whether the entry `listEntry` of the editor's list is ticked.
    bool hasVesselType(const QString& listEntry) const;
    // Ticks or unticks an entry; `vesselTypeList` gives the order of the names.
    void setVesselType(const QString& listEntry, bool ticked, const QStringList& vesselTypeList);

    // The Code cell: the trimmed section part followed by the trimmed number.
    QString code() const;
    // The rate box: ticked, the section part becomes "x" + part + "R" unless it starts with "x"; cleared,
    // a part that starts with "x" loses its first and last characters.
    void setRate(bool rate);
    // The group boxes: ticking one clears the other and the not-less value, and moves group 0 to group 1.
    void setMinGroup(bool ticked);
    void setMaxGroup(bool ticked);

    // The problems of the fields the editor checks (validity, formula, charge base, not-less, ranges).
    QList<TariffRowCheck::Problem> problems(const QString& currency,
                                            const DateFormat& dates = DateFormat::machine()) const;
};

} // namespace tarvex::tariffs
