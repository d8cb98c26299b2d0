/*
 * Parses and composes the text forms of tariff cells: words, numbers, codes, vessel-type lists,
 * charge bases, tonnage and LOA ranges, and remark marks. Readers pair with composers that write
 * the same form back, such as splitCode with composeCode and tugsScenarios with composeRemark.
 * readNumber gives 0 for any text it cannot read, and the range readers rely on that for a missing
 * bound.
 */
#include "TariffText.h"

#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace tarvex::tariffs {

QString nthWord(const QString& text, const QString& separators, int n)
{
    if (n < 1)
        return {};
    int word = 0;
    qsizetype start = -1;
    const qsizetype size = text.size();
    // Runs of separators count as one, and leading or trailing ones yield no empty word. The loop
    // goes one step past the end to close the last word. Example: nthWord("a,,b", ",", 2) is "b".
    // An n below 1 or past the last word gives an empty string.
    for (qsizetype i = 0; i <= size; ++i) {
        const bool separator = i == size || separators.contains(text.at(i));
        if (!separator) {
            if (start < 0)
                start = i;
            continue;
        }
        if (start >= 0) {
            if (++word == n)
                return text.mid(start, i - start);
            start = -1;
        }
    }
    return {};
}

namespace {

// The usual form of a number cell, "1234.56" or "-5": ASCII digits, at most one point, a leading minus.
// Read as the general conversion reads it (both round to the nearest double) without its cost; nothing for
// any other form.
std::optional<double> readPlainDecimal(QStringView text)
{
    constexpr qsizetype Longest = 40;
    if (text.isEmpty() || text.size() > Longest)
        return std::nullopt;
    char ascii[Longest];
    // Example: "-12.5" is read here. "1e3", "+5" and "1.2.3" fail the character test, and "-" or
    // "." alone fail for want of a digit.
    bool point = false;
    bool digit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else if (!(c == u'-' && i == 0))
            return std::nullopt;
        ascii[i] = char(c);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii, ascii + text.size(), value);
    // Zero (and its sign) is left to the general conversion.
    if (!digit || error != std::errc() || end != ascii + text.size() || value == 0)
        return std::nullopt;
    return value;
}

} // namespace

bool isNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // toDouble() accepts "inf" and "nan"; a tariff field holds digits, a point, a sign or an exponent.
    for (const QChar c : trimmed) {
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+') &&
            c != QLatin1Char('e') && c != QLatin1Char('E'))
            return false;
    }
    // Example: " 12.5 " and "1e3" pass; "1,5" and a blank do not.
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value);
}

double readNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (const auto plain = readPlainDecimal(trimmed))
        return *plain;
    return isNumber(text) ? trimmed.toDouble() : 0.0;
}

QString formatNumber(double value)
{
    return NumberText::fixed(value, 2);
}

QString formatWholeNumber(double value)
{
    return NumberText::fixed(value, 0);
}

bool isSpecialCircumstance(const QString& code)
{
    // Only a lower-case 'x' counts here, whereas setRate tests it ignoring case.
    return code.startsWith(QLatin1Char('x'));
}

CodeParts splitCode(const QString& code, const QString& prefix)
{
    CodeParts parts;
    const qsizetype at = prefix.isEmpty() ? -1 : code.indexOf(prefix);
    // At index 0 the code is prefix and number. At index 1 it is a rate written "x" + prefix +
    // "R", so the section part takes two characters more than the prefix. Found elsewhere or not
    // at all, the whole trimmed code is the number and the section part is the prefix; an empty
    // prefix counts as not found.
    if (at == 0) {
        parts.sectionPart = prefix;
    } else if (at == 1) {
        parts.sectionPart = code.left(prefix.size() + 2);
        parts.isRate = true;
    } else {
        parts.sectionPart = prefix;
        parts.number = code.trimmed();
        return parts;
    }
    QString rest = code;
    // The section part always starts the code, so its first occurrence is the one removed.
    rest.remove(rest.indexOf(parts.sectionPart), parts.sectionPart.size());
    parts.number = rest.trimmed();
    return parts;
}

QString composeCode(const QString& prefix, const QString& number, bool isRate)
{
    // Inverse of splitCode: ("PA", "12", true) gives "xPAR12".
    if (isRate)
        return QLatin1Char('x') + prefix + QLatin1Char('R') + number;
    return prefix + number;
}

bool appliesToEveryVesselType(const QString& cell)
{
    return cell.trimmed().isEmpty();
}

