/*
 * Builds the compare ports dialog: a list of tariffs files with the current one first; Add,
 * Remove, Compare and Cancel buttons; a progress bar; and a splitter holding a table over a bar
 * chart. compare reads each listed file into a TariffsFileImage and gives the readable ones,
 * together with the single call, to a MatrixRun. The run's progress signal drives the bar, and its
 * finished signal reaches showResult. showResult turns the cells into a PortComparison, then fills
 * one table column and one bar set for each port and writes the notes. While a run goes on only
 * Cancel is enabled among the buttons, and closing the dialog cancels the run.
 */
#include "TFmComparePorts.h"

#include "MatrixRun.h"

#include "app/DialogFileChooser.h"
#include "settings/TFormSettings.h"

#include "calc/CalcText.h"
#include "settings/RegistryIni.h"
#include "tariffs/TariffSections.h"
#include "tariffs/TariffsFileImage.h"
#include "wizard/PortComparison.h"
#include "wizard/TariffsImpact.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace tarvex::gui {
namespace {

// The section number indexes kTariffSections; at() throws on a number outside the table.
QString captionOf(int section)
{
    return QString(tariffs::kTariffSections.at(static_cast<std::size_t>(section)).caption);
}

// Without a subject a port is named by its base name, e.g. "rates.v2" for "rates.v2.trf"; with
// one, the subject sits above the full file name, so the table header shows two lines.
QString portName(const wizard::PortComparison::Port& port)
{
    return port.subject.isEmpty() ? QFileInfo(port.tariffs).completeBaseName()
                                  : port.subject + QStringLiteral("\n") + QFileInfo(port.tariffs).fileName();
}

} // namespace

// m_run is parented to the dialog, so it is destroyed with the dialog and waits for its thread
// then.
TFmComparePorts::TFmComparePorts(const QJsonObject& call, const QString& callName,
                                 const QString& currentTariffs, const wizard::EstimateSettings& settings,
                                 const QString& dataFolder, QWidget* parent)
    : QDialog(parent), m_call(call), m_callName(callName), m_settings(settings), m_dataFolder(dataFolder),
      m_run(new MatrixRun(this)), m_formSettings(std::make_unique<TFormSettings>(this))
{
    setObjectName(QStringLiteral("FmComparePorts"));
    setWindowTitle(QStringLiteral("Compare ports - ") + callName);
    resize(900, 720);
    setMinimumSize(640, 600);

    m_lwTariffs = new QListWidget(this);
    m_lwTariffs->setObjectName(QStringLiteral("lwTariffs"));
    m_lwTariffs->setMaximumHeight(72);
    m_btAdd = new QPushButton(QStringLiteral("&Add..."), this);
    m_btAdd->setObjectName(QStringLiteral("btAdd"));
    m_btRemove = new QPushButton(QStringLiteral("Re&move"), this);
    m_btRemove->setObjectName(QStringLiteral("btRemove"));
    m_btCompare = new QPushButton(QStringLiteral("&Compare"), this);
    m_btCompare->setObjectName(QStringLiteral("btCompare"));
    m_btCancel = new QPushButton(QStringLiteral("Ca&ncel"), this);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));
    m_btCancel->setEnabled(false);
    m_pbCompare = new QProgressBar(this);
    m_pbCompare->setObjectName(QStringLiteral("pbCompare"));
    m_pbCompare->setValue(0);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {m_btAdd, m_btRemove, m_btCompare, m_btCancel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_lwTariffs, 1);
    top->addLayout(buttons);

    m_twPorts = new QTableWidget(this);
    m_twPorts->setObjectName(QStringLiteral("twPorts"));
    m_twPorts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_twPorts->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows are one text line high plus 6 pixels.
    m_twPorts->verticalHeader()->setDefaultSectionSize(m_twPorts->fontMetrics().height() + 6);
    m_twPorts->setMinimumHeight(140);
    m_chartView = new QChartView(this);
    m_chartView->setObjectName(QStringLiteral("chartPorts"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(230);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_twPorts);
    split->addWidget(m_chartView);
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({290, 290});
    m_lblNotes = new QLabel(this);
    m_lblNotes->setObjectName(QStringLiteral("lblNotes"));
    m_lblNotes->setWordWrap(true);

    auto* closeBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(closeBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pbCompare);
    layout->addWidget(split, 1);
    layout->addWidget(m_lblNotes);
    layout->addWidget(closeBox);

    // Chosen paths go through addTariffs, which skips empty paths and paths already listed.
    connect(m_btAdd, &QPushButton::clicked, this, [this] {
        const QStringList paths = DialogFileChooser::current().choose(
            {FileRequest::Mode::OpenMany, QStringLiteral("Other ports' tariffs"),
             QStringLiteral("Tariffs files (*.trf);;All files (*)"), QString(), m_dataFolder});
        for (const QString& path : paths)
            addTariffs(path);
    });
    connect(m_btRemove, &QPushButton::clicked, this, [this] {
        // The current tariffs, first, stay.
        if (m_lwTariffs->currentRow() > 0)
            delete m_lwTariffs->takeItem(m_lwTariffs->currentRow());
    });
    connect(m_btCompare, &QPushButton::clicked, this, &TFmComparePorts::compare);
    // Cancel only asks the matrix to stop; the run still ends through finished, with cancelled
    // true, and its partial cells are shown.
    connect(m_btCancel, &QPushButton::clicked, m_run, &MatrixRun::cancel);
    connect(m_run, &MatrixRun::progress, this, [this](int done, int total) {
        // The bar takes its maximum from the run's total, which replaces the image count set in
        // compare.
        m_pbCompare->setMaximum(total);
        m_pbCompare->setValue(done);
    });
    connect(m_run, &MatrixRun::finished, this, &TFmComparePorts::showResult);

    // Added before anything else, the current tariffs are row 0, which Remove skips.
    addTariffs(currentTariffs);
    m_formSettings->KeyName = settings::RegistryIni::windowKey(QStringLiteral("FmComparePorts"));
    // The window state is loaded after the widgets exist, so the saved geometry applies to the
    // built dialog.
    m_formSettings->LoadWindowState();
}

