#pragma once

#include "calc/AgreedLine.h"
#include "calc/FormulaCheckLists.h"

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tarvex::gui {

// The formula check window ("Expression Parser"): the list of tariffs whose fee was not computed, with the
// error and the expression that failed, or the list of computed fees; one of them shown at a time. From
// either list the operator opens the tariffs window on a tariff ("&View tariff" or a double-click).
class TFmExprParser final : public QDialog
{
    Q_OBJECT
public:
    explicit TFmExprParser(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TFmExprParser)

    // Fills the error list (each list keeps its header and at least one empty row).
    void setErrors(const QList<calc::FormulaCheckLists::Error>& errors);
    // Fills the value list with the fees grid's rows that have a code.
    void setValues(const QList<calc::FormulaCheckLists::Value>& values);
    // The basis of each value row, in the same order; shown below the value list for the row under the
    // cursor.
    void setBases(const QList<calc::FeeBasis>& bases);
    // Marks the value list's lines an agreed rule changed: their remark tells the rule and the tariffs'
    // amount ("agreed: PA10 percent -10, tariff 8125.00").
    void markAgreed(const QList<calc::AgreedLine>& lines);
    // The text of an agreed line's mark.
    static QString agreedText(const calc::AgreedLine& line);
    // Shows the error list in front with the caption and the window modally.
    void ShowErrors(const QString& caption);
    // Shows the value list in front with the caption and the window modally.
    void ShowValues(const QString& caption);

    // The tariffs window's `ShowTariffByCode`; "&View tariff" is disabled while it is unset.
    void setTariffViewer(std::function<void(const QString& code)> viewer);
    // "&View tariff": the code of the current row of the list shown.
    void btViewTariffClick();
    // The code in the current row of the list shown (empty when none).
    QString currentCode() const;

    QTableWidget* xsgErrors() const { return m_xsgErrors; }
    QTableWidget* xsgValues() const { return m_xsgValues; }
    QPlainTextEdit* memoBasis() const { return m_memoBasis; }
    QPushButton* btViewTariff() const { return m_btViewTariff; }
    QPushButton* btClose() const { return m_btClose; }
    bool valuesShown() const { return m_valuesShown; }

    // How the window is shown modally; `exec` unless replaced (tests).
    std::function<void(TFmExprParser&)> showModal;

private:
    QTableWidget* makeList(const QString& name, const QStringList& titles, const QList<int>& widths);
    void showList(bool values, const QString& caption);
    void showBasisOfRow(int row);

    QTableWidget* m_xsgErrors = nullptr;
    QTableWidget* m_xsgValues = nullptr;
    QPlainTextEdit* m_memoBasis = nullptr;
    QList<calc::FeeBasis> m_bases;
    QPushButton* m_btViewTariff = nullptr;
    QPushButton* m_btClose = nullptr;
    bool m_valuesShown = false;
    std::function<void(const QString&)> m_viewer;
};

} // namespace tarvex::gui
