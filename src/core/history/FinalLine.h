#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace tarvex::history {

// One line of the final D/A of an issued proforma: a fee of the proforma with the amount finally invoiced,
// or a line the proforma did not have (`added`, no proforma amount).
struct FinalLine
{
    // The section of an added line whose code the proforma does not have.
    static constexpr int OtherSection = -1;

    QString code;
    int section = 0; // the estimate's slot, 0..10; added lines take the slot of their code or OtherSection
    QString description;
    std::optional<qint64> proformaCents; // absent for an added line
    std::optional<qint64> finalCents;    // absent until entered
    QString remark;
    bool added = false;

    bool operator==(const FinalLine&) const = default;
};

// Building the lines of a final D/A.
class FinalLines final
{
public:
    // The proforma's fee lines of an estimate (as `tarvex-cli estimate --json` gives it) as the proforma
    // quoted them: each fee with a code, slot by slot, its description the applied tariff's name, no final
    // amount yet. The slots the totals page did not count (a section not paid, a movement not counted) are
    // left out, and agency fees set by hand add the line "AG-ADJ" (the adjusted less the calculated fees,
    // its final amount the same until changed), so the lines add up to the grand total as issued.
    static std::vector<FinalLine> fromEstimate(const QJsonObject& estimate);

    // Reads final invoice lines from CSV or TSV text (the separator is the first tab, ";" or "," met on the
    // first line): code, amount, remark, one a line; a first line whose amount is not a number is a header
    // and skipped; fields may be in double quotes. Each line sets the final amount of a line, whether or not
    // it had one: the n-th time a code is met, the n-th proforma line of that code; past those, the added
    // line of the same code and remark (an unknown code, or a code met more often than the proforma has it,
    // adds one). Importing the same lines again changes nothing. Empty lines are skipped. Returns false
    // with `error` ("line 3: amount "abc" is not a number") and `lines` untouched on any bad line.
    static bool import(const QByteArray& data, std::vector<FinalLine>& lines, QString* error);
};

} // namespace tarvex::history