TFmComparePorts::~TFmComparePorts() = default;

void TFmComparePorts::done(int result)
{
    // Only requests a stop; the thread is waited for when the MatrixRun is destroyed with the
    // dialog.
    m_run->cancel();
    m_formSettings->SaveWindowState();
    QDialog::done(result);
}

void TFmComparePorts::addTariffs(const QString& path)
{
    // Only an exactly equal path counts as a duplicate; the same file spelled differently is added
    // again.
    if (path.isEmpty() || !m_lwTariffs->findItems(path, Qt::MatchExactly).isEmpty())
        return;
    m_lwTariffs->addItem(path);
}

bool TFmComparePorts::running() const
{
    return m_run->running();
}

void TFmComparePorts::setRunning(bool isRunning)
{
    for (QPushButton* b : {m_btAdd, m_btRemove, m_btCompare})
        b->setEnabled(!isRunning);
    m_btCancel->setEnabled(isRunning);
}

void TFmComparePorts::compare()
{
    if (running())
        return;
    std::vector<tariffs::TariffsFileImage> images;
    QStringList refused;
    for (int i = 0; i < m_lwTariffs->count(); ++i) {
        QString error;
        // An unreadable file adds its error to the notes and is left out, while the readable files
        // are still compared.
        if (auto image = tariffs::TariffsFileImage::read(m_lwTariffs->item(i)->text(), &error))
            images.push_back(*image);
        else
            refused << error;
    }
    // Setting the notes also clears those of an earlier result.
    m_lblNotes->setText(refused.join(QLatin1Char('\n')));
    // With no readable file no run starts, and only the errors show.
    if (images.empty())
        return;
    wizard::MatrixCall call;
    call.name = m_callName;
    call.description = m_call;
    wizard::EstimateMatrix::Options options;
    options.settings = m_settings;
    options.dataFolder = m_dataFolder;
    m_pbCompare->setMaximum(int(images.size()));
    m_pbCompare->setValue(0);
    setRunning(true);
    // The guard above rules out the false return of start.
    m_run->start({call}, std::move(images), options);
}

