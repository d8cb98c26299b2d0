/*
 * Turns the history list's filter options into a history::HistoryFilter. The constructor registers
 * the five options on the parser; after parsing, read copies the three text filters as given and
 * converts the two dates through readDate, which accepts only a full ISO day.
 */
#include "HistoryFilterOptions.h"

namespace tarvex::cli {

HistoryFilterOptions::HistoryFilterOptions(QCommandLineParser& parser)
    : m_vessel(QStringLiteral("vessel"), QStringLiteral("Vessel contains."), QStringLiteral("TEXT")),
      m_operator(QStringLiteral("operator"), QStringLiteral("Operator."), QStringLiteral("NAME")),
      m_from(QStringLiteral("from"), QStringLiteral("Issued on or after."), QStringLiteral("DATE")),
      m_to(QStringLiteral("to"), QStringLiteral("Issued on or before."), QStringLiteral("DATE")),
      m_text(QStringLiteral("text"), QStringLiteral("Text anywhere."), QStringLiteral("TEXT"))
{
    parser.addOptions({m_vessel, m_operator, m_from, m_to, m_text});
}

bool HistoryFilterOptions::read(const QCommandLineParser& parser, history::HistoryFilter* filter,
                                QString* why) const
{
    filter->vessel = parser.value(m_vessel);
    filter->operatorName = parser.value(m_operator);
    filter->text = parser.value(m_text);
    // Both date options go through one check; an option that is not set leaves its filter field as
    // it was.
    for (const auto& [option, date] : {std::pair{&m_from, &filter->from}, std::pair{&m_to, &filter->to}}) {
        if (!parser.isSet(*option))
            continue;
        const std::optional<QDate> day = readDate(parser.value(*option));
        if (!day) {
            *why = QStringLiteral("expected a date YYYY-MM-DD, got ") + parser.value(*option);
            return false;
        }
        *date = day;
    }
    return true;
}

std::optional<QDate> HistoryFilterOptions::readDate(const QString& text)
{
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // Writing the parsed day back and comparing it with the input refuses any text that is not
    // exactly that day's own YYYY-MM-DD form.
    if (!day.isValid() || day.toString(Qt::ISODate) != text)
        return std::nullopt;
    return day;
}

} // namespace tarvex::cli
