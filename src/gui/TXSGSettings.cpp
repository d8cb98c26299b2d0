#include "TXSGSettings.h"

#include "settings/RegistryIni.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace tarvex::gui {
namespace {

const QString kValues = QStringLiteral("Values");

QList<QTableView*> grids(QWidget* root)
{
    QList<QTableView*> out;
    for (QTableView* view : root->findChildren<QTableView*>()) {
        if (!view->objectName().isEmpty() && view->model() && view->model()->columnCount() > 0)
            out.append(view);
    }
    return out;
}

} // namespace

TXSGSettings::TXSGSettings(QWidget* owner) : QObject(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("XSGSettings"));
}

QString TXSGSettings::widthIdent(const QString& gridName, int column)
{
    return gridName + QStringLiteral("Column%1Width").arg(column);
}

void TXSGSettings::Load()
{
    if (!m_owner || !LoadValues || KeyName.isEmpty())
        return;
    const settings::RegistryIni ini(KeyName);
    if (!ini.keyExists())
        return;
    for (QTableView* view : grids(RootControl ? RootControl : m_owner)) {
        const int columns = view->model()->columnCount();
        for (int c = 0; c < columns; ++c) {
            const int width =
                ini.readInteger(kValues, widthIdent(view->objectName(), c), view->columnWidth(c));
            if (width > 0)
                view->setColumnWidth(c, width);
        }
    }
}

void TXSGSettings::Save()
{
    if (!m_owner || !SaveValues || KeyName.isEmpty())
        return;
    settings::RegistryIni ini(KeyName);
    for (QTableView* view : grids(RootControl ? RootControl : m_owner)) {
        const int columns = view->model()->columnCount();
        for (int c = 0; c < columns; ++c)
            ini.writeInteger(kValues, widthIdent(view->objectName(), c), view->columnWidth(c));
    }
    ini.flush();
}

} // namespace tarvex::gui
