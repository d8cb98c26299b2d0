/*
 * Builds the regional settings from the system locale and widens two-digit years. TARVEX_REGIONAL
 * can then override single keys. machine returns an installed override when there is one;
 * otherwise it returns a value computed once, on the first call. installMachine fills the slot
 * that machine checks on every call, so it has to run before anything reads the settings.
 */
#include "RegionalSettings.h"

#include <QLocale>
#include <QRegularExpression>

#include <optional>

namespace tarvex {
namespace {

// A function-local static, so the slot exists before its first use whatever the order of static
// initialisation; it stays empty until installMachine fills it.
std::optional<RegionalSettings>& override_()
{
    static std::optional<RegionalSettings> settings;
    return settings;
}

QChar firstSeparatorOf(const QString& format)
{
    // Takes the first character that is not a letter, so "dd.MM.yyyy" gives '.'; a format made
    // only of letters falls back to '/'.
    for (const QChar c : format) {
        if (!c.isLetter())
            return c;
    }
    return QLatin1Char('/');
}

} // namespace

QString RegionalSettings::widenYear(const QString& format)
{
    // The check ignores case, so "YYYY" counts too; otherwise each run of y's becomes four, so
    // "d.M.yy" becomes "d.M.yyyy".
    if (format.contains(QLatin1String("yyyy"), Qt::CaseInsensitive))
        return format;
    QString widened = format;
    static const QRegularExpression years(QStringLiteral("y+"), QRegularExpression::CaseInsensitiveOption);
    widened.replace(years, QStringLiteral("yyyy"));
    return widened;
}

RegionalSettings RegionalSettings::fromSystem()
{
    const QLocale locale = QLocale::system();
    RegionalSettings s;
    s.shortDateFormat = widenYear(locale.dateFormat(QLocale::ShortFormat));
    s.dateSeparator = firstSeparatorOf(s.shortDateFormat);
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // An empty separator from the locale falls back to '.' or ','; of a longer separator only the
    // first character is kept.
    s.decimalSeparator = decimal.isEmpty() ? QLatin1Char('.') : decimal.at(0);
    s.thousandsSeparator = group.isEmpty() ? QLatin1Char(',') : group.at(0);
    return s;
}

RegionalSettings RegionalSettings::applyOverride(RegionalSettings base, const QString& overrideText)
{
    const QStringList pairs = overrideText.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // eq <= 0 skips pairs with no '=' and pairs with an empty key such as "=x"; the value is
        // not trimmed, so "decimal= ," sets a space.
        if (eq <= 0)
            continue;
        const QString key = pair.left(eq).trimmed().toLower();
        const QString value = pair.mid(eq + 1);
        if (key == QLatin1String("shortdate") && !value.isEmpty()) {
            base.shortDateFormat = widenYear(value);
        } else if (key == QLatin1String("datesep") && !value.isEmpty()) {
            base.dateSeparator = value.at(0);
        } else if (key == QLatin1String("decimal") && !value.isEmpty()) {
            base.decimalSeparator = value.at(0);
        } else if (key == QLatin1String("thousands") && !value.isEmpty()) {
            base.thousandsSeparator = value.at(0);
        }
    }
    return base;
}

const RegionalSettings& RegionalSettings::machine()
{
    auto& settings = override_();
    if (settings)
        return *settings;
    // Read once, whichever thread asks first.
    static const RegionalSettings initial = [] {
        RegionalSettings s = fromSystem();
        const QByteArray env = qgetenv("TARVEX_REGIONAL");
        if (!env.isEmpty())
            s = applyOverride(s, QString::fromLocal8Bit(env));
        return s;
    }();
    return initial;
}

void RegionalSettings::installMachine(const RegionalSettings& settings)
{
    override_() = settings;
}

} // namespace tarvex
