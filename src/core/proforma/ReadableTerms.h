#pragma once

#include <QLatin1String>
#include <QString>

#include <array>
#include <utility>

namespace tarvex::proforma {

struct ProformaSource;

// The tariff's formula and charge base rewritten for a reader (option "Explicit formula terms values").
class ReadableTerms final
{
public:
    // Writes the call's figures once, for every formula rewritten afterwards.
    explicit ReadableTerms(const ProformaSource& values);

    // Every upper-case name of the call's figures replaced by its value and a label, by plain substitution
    // and in a fixed order: DAYSM1, DAYS, GT, NT, LOA, BEAM, TCL, TCD, TC, CTRSL, CTRSD, CTRS, HP, APPD.
    // A name that begins another comes after it; word boundaries are not looked at, so the "NT" inside
    // "INT" is replaced too. No label holds a later name, so nothing inserted is replaced again. Other
    // variables, and names written in lower case, stay as written.
    QString formula(const QString& formula) const;
    static QString formula(const QString& formula, const ProformaSource& values)
    {
        return ReadableTerms(values).formula(formula);
    }

    // The charge base with its not-less part spelled out: "Euro/gtu, 100" gives
    // "Euro/gtu, not less than 100 Euro". A text without a comma stays; a text holding a min( or max(
    // group mark gives the part before its first comma; an empty not-less part leaves the text as it is.
    static QString chargeBase(const QString& chargeBase, const QString& currencyName);

private:
    std::array<std::pair<QLatin1String, QString>, 14> m_terms;
};

} // namespace tarvex::proforma
