#pragma once

#include "common/RegionalSettings.h"

#include <QString>

namespace tarvex::proforma {

// A second currency in which the proforma shows every amount beside the tariffs' own, at a rate fixed when
// the proforma is issued: 1 unit of the tariffs' currency = `rate` units of `code`.
//
// An amount is converted from its printed text (two decimals) by the exact decimal product with the rate,
// rounded to two decimals, halves away from zero. Each line and each total is converted from its own printed
// amount: a converted total is never the sum of converted lines.
class SecondCurrency final
{
public:
    SecondCurrency() = default;

    // Reads the operator's input. Both empty: no second currency (true). Otherwise the code must be 1 to 10
    // letters, digits or currency signs, and the rate a positive decimal number (up to 15 digits, at most 6
    // decimals, "." or `decimal`); false with the reason in `error` when either is refused.
    static bool parse(const QString& code, const QString& rateText, SecondCurrency* out, QString* error,
                      QChar decimal = RegionalSettings::machine().decimalSeparator);

    // The one rule for a rate: a positive decimal number of up to 15 digits with at most 6 decimals, "." or
    // `decimal` as its point. Gives its plain text ("1.0875") or false with `error`.
    static bool readRate(const QString& rateText, QString* plain, QString* error,
                         QChar decimal = RegionalSettings::machine().decimalSeparator);

    bool isSet() const { return !m_code.isEmpty(); }
    const QString& code() const { return m_code; }
    // The rate as a plain decimal text with "." ("1.0875"), no leading or trailing zeros beyond one.
    const QString& rateText() const { return m_rate; }
    double rate() const;

    // `amount` (a number text with `decimal` as its decimal separator) in the second currency, two decimals
    // with the same separator; an empty text when unset or when `amount` is no plain decimal number.
    QString convert(const QString& amount, QChar decimal) const;
    // "<converted> <code>", or empty as convert().
    QString amountText(const QString& amount, QChar decimal) const;

    // The exact product of two plain decimal texts ("-12.5", "1.0875"), rounded to two decimals, halves away
    // from zero, "." as separator; empty when either is no plain decimal number.
    static QString multiply(const QString& amount, const QString& rate);

    bool operator==(const SecondCurrency&) const = default;

private:
    QString m_code;
    QString m_rate;
};

} // namespace tarvex::proforma
