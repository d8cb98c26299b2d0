/*
 * Builds the wizard's totals page and shows the estimate's totals on it. The page holds one label
 * and one read-only total per tariffs section, the subtotal, computed agency fees and grand total,
 * an editable adjusted agency fee, and counted-movement boxes for pilotage and for tugs and
 * mooring. Below them sit a cost-breakdown chart, a second-currency row and the profile-save,
 * export, port-comparison and mail buttons. Operator input goes into the wizard's EstimateModel or
 * its flow and then to the `changed` callback. showEstimate reads totals, flags, the profile list
 * and which commands are set back into the widgets. The export, compare and mail buttons call
 * public std::function members and are enabled by showEstimate only when those are set. Clicking a
 * section label emits sectionLabelClicked through the event filter.
 */
#include "TTotalsPage.h"

#include "widgets/TFloatEdit.h"

#include "charts/BreakdownChart.h"
#include "charts/TChartView.h"

#include "calc/Totals.h"
#include "common/NumberText.h"
#include "proforma/CostBreakdown.h"
#include "proforma/SecondCurrency.h"
#include "wizard/CallWizard.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

// Label texts until setSectionCaptions replaces them, indexed by section number. Only the first
// eight get a total box; the ninth, agency fees, sits on its own row with the computed and
// adjusted fees.
const char* const InitialCaptions[9] = {"Port Access fees",
                                        "Quay fees",
                                        "Basin fees",
                                        "Pilotage fees",
                                        "Tugs and Mooring fees",
                                        "Naval Authority fees",
                                        "Special cases - port structure use - fees",
                                        "Port Utilities - supplies - fees",
                                        "Agency's usual fees"};

// The index here plus one is the export code handed to exportCommand: TXT is 1, Clipboard 6.
const char* const ExportFormats[6] = {"TXT,    Plain Text Format", "PDF,    Portable Doc.Format",
                                      "HTML, Web Page Format ",    "DOC,   Microsoft Word",
                                      "RTF,    Rich Text Format",  "Clipboard (as text)"};

} // namespace

// Formats a total with two decimals; a null separator falls back to '.'.
QString TTotalsPage::totalText(double value, QChar decimal)
{
    return NumberText::fixed(value, 2, decimal.isNull() ? QChar(u'.') : decimal);
}

