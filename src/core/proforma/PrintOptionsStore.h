#pragma once

#include "PrintOptions.h"

#include <QString>
#include <QStringList>

class QSettings;

namespace tarvex::proforma {

// Keeps the options of one print component in the settings, under "1.00/Print/<component>" (the
// registry's "\Software\Brantok\TVX\1.00\Print\<component>"): the options in force at that key, and
// named profiles below it in "Profiles/<name>". Values missing from the store keep the given defaults.
class PrintOptionsStore final
{
public:
    // `component` is the print component's name: "ProformaPrint" or "TariffsPrint".
    PrintOptionsStore(QSettings& settings, QString component, PrintOptions defaults);

    static QString proformaComponent() { return QStringLiteral("ProformaPrint"); }
    static QString tariffsComponent() { return QStringLiteral("TariffsPrint"); }

    QString component() const { return m_component; }
    const PrintOptions& defaults() const { return m_defaults; }

    // The options in force: the stored ones over the defaults.
    PrintOptions load() const;
    void save(const PrintOptions& options);

    QStringList profileNames() const;
    bool hasProfile(const QString& name) const;
    // A missing profile gives the options in force.
    PrintOptions loadProfile(const QString& name) const;
    void saveProfile(const QString& name, const PrintOptions& options);
    void removeProfile(const QString& name);

private:
    QString group() const;
    PrintOptions read(const QString& group) const;
    void write(const QString& group, const PrintOptions& options);

    QSettings& m_settings;
    QString m_component;
    PrintOptions m_defaults;
};

} // namespace tarvex::proforma
