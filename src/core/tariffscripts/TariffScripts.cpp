/*
 * Works out a tariff script's fee for an estimate, reusing the movement's cached result while the
 * script text and every host variable it names still hold the values recorded with that result.
 * evaluate inserts the tug lines into the script and builds that record through readValues, which
 * relies on namedVariables' bit mask per text. The host runs the script only when the record
 * differs. A successful run's last written line is read by readResult and stored both in the
 * records and in m_cachedFrom.
 */
#include "TariffScripts.h"

#include "ScriptTemplate.h"

#include "script/ScriptNumbers.h"

#include "common/NumberText.h"

namespace tarvex::tariffscripts {

// "." is tried first, so "12.5" reads the same under any regional separator; only then is "12,5"
// read with ',' when that is the separator the script ran with.
double TariffScripts::readResult(const QString& text, QChar decimalSeparator)
{
    if (const auto v = script::ScriptNumbers::parseFloat(text))
        return *v;
    return script::ScriptNumbers::parseFloat(text, decimalSeparator).value_or(0.0);
}

QString TariffScripts::failureReason(const QStringList& output)
{
    // Lines are scanned in order, so the first compiler error wins; the prefix is cut, so
    // "Compiler: [Error] x" gives "[Error] x", and empty output gives an empty reason.
    const QString compiler = QStringLiteral("Compiler: ");
    for (const QString& line : output) {
        if (line.startsWith(compiler + QStringLiteral("[Error]")))
            return line.mid(compiler.size());
    }
    return output.isEmpty() ? QString() : output.last();
}

quint32 TariffScripts::namedVariables(const QString& script)
{
    // The mask depends only on the exact text, so a text seen before returns it without a rescan.
    auto found = m_named.constFind(script);
    if (found != m_named.constEnd())
        return *found;
    static const QStringList names = TariffScriptHost::variableNames();
    // Every word of the text (a letter or '_', then letters, digits and '_'), wherever it stands; a host
    // variable's name is five letters at most.
    quint32 named = 0;
    const QChar* const text = script.constData();
    const qsizetype size = script.size();
    const auto wordStart = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    };
    const auto wordPart = [&](char16_t c) { return wordStart(c) || (c >= u'0' && c <= u'9'); };
    for (qsizetype i = 0; i < size;) {
        if (!wordStart(text[i].unicode())) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < size && wordPart(text[i].unicode()))
            ++i;
        // i already stands past the long word, so skipping it moves on to the next word; "gtotal"
        // is skipped whole and does not count as "gt".
        if (i - start > 5)
            continue;
        const QStringView word(text + start, i - start);
        for (qsizetype n = 0; n < names.size(); ++n) {
            // The comparison ignores case, so "GT" or "Gt" sets the bit of "gt"; bit n follows
            // position n of the static names.
            if (word.compare(names.at(n), Qt::CaseInsensitive) == 0)
                named |= quint32(1) << n;
        }
    }
    // Tug lines put into a script make new texts: the memory stays bounded.
    if (m_named.size() >= 512)
        m_named.clear();
    m_named.insert(script, named);
    return named;
}

QString TariffScripts::readValues(const QString& script)
{
    static const QStringList names = TariffScriptHost::variableNames();
    const quint32 named = namedVariables(script);
    // The record begins with the script text itself, so different tug lines make a different
    // record; each named variable adds a line such as "\ngt=12345.6", with 17 significant digits
    // so any change of a double changes the text.
    QString values = script;
    for (qsizetype n = 0; n < names.size(); ++n) {
        if (named & (quint32(1) << n))
            values += QLatin1Char('\n') + names.at(n) + QLatin1Char('=') +
                      QString::number(m_host.variable(names.at(n)), 'g', 17);
    }
    return values;
}

TariffScripts::Fee TariffScripts::evaluate(const QString& code, bool secondMovement,
                                           const QString& tugValuesText)
{
    // The records are switched to the movement before the script and its cached result are looked
    // up.
    m_records.setSecondMovement(secondMovement);
    Fee fee;
    const QString script = ScriptTemplate::insertTugValues(m_records.FindScript(code), tugValuesText);
    // The movement digit keeps the two movements apart: code "PA10" gives "1PA10" and "2PA10".
    const QString key = (secondMovement ? QLatin1Char('2') : QLatin1Char('1')) + code;
    const QString values = readValues(script);
    const QString cached = m_records.FindCachedResult(code);
    // A hit needs both a stored result and a record equal to the values just read.
    if (!cached.isEmpty() && m_cachedFrom.value(key) == values) {
        fee.ok = true;
        fee.value = cached;
        return fee;
    }
    // The record is dropped before the run, so a failed run leaves nothing to match and the next
    // evaluate runs again.
    m_cachedFrom.remove(key);
    if (!m_host.RunScript(&script)) {
        fee.error = QStringLiteral("Script error(s)");
        fee.reason = failureReason(m_host.output());
        return fee;
    }
    fee.ok = true;
    // For example "1234,567" with ',' as separator reads as 1234.567 and is written with two
    // decimals and ".".
    fee.value = NumberText::fixed(readResult(m_host.resultText(), m_host.regional().decimalSeparator), 2);
    // Result and record are stored together, so the next evaluate with unchanged values returns
    // the cached text.
    m_records.StoreCachedResult(code, fee.value);
    m_cachedFrom.insert(key, values);
    return fee;
}

} // namespace tarvex::tariffscripts
