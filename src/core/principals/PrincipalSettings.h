#pragma once

#include <QString>

class QSettings;

namespace tarvex::principals {

// The settings of work for principals, below "Principals" in the program's settings: how the proforma
// marks agreed lines, the agency's bank details and the due date of a fund request, and the e-mail
// templates (with the proforma texts' placeholders).
class PrincipalSettings final
{
public:
    explicit PrincipalSettings(QSettings& settings) : m_settings(settings) {}

    // "AgreedMarking": "mark" (the default: the amount marked "*" and the footnote "agreed rate") or
    // "side by side" (the tariffs' amount beside the agreed one).
    bool sideBySide() const;
    void setSideBySide(bool on);

    // The bank details a fund request prints: "Beneficiary", "Bank", "Account" (IBAN or account number),
    // "Swift" (SWIFT/BIC) and "Reference" (a pattern: "<<ID>>", "<<VESSEL_NAME>>", "<<CALL_PERIOD>>" and
    // "<<PRINCIPAL>>" are replaced).
    QString text(const QString& key) const;
    void setText(const QString& key, const QString& value);
    static QString defaultText(const QString& key);
    // "DueDays": the remittance is due this many days before the call's first day (default 3).
    int dueDays() const;
    void setDueDays(int days);

private:
    QSettings& m_settings;
};

} // namespace tarvex::principals
