#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace tarvex::gui {

// Keeps the column widths of a window's grids under a key of the settings store, section "Values", ident
// grid name, "Column", index, "Width" (for instance "xsgPortAccessColumn0Width"), and beside them the order
// the user dragged the columns into, ident grid name, "ColumnOrder": the column indices from left to right,
// separated by commas ("0,5,1,2,3,4,6,7,8,9").
//
// The grids are the table views below `RootControl` (the owner window when not set) that have an object
// name and a model with columns.
class TXSGSettings final : public QObject
{
    Q_OBJECT
public:
    explicit TXSGSettings(QWidget* owner);
    Q_DISABLE_COPY_MOVE(TXSGSettings)

    QString KeyName;
    bool SaveValues = true;
    bool LoadValues = true;
    QWidget* RootControl = nullptr;

    // Applies the kept widths and column order; nothing when the key name is empty, the key was never
    // written or `LoadValues` is off. A kept width that is not a positive number leaves its column as it
    // is; a kept order that does not name every column once leaves the order as it is.
    void Load();
    // Writes the widths of every column and the order of the columns (with `SaveValues`).
    void Save();

    static QString widthIdent(const QString& gridName, int column);
    static QString orderIdent(const QString& gridName);

private:
    QWidget* m_owner;
};

} // namespace tarvex::gui
