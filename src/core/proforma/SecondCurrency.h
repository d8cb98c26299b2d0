#pragma once

#include "common/Money.h"
#include "common/RegionalSettings.h"

#include <QString>

namespace tarvex::proforma {

// A second currency in which the proforma shows every amount beside the tariffs' own, at a rate fixed when
// the proforma is issued: 1 unit of the tariffs' currency = `rate` units of `code`.
//
// An amount is converted from its printed text (two decimals) as money times the rate, rounded to the cent,
// halves away from zero. Each line and each total is converted from its own printed amount: a converted total
// is never the sum of converted lines.
class SecondCurrency final
{
public:
    SecondCurrency() = default;
    // A currency already accepted, as a record keeps it: `code` at `rate`.
    SecondCurrency(const QString& code, const Rate& rate) : m_code(code), m_rate(rate) {}

    // Reads the operator's input. Both empty: no second currency (true). Otherwise the code must be 1 to 10
    // letters, digits or currency signs, and the rate follow the rule of a rate ("." or the machine's decimal
    // separator as its point); false with the reason in `error` when either is refused.
    static bool parse(const QString& code, const QString& rateText, SecondCurrency* out, QString* error,
                      QChar decimal = RegionalSettings::machine().decimalSeparator);

    bool isSet() const { return !m_code.isEmpty(); }
    const QString& code() const { return m_code; }
    const Rate& rate() const { return m_rate; }
    // The rate as a plain decimal text with "." ("1.0875"); empty when unset.
    QString rateText() const { return isSet() ? m_rate.text() : QString(); }

    // `amount` (a money text with `decimal` as its decimal separator) in the second currency, two decimals
    // with the same separator; an empty text when unset or when `amount` is no money text.
    QString convert(const QString& amount, QChar decimal) const;
    // "<converted> <code>", or empty as convert().
    QString amountText(const QString& amount, QChar decimal) const;

    bool operator==(const SecondCurrency&) const = default;

private:
    QString m_code;
    Rate m_rate;
};

} // namespace tarvex::proforma
