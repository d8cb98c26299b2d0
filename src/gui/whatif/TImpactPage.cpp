/*
 * Builds the list of calls to estimate, either one per vessel profile file in the data folder or
 * one per issued proforma in the history, and hands it with the two tariffs images to a MatrixRun
 * that estimates them in the background. setTariffs must give exactly two images before Run is
 * enabled, and setEstimateSettings is read each time run() builds its options. The run's progress
 * signal drives the progress bar. Its finished signal leads to showResult, which turns the run's
 * calls and cells into a TariffsImpact table and a one-line summary and then emits runFinished.
 * While a run is going, setRunning keeps Run and the source choice locked and only Cancel enabled.
 */
#include "TImpactPage.h"

#include "MatrixRun.h"

#include "calc/CalcText.h"
#include "history/HistoryConnection.h"
#include "history/HistoryStore.h"
#include "history/IssuedCall.h"
#include "wizard/TariffsImpact.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

// Numbers are right-aligned so that amounts of different lengths line up by their last digit; the
// table owns the item once setItem receives it.
QTableWidgetItem* amountItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// The MatrixRun has this page as its Qt parent, so it is deleted together with the page.
TImpactPage::TImpactPage(QWidget* parent) : QWidget(parent), m_run(new MatrixRun(this))
{
    m_rbProfiles = new QRadioButton(QStringLiteral("Vessel &profiles of the data folder"), this);
    m_rbProfiles->setObjectName(QStringLiteral("rbProfiles"));
    m_rbProfiles->setChecked(true);
    m_rbHistory = new QRadioButton(QStringLiteral("Issued proformas of the &history"), this);
    m_rbHistory->setObjectName(QStringLiteral("rbHistory"));
    m_btRun = new QPushButton(QStringLiteral("&Run"), this);
    m_btRun->setObjectName(QStringLiteral("btRun"));
    // Run stays disabled until setTariffs supplies the two images.
    m_btRun->setEnabled(false);
    m_btCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));
    m_btCancel->setEnabled(false);
    m_pbImpact = new QProgressBar(this);
    m_pbImpact->setObjectName(QStringLiteral("pbImpact"));
    m_pbImpact->setValue(0);
    m_twImpact = new QTableWidget(0, 5, this);
    m_twImpact->setObjectName(QStringLiteral("twImpact"));
    m_twImpact->setHorizontalHeaderLabels({QStringLiteral("Call"), QStringLiteral("Old total"),
                                           QStringLiteral("New total"), QStringLiteral("Difference"),
                                           QStringLiteral("Percent")});
    m_twImpact->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_twImpact->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_twImpact->verticalHeader()->hide();
    m_lblSummary = new QLabel(this);
    m_lblSummary->setObjectName(QStringLiteral("lblImpactSummary"));
    m_lblSummary->setWordWrap(true);

    auto* sources = new QHBoxLayout;
    sources->addWidget(m_rbProfiles);
    sources->addWidget(m_rbHistory);
    sources->addStretch(1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_btRun);
    bar->addWidget(m_pbImpact, 1);
    bar->addWidget(m_btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sources);
    layout->addLayout(bar);
    layout->addWidget(m_twImpact, 1);
    layout->addWidget(m_lblSummary);

    connect(m_btRun, &QPushButton::clicked, this, &TImpactPage::run);
    connect(m_btCancel, &QPushButton::clicked, this, &TImpactPage::cancel);
    // The run's own total replaces the maximum that run() set in advance. For example, three calls
    // start the bar at a maximum of 6, and after that the bar follows whatever total the run
    // reports.
    connect(m_run, &MatrixRun::progress, this, [this](int done, int total) {
        m_pbImpact->setMaximum(total);
        m_pbImpact->setValue(done);
    });
    connect(m_run, &MatrixRun::finished, this, &TImpactPage::showResult);
}

TImpactPage::~TImpactPage() = default;

// Run is enabled only for exactly two images (old, new) and only when no run is going. If this is
// called during a run, Run stays disabled until setRunning(false) in showResult checks the images
// again.
void TImpactPage::setTariffs(std::vector<tariffs::TariffsFileImage> images,
                             tariffs::TariffsDifference difference)
{
    m_images = std::move(images);
    m_difference = std::move(difference);
    m_btRun->setEnabled(m_images.size() == 2 && !running());
}

// Both values are only stored here; they take effect at the next run(), which copies them into the
// estimate options.
void TImpactPage::setEstimateSettings(const wizard::EstimateSettings& settings, const QString& dataFolder)
{
    m_settings = settings;
    m_dataFolder = dataFolder;
}

bool TImpactPage::running() const
{
    return m_run->running();
}

// `error` must point to a string; it is written only when the returned list is empty or the
// history cannot be opened or listed. In the profiles case, each *.vdt file of the data folder
// gives one call, in name order. In the history case, the store is opened from QSettings and the
// data folder, the summaries are listed oldest first, and each summary gives one call.
QList<wizard::MatrixCall> TImpactPage::chosenCalls(QString* error) const
{
    QList<wizard::MatrixCall> calls;
    if (m_rbProfiles->isChecked()) {
        const QDir folder(m_dataFolder);
        for (const QString& name : folder.entryList({QStringLiteral("*.vdt")}, QDir::Files, QDir::Name))
            calls << wizard::MatrixCall::fromFile(folder.filePath(name));
        // The folder is shown with native separators so that the message matches what the operator
        // sees in the file system.
        if (calls.isEmpty())
            *error = QStringLiteral("No vessel profiles in ") + QDir::toNativeSeparators(m_dataFolder);
        return calls;
    }
    history::HistoryStore store;
    if (const Result<void> opened =
            store.open(history::HistoryConnection::fromSettings(QSettings(), m_dataFolder));
        !opened) {
        *error = opened.message();
        return calls;
    }
    std::vector<history::IssuedSummary> rows;
    history::HistoryFilter filter;
    filter.order = history::HistoryFilter::Order::OldestFirst;
    if (const Result<void> listed = store.list(filter, &rows); !listed) {
        *error = listed.message();
        return calls;
    }
    for (const history::IssuedSummary& row : rows) {
        wizard::MatrixCall call;
        call.name = QStringLiteral("history ") + QString::number(row.id) + QLatin1Char(' ') + row.vessel;
        history::IssuedProforma issued;
        // A proforma that cannot be loaded still gives a call, marked unreadable with the load
        // message, so that it appears in the results instead of silently dropping out.
        if (const Result<void> loaded = store.load(row.id, &issued); !loaded)
            call.unreadable = loaded.message();
        else
            call.description = history::IssuedCall::description(issued);
        calls << call;
    }
    if (calls.isEmpty())
        *error = QStringLiteral("No issued proformas in the history");
    return calls;
}

