#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QString>

namespace tarvex {

// The formula evaluator as the windows and the fee calculation use it: set the text (and, for the sum of
// the fees, the variables table), then read the value, its text, the code and its message.
//
// The variables table is any grid model whose row 0 is the title row: column 1 a name, column 2 its value
// text. With UseVar on, every "[NAME]" of the text (name compared in upper case) is replaced by the value
// text before evaluating, row by row from row 1 to the first row without a name. The grid is not owned; if
// it is destroyed, the evaluator simply has none.
class TEditExp final
{
public:
    TEditExp() = default;

    const QString& Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    const QString& Mask() const { return m_mask; }
    void SetMask(const QString& mask) { m_mask = mask; }
    const QAbstractItemModel* VarGrid() const { return m_varGrid.data(); }
    void SetVarGrid(const QAbstractItemModel* grid) { m_varGrid = grid; }
    bool UseVar() const { return m_useVar; }
    void SetUseVar(bool useVar) { m_useVar = useVar; }

    // Evaluates Text and returns the value: 0 when the evaluation failed.
    double Value();
    // Evaluates Text and returns the value formatted with Mask (NumberText::formatFloat; empty Mask: the
    // general form with up to 15 significant digits).
    QString ValueText();
    // The message of the last evaluation's code, with its leading blank. Does not evaluate.
    QString ErrorMessage() const;
    // Whether the last evaluation failed. Does not evaluate.
    bool HasError() const { return m_errorCode != 0; }
    // The last evaluation's code 0..9 and value, without evaluating again.
    int ErrorCode() const { return m_errorCode; }
    double LastValue() const { return m_value; }

    // Limits of the variable substitution: a table value holding its own bracketed name would never end,
    // and values holding the names of later rows could grow the text without bound. Either gives code 3.
    static constexpr int MaxReplacements = 4096;
    static constexpr qsizetype MaxWorkingLength = 65536;

private:
    void evaluate();
    bool substituteVariables(QString& working) const;

    QString m_text;
    QString m_mask;
    QPointer<const QAbstractItemModel> m_varGrid;
    bool m_useVar = false;
    double m_value = 0.0;
    int m_errorCode = 0;
};

} // namespace tarvex
