#pragma once

#include <QString>
#include <QStringList>

namespace tarvex {

// The cell editor of a column; the window layer builds the matching widget.
enum class TXCellEditor { Text, Numeric, PickList, Ellipsis };

// The definition of one grid column.
struct TXStringColumn
{
    QString Caption;         // the column's current caption
    QString DsgnTimeCaption; // the title given in the grid's definition; FindColumnByTitle falls back to it
    int Width = 64;          // pixels
    TXCellEditor Editor = TXCellEditor::Text;
    // The editor accepts numbers only: the column's cells are stored in a fixed number form.
    bool NumericOnly = false;
    QStringList PickItems; // the choices of a PickList editor
    bool AutosizeHeight = false;
    bool AutosizeWidth = false;
};

// One cell of a grid's defined content.
struct TXDefinedCell
{
    int Col = 0;
    int Row = 0;
    QString Text;

    // Reads the definition form: a six-digit column, a six-digit row, then the text ("000001000000Code" is
    // "Code" in column 1, row 0). False when the form is wrong.
    static bool parse(const QString& entry, TXDefinedCell* cell);
};

} // namespace tarvex
