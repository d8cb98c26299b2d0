#pragma once

#include "CalcVariables.h"
#include "Sections.h"

#include <QString>

#include <optional>

namespace tarvex::calc {

// The estimate's way to the tariff scripts: the run of a tariff's script with its result cached per
// movement until the cache is cleared.
class ITariffScriptRunner
{
public:
    virtual ~ITariffScriptRunner() = default;
    // The tariff's formula value for the movement: its cached result, else the result of running its script
    // (with the tug lines put in and the host variables set from `variables`), which is then cached.
    // Nothing when the script failed.
    virtual std::optional<QString> scriptValue(const QString& code, Movement movement,
                                               const QString& tugValuesText,
                                               const CalcVariables& variables) = 0;
    // Empties the cached result of one tariff for one movement.
    virtual void forgetCachedResult(const QString& code, Movement movement) = 0;
    // Empties every cached result.
    virtual void clearCachedResults() = 0;
};

} // namespace tarvex::calc
