#include "TariffScripts.h"

#include "ScriptTemplate.h"

#include "script/ScriptNumbers.h"

#include "common/NumberText.h"

#include <QRegularExpression>
#include <QSet>

namespace tarvex::script {

double TariffScripts::readResult(const QString& text, QChar decimalSeparator)
{
    if (const auto v = ScriptNumbers::parseFloat(text))
        return *v;
    return ScriptNumbers::parseFloat(text, decimalSeparator).value_or(0.0);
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

QString TariffScripts::readValues(const QString& script) const
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> named;
    for (auto it = word.globalMatch(script); it.hasNext();)
        named.insert(it.next().captured().toLower());
    QString values = script;
    for (const QString& name : TariffScriptHost::variableNames()) {
        if (named.contains(name.toLower()))
            values +=
                QLatin1Char('\n') + name + QLatin1Char('=') + QString::number(m_host.variable(name), 'g', 17);
    }
    return values;
}

TariffScripts::Fee TariffScripts::evaluate(const QString& code, bool secondMovement,
                                           const QString& tugValuesText)
{
    m_records.setSecondMovement(secondMovement);
    Fee fee;
    const QString script = ScriptTemplate::insertTugValues(m_records.FindScript(code), tugValuesText);
    const QString key = (secondMovement ? QLatin1Char('2') : QLatin1Char('1')) + code;
    const QString values = readValues(script);
    const QString cached = m_records.FindCachedResult(code);
    if (!cached.isEmpty() && m_cachedFrom.value(key) == values) {
        fee.ok = true;
        fee.value = cached;
        return fee;
    }
    m_cachedFrom.remove(key);
    if (!m_host.RunScript(&script)) {
        fee.error = QStringLiteral("Script error(s)");
        fee.reason = failureReason(m_host.output());
        return fee;
    }
    fee.ok = true;
    fee.value = NumberText::fixed(readResult(m_host.resultText(), m_host.regional().decimalSeparator), 2);
    m_records.StoreCachedResult(code, fee.value);
    m_cachedFrom.insert(key, values);
    return fee;
}

} // namespace tarvex::script