TTotalsPage::TTotalsPage(wizard::CallWizard& wizard, std::function<void()> changed, QWidget* parent)
    : QWidget(parent), m_wizard(wizard), m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("wzp_Totals"));
    wizard::EstimateModel& model = wizard.model();
    for (int s = 0; s < 9; ++s) {
        auto* label = new QLabel(QLatin1String(InitialCaptions[s]), this);
        label->setObjectName(QStringLiteral("flab") + calc::sectionInfo(s).pageSuffix);
        label->setToolTip(QStringLiteral("Click to go back to this tariffs section"));
        label->setCursor(Qt::PointingHandCursor);
        // The event filter turns a mouse release on any of these labels into
        // sectionLabelClicked(s).
        label->installEventFilter(this);
        m_flab.at(static_cast<std::size_t>(s)) = label;
        // Section 8 has no m_efr box, since its amount shows in m_efrAF, so m_efr[8] stays null.
        if (s < 8)
            m_efr.at(static_cast<std::size_t>(s)) =
                makeTotal(QStringLiteral("efr_") + calc::sectionInfo(s).pageSuffix);
    }
    m_efrST = makeTotal(QStringLiteral("efr_ST"));
    m_efrAF = makeTotal(QStringLiteral("efr_AF"));
    m_efrGT = makeTotal(QStringLiteral("efr_GT"));
    // The only total the operator edits, bounded like the read-only totals.
    m_efrAG = new TFloatEdit(2, calc::Totals::Maximum, this);
    m_efrAG->setObjectName(QStringLiteral("efr_AG"));
    connect(m_efrAG, &TFloatEdit::valueAccepted, this, [this, &model](double value) {
        model.setAdjustedAgencyFees(value);
        m_changed();
    });
    // Each box keeps a pointer to one of the model's bool counted flags and writes it directly
    // when clicked.
    m_cbfPSTIn =
        makeMovementBox(QStringLiteral("cbfPSTIn"), QStringLiteral("incoming"), &model.pilotageInCounted);
    m_cbfPSTOut =
        makeMovementBox(QStringLiteral("cbfPSTOut"), QStringLiteral("outgoing"), &model.pilotageOutCounted);
    m_cbfTMSTIn =
        makeMovementBox(QStringLiteral("cbfTMSTIn"), QStringLiteral("incoming"), &model.tugsInCounted);
    m_cbfTMSTOut =
        makeMovementBox(QStringLiteral("cbfTMSTOut"), QStringLiteral("outgoing"), &model.tugsOutCounted);

    // Rows 0 to 7 are the sections: label in column 0, total in column 4. The movement boxes sit
    // in columns 1 and 2 of the pilotage and tugs rows. Row 8 holds the subtotal, row 9 the agency
    // fees (computed value spanning columns 1 and 2, adjusted edit in column 4), and row 10 the
    // grand total.
    auto* grid = new QGridLayout;
    for (int s = 0; s < 8; ++s) {
        grid->addWidget(m_flab.at(static_cast<std::size_t>(s)), s, 0);
        grid->addWidget(m_efr.at(static_cast<std::size_t>(s)), s, 4);
    }
    grid->addWidget(m_cbfPSTIn, calc::section::Pilotage, 1);
    grid->addWidget(m_cbfPSTOut, calc::section::Pilotage, 2);
    grid->addWidget(m_cbfTMSTIn, calc::section::TugsMooring, 1);
    grid->addWidget(m_cbfTMSTOut, calc::section::TugsMooring, 2);
    auto* subtotal = new QLabel(QStringLiteral("Subtotal"), this);
    subtotal->setObjectName(QStringLiteral("lblSubTotal"));
    grid->addWidget(subtotal, 8, 3, Qt::AlignRight);
    grid->addWidget(m_efrST, 8, 4);
    grid->addWidget(m_flab.at(8), 9, 0);
    grid->addWidget(m_efrAF, 9, 1, 1, 2);
    auto* adjusted = new QLabel(QStringLiteral("but adjusted to"), this);
    adjusted->setBuddy(m_efrAG);
    grid->addWidget(adjusted, 9, 3, Qt::AlignRight);
    grid->addWidget(m_efrAG, 9, 4);
    auto* grand = new QLabel(QStringLiteral("Grand Total"), this);
    grand->setObjectName(QStringLiteral("lblGrTotal"));
    QFont bold = grand->font();
    bold.setBold(true);
    grand->setFont(bold);
    m_efrGT->setFont(bold);
    grid->addWidget(grand, 10, 3, Qt::AlignRight);
    grid->addWidget(m_efrGT, 10, 4);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(4, 130);

    m_cbfProfileToSave = new QComboBox(this);
    m_cbfProfileToSave->setObjectName(QStringLiteral("cbfProfileToSave"));
    m_cbfProfileToSave->setEditable(true);
    // A typed name is not added to the list. The list always comes from profiles().entries() in
    // showEstimate, and the typed text goes to flow().profileToSave.
    m_cbfProfileToSave->setInsertPolicy(QComboBox::NoInsert);
    m_cbfProfileToSave->setMinimumContentsLength(24);
    m_btSaveProfile = new QPushButton(QStringLiteral("&Save profile as"), this);
    m_btSaveProfile->setObjectName(QStringLiteral("btSaveProfile"));
    m_btSaveProfile->setToolTip(QStringLiteral(
        "On wizard Finish, saving is done automatically.\r\nUse this only for \"Save as ...\" operations."));
    m_cbfExportFormat = new QComboBox(this);
    m_cbfExportFormat->setObjectName(QStringLiteral("cbfExportFormat"));
    for (const char* format : ExportFormats)
        m_cbfExportFormat->addItem(QLatin1String(format));
    m_btExportAsFormat = new QPushButton(QStringLiteral("&Export and View as"), this);
    m_btExportAsFormat->setObjectName(QStringLiteral("btExportAsFormat"));
    m_btExportAsFormat->setToolTip(
        QStringLiteral("This is not related to e-mail replying.\r\nUse for your document exporting needs."));

    m_btComparePorts = new QPushButton(QStringLiteral("Compare &ports"), this);
    m_btComparePorts->setObjectName(QStringLiteral("btComparePorts"));
    m_btComparePorts->setToolTip(QStringLiteral("What this call costs over other ports' tariffs"));
    m_btSendMail = new QPushButton(QStringLiteral("Send by e-&mail"), this);
    m_btSendMail->setObjectName(QStringLiteral("btSendMail"));
    m_btSendMail->setToolTip(QStringLiteral("Opens your mail program with the proforma's PDF attached\r\n"
                                            "and records the proforma as issued."));
    m_cbfMailFunds = new QCheckBox(QStringLiteral("with the re&quest for funds"), this);
    m_cbfMailFunds->setObjectName(QStringLiteral("cbfMailFunds"));
    m_lblPrincipal = new QLabel(this);
    m_lblPrincipal->setObjectName(QStringLiteral("lblPrincipal"));
    m_lblPrincipal->setVisible(false);

    auto* bottom = new QGridLayout;
    bottom->addWidget(m_btSaveProfile, 0, 0);
    bottom->addWidget(m_cbfProfileToSave, 0, 1);
    bottom->addWidget(m_btExportAsFormat, 1, 0);
    bottom->addWidget(m_cbfExportFormat, 1, 1);
    bottom->addWidget(m_btComparePorts, 2, 0);
    bottom->addWidget(m_btSendMail, 3, 0);
    bottom->addWidget(m_cbfMailFunds, 3, 1);
    bottom->setColumnStretch(1, 1);

    m_breakdownChart = new QChart;
    m_breakdownView = new TChartView(this);
    m_breakdownView->setObjectName(QStringLiteral("chartBreakdown"));
    m_breakdownView->setChart(m_breakdownChart); // the view owns the chart
    m_breakdownView->baseName = QStringLiteral("cost-breakdown");
    // The CSV is built when asked, from the labels and totals of that moment.
    m_breakdownView->csvData = [this] { return breakdown().csv(); };
    m_breakdownView->setMinimumHeight(170);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_lblPrincipal);
    layout->addWidget(m_breakdownView, 1);
    layout->addLayout(makeSecondCurrencyRow());
    layout->addLayout(bottom);

    // The read-only totals have NoFocus and stay out of this chain.
    setTabOrder(m_cbfPSTIn, m_cbfPSTOut);
    setTabOrder(m_cbfPSTOut, m_cbfTMSTIn);
    setTabOrder(m_cbfTMSTIn, m_cbfTMSTOut);
    setTabOrder(m_cbfTMSTOut, m_efrAG);
    setTabOrder(m_efrAG, m_efSecondCurrency);
    setTabOrder(m_efSecondCurrency, m_efSecondRate);
    setTabOrder(m_efSecondRate, m_btSaveProfile);
    setTabOrder(m_btSaveProfile, m_cbfProfileToSave);
    setTabOrder(m_cbfProfileToSave, m_btExportAsFormat);
    setTabOrder(m_btExportAsFormat, m_cbfExportFormat);

    // Every keystroke updates the flow's profile name. showEstimate blocks this signal while it
    // refills the box, so a refresh does not overwrite it.
    connect(m_cbfProfileToSave, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_wizard.flow().profileToSave = text; });
    connect(m_btSaveProfile, &QPushButton::clicked, this, &TTotalsPage::btSaveProfileClick);
    // activated fires only on the operator's choice, not on setCurrentIndex in showEstimate.
    connect(m_cbfExportFormat, &QComboBox::activated, this,
            [this](int index) { m_wizard.flow().exportFormat = index; });
    // Codes run 1 to 6 in ExportFormats order.
    connect(m_btExportAsFormat, &QPushButton::clicked, this, [this] {
        if (exportCommand)
            exportCommand(m_cbfExportFormat->currentIndex() + 1);
    });
    connect(m_btComparePorts, &QPushButton::clicked, this, [this] {
        if (comparePortsCommand)
            comparePortsCommand();
    });
    connect(m_btSendMail, &QPushButton::clicked, this, [this] {
        if (mailCommand)
            mailCommand(m_cbfMailFunds->isChecked());
    });
}

