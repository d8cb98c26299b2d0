/*
 * Registers the report options on a CommandCall and checks them after the parse. It keeps the
 * lowercased format name that render uses, after --json, to choose CSV, HTML or text.
 */
#include "ReportOptions.h"

namespace tarvex::cli {

ReportOptions::ReportOptions(CommandCall& call)
    : m_call(call), m_json(call.option(QStringLiteral("json"), QStringLiteral("Print JSON."), {},
                                       CommandCall::Repeat::Free)),
      m_format(call.option(QStringLiteral("format"), QStringLiteral("txt, csv or html."),
                           QStringLiteral("FORMAT"), CommandCall::Repeat::Free)),
      m_out(call.option(QStringLiteral("out"), QStringLiteral("File to write instead of stdout."),
                        QStringLiteral("FILE"), CommandCall::Repeat::Free))
{}

bool ReportOptions::read()
{
    const QCommandLineParser& parser = m_call.parser();
    // The format is compared lowercased, so --format CSV is taken as csv; without --format the
    // kind is txt.
    m_kind = parser.isSet(m_format) ? parser.value(m_format).toLower() : QStringLiteral("txt");
    if (m_kind != QLatin1String("txt") && m_kind != QLatin1String("csv") && m_kind != QLatin1String("html")) {
        m_call.fail(QStringLiteral("unknown format ") + parser.value(m_format) +
                    QStringLiteral(" (txt, csv or html)"));
        return false;
    }
    // The format name is validated before the --json clash, so an unknown format is reported
    // first.
    if (parser.isSet(m_json) && parser.isSet(m_format)) {
        m_call.fail(QStringLiteral("give either --json or --format"));
        return false;
    }
    return true;
}

QString ReportOptions::outPath() const
{
    // Empty when --out is absent; writesFile tells that case apart.
    return m_call.parser().value(m_out);
}

} // namespace tarvex::cli
