/*
 * Maps the program's backslash key names onto QSettings group paths and reads and writes text
 * values below one such group. The group is worked out once in the constructor. Every read falls
 * back to the caller's value, and every operation does nothing, or returns that fallback, when the
 * group is empty. Writes go to the QSettings object in memory, are skipped when the text is
 * unchanged, and reach the file at flush.
 */
#include "RegistryIni.h"

#include <QSettings>

namespace tarvex::settings {

RegistryIni::RegistryIni(QString keyName)
    : m_keyName(std::move(keyName)), m_group(groupOf(m_keyName)), m_store(std::make_unique<QSettings>())
{}

RegistryIni::~RegistryIni() = default;

QString RegistryIni::programKey()
{
    return QStringLiteral("\\Software\\Brantok\\TVX\\1.00");
}

QString RegistryIni::windowKey(const QString& windowName)
{
    return programKey() + QLatin1Char('\\') + windowName;
}

QString RegistryIni::groupOf(const QString& keyName)
{
    QString key = keyName.trimmed();
    while (key.startsWith(QLatin1Char('\\')))
        key.remove(0, 1);
    const QLatin1String root("Software\\Brantok\\TVX");
    if (key.compare(root, Qt::CaseInsensitive) == 0)
        key.clear();
    else if (key.startsWith(root + QLatin1Char('\\'), Qt::CaseInsensitive))
        key.remove(0, root.size() + 1);
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

// An empty group returns false rather than opening an empty group, which would look at the whole
// store. allKeys also lists keys in subgroups, so a value in any section counts.
bool RegistryIni::keyExists() const
{
    if (m_group.isEmpty())
        return false;
    m_store->beginGroup(m_group);
    const bool exists = !m_store->allKeys().isEmpty();
    m_store->endGroup();
    return exists;
}

bool RegistryIni::valueExists(const QString& section, const QString& ident) const
{
    return !m_group.isEmpty() && m_store->contains(path(section, ident));
}

QString RegistryIni::path(const QString& section, const QString& ident) const
{
    if (section.isEmpty())
        return m_group + QLatin1Char('/') + ident;
    return m_group + QLatin1Char('/') + section + QLatin1Char('/') + ident;
}

void RegistryIni::removeValue(const QString& section, const QString& ident)
{
    if (!m_group.isEmpty())
        m_store->remove(path(section, ident));
}

QString RegistryIni::readString(const QString& section, const QString& ident, const QString& current) const
{
    if (m_group.isEmpty())
        return current;
    const QVariant value = m_store->value(path(section, ident));
    return value.isValid() ? value.toString() : current;
}

int RegistryIni::readInteger(const QString& section, const QString& ident, int current) const
{
    bool ok = false;
    // A missing value reads as an empty string and fails toInt, so current is kept; trimming lets
    // " 12 " read as 12.
    const int value = readString(section, ident, QString()).trimmed().toInt(&ok);
    return ok ? value : current;
}

bool RegistryIni::readBool(const QString& section, const QString& ident, bool current) const
{
    const QString text = readString(section, ident, QString()).trimmed();
    bool ok = false;
    // Integers are tried first, so "2" and "-1" read as true. "yes" or an empty text keeps
    // current.
    const int number = text.toInt(&ok);
    if (ok)
        return number != 0;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return current;
}

void RegistryIni::writeString(const QString& section, const QString& ident, const QString& value)
{
    if (m_group.isEmpty())
        return;
    const QString key = path(section, ident);
    // The stored text is compared first so that rewriting the same value leaves the store
    // unchanged.
    const QVariant stored = m_store->value(key);
    if (stored.isValid() && stored.toString() == value)
        return;
    m_store->setValue(key, value);
}

void RegistryIni::writeInteger(const QString& section, const QString& ident, int value)
{
    writeString(section, ident, QString::number(value));
}

void RegistryIni::writeBool(const QString& section, const QString& ident, bool value)
{
    writeString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool RegistryIni::flush()
{
    // The status reflects this sync, so a false result covers every write made since the previous
    // flush.
    m_store->sync();
    return m_store->status() == QSettings::NoError;
}

} // namespace tarvex::settings