// The label after the rate mirrors the trimmed code, so the rate reads as "1 unit = rate CODE".
QLayout* TTotalsPage::makeSecondCurrencyRow()
{
    m_efSecondCurrency = new QLineEdit(this);
    m_efSecondCurrency->setObjectName(QStringLiteral("efSecondCurrency"));
    m_efSecondCurrency->setMaxLength(10);
    m_efSecondCurrency->setPlaceholderText(QStringLiteral("none"));
    m_efSecondCurrency->setToolTip(
        QStringLiteral("Optional: a second currency (for instance USD) in which the proforma shows every "
                       "amount too.\r\nThe rate is locked in the proforma when it is printed or exported."));
    // Capped at seven 'W' widths; the field itself holds up to ten characters.
    m_efSecondCurrency->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 7);
    // Never squeezed below a currency code (or its "none") at the wizard's smallest size.
    m_efSecondCurrency->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    m_efSecondRate = new QLineEdit(this);
    m_efSecondRate->setObjectName(QStringLiteral("efSecondRate"));
    m_efSecondRate->setMaxLength(20);
    m_efSecondRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_efSecondRate->setToolTip(
        QStringLiteral("How many units of the second currency one unit of the tariffs' currency is worth."));
    m_efSecondRate->setMaximumWidth(130);
    auto* codeLabel = new QLabel(QStringLiteral("Second c&urrency"), this);
    codeLabel->setBuddy(m_efSecondCurrency);
    auto* rateLabel = new QLabel(QStringLiteral("&Rate: 1 unit of the tariffs' currency ="), this);
    rateLabel->setBuddy(m_efSecondRate);
    m_secondCodeShown = new QLabel(this);
    m_secondCodeShown->setObjectName(QStringLiteral("lblSecondCode"));
    m_secondCodeShown->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 5);
    connect(m_efSecondCurrency, &QLineEdit::textChanged, this,
            [this](const QString& code) { m_secondCodeShown->setText(code.trimmed()); });

    auto* row = new QHBoxLayout;
    row->addWidget(codeLabel);
    row->addWidget(m_efSecondCurrency);
    row->addSpacing(16);
    row->addWidget(rateLabel);
    row->addWidget(m_efSecondRate);
    row->addWidget(m_secondCodeShown);
    row->addStretch(1);
    return row;
}

