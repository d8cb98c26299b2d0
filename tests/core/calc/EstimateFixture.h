#pragma once

#include "TariffRows.h"
#include "TestEnvironment.h"

#include "calc/ITariffScriptRunner.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "wizard/CallWizard.h"
#include "wizard/EstimateModel.h"
#include "wizard/EstimateSession.h"
#include "wizard/WizardFlow.h"

#include <QTemporaryDir>

#include <array>
#include <map>
#include <memory>

namespace tarvex::calc::test {

class RecordingScripts final : public ITariffScriptRunner
{
public:
    std::map<QString, QString> values;
    int clears = 0;
    std::optional<QString> scriptValue(const QString& code, Movement, const QString&,
                                       const CalcVariables&) override
    {
        const auto it = values.find(code);
        return it == values.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    void forgetCachedResult(const QString&, Movement) override {}
    void clearCachedResults() override { ++clears; }
};

using tarvex::test::dayMonthYear;

// An estimate over nine hand-built section grids (empty unless a test fills them), with a day-month-year
// date format, scripted answers and the small evaluator.
struct Estimate
{
    Estimate();
    // Replaces a section's rows and refills the type list.
    void setSection(int section, const QList<Row>& rows);
    // Period, GT, LOA, NT and the type, as an operator gives them.
    void enterCall(const QString& period, double gt, double loa, double nt, const QString& type);
    int typeIndex(const QString& type) const;

    ScopedRegionalSettings regional{dayMonthYear()};
    std::array<TextGrid, SectionCount> grids;
    RecordingScripts scripts;
    ScriptedPrompt prompt;
    QTemporaryDir folder; // the data folder of profiles and scenarios
    std::unique_ptr<wizard::EstimateSession> session;
    wizard::CallWizard* wizard = nullptr;
    wizard::EstimateModel* model = nullptr;
    wizard::WizardFlow* flow = nullptr;
};

} // namespace tarvex::calc::test
