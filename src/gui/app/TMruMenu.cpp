/*
 * Keeps a menu's recent-files entries in step with an MRU list that is read from and written to an
 * INI section. The constructor loads the list and builds the entries. Adding a path or picking an
 * entry updates the list, rebuilds the entries and saves them, and the destructor saves once more.
 * The entries are rebuilt whole each time: the old ones are taken out of the menu first.
 */
#include "TMruMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace tarvex::gui {

TMruMenu::TMruMenu(QMenu* parentMenu, QString iniPath, QString ownerName, int numFiles)
    : QObject(parentMenu), m_menu(parentMenu), m_iniPath(std::move(iniPath)),
      m_ownerName(std::move(ownerName)), m_list(numFiles)
{
    setObjectName(QStringLiteral("MRUMenu"));
    // Loading comes before the first rebuild so that the menu opens with the stored list.
    m_list.load(m_iniPath, m_ownerName);
    rebuild();
}

TMruMenu::~TMruMenu()
{
    // Saves even when nothing changed since the last add; store does nothing when no INI path was
    // given.
    store();
}

QString TMruMenu::defaultIniPath(const QString& folder)
{
    // Only the last suffix is dropped: "/opt/x/tarvex" gives "tarvex", so the file becomes
    // "folder/tarvex.INI".
    QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("tarvex");
    return QDir(folder).filePath(base + QStringLiteral(".INI"));
}

void TMruMenu::setOnSelectFile(SelectFileHandler handler)
{
    m_onSelect = std::move(handler);
    // Each entry's enabled state follows whether a handler is set, so the entries are rebuilt.
    rebuild();
}

void TMruMenu::AddRecentFile(const QString& path)
{
    // The menu is rebuilt and saved only when add reports that the list changed.
    if (m_list.add(path)) {
        rebuild();
        store();
    }
}

void TMruMenu::pick(const QString& path)
{
    // The handler sees the path before it moves to the top; with no handler set, only the list is
    // updated.
    if (m_onSelect)
        m_onSelect(path);
    AddRecentFile(path);
}

void TMruMenu::store()
{
    if (!m_iniPath.isEmpty())
        static_cast<void>(m_list.save(m_iniPath, m_ownerName)); // a list not kept costs nothing more
}

void TMruMenu::rebuild()
{
    // The entries may be rebuilt from one of their own triggered signals: free them later.
    for (QAction* action : std::as_const(m_entries)) {
        m_menu->removeAction(action);
        action->deleteLater();
    }
    m_entries.clear();
    if (m_list.isEmpty())
        return;
    m_entries.append(m_menu->addSeparator());
    int number = 1;
    for (const QString& path : m_list.files()) {
        // ShowPath selects the full path with native separators instead of the bare file name.
        QString shown = ShowPath ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
        // Doubled so Qt shows a literal '&' instead of taking it as a mnemonic: "R&D.tvx" becomes
        // "R&&D.tvx".
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = m_menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(shown));
        action->setEnabled(bool(m_onSelect));
        action->setStatusTip(QDir::toNativeSeparators(path));
        // The path is captured by value, so the entry still picks its own file after the list
        // changes.
        connect(action, &QAction::triggered, this, [this, path] { pick(path); });
        m_entries.append(action);
    }
}

} // namespace tarvex::gui