// Parses the code and rate with the regional decimal separator, and on failure *error holds the
// reason. To pick the box to focus, the code is parsed again with a rate of "1". An empty code, or
// one refused even with that rate, puts the focus on the code box; otherwise the rate is at fault.
// For example, a code the parser accepts with a rate it refuses focuses the rate box. The probe's
// result and message are discarded.
bool TTotalsPage::readSecondCurrency(proforma::SecondCurrency* second, QString* error)
{
    if (proforma::SecondCurrency::parse(m_efSecondCurrency->text(), m_efSecondRate->text(), second, error,
                                        decimalSeparator()))
        return true;
    // The box to mend: the code when it is refused by itself, else the rate.
    proforma::SecondCurrency probe;
    QString ignored;
    const bool codeRefused = m_efSecondCurrency->text().trimmed().isEmpty() ||
                             !proforma::SecondCurrency::parse(m_efSecondCurrency->text(), QStringLiteral("1"),
                                                              &probe, &ignored, decimalSeparator());
    QLineEdit* box = codeRefused ? m_efSecondCurrency : m_efSecondRate;
    box->setFocus();
    box->selectAll();
    return false;
}

void TTotalsPage::clearSecondCurrency()
{
    m_efSecondCurrency->clear();
    m_efSecondRate->clear();
}

QChar TTotalsPage::decimalSeparator() const
{
    // Read on every call, so totals follow a changed regional setting at the next showEstimate.
    return m_wizard.model().settings().regional.decimalSeparator;
}

QLineEdit* TTotalsPage::makeTotal(const QString& name)
{
    // A number edit that is only read: never narrower than the largest total.
    auto* edit = new TFloatEdit(2, calc::Totals::Maximum, this);
    edit->setObjectName(name);
    // Read-only with NoFocus, so it is never a tab stop and the operator cannot select into it.
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Starts at zero until the first showEstimate.
    edit->setText(totalText(0.0, decimalSeparator()));
    // Read-only boxes in the button face colour; efr_AG, the one to edit, stays white.
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    edit->setPalette(pal);
    return edit;
}

// Checked until showEstimate copies the model's flag. On a click the flag is written and
// refreshTotals recomputes before `changed` runs, so the callback sees totals that count the
// change.
QCheckBox* TTotalsPage::makeMovementBox(const QString& name, const QString& caption, bool* flag)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setChecked(true);
    connect(box, &QCheckBox::clicked, this, [this, flag](bool on) {
        *flag = on;
        m_wizard.model().refreshTotals();
        m_changed();
    });
    return box;
}

void TTotalsPage::setSectionCaptions(const QStringList& captions)
{
    // Captions beyond nine are ignored; a shorter list leaves the remaining labels unchanged. The
    // labels' texts also feed the breakdown chart and its CSV.
    for (int s = 0; s < 9 && s < captions.size(); ++s)
        m_flab.at(static_cast<std::size_t>(s))->setText(captions.at(s));
}

