#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The text forms of a tariff row's cells. Every reader of tariff cells goes through these functions, so the
// wizard, the editor, the proforma and the sections window agree on what a cell says.
namespace tarvex::tariffs {

// The n-th word (n from 1) of `text`, a word being a maximal run of characters not in `separators`. Runs of
// separators count as one, so there are no empty words; a word beyond the last is empty.
QString nthWord(const QString& text, const QString& separators, int n);

// --- Number texts: always "." as decimal separator, whatever the machine's settings.

// The trimmed text as a number; an empty text, or a text that is not a number, reads as 0.
double readNumber(const QString& text);
// Whether the trimmed text is a finite number written with "." (no thousands separators).
bool isNumber(const QString& text);
// Two decimals ("0.00"), or none ("0"), as NumberText::fixed writes them: halves away from zero, a value that
// rounds to zero without a sign, a value that is no number as 0.
QString formatNumber(double value);
QString formatWholeNumber(double value);

// --- Code: section prefix, optional rate marks, number.

// Special circumstances (rates) have codes beginning with a lower-case "x"; every other code, the empty
// one included, is a usual operation.
bool isSpecialCircumstance(const QString& code);

struct CodeParts
{
    QString sectionPart; // "Q" for a usual operation, "xQR" for a rate
    QString number;      // what follows, trimmed
    bool isRate = false;
};
// Splits a code by the section's prefix: prefix at the first character, a usual operation; at the second,
// a rate whose section part is the first (prefix length + 2) characters; elsewhere or absent, the whole
// code is the number.
CodeParts splitCode(const QString& code, const QString& prefix);
// "Q" + "12", or "x" + "Q" + "R" + "3".
QString composeCode(const QString& prefix, const QString& number, bool isRate);

// --- Vessel type cell.

// An empty (blank) cell applies to every vessel type.
bool appliesToEveryVesselType(const QString& cell);
// The names of the cell, split at ";", trimmed, empty ones dropped ("Tanker; Container;" -> 2 names).
QStringList vesselTypeNames(const QString& cell);
// Whether `name` is one of the cell's names as `vesselTypeNames` gives them, without building the list.
bool hasVesselTypeName(QStringView cell, QStringView name);
// The checked names as the editor writes them: joined by "; ", with a final ";" when more than one.
QString composeVesselTypes(const QStringList& names);

// --- Charge base, Not less.

struct ChargeBaseParts
{
    QString unitPart;     // before the first ","
    QString notLessPart;  // the second ","-separated word, trimmed; empty when none
    bool isGroup = false; // the not-less part names a min( / max( group
    bool isMinGroup = false;
    QString group; // the text between "(" and ")" of a group mark, trimmed
};
ChargeBaseParts splitChargeBase(const QString& cell);
// The second ","-separated word of the cell as found, blanks kept: the not-less part as the fee calculation
// compares it between the rows of a group. Empty when there is none.
QString notLessPartAsFound(const QString& cell);
// Whether a not-less part is a group mark: it contains "min(" or "max(", letter case ignored.
bool isGroupMark(const QString& notLessPart);

// --- Tonnage and LOA ranges.

enum class TonnageKind { GT, NT, TC };

struct RangeText
{
    enum class Form {
        Any,     // empty: every value passes
        Invalid, // some text but no "-": no value passes
        Bounds,  // low <= value < high
    };
    Form form = Form::Any;
    TonnageKind kind = TonnageKind::GT;
    bool hasPrefix = false;
    double low = 0;
    double high = 0;

    bool passes(double value) const;
};
// "GT: 0 - 5000", "nt:0-100", "TC: 100 - 900", "1000 - 2000" (GT). The prefix is the first of "gt:", "nt:",
// "tc:" that the text contains, in any letter case; bounds are the numbers before and after the first "-".
RangeText readTonnageRange(const QString& cell);
// "100 - 200" in metres.
RangeText readLoaRange(const QString& cell);

// --- Remark marks.

struct TugsScenarioNames
{
    QString incoming;
    QString outgoing;
};
// "AC" anywhere in the remark. The wizard looks for it with letter case significant, the editor without.
bool hasAutoCheckMark(const QString& remark, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// "FNP" in any letter case: the proforma prints the fee instead of the formula.
bool hasFormulaNotPrintedMark(const QString& remark);
// The names of "TS(in,out)", read from the first "TS(": the first and second ","-separated words of the
// text between its "(" and the next ")". Nothing when the remark has no "TS(". The wizard reads upper case
// only, the editor any letter case.
std::optional<TugsScenarioNames> tugsScenarios(const QString& remark,
                                               Qt::CaseSensitivity cs = Qt::CaseSensitive);
// The remark as the editor writes it: "AC", "FNP", "TS(in,out)" in this order, joined by ", ".
QString composeRemark(bool autoCheck, bool formulaNotPrinted, const std::optional<TugsScenarioNames>& tugs);

// --- Tariff.

// A tariff cell that, without its spaces and in any letter case, is "SCRIPT" is computed by a script.
bool isScriptTariff(const QString& tariffCell);
inline constexpr QLatin1String kScriptMarker("SCRIPT");

} // namespace tarvex::tariffs
