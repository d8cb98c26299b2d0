/*
 * Edits the final amounts of one issued proforma's lines and shows their variance against the
 * proforma. load() fills the grid's model from the store and keeps a copy in m_base. Each cell
 * edit (dataChanged) and each tab switch rebuild the report through report(), which feeds both the
 * HTML browser and the chart. save() writes through the store's updateFinal only while the stored
 * lines still equal m_base, then adopts what was written as the new base. closeFinal() saves, then
 * asks the store to close, and showState() turns the grid and its buttons read-only; the
 * constructor leaves the model empty and the state text unset until load().
 */
#include "TFmFinalDA.h"

#include "FinalLinesModel.h"
#include "app/DialogFileChooser.h"

#include "charts/TChartView.h"
#include "charts/VarianceChart.h"

#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/UserPrompt.h"
#include "history/VarianceExporter.h"

#include <QChart>
#include <QComboBox>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace tarvex::gui {
namespace {

// One entry of the report format list; its position in kReportFormats is the combo box index that
// selects it.
struct ReportFormat
{
    const char* caption;
    history::VarianceExporter::Format format;
    const char* extension;
};
// makeVariancePage adds these captions in this order, and both export paths index this array with
// m_cbxReportFormat->currentIndex(), so the order here is the combo's order.
const ReportFormat kReportFormats[] = {
    {"PDF,    Portable Doc.Format", history::VarianceExporter::Format::Pdf, "pdf"},
    {"HTML, Web Page Format", history::VarianceExporter::Format::Html, "html"},
    {"TXT,    Plain Text Format", history::VarianceExporter::Format::Txt, "txt"},
    {"CSV,    Comma Separated Values", history::VarianceExporter::Format::Csv, "csv"},
};

// Builds a named push button that never becomes the dialog's auto-default, so Return pressed while
// a grid cell is edited does not click it.
QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFmFinalDA::TFmFinalDA(UserPrompt& prompt, history::HistoryStore& store,
                       const history::IssuedProforma& issued, double thresholdPercent, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_store(store), m_issued(issued), m_threshold(thresholdPercent)
{
    setObjectName(QStringLiteral("FmFinalDA"));
    setWindowTitle(QStringLiteral("Final D/A - No. ") + QString::number(issued.id) + QStringLiteral(", ") +
                   issued.vessel + QStringLiteral(", ") + issued.callPeriod);
    // The default print seam: a modal preview whose paintRequested prints the captured document;
    // the document is held by reference, which holds because the caller's document lives through
    // exec().
    printDocument = [](QTextDocument& document, QWidget* p) {
        QPrintPreviewDialog preview(p);
        connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                [&document](QPrinter* printer) { document.print(printer); });
        preview.exec();
    };
    // Created before the pages because makeLinesPage sets it on the grid.
    m_model = new FinalLinesModel(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsFinalDA"));
    m_tabs->addTab(makeLinesPage(), QStringLiteral("&Final amounts"));
    m_tabs->addTab(makeVariancePage(), QStringLiteral("&Variance report"));
    QPushButton* close = button("btClose", QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &TFmFinalDA::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);
    // Keeps the variance page current on a tab switch and on each edited cell; load(),
    // importFile() and closeFinal() call refreshVariance() themselves after replacing the lines or
    // the state.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { refreshVariance(); });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { refreshVariance(); });
    resize(1080, 600);
}

TFmFinalDA::~TFmFinalDA() = default;

QWidget* TFmFinalDA::makeLinesPage()
{
    auto* page = new QWidget(this);
    m_grdLines = new QTableView(page);
    m_grdLines->setObjectName(QStringLiteral("grdFinalLines"));
    m_grdLines->setModel(m_model);
    m_grdLines->verticalHeader()->hide();
    m_grdLines->setWordWrap(false);
    m_grdLines->horizontalHeader()->setSectionResizeMode(FinalLinesModel::Description, QHeaderView::Stretch);
    // Any click or key starts editing; once the final D/A is closed, showState() makes the model
    // read-only and that stops the edits.
    m_grdLines->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_state = new QLabel(page);
    m_state->setObjectName(QStringLiteral("lblState"));
    m_btImport = button("btImport", QStringLiteral("&Import invoice lines..."), page);
    m_btAddLine = button("btAddLine", QStringLiteral("&Add line"), page);
    m_btSave = button("btSave", QStringLiteral("&Save"), page);
    m_btCloseFinal = button("btCloseFinal", QStringLiteral("Close final &D/A"), page);
    connect(m_btImport, &QPushButton::clicked, this, [this] {
        const QString path = DialogFileChooser::current().chooseOne(
            {FileRequest::Mode::Open, QStringLiteral("Import final invoice lines"),
             QStringLiteral("Invoice lines (*.csv *.tsv *.txt);;All files (*)"), QString(), QString()});
        // An empty path means the chooser was cancelled.
        if (!path.isEmpty())
            importFile(path);
    });
    connect(m_btAddLine, &QPushButton::clicked, this, [this] {
        // addLine returns the new row; the Code cell of that row gets focus and its editor opens
        // at once.
        const int row = m_model->addLine();
        m_grdLines->setCurrentIndex(m_model->index(row, FinalLinesModel::Code));
        m_grdLines->edit(m_grdLines->currentIndex());
    });
    connect(m_btSave, &QPushButton::clicked, this, [this] { save(); });
    connect(m_btCloseFinal, &QPushButton::clicked, this, [this] { closeFinal(); });
    auto* buttons = new QHBoxLayout;
    // These four buttons are the ones showState() disables once the final D/A is closed.
    for (QPushButton* b : {m_btImport, m_btAddLine, m_btSave, m_btCloseFinal})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_state);
    layout->addWidget(m_grdLines, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* TFmFinalDA::makeVariancePage()
{
    auto* page = new QWidget(this);
    m_variance = new QTextBrowser(page);
    m_variance->setObjectName(QStringLiteral("memVariance"));
    m_cbxReportFormat = new QComboBox(page);
    m_cbxReportFormat->setObjectName(QStringLiteral("cbxReportFormat"));
    for (const ReportFormat& f : kReportFormats)
        m_cbxReportFormat->addItem(QLatin1String(f.caption));
    m_btExportReport = button("btExportReport", QStringLiteral("&Export as"), page);
    m_btPrintReport = button("btPrintReport", QStringLiteral("&Print..."), page);
    connect(m_btExportReport, &QPushButton::clicked, this, [this] {
        // For example, with the CSV entry chosen and proforma id 42, the suggested name is
        // "variance-42.csv".
        const ReportFormat& f = kReportFormats[m_cbxReportFormat->currentIndex()];
        const QString suggested = QStringLiteral("variance-") + QString::number(m_issued.id) +
                                  QLatin1Char('.') + QLatin1String(f.extension);
        const QString path = DialogFileChooser::current().chooseOne(
            {FileRequest::Mode::Save, QStringLiteral("Export the variance report"), QString(), QString(),
             suggested});
        if (!path.isEmpty())
            exportReport(path);
    });
    connect(m_btPrintReport, &QPushButton::clicked, this, [this] {
        // Printing renders the same HTML as the browser, rebuilt from the current grid lines.
        QTextDocument document;
        document.setHtml(QString::fromUtf8(history::VarianceExporter::html(report())));
        printDocument(document, this);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btExportReport);
    buttons->addWidget(m_cbxReportFormat);
    buttons->addWidget(m_btPrintReport);
    buttons->addStretch(1);
    m_varianceChart = new QChart;
    m_varianceChartView = new TChartView(page);
    m_varianceChartView->setObjectName(QStringLiteral("chartVariance"));
    m_varianceChartView->setChart(m_varianceChart); // the view owns the chart
    m_varianceChartView->baseName = QStringLiteral("variance-") + QString::number(m_issued.id);
    // The chart view's CSV export computes the report when asked, so it always follows the grid as
    // it stands.
    m_varianceChartView->csvData = [this] { return VarianceChart::csv(report()); };
    m_varianceChartView->setMinimumWidth(360);
    auto* splitter = new QSplitter(Qt::Horizontal, page);
    splitter->addWidget(m_variance);
    splitter->addWidget(m_varianceChartView);
    // The text gets three parts of the width and the chart two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    return page;
}

bool TFmFinalDA::load()
{
    std::vector<history::FinalLine> lines;
    const Result<void> read = m_store.finalLines(m_issued.id, &lines);
    if (!read) {
        m_prompt.inform(MessageKind::Error, read.message());
        return false;
    }
    // Copied before the lines are moved into the model; save() compares the stored lines against
    // this copy to detect another writer.
    m_base = lines;
    m_model->setSecondCurrency(m_issued.secondCurrency);
    m_model->setLines(std::move(lines));
    // The closed state comes from the issued proforma as passed in; it is not reread from the
    // store.
    m_closed = m_issued.state == history::IssuedProforma::State::Closed;
    showState();
    m_grdLines->resizeColumnsToContents();
    refreshVariance();
    return true;
}

history::VarianceReport TFmFinalDA::report() const
{
    // Computed from the grid's lines, edited or not, rather than from the stored lines; the closed
    // flag is this window's own.
    history::VarianceReport r = history::VarianceReport::compute(m_issued, m_model->lines(), m_threshold);
    r.closed = m_closed;
    return r;
}

void TFmFinalDA::refreshVariance()
{
    const history::VarianceReport shown = report();
    m_variance->setHtml(QString::fromUtf8(history::VarianceExporter::html(shown)));
    VarianceChart::show(*m_varianceChart, shown);
}

void TFmFinalDA::showState()
{
    m_model->setReadOnly(m_closed);
    for (QPushButton* b : {m_btImport, m_btAddLine, m_btSave, m_btCloseFinal})
        b->setEnabled(!m_closed);
    m_state->setText(m_closed
                         ? QStringLiteral("This final D/A is closed: its amounts can no longer change.")
                         : QStringLiteral("Enter the final amount of each line, import the final invoice "
                                          "lines or add the lines the proforma did not have."));
}

bool TFmFinalDA::importFile(const QString& path)
{
    QString error;
    // On failure bytes is empty and error tells why; the read is bounded by
    // InputLimits::DescriptionBytes.
    const auto bytes =
        InputFile::read(path, InputLimits::DescriptionBytes, QStringLiteral("final invoice lines"), &error);
    // The import works on a copy of the grid's lines, committed only on success, so a failing file
    // leaves the grid as it was.
    std::vector<history::FinalLine> lines = m_model->lines();
    if (!bytes || !history::FinalLines::import(*bytes, lines, &error)) {
        m_prompt.inform(MessageKind::Error, path + QStringLiteral(":\r\n") + error);
        return false;
    }
    m_model->setLines(std::move(lines));
    // Marked modified so that closing the window asks whether to save the imported lines.
    m_model->setModified(true);
    refreshVariance();
    return true;
}

bool TFmFinalDA::save()
{
    // Written only over the lines this window read: another writer's amounts are never overwritten unseen.
    const std::vector<history::FinalLine> edited = m_model->lines();
    // Set only inside the update callback, so a refusal for a conflict is told as a warning while
    // a failure of the store itself stays an error.
    bool changedElsewhere = false;
    std::vector<history::FinalLine> written;
    const Result<void> saved = m_store.updateFinal(
        m_issued.id,
        [&](std::vector<history::FinalLine>& stored, QString* error) {
            // The store passes its current lines; any difference from what this window read or
            // last saved means another writer, and returning false with the error keeps them
            // unchanged.
            if (stored != m_base) {
                changedElsewhere = true;
                *error =
                    QStringLiteral("It was changed elsewhere (another window, office or the command line) "
                                   "since this window read it.\r\nClose this window and open the final "
                                   "D/A again to see its amounts.");
                return false;
            }
            stored = edited;
            return true;
        },
        &written);
    if (!saved) {
        m_prompt.inform(changedElsewhere ? MessageKind::Warning : MessageKind::Error,
                        QStringLiteral("The final D/A is not saved:\r\n") + saved.message());
        return false;
    }
    // The lines the store wrote become the new base, so a second save from this window compares
    // against them instead of failing.
    m_base = std::move(written);
    m_model->setModified(false);
    return true;
}

bool TFmFinalDA::closeFinal()
{
    // Lines without a final amount are counted as pending; for example 3 of 10 lines empty gives
    // "3 of 10 lines have no final amount yet".
    const std::vector<history::FinalLine>& lines = m_model->lines();
    const auto pending =
        std::count_if(lines.begin(), lines.end(), [](const auto& l) { return !l.finalCents; });
    const QString question =
        pending > 0
            ? QStringLiteral("%1 of %2 lines have no final amount yet: closed now, they stay pending "
                             "and out of the variance for good.\r\nClose the final D/A with them "
                             "pending ?")
                  .arg(pending)
                  .arg(lines.size())
            : QStringLiteral("Once closed, the final amounts of this D/A can no longer change.\r\nClose "
                             "it now ?");
    // No is the default answer, so a stray Return leaves the final D/A open.
    const DialogButton answer =
        m_prompt.confirm(question, DialogButton::Yes | DialogButton::No, DialogButton::No);
    // Saving comes first: if the operator declines, or another writer changed the lines, nothing
    // is closed.
    if (answer != DialogButton::Yes || !save())
        return false;
    const Result<void> closed = m_store.closeFinal(m_issued.id);
    if (!closed) {
        m_prompt.inform(MessageKind::Error, closed.message());
        return false;
    }
    // From here on the grid and its buttons are read-only and the report shows the closed state.
    m_closed = true;
    showState();
    refreshVariance();
    return true;
}

bool TFmFinalDA::exportReport(const QString& path)
{
    // The format is read again at write time from the combo box's current entry.
    const ReportFormat& f = kReportFormats[m_cbxReportFormat->currentIndex()];
    if (const Result<void> written = history::VarianceExporter::writeFile(f.format, report(), path);
        !written) {
        m_prompt.inform(MessageKind::Error,
                        QStringLiteral("The variance report is not written:\r\n") + written.message());
        return false;
    }
    return true;
}

void TFmFinalDA::reject()
{
    // A closed final D/A cannot be saved any more, so its window closes without asking.
    if (m_model->isModified() && !m_closed) {
        const DialogButton answer =
            m_prompt.confirm(QStringLiteral("The final amounts are not saved.\r\nSave them ?"),
                             DialogButton::Yes | DialogButton::No | DialogButton::Cancel, DialogButton::Yes);
        // Cancel, or a save that failed, keeps the window open; No closes it and drops the unsaved
        // edits.
        if (answer == DialogButton::Cancel || (answer == DialogButton::Yes && !save()))
            return;
    }
    QDialog::reject();
}

} // namespace tarvex::gui
