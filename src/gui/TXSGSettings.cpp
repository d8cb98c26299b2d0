/*
 * Saves and restores the widths and the order of the columns of named table views under a key of
 * the settings store. `Load` and `Save` both walk the same grids found by `grids` below
 * `RootControl` or the owner, and key each value by grid name and logical column index.
 */
#include "TXSGSettings.h"

#include "settings/RegistryIni.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace tarvex::gui {
namespace {

// The section that holds every width and position ident.
const QString kValues = QStringLiteral("Values");

QList<QTableView*> grids(QWidget* root)
{
    QList<QTableView*> out;
    for (QTableView* view : root->findChildren<QTableView*>()) {
        // Unnamed grids are skipped, since all of their idents would be identical; grids without a
        // model or without columns have nothing to keep.
        if (!view->objectName().isEmpty() && view->model() && view->model()->columnCount() > 0)
            out.append(view);
    }
    return out;
}

// Moves the columns of `view` to the kept places, when they give every column its own place.
void applyPositions(QTableView* view, const QList<int>& positions)
{
    // `atPlace[p]` is the logical column that goes to visual place `p`, and -1 marks a place not
    // yet taken. Example: positions {2,0,1} give atPlace {1,2,0}; positions {0,0,1} or an
    // out-of-range place return without moving anything.
    QList<int> atPlace(positions.size(), -1);
    for (int c = 0; c < positions.size(); ++c) {
        const int place = positions.at(c);
        if (place < 0 || place >= positions.size() || atPlace.at(place) >= 0)
            return;
        atPlace[place] = c;
    }
    QHeaderView* header = view->horizontalHeader();
    // Places are filled from left to right. A move into `place` shifts only the sections at or
    // after it, so the places already filled stay put; `visualIndex` is read again each time
    // because every move changes it.
    for (int place = 0; place < atPlace.size(); ++place) {
        const int from = header->visualIndex(atPlace.at(place));
        if (from != place)
            header->moveSection(from, place);
    }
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

QString TXSGSettings::positionIdent(const QString& gridName, int column)
{
    return gridName + QStringLiteral("Column%1Position").arg(column);
}

void TXSGSettings::Load()
{
    if (!m_owner || !LoadValues || KeyName.isEmpty())
        return;
    const settings::RegistryIni ini(KeyName);
    // A key that was never written leaves every grid as it was built.
    if (!ini.keyExists())
        return;
    for (QTableView* view : grids(RootControl ? RootControl : m_owner)) {
        const int columns = view->model()->columnCount();
        QList<int> positions;
        for (int c = 0; c < columns; ++c) {
            // A missing ident reads back as the column's current width or place, so that column
            // stays unchanged.
            const int width =
                ini.readInteger(kValues, widthIdent(view->objectName(), c), view->columnWidth(c));
            if (width > 0)
                view->setColumnWidth(c, width);
            positions.append(ini.readInteger(kValues, positionIdent(view->objectName(), c),
                                             view->horizontalHeader()->visualIndex(c)));
        }
        applyPositions(view, positions);
    }
}

void TXSGSettings::Save()
{
    if (!m_owner || !SaveValues || KeyName.isEmpty())
        return;
    settings::RegistryIni ini(KeyName);
    for (QTableView* view : grids(RootControl ? RootControl : m_owner)) {
        const int columns = view->model()->columnCount();
        for (int c = 0; c < columns; ++c) {
            ini.writeInteger(kValues, widthIdent(view->objectName(), c), view->columnWidth(c));
            ini.writeInteger(kValues, positionIdent(view->objectName(), c),
                             view->horizontalHeader()->visualIndex(c));
        }
    }
    ini.flush();
}

} // namespace tarvex::gui
