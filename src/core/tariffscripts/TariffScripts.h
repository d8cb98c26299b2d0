#pragma once

#include "ScriptRecords.h"
#include "TariffScriptHost.h"

#include <QHash>

namespace tarvex::tariffscripts {

// Running a tariff's script during an estimate: the cached result of the movement while every value the
// script read is what it was when the result was cached (the script text with the movement's tug lines put
// between its markers, and each host variable the script names); otherwise the script is run, its result
// written with two decimals and cached with those values.
class TariffScripts final
{
public:
    struct Fee
    {
        bool ok = false;
        QString value;  // the formula value: a number text with two decimals and "."
        QString error;  // "Script error(s)" when the script failed
        QString reason; // then why: the run-time error line, or the first compiler error
    };

    TariffScripts(ScriptRecords& records, TariffScriptHost& host) : m_records(records), m_host(host) {}

    // `secondMovement`: the wizard evaluates its second pilotage or second tugs and mooring list.
    Fee evaluate(const QString& code, bool secondMovement, const QString& tugValuesText);

    // The script's result text as a number: read with "." and, failing that, with the decimal separator the
    // script ran with (FloatToStr writes that one); 0 when it is no number.
    static double readResult(const QString& text, QChar decimalSeparator);
    // Why a run failed, from its output: the first compiler error, else the last line (the run-time error
    // with its place).
    static QString failureReason(const QStringList& output);

private:
    // The script text as run and the value of every host variable it names (a superset of what it reads).
    QString readValues(const QString& script);
    // The host variables the text names, a bit each in the order of TariffScriptHost::variableNames();
    // worked out once a text.
    quint32 namedVariables(const QString& script);

    ScriptRecords& m_records;
    TariffScriptHost& m_host;
    // Per code and movement ("1" or "2" + code): the values the cached result was computed from.
    QHash<QString, QString> m_cachedFrom;
    QHash<QString, quint32> m_named;
};

} // namespace tarvex::tariffscripts
