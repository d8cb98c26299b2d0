#pragma once

#include "ITariffScriptRunner.h"

#include "tariffscripts/ScriptRecords.h"
#include "tariffscripts/TariffScriptHost.h"
#include "tariffscripts/TariffScripts.h"

#include <QHash>

namespace tarvex {
class UserPrompt;
}

namespace tarvex::calc {

// The tariff scripts of a tariffs file run for the estimate: the scripts grid holds each tariff's script
// and its cached result per movement; the host gets the calculation variables before every run.
class TariffScriptRunner final : public ITariffScriptRunner
{
public:
    // `scripts` is the scripts grid (code, script, cached result in and out); it must outlive the runner.
    TariffScriptRunner(tariffscripts::ScriptGrid& scripts, UserPrompt* prompt);

    std::optional<QString> scriptValue(const QString& code, Movement movement, const QString& tugValuesText,
                                       const CalcVariables& variables) override;
    void forgetCachedResult(const QString& code, Movement movement) override;
    void clearCachedResults() override;

    // Why the tariff's script gave no value for the movement in its last run; empty when it gave one or
    // has not run.
    QString failure(const QString& code, Movement movement) const
    {
        return m_failures.value(failureKey(code, movement));
    }
    // The output of the last script run (its lines, or the error lines of a failed run).
    const QStringList& lastOutput() const { return m_host.output(); }
    // The host the scripts run in. The tariff record editor tests its script in it too, so a test sees the
    // values of the last estimate.
    tariffscripts::TariffScriptHost& host() { return m_host; }
    // The regional settings the scripts run in.
    void setRegional(const RegionalSettings& regional) { m_host.setRegional(regional); }

private:
    void setHostVariables(const CalcVariables& variables);
    static QString failureKey(const QString& code, Movement movement)
    {
        return code + QLatin1Char('/') + QString::number(int(movement));
    }

    tariffscripts::ScriptRecords m_records;
    tariffscripts::TariffScriptHost m_host;
    tariffscripts::TariffScripts m_scripts;
    QHash<QString, QString> m_failures;
};

} // namespace tarvex::calc