void TFmComparePorts::showResult(bool cancelled)
{
    setRunning(false);
    QStringList paths;
    // Paths come from what the run was given, in the order of its cells, not from the list as it
    // stands now.
    for (const tariffs::TariffsFileImage& image : m_run->images())
        paths << image.path();
    const wizard::PortComparison comparison =
        wizard::PortComparison::from(m_run->calls().value(0), paths, m_run->cells());

    const int ports = int(comparison.ports.size());
    m_twPorts->clear();
    m_twPorts->setColumnCount(ports);
    // One row for each section, then Total and Per GT.
    m_twPorts->setRowCount(calc::SectionCount + 2);
    QStringList rows;
    for (int s = 0; s < calc::SectionCount; ++s)
        rows << captionOf(s);
    rows << QStringLiteral("Total") << QStringLiteral("Per GT");
    m_twPorts->setVerticalHeaderLabels(rows);
    auto* series = new QBarSeries;
    double highest = 0;
    QStringList headers;
    for (int p = 0; p < ports; ++p) {
        const wizard::PortComparison::Port& port = comparison.ports[std::size_t(p)];
        headers << portName(port);
        // The bar set's label flattens the two-line name, e.g. a subject "Port" over "rates.trf"
        // becomes "Port (rates.trf)".
        auto* set = new QBarSet(portName(port).replace(QLatin1Char('\n'), QStringLiteral(" (")) +
                                (port.subject.isEmpty() ? QString() : QStringLiteral(")")));
        for (int s = 0; s < calc::SectionCount; ++s) {
            const double value = port.sections.at(std::size_t(s));
            // A port with an error gets empty section cells and zero bars, and its Total cell
            // carries the error text instead.
            auto* item = new QTableWidgetItem(port.error.isEmpty() ? calc::text::fixed2(wizard::cents(value))
                                                                   : QString());
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_twPorts->setItem(s, p, item);
            *set << (port.error.isEmpty() ? value : 0.0);
            // highest follows the largest section value, which sets the top of the value axis.
            highest = std::max(highest, value);
        }
        auto* total = new QTableWidgetItem(
            port.error.isEmpty() ? calc::text::fixed2(wizard::cents(port.total)) : port.error);
        total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = total->font();
        bold.setBold(true);
        total->setFont(bold);
        m_twPorts->setItem(calc::SectionCount, p, total);
        // Four decimals, e.g. 1.5 shows as "1.5000".
        auto* perGt = new QTableWidgetItem(port.error.isEmpty() ? QString::number(port.perGrossTon, 'f', 4)
                                                                : QString());
        perGt->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_twPorts->setItem(calc::SectionCount + 1, p, perGt);
        series->append(set);
    }
    m_twPorts->setHorizontalHeaderLabels(headers);

    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("Section subtotals per port"));
    auto* categories = new QBarCategoryAxis;
    for (int s = 0; s < calc::SectionCount; ++s)
        categories->append(QString(tariffs::kTariffSections.at(std::size_t(s)).prefix));
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    // Leaves 10% headroom, e.g. a highest bar of 2500 gives 0..2750; when every value is zero the
    // range is 0..1, so the axis is never empty.
    values->setRange(0, highest > 0 ? highest * 1.1 : 1);
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The chart is rebuilt for each result; the former one is deleted here once the view shows the
    // new one.
    QChart* former = m_chartView->chart();
    m_chartView->setChart(chart);
    delete former;

    QStringList notes;
    // Each error and each problem is prefixed by its file's name, so the notes say which port they
    // belong to.
    for (const wizard::PortComparison::Port& port : comparison.ports) {
        if (!port.error.isEmpty())
            notes << QFileInfo(port.tariffs).fileName() + QStringLiteral(": ") + port.error;
        for (const QString& problem : port.problems)
            notes << QFileInfo(port.tariffs).fileName() + QStringLiteral(": ") + problem;
    }
    QStringList only;
    // The codes of the comparison's lines are listed together after the per-file notes.
    for (const wizard::PortComparison::OnlyIn& line : comparison.lines)
        only << line.code;
    if (!only.isEmpty())
        notes << QStringLiteral("Not charged in every port: ") + only.join(QStringLiteral(", "));
    if (cancelled)
        notes << QStringLiteral("Cancelled.");
    m_lblNotes->setText(notes.join(QLatin1Char('\n')));
    // Emitted once the table, the chart and the notes are all filled.
    Q_EMIT comparisonShown();
}

} // namespace tarvex::gui
