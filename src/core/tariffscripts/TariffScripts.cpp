#include "TariffScripts.h"

#include "ScriptTemplate.h"

#include "script/ScriptNumbers.h"

#include "common/NumberText.h"
#include "common/RegionalSettings.h"

namespace tarvex::script {

double TariffScripts::readResult(const QString& text)
{
    if (const auto v = ScriptNumbers::parseFloat(text))
        return *v;
    return ScriptNumbers::parseFloat(text, RegionalSettings::current().decimalSeparator).value_or(0.0);
}

QString TariffScripts::failureReason(const QStringList& output)
{
    const QString compiler = QStringLiteral("Compiler: ");
    for (const QString& line : output) {
        if (line.startsWith(compiler + QStringLiteral("[Error]")))
            return line.mid(compiler.size());
    }
    return output.isEmpty() ? QString() : output.last();
}

TariffScripts::Fee TariffScripts::evaluate(const QString& code, bool secondMovement,
                                           const QString& tugValuesText)
{
    m_records.setSecondMovement(secondMovement);
    Fee fee;
    const QString cached = m_records.FindCachedResult(code);
    if (!cached.isEmpty()) {
        fee.ok = true;
        fee.value = cached;
        return fee;
    }
    const QString script = ScriptTemplate::insertTugValues(m_records.FindScript(code), tugValuesText);
    if (!m_host.RunScript(&script)) {
        fee.error = QStringLiteral("Script error(s)");
        fee.reason = failureReason(m_host.output());
        return fee;
    }
    fee.ok = true;
    fee.value = NumberText::fixed(readResult(m_host.resultText()), 2);
    m_records.StoreCachedResult(code, fee.value);
    return fee;
}

} // namespace tarvex::script
