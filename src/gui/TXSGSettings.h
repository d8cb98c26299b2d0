#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace tarvex::gui {

// Keeps the column widths of a window's grids under a key of the settings store, section "Values", ident
// grid name, "Column", index, "Width" (for instance "xsgPortAccessColumn0Width").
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

    // Applies the kept widths; nothing when the key name is empty, the key was never written or
    // `LoadValues` is off. A kept width that is not a positive number leaves its column as it is.
    void Load();
    // Writes the widths of every column (with `SaveValues`).
    void Save();

    static QString widthIdent(const QString& gridName, int column);

private:
    QWidget* m_owner;
};

} // namespace tarvex::gui
