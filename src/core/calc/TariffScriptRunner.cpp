/*
 * Runs a tariff's script for one movement. The calculation variables are first copied into the
 * host, then the scripts object evaluates the code against the records. The outcome is kept per
 * code and movement, so failure() can tell why no value came. The records also hold cached results
 * per movement, which can be dropped one at a time or all together.
 */
#include "TariffScriptRunner.h"

namespace tarvex::calc {

// Members are initialised in declaration order (records, host, scripts), which lets m_scripts take
// the two already built.
TariffScriptRunner::TariffScriptRunner(tariffscripts::ScriptGrid& scripts, UserPrompt* prompt)
    : m_records(scripts), m_host(prompt), m_scripts(m_records, m_host)
{}

void TariffScriptRunner::setHostVariables(const CalcVariables& v)
{
    // Every run sets all 23 of these host variables again from the given values, pairing each
    // script name with its field.
    const std::pair<const char*, double> values[] = {
        {"gt", v.gt},       {"nt", v.nt},       {"loa", v.loa},   {"beam", v.beam}, {"hp", v.hp},
        {"bthr", v.bthr},   {"sthr", v.sthr},   {"wtrt", v.wtrt}, {"wtbh", v.wtbh}, {"kwhs", v.kwhs},
        {"fbmts", v.fbmts}, {"rezt", v.rezt},   {"tcl", v.tcl},   {"tcd", v.tcd},   {"tc", v.tc},
        {"ctrsl", v.ctrsl}, {"ctrsd", v.ctrsd}, {"ctrs", v.ctrs}, {"tugs", v.tugs}, {"tthrs", v.tthrs},
        {"ttmns", v.ttmns}, {"ttls", v.ttls},   {"tthp", v.tthp},
    };
    for (const auto& [name, value] : values)
        m_host.setVariable(QLatin1String(name), value);
}

std::optional<QString> TariffScriptRunner::scriptValue(const QString& code, Movement movement,
                                                       const QString& tugValuesText,
                                                       const CalcVariables& variables)
{
    setHostVariables(variables);
    const tariffscripts::TariffScripts::Fee fee =
        m_scripts.evaluate(code, movement == Movement::Outgoing, tugValuesText);
    // A failed run stores its reason under the code-and-movement key, and a later success removes
    // it, so failure() reflects the last run.
    if (!fee.ok) {
        m_failures.insert(failureKey(code, movement), fee.reason);
        return std::nullopt;
    }
    m_failures.remove(failureKey(code, movement));
    return fee.value;
}

void TariffScriptRunner::forgetCachedResult(const QString& code, Movement movement)
{
    // The records serve one movement at a time: the flag is switched to the wanted movement, an
    // empty result is stored, and the previous flag is restored so other callers see no change.
    const bool second = m_records.secondMovement();
    m_records.setSecondMovement(movement == Movement::Outgoing);
    m_records.StoreCachedResult(code, QString());
    m_records.setSecondMovement(second);
}

void TariffScriptRunner::clearCachedResults()
{
    m_records.ClearCachedResults();
}

} // namespace tarvex::calc
