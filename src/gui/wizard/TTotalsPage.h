#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QChart;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

namespace tarvex::wizard {
class CallWizard;
} // namespace tarvex::wizard
namespace tarvex::proforma {
class CostBreakdown;
class SecondCurrency;
} // namespace tarvex::proforma

namespace tarvex::gui {

class TChartView;
class TFloatEdit;

// The wizard's "Totals" page: a bold label and a read-only total per section (struck out and 0.00 when its
// "Pays" is unticked; a click on the label goes to its page), the incoming/outgoing boxes of pilotage and
// tugs, the subtotal, the calculated and the adjusted agency fees (`efr_AG`, the one editable box), the
// grand total, the profile name with "&Save profile as", the export format list, and the optional second
// currency with its rate for the proforma. Below the totals, a bar chart shows where the grand total goes.
class TTotalsPage final : public QWidget
{
    Q_OBJECT
public:
    TTotalsPage(wizard::CallWizard& wizard, std::function<void()> changed, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TTotalsPage)

    // A total as the page shows it: the program's number text with two decimals after the machine's decimal
    // separator ("0.00" for a total of nothing).
    static QString totalText(double value, QChar decimal);

    // Shows the totals, the label captions (from the section headers) and the profile and export boxes.
    void showEstimate();
    // The focus in the profile name box, its text selected: to give another name.
    void focusProfileName();
    // The section labels take the tariffs window's tab captions (nine; fewer leave the rest as they are).
    void setSectionCaptions(const QStringList& captions);

    // The second currency of the boxes (both empty: none). False with the reason, and the focus in the box to
    // mend, when either is refused.
    bool readSecondCurrency(proforma::SecondCurrency* second, QString* error);
    // Empties the second currency's boxes (a new call).
    void clearSecondCurrency();

    // "&Export and View as" with the chosen format's code (1 to 6); the button is disabled while unset.
    std::function<void(int code)> exportCommand;
    // "Compare &ports": the call over other ports' tariffs; the button is disabled while unset.
    std::function<void()> comparePortsCommand;
    // "Send by e-mail" (with the request for funds when its box is ticked); disabled while unset.
    std::function<void(bool withFunds)> mailCommand;
    QPushButton* btSendMail() const { return m_btSendMail; }
    QCheckBox* cbfMailFunds() const { return m_cbfMailFunds; }
    // "Principal: NAME, N lines at agreed rates"; hidden without a principal.
    QLabel* lblPrincipal() const { return m_lblPrincipal; }

    QLabel* flab(int section) const { return m_flab.at(static_cast<std::size_t>(section)); }
    // efr_PA ... efr_PU for sections 0 to 7.
    QLineEdit* efr(int section) const { return m_efr.at(static_cast<std::size_t>(section)); }
    QLineEdit* efr_ST() const { return m_efrST; }
    QLineEdit* efr_AF() const { return m_efrAF; }
    TFloatEdit* efr_AG() const { return m_efrAG; }
    QLineEdit* efr_GT() const { return m_efrGT; }
    QCheckBox* cbfPSTIn() const { return m_cbfPSTIn; }
    QCheckBox* cbfPSTOut() const { return m_cbfPSTOut; }
    QCheckBox* cbfTMSTIn() const { return m_cbfTMSTIn; }
    QCheckBox* cbfTMSTOut() const { return m_cbfTMSTOut; }
    QComboBox* cbfProfileToSave() const { return m_cbfProfileToSave; }
    QPushButton* btSaveProfile() const { return m_btSaveProfile; }
    QComboBox* cbfExportFormat() const { return m_cbfExportFormat; }
    QPushButton* btExportAsFormat() const { return m_btExportAsFormat; }
    QPushButton* btComparePorts() const { return m_btComparePorts; }
    QLineEdit* efSecondCurrency() const { return m_efSecondCurrency; }
    QLineEdit* efSecondRate() const { return m_efSecondRate; }
    // The bar chart of the section subtotals, largest first, each with its share of the grand total.
    TChartView* breakdownChart() const { return m_breakdownView; }
    // What the chart shows: the totals as they stand, named by the section labels.
    proforma::CostBreakdown breakdown() const;

Q_SIGNALS:
    // A click on a section label (the wizard goes to that section's page).
    void sectionLabelClicked(int section);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* makeTotal(const QString& name);
    // The decimal separator of the estimate's regional settings: the totals are shown with it.
    QChar decimalSeparator() const;
    QCheckBox* makeMovementBox(const QString& name, const QString& caption, bool* flag);
    void btSaveProfileClick();
    QLayout* makeSecondCurrencyRow();

    wizard::CallWizard& m_wizard;
    std::function<void()> m_changed;
    std::array<QLabel*, 9> m_flab{};
    std::array<QLineEdit*, 8> m_efr{};
    QLineEdit* m_efrST = nullptr;
    QLineEdit* m_efrAF = nullptr;
    TFloatEdit* m_efrAG = nullptr;
    QLineEdit* m_efrGT = nullptr;
    QCheckBox* m_cbfPSTIn = nullptr;
    QCheckBox* m_cbfPSTOut = nullptr;
    QCheckBox* m_cbfTMSTIn = nullptr;
    QCheckBox* m_cbfTMSTOut = nullptr;
    QComboBox* m_cbfProfileToSave = nullptr;
    QPushButton* m_btSaveProfile = nullptr;
    QComboBox* m_cbfExportFormat = nullptr;
    QPushButton* m_btExportAsFormat = nullptr;
    QPushButton* m_btComparePorts = nullptr;
    QLineEdit* m_efSecondCurrency = nullptr;
    QLineEdit* m_efSecondRate = nullptr;
    QLabel* m_secondCodeShown = nullptr;
    TChartView* m_breakdownView = nullptr;
    QChart* m_breakdownChart = nullptr;
    QPushButton* m_btSendMail = nullptr;
    QCheckBox* m_cbfMailFunds = nullptr;
    QLabel* m_lblPrincipal = nullptr;
};

} // namespace tarvex::gui