QStringList vesselTypeNames(const QString& cell)
{
    QStringList names;
    const QStringList pieces = cell.split(QLatin1Char(';'));
    for (const QString& piece : pieces) {
        const QString name = piece.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

bool hasVesselTypeName(QStringView cell, QStringView name)
{
    // Without this guard, an empty name would match the empty piece a trailing ';' leaves. Pieces
    // are compared trimmed, with letter case kept.
    if (name.isEmpty())
        return false;
    for (const QStringView piece : cell.tokenize(QLatin1Char(';'))) {
        if (piece.trimmed() == name)
            return true;
    }
    return false;
}

QString composeVesselTypes(const QStringList& names)
{
    QString text = names.join(QStringLiteral("; "));
    // Example: Tanker and Bulk give "Tanker; Bulk;", a single name gets no ';', and no names give
    // an empty cell. vesselTypeNames reads each form back.
    if (names.size() > 1)
        text += QLatin1Char(';');
    return text;
}

bool isGroupMark(const QString& notLessPart)
{
    return notLessPart.contains(QLatin1String("min("), Qt::CaseInsensitive) ||
           notLessPart.contains(QLatin1String("max("), Qt::CaseInsensitive);
}

ChargeBaseParts splitChargeBase(const QString& cell)
{
    ChargeBaseParts parts;
    const qsizetype comma = cell.indexOf(QLatin1Char(','));
    if (comma < 0) {
        parts.unitPart = cell;
        return parts;
    }
    parts.unitPart = cell.left(comma);
    // The unit part keeps its blanks while the not-less part is trimmed. The group stays text, not
    // a number.
    parts.notLessPart = notLessPartAsFound(cell).trimmed();
    parts.isGroup = isGroupMark(parts.notLessPart);
    if (parts.isGroup) {
        parts.isMinGroup = parts.notLessPart.contains(QLatin1String("min("), Qt::CaseInsensitive);
        const qsizetype open = parts.notLessPart.indexOf(QLatin1Char('('));
        const qsizetype close = parts.notLessPart.indexOf(QLatin1Char(')'), open + 1);
        const qsizetype end = close < 0 ? parts.notLessPart.size() : close;
        parts.group = parts.notLessPart.mid(open + 1, end - open - 1).trimmed();
    }
    return parts;
}

QString notLessPartAsFound(const QString& cell)
{
    return nthWord(cell, QStringLiteral(","), 2);
}

bool RangeText::passes(double value) const
{
    switch (form) {
    case Form::Any:
        return true;
    case Form::Invalid:
        return false;
    case Form::Bounds:
        // Half-open: "0 - 100" passes 99.9 but not 100.
        return low <= value && value < high;
    }
    return false;
}

namespace {

// range := [low] "-" [high]; blank means any value, text without "-" no value.
RangeText readBounds(const QString& text, RangeText range)
{
    const QString trimmed = text.trimmed();
    // Splits at the first '-'; a side left blank reads as 0.
    const qsizetype dash = trimmed.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        // A prefix alone ("GT:") leaves nothing and passes every value, as a blank cell does.
        range.form = trimmed.isEmpty() ? RangeText::Form::Any : RangeText::Form::Invalid;
        return range;
    }
    range.form = RangeText::Form::Bounds;
    range.low = readNumber(trimmed.left(dash));
    range.high = readNumber(trimmed.mid(dash + 1));
    return range;
}

} // namespace

RangeText readTonnageRange(const QString& cell)
{
    static const struct
    {
        QLatin1String prefix;
        TonnageKind kind;
    } prefixes[] = {{QLatin1String("gt:"), TonnageKind::GT},
                    {QLatin1String("nt:"), TonnageKind::NT},
                    {QLatin1String("tc:"), TonnageKind::TC}};
    QString text = cell.toLower().trimmed();
    RangeText range;
    // Only the first prefix found, tried in gt, nt, tc order, is removed and sets the kind. The
    // text is lower-cased first, so the prefix may be written in any case. Example: "GT: 500 -
    // 3000" gives kind GT with bounds 500 and 3000.
    for (const auto& p : prefixes) {
        const qsizetype at = text.indexOf(p.prefix);
        if (at >= 0) {
            range.kind = p.kind;
            range.hasPrefix = true;
            text.remove(at, p.prefix.size());
            break;
        }
    }
    return readBounds(text, range);
}

RangeText readLoaRange(const QString& cell)
{
    return readBounds(cell, RangeText{});
}

bool hasAutoCheckMark(const QString& remark, Qt::CaseSensitivity cs)
{
    return remark.contains(QLatin1String("AC"), cs);
}

bool hasFormulaNotPrintedMark(const QString& remark)
{
    return remark.contains(QLatin1String("FNP"), Qt::CaseInsensitive);
}

std::optional<TugsScenarioNames> tugsScenarios(const QString& remark, Qt::CaseSensitivity cs)
{
    const qsizetype at = remark.indexOf(QLatin1String("TS("), 0, cs);
    if (at < 0)
        return std::nullopt;
    // open is the index of the '('. The names run to the next ')' or to the end of the remark.
    // Example: "AC, TS(2, 3)" gives incoming "2" and outgoing "3".
    const qsizetype open = at + 2;
    const qsizetype close = remark.indexOf(QLatin1Char(')'), open + 1);
    const QString inner = remark.mid(open + 1, (close < 0 ? remark.size() : close) - open - 1);
    return TugsScenarioNames{nthWord(inner, QStringLiteral(","), 1).trimmed(),
                             nthWord(inner, QStringLiteral(","), 2).trimmed()};
}

QString composeRemark(bool autoCheck, bool formulaNotPrinted, const std::optional<TugsScenarioNames>& tugs)
{
    QStringList marks;
    if (autoCheck)
        marks.append(QStringLiteral("AC"));
    if (formulaNotPrinted)
        marks.append(QStringLiteral("FNP"));
    if (tugs)
        marks.append(QStringLiteral("TS(") + tugs->incoming + QLatin1Char(',') + tugs->outgoing +
                     QLatin1Char(')'));
    // Marks are joined in a fixed order, as in "AC, FNP, TS(a,b)". With none set, the remark is
    // empty.
    return marks.join(QStringLiteral(", "));
}

bool isScriptTariff(const QString& tariffCell)
{
    QString compact = tariffCell;
    // Only space characters are removed, so spaces inside or around the marker are ignored.
    compact.remove(QLatin1Char(' '));
    return compact.compare(kScriptMarker, Qt::CaseInsensitive) == 0;
}

} // namespace tarvex::tariffs
