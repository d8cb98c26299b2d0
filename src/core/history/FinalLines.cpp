#include "FinalLine.h"

#include "Cents.h"

#include <QJsonArray>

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

// The first line of `code` without a final amount, or -1.
int openLineOf(const std::vector<FinalLine>& lines, const QString& code)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].code.compare(code, Qt::CaseInsensitive) == 0 && !lines[i].finalCents)
            return int(i);
    }
    return -1;
}

int sectionOf(const std::vector<FinalLine>& lines, const QString& code)
{
    for (const FinalLine& line : lines) {
        if (line.code.compare(code, Qt::CaseInsensitive) == 0)
            return line.section;
    }
    return FinalLine::OtherSection;
}

} // namespace

std::vector<FinalLine> FinalLines::fromEstimate(const QJsonObject& estimate)
{
    std::vector<FinalLine> lines;
    const QJsonArray slots = estimate.value(QStringLiteral("slots")).toArray();
    for (const QJsonValue& slotValue : slots) {
        const QJsonObject slot = slotValue.toObject();
        const QJsonArray applied = slot.value(QStringLiteral("applied")).toArray();
        for (const QJsonValue& feeValue : slot.value(QStringLiteral("fees")).toArray()) {
            const QJsonObject fee = feeValue.toObject();
            FinalLine line;
            line.code = fee.value(QStringLiteral("code")).toString();
            line.section = slot.value(QStringLiteral("slot")).toInt();
            line.description = appliedName(applied, line.code);
            line.proformaCents = Cents::parse(fee.value(QStringLiteral("fee")).toString()).value_or(0);
            line.remark = fee.value(QStringLiteral("remark")).toString();
            lines.push_back(line);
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
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows.at(row).trimmed().isEmpty())
            continue;
        const QStringList fields = fieldsOf(rows.at(row), separator);
        const QString where = QStringLiteral("line %1: ").arg(row + 1);
        const auto amount = Cents::parse(fields.value(1));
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
        const int index = openLineOf(result, code);
        if (index >= 0) {
            result[std::size_t(index)].finalCents = *amount;
            if (!fields.value(2).isEmpty())
                result[std::size_t(index)].remark = fields.value(2);
            continue;
        }
        FinalLine added;
        added.code = code;
        added.section = sectionOf(result, code);
        added.finalCents = *amount;
        added.remark = fields.value(2);
        added.added = true;
        result.push_back(added);
    }
    lines = std::move(result);
    return true;
}

} // namespace tarvex::history
