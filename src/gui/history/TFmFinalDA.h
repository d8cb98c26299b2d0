#pragma once

#include "history/HistoryStore.h"
#include "history/VarianceReport.h"

#include <QDialog>

#include <functional>

class QChart;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextBrowser;
class QTextDocument;

namespace tarvex {
class UserPrompt;
}

namespace tarvex::gui {

class FinalLinesModel;
class TChartView;

// The final D/A of an issued proforma: the final amount of each line entered (or imported from the final
// invoice lines, CSV or TSV: code, amount, remark), lines the proforma did not have added, then saved and
// closed. Its "Variance report" page shows proforma against final per line, section and total, the lines
// beyond the threshold marked, beside a chart of the sections, and prints or exports it (PDF, HTML, TXT,
// CSV).
class TFmFinalDA final : public QDialog
{
    Q_OBJECT

public:
    // `prompt`, `store` and `issued` must outlive the window; `thresholdPercent` marks the variance lines.
    TFmFinalDA(UserPrompt& prompt, history::HistoryStore& store, const history::IssuedProforma& issued,
               double thresholdPercent, QWidget* parent = nullptr);
    ~TFmFinalDA() override;
    Q_DISABLE_COPY_MOVE(TFmFinalDA)

    // Reads the lines from the store; false after telling why.
    bool load();
    bool isClosed() const { return m_closed; }
    // The variance report of the lines as they stand in the grid.
    history::VarianceReport report() const;

    // Imports the invoice lines of a file; false after telling why (the lines are then untouched).
    bool importFile(const QString& path);
    // Saves the lines over those this window read; refused (and told) when another writer changed them since.
    bool save();
    // Saves and closes the final D/A after the operator's confirmation, which names the pending lines.
    bool closeFinal();
    // Writes the variance report in the format of the list to `path`; false after telling why.
    bool exportReport(const QString& path);

    QTabWidget* tabs() const { return m_tabs; }
    QTableView* grdLines() const { return m_grdLines; }
    FinalLinesModel* linesModel() const { return m_model; }
    QTextBrowser* variance() const { return m_variance; }
    // The variance page's chart: proforma and final per section, the sections over the threshold marked.
    TChartView* varianceChart() const { return m_varianceChartView; }
    QComboBox* cbxReportFormat() const { return m_cbxReportFormat; }
    QPushButton* btImport() const { return m_btImport; }
    QPushButton* btAddLine() const { return m_btAddLine; }
    QPushButton* btSave() const { return m_btSave; }
    QPushButton* btCloseFinal() const { return m_btCloseFinal; }
    QPushButton* btExportReport() const { return m_btExportReport; }
    QPushButton* btPrintReport() const { return m_btPrintReport; }

    // The seam for the print preview (tests replace it); the file names come from DialogFileChooser.
    std::function<void(QTextDocument& document, QWidget* parent)> printDocument;

protected:
    void reject() override;

private:
    QWidget* makeLinesPage();
    QWidget* makeVariancePage();
    void refreshVariance();
    void showState();

    UserPrompt& m_prompt;
    history::HistoryStore& m_store;
    const history::IssuedProforma& m_issued;
    double m_threshold;
    bool m_closed = false;
    std::vector<history::FinalLine> m_base; // the lines as read or last saved by this window
    FinalLinesModel* m_model = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableView* m_grdLines = nullptr;
    QLabel* m_state = nullptr;
    QTextBrowser* m_variance = nullptr;
    TChartView* m_varianceChartView = nullptr;
    QChart* m_varianceChart = nullptr;
    QComboBox* m_cbxReportFormat = nullptr;
    QPushButton* m_btImport = nullptr;
    QPushButton* m_btAddLine = nullptr;
    QPushButton* m_btSave = nullptr;
    QPushButton* m_btCloseFinal = nullptr;
    QPushButton* m_btExportReport = nullptr;
    QPushButton* m_btPrintReport = nullptr;
};

} // namespace tarvex::gui
