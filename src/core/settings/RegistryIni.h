#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace tarvex::settings {

// The INI-like view of the program's per-user settings store (QSettings, organisation "Brantok",
// application "TVX").
//
// A key name is written the way the program names its keys, "\Software\Brantok\TVX\1.00\FmMain"; the part
// below "Software\Brantok\TVX" becomes the group path ("1.00/FmMain"). A "section" is a subgroup of the key
// and an "ident" a value in it; an empty section names a value directly under the key. Every value is stored
// as text: integers in decimal, Booleans as "1" or "0". Every read takes the caller's current value as its
// default, used when the value is missing or unreadable.
//
// Writes are kept in memory and reach the store at `flush` or when the object ends, in one write of the
// store's file; a value written again unchanged changes nothing. (Every write used to rewrite and sync the
// whole file: closing the tariffs window, which keeps a hundred column widths, took seconds.)
class RegistryIni final
{
public:
    explicit RegistryIni(QString keyName);
    ~RegistryIni();
    RegistryIni(const RegistryIni&) = delete;
    RegistryIni& operator=(const RegistryIni&) = delete;

    // "\Software\Brantok\TVX\1.00" and the key of one window below it.
    static QString programKey();
    static QString windowKey(const QString& windowName);
    // The QSettings group of a key name: the leading backslash and "Software\Brantok\TVX\" (any letter case)
    // are dropped, the other backslashes become slashes. Empty for an empty key name.
    static QString groupOf(const QString& keyName);

    const QString& keyName() const { return m_keyName; }
    QString group() const { return m_group; }

    // True when anything at all has been written under the key.
    bool keyExists() const;
    bool valueExists(const QString& section, const QString& ident) const;

    QString readString(const QString& section, const QString& ident, const QString& current) const;
    int readInteger(const QString& section, const QString& ident, int current) const;
    // "1" (or any nonzero integer) and "true" read as true, "0" and "false" as false; anything else: current.
    bool readBool(const QString& section, const QString& ident, bool current) const;

    void writeString(const QString& section, const QString& ident, const QString& value);
    void writeInteger(const QString& section, const QString& ident, int value);
    void writeBool(const QString& section, const QString& ident, bool value);
    void removeValue(const QString& section, const QString& ident);

    // Writes pending changes to the store; false when the store could not be written.
    bool flush();

private:
    QString path(const QString& section, const QString& ident) const;

    QString m_keyName;
    QString m_group;
    std::unique_ptr<QSettings> m_store;
};

} // namespace tarvex::settings
