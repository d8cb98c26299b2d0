#include "FinalLine.h"

#include "calc/Sections.h"
#include "common/Money.h"

#include <QHash>
#include <QJsonArray>

#include <array>

namespace tarvex::history {
namespace {

QString appliedName(const QJsonArray& applied, const QString& code)
{
    for (const QJsonValue& value : applied) {
        const QJsonObject item = value.toObject();
        if (item.value(QStringLiteral("code")).toString() == code)
            return item.value(QStringLiteral("name")).toString();
    }
    return {};
}

QChar separatorOf(const QString& firstLine)
{
    for (const QChar c : firstLine) {
        if (c == QLatin1Char('\t') || c == QLatin1Char(';') || c == QLatin1Char(','))
            return c;
    }
    return QLatin1Char('\t');
}

// One line split at `separator`; a field in double quotes may hold the separator and "" for a quote.
QStringList fieldsOf(const QString& line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == separator) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field.trimmed();
    return fields;
}

bool sameCode(const FinalLine& line, const QString& code)
{
    return line.code.compare(code, Qt::CaseInsensitive) == 0;
}

// The line an imported line sets: the n-th line of the proforma with its code for the n-th time the code is
// met in the import, and past the proforma's lines of that code the n-th added line with the same code and
// remark for the n-th time that pair is met; -1 when there is none (a new added line). So importing the same
// invoice lines again sets the same amounts again and adds nothing.
class LineMatcher
{
public:
    explicit LineMatcher(const std::vector<FinalLine>& lines) : m_lines(lines) {}

    int lineOf(const QString& code, const QString& remark)
    {
        const int seen = m_codes[code.toCaseFolded()]++;
        int index = nth(seen, [&](const FinalLine& l) { return !l.added && sameCode(l, code); });
        if (index >= 0)
            return index;
        const int seenAdded = m_added[code.toCaseFolded() + QChar(0) + remark]++;
        return nth(seenAdded,
                   [&](const FinalLine& l) { return l.added && sameCode(l, code) && l.remark == remark; });
    }

private:
    template <typename Match>
    int nth(int n, Match match) const
    {
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            if (match(m_lines[i]) && n-- == 0)
                return int(i);
        }
        return -1;
    }

    const std::vector<FinalLine>& m_lines;
    QHash<QString, int> m_codes;
    QHash<QString, int> m_added;
};

int sectionOf(const std::vector<FinalLine>& lines, const QString& code)
{
    for (const FinalLine& line : lines) {
        if (line.code.compare(code, Qt::CaseInsensitive) == 0)
            return line.section;
    }
    return FinalLine::OtherSection;
}

qint64 centsOf(const QJsonValue& value)
{
    return Money::read(value.toString()).value_or(Money()).cents();
}

// Which of the estimate's slots the proforma quoted, read from its totals page: a section not paid shows
// 0.00 there, a movement of pilotage or tugs not counted is missing from its section's box, and the agency
// fees quoted are the adjusted ones (efr_AG). An estimate without totals counts every slot.
class QuotedSlots
{
public:
    explicit QuotedSlots(const QJsonObject& estimate)
    {
        m_counted.fill(true);
        const QJsonObject totals = estimate.value(QStringLiteral("totals")).toObject();
        if (totals.isEmpty())
            return;
        std::array<qint64, calc::SlotCount> sums{};
        for (const QJsonValue& slotValue : estimate.value(QStringLiteral("slots")).toArray()) {
            const QJsonObject slot = slotValue.toObject();
            const int index = slot.value(QStringLiteral("slot")).toInt(-1);
            if (index < 0 || index >= calc::SlotCount)
                continue;
            for (const QJsonValue& fee : slot.value(QStringLiteral("fees")).toArray())
                sums[std::size_t(index)] += centsOf(fee.toObject().value(QStringLiteral("fee")));
        }
        using namespace calc;
        const auto box = [&](const char* name) { return centsOf(totals.value(QLatin1String(name))); };
        const std::pair<int, const char*> single[] = {
            {slot::PortAccess, "efr_PA"},   {slot::Quay, "efr_Q"},
            {slot::Basin, "efr_B"},         {slot::NavalAuthority, "efr_NA"},
            {slot::SpecialCases, "efr_SC"}, {slot::PortUtilities, "efr_PU"}};
        for (const auto& [index, name] : single)
            m_counted[std::size_t(index)] = box(name) != 0 || sums[std::size_t(index)] == 0;
        countMovements(slot::PilotageIn, slot::PilotageOut, box("efr_P"), sums);
        countMovements(slot::TugsIn, slot::TugsOut, box("efr_TM"), sums);
        const qint64 adjusted = box("efr_AG");
        const qint64 calculated = sums[std::size_t(slot::AgencyFees)];
        m_counted[std::size_t(slot::AgencyFees)] = adjusted != 0 || calculated == 0;
        if (m_counted[std::size_t(slot::AgencyFees)])
            m_agencyAdjustment = adjusted - calculated;
    }

