#pragma once

#include "settings/MruList.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace tarvex::gui {

// The recent-files entries at the end of a menu: a separator, then "&1 path", "&2 path", ... most recent
// first. The list is kept in an INI file (settings::MruList), read when the component is created and
// written whenever it changes and when the component is destroyed.
class TMruMenu final : public QObject
{
    Q_OBJECT
public:
    using SelectFileHandler = std::function<void(const QString& fileName)>;

    // `parentMenu` receives the entries and owns this object; `iniPath` is the INI file, `ownerName` the
    // owner window's name (the section is "MRU_Files_" and that name).
    TMruMenu(QMenu* parentMenu, QString iniPath, QString ownerName, int numFiles = 4);
    ~TMruMenu() override;
    Q_DISABLE_COPY_MOVE(TMruMenu)

    bool ShowPath = true;

    // Called with the path of a picked entry; the path then moves to the top. Without a handler the entries
    // are shown disabled.
    void setOnSelectFile(SelectFileHandler handler);

    void AddRecentFile(const QString& path);
    const QStringList& files() const { return m_list.files(); }
    const QString& iniPath() const { return m_iniPath; }
    // The entries now in the menu (the separator first), for tests.
    const QList<QAction*>& entries() const { return m_entries; }

    // The INI file named after the executable with the extension ".INI", in `folder`.
    static QString defaultIniPath(const QString& folder);

private:
    void rebuild();
    void pick(const QString& path);
    void store();

    QMenu* m_menu;
    QString m_iniPath;
    QString m_ownerName;
    settings::MruList m_list;
    SelectFileHandler m_onSelect;
    QList<QAction*> m_entries;
};

} // namespace tarvex::gui
