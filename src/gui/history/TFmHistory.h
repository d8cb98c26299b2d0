#pragma once

#include "history/HistoryConnection.h"
#include "history/HistoryStore.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;

namespace tarvex {
class UserPrompt;
}

namespace tarvex::gui {

class HistoryListModel;
class THistoryAccuracyPage;
class WizardProforma;

// The "History" window: the issued proformas, filtered by vessel, operator, a period of issue days and a
// text, sortable by any column. An issued proforma opens in the print preview exactly as issued (its stored
// lines), is exported again, compared with another, or gets its final D/A. Its "Accuracy" page shows how
// close the proformas came to their closed final D/As.
class TFmHistory final : public QDialog
{
    Q_OBJECT

public:
    // `prompt` and `proforma` (the preview and export of the program's proforma) must outlive the window.
    TFmHistory(UserPrompt& prompt, WizardProforma& proforma, QString dataFolder, QWidget* parent = nullptr);
    ~TFmHistory() override;
    Q_DISABLE_COPY_MOVE(TFmHistory)

    // The store to show; the settings' connection unless set (tests).
    void setConnection(const history::HistoryConnection& connection) { m_connection = connection; }
    // Opens the store if need be and lists the proformas the filter lets through; false after telling why.
    bool reload();
    // Shows the window modally, the list reloaded.
    void run();

    // The id of the list's current row; 0 when none.
    qint64 currentId() const;
    // The ids of the selected rows, in the list's order.
    QList<qint64> selectedIds() const;

    QLineEdit* efVessel() const { return m_efVessel; }
    QLineEdit* efOperator() const { return m_efOperator; }
    QLineEdit* efPeriod() const { return m_efPeriod; }
    QLineEdit* efText() const { return m_efText; }
    QTableView* grdIssued() const { return m_grdIssued; }
    QComboBox* cbxExportFormat() const { return m_cbxExportFormat; }
    QPushButton* btOpen() const { return m_btOpen; }
    QPushButton* btExport() const { return m_btExport; }
    QPushButton* btCompare() const { return m_btCompare; }
    QPushButton* btFinalDA() const { return m_btFinalDA; }
    history::HistoryStore& store() { return m_store; }
    // The pages: "Issued proformas" and "Accuracy".
    QTabWidget* tabs() const { return m_tabs; }
    THistoryAccuracyPage* accuracyPage() const { return m_accuracy; }

    // Shows a window of this one modally (the comparison, the final D/A); replaced by tests.
    std::function<void(QDialog& dialog)> showDialog;
    // "Request for &funds" and "Send by e-&mail" on the current issued proforma; they do nothing while
    // unset or while no proforma is chosen.
    std::function<void(const history::IssuedProforma& issued)> fundsCommand;
    std::function<void(const history::IssuedProforma& issued)> mailCommand;
    QPushButton* btFunds() const { return m_btFunds; }
    QPushButton* btSendMail() const { return m_btSendMail; }

private:
    QLayout* makeFilters();
    QLayout* makeButtons();
    history::HistoryFilter filter() const;
    bool openStore();
    bool loadCurrent(history::IssuedProforma* issued);
    void btOpenClick();
    void btExportClick();
    void btCompareClick();
    void btFinalDAClick();
    void pickPeriod();
    void updateButtons();

    UserPrompt& m_prompt;
    WizardProforma& m_proforma;
    QString m_dataFolder;
    std::optional<history::HistoryConnection> m_connection;
    history::HistoryStore m_store;
    HistoryListModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QLineEdit* m_efVessel = nullptr;
    QLineEdit* m_efOperator = nullptr;
    QLineEdit* m_efPeriod = nullptr;
    QLineEdit* m_efText = nullptr;
    QTableView* m_grdIssued = nullptr;
    QComboBox* m_cbxExportFormat = nullptr;
    QPushButton* m_btOpen = nullptr;
    QPushButton* m_btExport = nullptr;
    QPushButton* m_btCompare = nullptr;
    QPushButton* m_btFinalDA = nullptr;
    QTabWidget* m_tabs = nullptr;
    THistoryAccuracyPage* m_accuracy = nullptr;
    QPushButton* m_btFunds = nullptr;
    QPushButton* m_btSendMail = nullptr;
};

} // namespace tarvex::gui
