/*
 * Saves and restores the column widths and dragged column order of the table views under a window,
 * in one settings key. Save writes one width per column and a comma-joined list of logical indices
 * in visual order for each grid, then flushes. Load reads the same idents, defaulting to each
 * view's current values, so a missing entry changes nothing. Both return early without an owner or
 * key name, or when their flag is off.
 */
#include "TXSGSettings.h"

#include "settings/RegistryIni.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace tarvex::gui {
namespace {

const QString kValues = QStringLiteral("Values");

// Only views with an object name and a model that has columns are kept, since the name forms every
// ident.
QList<QTableView*> grids(QWidget* root)
{
    QList<QTableView*> out;
    for (QTableView* view : root->findChildren<QTableView*>()) {
        if (!view->objectName().isEmpty() && view->model() && view->model()->columnCount() > 0)
            out.append(view);
    }
    return out;
}

// The columns' indices from left to right.
QString orderOf(const QTableView* view)
{
    const QHeaderView* header = view->horizontalHeader();
    QStringList order;
    // Lists logical indices by visual place: with the second column dragged to the front, this
    // gives "1,0,2".
    for (int place = 0; place < header->count(); ++place)
        order.append(QString::number(header->logicalIndex(place)));
    return order.join(QLatin1Char(','));
}

// Moves the columns to the kept order, when it names every column of the view once.
void applyOrder(QTableView* view, const QString& kept)
{
    QHeaderView* header = view->horizontalHeader();
    const QStringList items = kept.split(QLatin1Char(','));
    if (items.size() != header->count())
        return;
    QList<int> order;
    for (const QString& item : items) {
        bool isNumber = false;
        const int column = item.trimmed().toInt(&isNumber);
        // One bad, out-of-range or repeated index drops the whole kept order.
        if (!isNumber || column < 0 || column >= header->count() || order.contains(column))
            return;
        order.append(column);
    }
    // Fixes places from left to right, so each move only shifts unplaced columns: kept "2,0,1" on
    // 0,1,2 moves column 2 to place 0, and the rest already match.
    for (int place = 0; place < order.size(); ++place) {
        const int from = header->visualIndex(order.at(place));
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

QString TXSGSettings::orderIdent(const QString& gridName)
{
    return gridName + QStringLiteral("ColumnOrder");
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
            // Defaulting to the current width leaves columns without a kept width unchanged.
            const int width =
                ini.readInteger(kValues, widthIdent(view->objectName(), c), view->columnWidth(c));
            if (width > 0)
                view->setColumnWidth(c, width);
        }
        applyOrder(view, ini.readString(kValues, orderIdent(view->objectName()), orderOf(view)));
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
        ini.writeString(kValues, orderIdent(view->objectName()), orderOf(view));
    }
    // Flushes once, after every grid's values are written.
    ini.flush();
}

} // namespace tarvex::gui