void TTotalsPage::btSaveProfileClick()
{
    // The name is copied again from the box before saving, so the save always uses what the box
    // shows.
    m_wizard.flow().profileToSave = m_cbfProfileToSave->currentText();
    const bool declined = m_wizard.profiles().saveProfile() == wizard::VesselProfiles::SaveResult::Declined;
    // `changed` runs whether or not the save was declined. After a decline the name is focused and
    // selected for retyping.
    m_changed();
    if (declined)
        focusProfileName();
}

void TTotalsPage::focusProfileName()
{
    m_cbfProfileToSave->setFocus();
    m_cbfProfileToSave->lineEdit()->selectAll();
}

// A mouse release on one of the nine section labels is consumed and emitted with its section
// number; any other event goes on to QWidget.
bool TTotalsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int s = 0; s < 9; ++s) {
            if (watched == m_flab.at(static_cast<std::size_t>(s))) {
                Q_EMIT sectionLabelClicked(s);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TTotalsPage::showEstimate()
{
    const wizard::EstimateModel& model = m_wizard.model();
    const calc::Totals& totals = model.totals();
    for (int s = 0; s < 9; ++s) {
        QLabel* label = m_flab.at(static_cast<std::size_t>(s));
        QFont font = label->font();
        font.setBold(true);
        // Only the first eight sections can be struck out, as the totals report.
        font.setStrikeOut(s < 8 && totals.isStruckOut(s));
        label->setFont(font);
        if (s < 8)
            m_efr.at(static_cast<std::size_t>(s))->setText(totalText(totals.section(s), decimalSeparator()));
    }
    m_efrST->setText(totalText(totals.subtotal(), decimalSeparator()));
    m_efrAF->setText(totalText(totals.agencyFees(), decimalSeparator()));
    m_efrGT->setText(totalText(totals.grandTotal(), decimalSeparator()));
    // An adjusted fee the operator has changed since it was last set is kept instead of being
    // replaced by the computed one.
    if (!m_efrAG->isModified())
        m_efrAG->setValue(totals.adjustedAgencyFees());
    m_cbfPSTIn->setChecked(model.pilotageInCounted);
    m_cbfPSTOut->setChecked(model.pilotageOutCounted);
    m_cbfTMSTIn->setChecked(model.tugsInCounted);
    m_cbfTMSTOut->setChecked(model.tugsOutCounted);
    BreakdownChart::show(*m_breakdownChart, breakdown());

    const wizard::WizardFlow& flow = m_wizard.flow();
    // Blocks editTextChanged while the box is refilled, so clear and setEditText cannot write back
    // into the flow's profile name.
    const QSignalBlocker block(m_cbfProfileToSave);
    const QStringList entries = m_wizard.profiles().entries();
    QStringList shown;
    for (int i = 0; i < m_cbfProfileToSave->count(); ++i)
        shown << m_cbfProfileToSave->itemText(i);
    // Refilled only when the entries differ, so an unchanged list keeps the box as it is.
    if (shown != entries) {
        m_cbfProfileToSave->clear();
        m_cbfProfileToSave->addItems(entries);
    }
    if (m_cbfProfileToSave->currentText() != flow.profileToSave)
        m_cbfProfileToSave->setEditText(flow.profileToSave);
    // The stored format index is clamped to the combo box's 0 to 5.
    m_cbfExportFormat->setCurrentIndex(qBound(0, flow.exportFormat, m_cbfExportFormat->count() - 1));
    m_btExportAsFormat->setEnabled(bool(exportCommand));
    m_btSendMail->setEnabled(bool(mailCommand));
    m_cbfMailFunds->setEnabled(bool(mailCommand));
    const auto& principal = model.principal();
    m_lblPrincipal->setVisible(principal.has_value());
    if (principal) {
        // Sums each slot's agreed lines: two in one slot and three in another gives "5 line(s)".
        int agreed = 0;
        for (int slot = 0; slot < calc::SlotCount; ++slot)
            agreed += static_cast<int>(model.slotResult(slot).agreed.size());
        m_lblPrincipal->setText(QStringLiteral("Principal: ") + principal->name +
                                QStringLiteral(", %1 line(s) at agreed rates").arg(agreed));
    }
    m_btComparePorts->setEnabled(bool(comparePortsCommand));
}

proforma::CostBreakdown TTotalsPage::breakdown() const
{
    // Captions come from the labels as shown, so setSectionCaptions renamings reach the chart and
    // the CSV.
    QStringList captions;
    for (const QLabel* label : m_flab)
        captions << label->text();
    return proforma::CostBreakdown::of(m_wizard.model().totals(), captions);
}

} // namespace tarvex::gui