// Run needs both conditions, no run going and two images. The source buttons are locked so that
// the choice cannot change under a running estimate.
void TImpactPage::setRunning(bool isRunning)
{
    m_btRun->setEnabled(!isRunning && m_images.size() == 2);
    m_btCancel->setEnabled(isRunning);
    m_rbProfiles->setEnabled(!isRunning);
    m_rbHistory->setEnabled(!isRunning);
}

void TImpactPage::run()
{
    // run() is public, so this guard also covers calls that bypass the disabled button.
    if (running() || m_images.size() != 2)
        return;
    QString error;
    QList<wizard::MatrixCall> calls = chosenCalls(&error);
    // The old table is cleared before checking for calls, so a failed gathering leaves an empty
    // table with the error below it.
    m_twImpact->setRowCount(0);
    if (calls.isEmpty()) {
        m_lblSummary->setText(error);
        return;
    }
    // The first maximum allows two steps per call, one for each tariffs image, until the run
    // reports its own total.
    m_pbImpact->setMaximum(int(calls.size()) * 2);
    m_pbImpact->setValue(0);
    m_lblSummary->setText(QStringLiteral("Estimating ") + QString::number(calls.size()) +
                          QStringLiteral(" calls..."));
    wizard::EstimateMatrix::Options options;
    options.settings = m_settings;
    options.dataFolder = m_dataFolder;
    // The page is locked before start so that, if the run finishes within start, showResult's
    // unlock comes last.
    setRunning(true);
    m_run->start(std::move(calls), m_images, options);
}

void TImpactPage::cancel()
{
    m_run->cancel();
}

// A cancelled run still shows whatever calls and cells the run holds. The literal 10 passed to
// TariffsImpact::from is also written into the summary as "over 10%".
void TImpactPage::showResult(bool cancelled)
{
    setRunning(false);
    const wizard::TariffsImpact impact =
        wizard::TariffsImpact::from(m_run->calls(), m_run->cells(), m_difference, 10);
    m_twImpact->setRowCount(int(impact.calls.size()));
    int row = 0;
    for (const wizard::TariffsImpact::Call& call : impact.calls) {
        m_twImpact->setItem(row, 0, new QTableWidgetItem(call.name));
        if (!call.error.isEmpty()) {
            m_twImpact->setItem(row, 1, new QTableWidgetItem(call.error));
            // An error row shows its message across the four amount columns instead of numbers.
            m_twImpact->setSpan(row, 1, 1, 4);
        } else {
            const auto percent = call.percent();
            m_twImpact->setItem(row, 1, amountItem(calc::text::fixed2(wizard::cents(call.oldTotal))));
            m_twImpact->setItem(row, 2, amountItem(calc::text::fixed2(wizard::cents(call.newTotal))));
            m_twImpact->setItem(row, 3, amountItem(calc::text::fixed2(wizard::cents(call.difference()))));
            m_twImpact->setItem(
                row, 4,
                amountItem(percent ? QString::number(wizard::cents(*percent), 'f', 2) + QLatin1Char('%')
                                   : QStringLiteral("-")));
            // All five cells exist in this branch, so item(row, c) can be coloured. Rows are
            // highlighted only when the difference is non-zero after wizard::cents.
            if (wizard::cents(call.difference()) != 0) {
                for (int c = 0; c < 5; ++c)
                    m_twImpact->item(row, c)->setBackground(QColor(255, 240, 190));
            }
        }
        ++row;
    }
    const wizard::TariffsImpact::Summary s = impact.summary();
    QString text = QString::number(s.calls) + QStringLiteral(" calls, ") + QString::number(s.changed) +
                   QStringLiteral(" changed, mean change ") +
                   calc::text::fixed2(wizard::cents(s.meanDifference)) + QStringLiteral(" (") +
                   QString::number(wizard::cents(s.meanPercent), 'f', 2) + QStringLiteral("%)");
    // A negative `largest` means there is no largest call to name; otherwise it indexes
    // impact.calls.
    if (s.largest >= 0)
        text += QStringLiteral(", largest ") + impact.calls[std::size_t(s.largest)].name + QLatin1Char(' ') +
                calc::text::fixed2(wizard::cents(impact.calls[std::size_t(s.largest)].difference()));
    text += QStringLiteral(", ") + QString::number(s.overThreshold) + QStringLiteral(" over 10%");
    if (s.failed > 0)
        text += QStringLiteral(", ") + QString::number(s.failed) + QStringLiteral(" not estimated");
    if (cancelled)
        text += QStringLiteral(" (cancelled)");
    m_lblSummary->setText(text + QLatin1Char('.'));
    Q_EMIT runFinished();
}

} // namespace tarvex::gui
