#pragma once

#include "common/ScriptedPrompt.h"
#include "tariffs/TariffsBook.h"
#include "wizard/EstimateSession.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tarvex::test {

// An estimate over a private copy of a tariffs file, wired as the program wires it, with scripted answers:
// a test drives `wizard` as the operator drives the call wizard.
struct TariffsEstimate
{
    // `dataFolder` keeps the vessel profiles and tugs scenarios.
    TariffsEstimate(const QString& tariffsPath, const QString& dataFolder);

    QTemporaryDir work;
    ScriptedPrompt prompt;
    tariffs::TariffsBook book;
    std::unique_ptr<wizard::EstimateSession> session;
    wizard::CallWizard* wizard = nullptr;
};

} // namespace tarvex::test
