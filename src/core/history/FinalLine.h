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
    // The proforma's fee lines of an estimate (as `tarvex-cli estimate --json` gives it): each fee with a
    // code, slot by slot, its description the applied tariff's name, no final amount yet.
    static std::vector<FinalLine> fromEstimate(const QJsonObject& estimate);

    // Reads final invoice lines from CSV or TSV text (the separator is the first tab, ";" or "," met on the
    // first line): code, amount, remark, one a line; a first line whose amount is not a number is a header
    // and skipped; fields may be in double quotes. Each line's amount goes to the line of that code in
    // `lines` (the first without a final amount yet; a code met more often than the proforma has it adds a
    // line); an unknown code becomes an added line. Empty lines are skipped. Returns false with `error`
    // ("line 3: amount "abc" is not a number") and `lines` untouched on any bad line.
    static bool import(const QByteArray& data, std::vector<FinalLine>& lines, QString* error);
};

} // namespace tarvex::history
