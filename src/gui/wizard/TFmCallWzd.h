#pragma once

#include "history/IssuedProforma.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace tarvex::wizard {
class CallWizard;
} // namespace tarvex::wizard
namespace tarvex::proforma {
class Proforma;
class SecondCurrency;
} // namespace tarvex::proforma

namespace tarvex::gui {

class TFmExprParser;
class TFormSettings;
class WizardProforma;
class TSectionPage;
class TTotalsPage;
class TVesselPage;

// The call wizard ("New vessel or call (wizard)"): eleven pages, the vessel and her call, the nine tariffs
// sections and the totals, with "< &Back", "&Next >", "&Finish", "Cancel" and the window's own
// "<< St&art page", "&End page >>" and `btDebrief` ("&Tariffs", "&Debrief", "&Print"). Every rule lives in
// the estimate (`wizard::CallWizard`); the window passes the operator's input to it and shows it again.
class TFmCallWzd final : public QDialog
{
    Q_OBJECT
public:
    // `wizard` and `exprParser` (may be null) must outlive the window.
    TFmCallWzd(wizard::CallWizard& wizard, TFmExprParser* exprParser, QWidget* parent = nullptr);
    ~TFmCallWzd() override;
    Q_DISABLE_COPY_MOVE(TFmCallWzd)

    // "Calculate D/A": resets the wizard (onto a handed-over profile when given) and shows it modally.
    // Returns the profile to add to the recent files: the one saved last when it closed with Finish.
    QString runNewCall(const QString& profileToOpen = {});
    // The reset part of `runNewCall`, without showing the window.
    void start(const QString& profileToOpen = {});
    // A file handed to the program while the window is shown: the estimate is reset in place (onto
    // `profileToOpen` when given) and the window comes to the front.
    void resetOnto(const QString& profileToOpen);

    // The tariffs window's tab captions (nine): page headers and totals labels take them at each start.
    void setSectionCaptions(const QStringList& captions) { m_sectionCaptions = captions; }
    // `btDebrief` reading "&Tariffs": shows the tariffs window; disabled on the first page while unset.
    void setTariffsCommand(std::function<void()> command) { m_tariffsCommand = std::move(command); }
    // Runs first at every start, before the reset: the tariffs window's captions and the settings of the
    // moment are taken there.
    void setStartCommand(std::function<void()> command) { m_startCommand = std::move(command); }
    // The proforma's printing and export (must outlive the window): `btDebrief` reading "&Print" (with
    // Ctrl held: the print options), "&Export and View as", and the export of Finish. Without it those
    // commands are disabled.
    void setProforma(WizardProforma* proforma);
    // The proforma as it would be printed or exported now (null without a proforma).
    WizardProforma* proforma() const { return m_proforma; }
    // "&Export and View as" with an export code (1 to 6): the proforma composed with the totals page's
    // labels and profile name, exported and opened.
    void exportProforma(int code, history::IssueMethod method = history::IssueMethod::Export);

    // "Send by e-mail" of the totals page: `command` gets the proforma as an export would write it now and
    // whether the request for funds goes with it. The button is disabled while unset.
    void setMailCommand(std::function<void(const proforma::Proforma& sheet, bool withFunds)> command);

    // Whether the call holds input not saved in a profile, the value being typed included.
    bool inputsUnsaved();

    // Shows the estimate on every page, the window caption and the buttons.
    void showEstimate();

    void btNextClick();
    void btBackClick();
    void btFinishClick();
    void btStartPageClick();
    void btEndPageClick();
    void btDebriefClick();
    void reject() override;

    int pageIndex() const;
    TVesselPage* vesselPage() const { return m_vesselPage; }
    TSectionPage* sectionPage(int section) const
    {
        return m_sectionPages.at(static_cast<std::size_t>(section));
    }
    TTotalsPage* totalsPage() const { return m_totalsPage; }
    QPushButton* btBack() const { return m_btBack; }
    QPushButton* btNext() const { return m_btNext; }
    QPushButton* btFinish() const { return m_btFinish; }
    QPushButton* btCancel() const { return m_btCancel; }
    QPushButton* btStartPage() const { return m_btStartPage; }
    QPushButton* btEndPage() const { return m_btEndPage; }
    QPushButton* btDebrief() const { return m_btDebrief; }
    QLabel* headerTitle() const { return m_headerTitle; }
    TFormSettings& formSettings() { return *m_formSettings; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc (perhaps a stray key while typing) asks before it discards inputs that were not saved.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHeader();
    void commitTypedValue();
    void operatorChanged();
    void showPage();
    void focusEnteredPage();
    void printProforma();
    // The totals page's second currency; false, after telling the operator why, when its boxes are refused.
    bool readSecondCurrency(proforma::SecondCurrency* second);
    QStringList sectionNames() const;

    wizard::CallWizard& m_wizard;
    TFmExprParser* m_exprParser;
    TFormSettings* m_formSettings = nullptr;
    QLabel* m_headerTitle = nullptr;
    QLabel* m_headerSubtitle = nullptr;
    QListWidget* m_steps = nullptr;
    QStackedWidget* m_stack = nullptr;
    TVesselPage* m_vesselPage = nullptr;
    std::array<TSectionPage*, 9> m_sectionPages{};
    TTotalsPage* m_totalsPage = nullptr;
    QPushButton* m_btStartPage = nullptr;
    QPushButton* m_btEndPage = nullptr;
    QPushButton* m_btDebrief = nullptr;
    QPushButton* m_btBack = nullptr;
    QPushButton* m_btNext = nullptr;
    QPushButton* m_btFinish = nullptr;
    QPushButton* m_btCancel = nullptr;
    QStringList m_sectionCaptions;
    std::function<void()> m_tariffsCommand;
    std::function<void()> m_startCommand;
    WizardProforma* m_proforma = nullptr;
    bool m_showing = false;
    int m_shownPage = -1;
};

} // namespace tarvex::gui
