#pragma once

#include "IssuedProforma.h"

#include <QString>

#include <optional>

namespace tarvex::history {

// Money in whole cents, so sums and differences of the history are exact.
class Cents final
{
public:
    // "1234.5", "-0.75", "12" (at most two decimals, "." or "," as the decimal point, no thousands
    // separator, surrounding blanks allowed); nothing for any other text or a value beyond 10^15.
    static std::optional<qint64> parse(const QString& text);
    // "1234.50", "-0.75".
    static QString text(qint64 cents);
    // `cents` times the decimal `rate` ("1.0823"), rounded half away from zero; nothing for a rate that a
    // second currency may not have (proforma::SecondCurrency::readRate) or a product beyond 10^15 cents.
    static std::optional<qint64> convert(qint64 cents, const QString& rate);
    // An amount in a second currency at its locked rate, as the history's lists show it: "15617.43 USD at
    // 1.0875"; empty without one.
    static QString secondTotalText(qint64 cents, const std::optional<SecondCurrency>& second);
};

} // namespace tarvex::history