    bool counts(int slot) const
    {
        return slot < 0 || slot >= calc::SlotCount || m_counted[std::size_t(slot)];
    }
    qint64 agencyAdjustment() const { return m_agencyAdjustment; }

private:
    // The movements whose sum the section's box shows; both when none matches (a box clamped at its bound).
    void countMovements(int in, int out, qint64 box, const std::array<qint64, calc::SlotCount>& sums)
    {
        const qint64 a = sums[std::size_t(in)];
        const qint64 b = sums[std::size_t(out)];
        const bool both = box == a + b;
        const bool inOnly = !both && box == a;
        const bool outOnly = !both && !inOnly && box == b;
        const bool none = !both && !inOnly && !outOnly && box == 0;
        const bool countIn = !outOnly && !none;
        const bool countOut = !inOnly && !none;
        m_counted[std::size_t(in)] = countIn;
        m_counted[std::size_t(out)] = countOut;
    }

    std::array<bool, calc::SlotCount> m_counted{};
    qint64 m_agencyAdjustment = 0;
};

} // namespace

std::vector<FinalLine> FinalLines::fromEstimate(const QJsonObject& estimate)
{
    const QuotedSlots quoted(estimate);
    std::vector<FinalLine> lines;
    const QJsonArray slots = estimate.value(QStringLiteral("slots")).toArray();
    for (const QJsonValue& slotValue : slots) {
        const QJsonObject slot = slotValue.toObject();
        const int slotIndex = slot.value(QStringLiteral("slot")).toInt();
        if (!quoted.counts(slotIndex))
            continue;
        const QJsonArray applied = slot.value(QStringLiteral("applied")).toArray();
        for (const QJsonValue& feeValue : slot.value(QStringLiteral("fees")).toArray()) {
            const QJsonObject fee = feeValue.toObject();
            FinalLine line;
            line.code = fee.value(QStringLiteral("code")).toString();
            line.section = slotIndex;
            line.description = appliedName(applied, line.code);
            line.proformaCents = centsOf(fee.value(QStringLiteral("fee")));
            line.remark = fee.value(QStringLiteral("remark")).toString();
            lines.push_back(line);
        }
        if (slotIndex == calc::slot::AgencyFees && quoted.agencyAdjustment() != 0) {
            // The agency fees quoted by hand: the difference to the calculated fees is a line of its own,
            // agreed on the proforma, so the final keeps it until the operator enters another amount.
            FinalLine adjustment;
            adjustment.code = QStringLiteral("AG-ADJ");
            adjustment.section = slotIndex;
            adjustment.description = QStringLiteral("Agency fees set by hand on the proforma");
            adjustment.proformaCents = quoted.agencyAdjustment();
            adjustment.finalCents = quoted.agencyAdjustment();
            lines.push_back(adjustment);
        }
    }
    return lines;
}

bool FinalLines::import(const QByteArray& data, std::vector<FinalLine>& lines, QString* error)
{
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList rows = text.split(QLatin1Char('\n'));
    const QChar separator = separatorOf(rows.value(0));
    std::vector<FinalLine> result = lines;
    LineMatcher matcher(result);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows.at(row).trimmed().isEmpty())
            continue;
        const QStringList fields = fieldsOf(rows.at(row), separator);
        const QString where = QStringLiteral("line %1: ").arg(row + 1);
        const std::optional<Money> amount = Money::read(fields.value(1));
        if (!amount) {
            if (row == 0)
                continue; // a header
            *error = where + QStringLiteral("amount \"") + fields.value(1) +
                     QStringLiteral("\" is not a number with at most two decimals");
            return false;
        }
        const QString code = fields.value(0);
        if (code.isEmpty()) {
            *error = where + QStringLiteral("no code");
            return false;
        }
        const int index = matcher.lineOf(code, fields.value(2));
        if (index >= 0) {
            result[std::size_t(index)].finalCents = amount->cents();
            if (!fields.value(2).isEmpty())
                result[std::size_t(index)].remark = fields.value(2);
            continue;
        }
        FinalLine added;
        added.code = code;
        added.section = sectionOf(result, code);
        added.finalCents = amount->cents();
        added.remark = fields.value(2);
        added.added = true;
        result.push_back(added);
    }
    lines = std::move(result);
    return true;
}

} // namespace tarvex::history
