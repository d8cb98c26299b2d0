/*
 * Builds the principal settings dialog and moves values between its controls and a
 * principals::PrincipalSettings view over the shared QSettings. The constructor lays out three
 * groups: agreed-line marking, fund-request bank details with due days, and the mail subject and
 * body. It then calls load() so the controls start with the stored values. store() runs only from
 * the OK handler, before accept(), so Cancel leaves the settings untouched. One table, BankFields,
 * drives the five bank fields: its index i matches m_bank[i] when building, loading and storing.
 */
#include "TFmPrincipalSettings.h"

#include "principals/PrincipalSettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

// The bank details: their setting's key, caption and control name.
struct BankField
{
    // The name under which PrincipalSettings::text and setText keep this value.
    const char* key;
    // The form label; "&" marks the letter of its keyboard mnemonic.
    const char* caption;
    // The object name given to the line edit.
    const char* name;
};
// The order fixes each field's index: entry 4 is the reference pattern, which the constructor
// gives its placeholder tool tip. The count 5 must match the loops' bound and the length of
// m_bank.
constexpr BankField BankFields[5] = {{"Beneficiary", "Be&neficiary", "efBeneficiary"},
                                     {"Bank", "Ban&k", "efBankName"},
                                     {"Account", "IBAN/&Account", "efAccount"},
                                     {"Swift", "SWIFT/&BIC", "efSwift"},
                                     {"Reference", "&Reference pattern", "efReference"}};

} // namespace

TFmPrincipalSettings::TFmPrincipalSettings(QSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("FmPrincipalSettings"));
    setWindowTitle(QStringLiteral("Settings for principals"));

    auto* marking = new QGroupBox(QStringLiteral("Agreed lines on the proforma"), this);
    // Both radio buttons have the group box as parent, so Qt makes them mutually exclusive; load()
    // checks one of them.
    m_rbfMark = new QRadioButton(QStringLiteral("&Mark them and add the footnote \"agreed rate\""), marking);
    m_rbfMark->setObjectName(QStringLiteral("rbfMark"));
    m_rbfSideBySide =
        new QRadioButton(QStringLiteral("Show the tariff and agreed amounts &side by side"), marking);
    m_rbfSideBySide->setObjectName(QStringLiteral("rbfSideBySide"));
    auto* markingLayout = new QVBoxLayout(marking);
    markingLayout->addWidget(m_rbfMark);
    markingLayout->addWidget(m_rbfSideBySide);

    auto* funds = new QGroupBox(QStringLiteral("Request for funds"), this);
    auto* fundsLayout = new QFormLayout(funds);
    for (int i = 0; i < 5; ++i) {
        m_bank[i] = new QLineEdit(funds);
        m_bank[i]->setObjectName(QLatin1String(BankFields[i].name));
        fundsLayout->addRow(QLatin1String(BankFields[i].caption), m_bank[i]);
    }
    // Index 4 is the "Reference" entry of BankFields.
    m_bank[4]->setToolTip(
        QStringLiteral("<<ID>>, <<VESSEL_NAME>>, <<CALL_PERIOD>> and <<PRINCIPAL>> are replaced."));
    m_seDueDays = new QSpinBox(funds);
    m_seDueDays->setObjectName(QStringLiteral("seDueDays"));
    // A stored value outside 0 to 365 is clamped by setValue when loaded, and written back clamped
    // by the next store().
    m_seDueDays->setRange(0, 365);
    m_seDueDays->setSuffix(QStringLiteral(" days before the call"));
    fundsLayout->addRow(QStringLiteral("&Due"), m_seDueDays);

    auto* mail = new QGroupBox(QStringLiteral("E-mail"), this);
    auto* mailLayout = new QFormLayout(mail);
    m_efMailSubject = new QLineEdit(mail);
    m_efMailSubject->setObjectName(QStringLiteral("efMailSubject"));
    m_meMailBody = new QPlainTextEdit(mail);
    m_meMailBody->setObjectName(QStringLiteral("meMailBody"));
    m_meMailBody->setToolTip(QStringLiteral("The placeholders of the proforma texts are replaced."));
    mailLayout->addRow(QStringLiteral("Sub&ject"), m_efMailSubject);
    mailLayout->addRow(QStringLiteral("Bod&y"), m_meMailBody);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(marking);
    layout->addWidget(funds);
    // Stretch 1 gives the mail group, which holds the multi-line body, all extra height when the
    // dialog grows.
    layout->addWidget(mail, 1);
    layout->addWidget(buttons);
    // The values are written before accept(), and only on OK.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        store();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(560, 560);
    // Runs last, once every control it fills exists.
    load();
}

void TFmPrincipalSettings::load()
{
    // A read-only view; load() never writes the settings.
    const principals::PrincipalSettings values(m_settings);
    (values.sideBySide() ? m_rbfSideBySide : m_rbfMark)->setChecked(true);
    // Each text shown from its start, also where the field is narrower than the text.
    for (int i = 0; i < 5; ++i) {
        m_bank[i]->setText(values.text(QLatin1String(BankFields[i].key)));
        m_bank[i]->setCursorPosition(0);
    }
    m_seDueDays->setValue(values.dueDays());
    m_efMailSubject->setText(values.text(QStringLiteral("MailSubject")));
    m_efMailSubject->setCursorPosition(0);
    m_meMailBody->setPlainText(values.text(QStringLiteral("MailBody")));
}

void TFmPrincipalSettings::store()
{
    // Each setter writes into m_settings through this view.
    principals::PrincipalSettings values(m_settings);
    values.setSideBySide(m_rbfSideBySide->isChecked());
    for (int i = 0; i < 5; ++i)
        values.setText(QLatin1String(BankFields[i].key), m_bank[i]->text());
    values.setDueDays(m_seDueDays->value());
    values.setText(QStringLiteral("MailSubject"), m_efMailSubject->text());
    values.setText(QStringLiteral("MailBody"), m_meMailBody->toPlainText());
}

} // namespace tarvex::gui
