#pragma once

#include "calc/TextGrid.h"

#include <QAbstractTableModel>

namespace tarvex::gui {

// A table model over one tugs grid of the estimate: row 0 of the grid gives the column titles, its data
// rows are the table's rows. The operator's edits, inserted rows ("0" in every cell) and deleted rows are
// written into the grid and reported by `changed`.
class TTugsGridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    // `grid` is the estimate's and must outlive the model.
    explicit TTugsGridModel(calc::TextGrid& grid, QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TTugsGridModel)

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Inserts a tug row of zeros before table row `row` (rowCount() appends).
    bool insertTugRow(int row);
    // Deletes a table row; the only row is set to zeros instead.
    bool deleteTugRow(int row);
    // The grid was changed by the program (a scenario, a reset): shows it again when it differs.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    calc::TextGrid& m_grid;
    QList<QStringList> m_shown;
};

} // namespace tarvex::gui
