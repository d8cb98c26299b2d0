#pragma once

#include "CommandCall.h"

#include <QJsonDocument>

namespace tarvex::cli {

// How a command that compares estimates gives its report: --json, or --format txt|csv|html (txt by
// default), to standard output or --out FILE.
class ReportOptions final
{
public:
    // Adds the options to `call`.
    explicit ReportOptions(CommandCall& call);

    // Checks the format after the parse: false after the usage error.
    bool read();
    // Whether --out names a file, and the file; empty for standard output.
    bool writesFile() const { return m_call.parser().isSet(m_out); }
    QString outPath() const;

    // The report's text in the format asked for.
    template <typename Report>
    QString render(const Report& report) const
    {
        if (m_call.parser().isSet(m_json))
            return QString::fromUtf8(QJsonDocument(report.toJson()).toJson(QJsonDocument::Indented));
        if (m_kind == QLatin1String("csv"))
            return report.toCsv();
        if (m_kind == QLatin1String("html"))
            return report.toHtml();
        return report.toText();
    }

private:
    CommandCall& m_call;
    QCommandLineOption m_json;
    QCommandLineOption m_format;
    QCommandLineOption m_out;
    QString m_kind;
};

} // namespace tarvex::cli
