#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace tarvex {

// A small grid of text cells in the shape the evaluator's variables table expects: row 0 holds the titles
// "N", "Name", "Value"; from row 1 on, column 0 the row number, column 1 a name and column 2 its value text.
// Used where no grid window holds the variables (the command line, benchmarks).
class VariableTable final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VariableTable)

public:
    explicit VariableTable(QObject* parent = nullptr);

    // Appends a row; the value is kept exactly as given.
    void addVariable(const QString& name, const QString& value);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        QString name;
        QString value;
    };
    QList<Row> m_rows;
};

} // namespace tarvex
