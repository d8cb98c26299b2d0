/*
 * Reads and writes the principal-related settings in the QSettings the caller passes in, each
 * under the "Principals/" group. Text settings fall back to built-in defaults when nothing is
 * stored. Due days are checked when read, not when written.
 */
#include "PrincipalSettings.h"

#include <QSettings>

namespace tarvex::principals {
namespace {

QString keyOf(const QString& name)
{
    return QStringLiteral("Principals/") + name;
}

} // namespace

bool PrincipalSettings::sideBySide() const
{
    // Only the exact text "side by side" turns the option on. A missing or other value means the
    // marking style.
    return m_settings.value(keyOf(QStringLiteral("AgreedMarking"))).toString() ==
           QLatin1String("side by side");
}

void PrincipalSettings::setSideBySide(bool on)
{
    m_settings.setValue(keyOf(QStringLiteral("AgreedMarking")),
                        on ? QStringLiteral("side by side") : QStringLiteral("mark"));
}

QString PrincipalSettings::defaultText(const QString& key)
{
    // Only "Reference", "MailSubject" and "MailBody" have defaults; any other key, such as the
    // bank fields, defaults to empty.
    if (key == QLatin1String("Reference"))
        return QStringLiteral("PDA <<ID>> <<VESSEL_NAME>>");
    if (key == QLatin1String("MailSubject"))
        return QStringLiteral("Proforma D/A <<VESSEL_NAME>> <<CALL_PERIOD>>");
    if (key == QLatin1String("MailBody"))
        return QStringLiteral(
            "Dear Sirs,\n\nplease find attached our proforma D/A for <<VESSEL_NAME>>, "
            "call period <<CALL_PERIOD>>.\n\nBest regards\n<<USER_NAME>>\n<<AGENCY_NAME>>\n");
    return {};
}

QString PrincipalSettings::text(const QString& key) const
{
    // A stored value wins even when empty, so clearing a template keeps it empty rather than
    // restoring the default.
    return m_settings.value(keyOf(key), defaultText(key)).toString();
}

void PrincipalSettings::setText(const QString& key, const QString& value)
{
    m_settings.setValue(keyOf(key), value);
}

int PrincipalSettings::dueDays() const
{
    bool ok = false;
    const int days = m_settings.value(keyOf(QStringLiteral("DueDays")), 3).toInt(&ok);
    // A value that is not a whole number, or is outside 0 to 365, gives 3; setDueDays stores any
    // number without this check.
    return ok && days >= 0 && days <= 365 ? days : 3;
}

void PrincipalSettings::setDueDays(int days)
{
    m_settings.setValue(keyOf(QStringLiteral("DueDays")), days);
}

} // namespace tarvex::principals
