#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace tarvex::gui {

// Keeps the column widths of a window's grids under a key of the settings store, section "Values", ident
// grid name, "Column", index, "Width" (for instance "xsgPortAccessColumn0Width"), and beside each width the
// place the user dragged the column to, ident grid name, "Column", index, "Position" (0 the leftmost).
//
// The grids are the table views below `RootControl` (the owner window when not set) that have an object
// name and a model with columns.
class TXSGSettings final : public QObject
{
public:
    explicit TXSGSettings(QWidget* owner);
    Q_DISABLE_COPY_MOVE(TXSGSettings)

    QString KeyName;
    bool SaveValues = true;
    bool LoadValues = true;
    QWidget* RootControl = nullptr;

    // Applies the kept widths and column order; nothing when the key name is empty, the key was never
    // written or `LoadValues` is off. A kept width that is not a positive number leaves its column as it
    // is; kept positions that are not one place per column leave the order as it is.
    void Load();
    // Writes the widths and positions of every column (with `SaveValues`).
    void Save();

    static QString widthIdent(const QString& gridName, int column);
    static QString positionIdent(const QString& gridName, int column);

private:
    QWidget* m_owner;
};

} // namespace tarvex::gui
