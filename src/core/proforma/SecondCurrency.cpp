/*
 * Checks the operator's code and rate text and converts printed amounts at that rate. parse()
 * resets *out before any check, so a refused input leaves it unset. convert() reads the text as
 * Money, multiplies it by the rate and prints it again. amountText() adds the code after the
 * converted text.
 */
#include "SecondCurrency.h"

#include "common/RegionalSettings.h"

#include <algorithm>

namespace tarvex::proforma {
namespace {

constexpr int kMaxCodeLength = 10;

bool isCodeCharacter(QChar c)
{
    // Currency signs are accepted beside letters and digits, so a code like "€" passes.
    return c.isLetterOrNumber() || c.category() == QChar::Symbol_Currency;
}

} // namespace

bool SecondCurrency::parse(const QString& code, const QString& rateText, SecondCurrency* out, QString* error,
                           QChar decimal)
{
    const QString c = code.trimmed();
    const QString r = rateText.trimmed();
    *out = SecondCurrency();
    // Both inputs blank is a valid choice and means no second currency. Only one of them blank is
    // refused below.
    if (c.isEmpty() && r.isEmpty())
        return true;
    // The length is counted in UTF-16 units after trimming.
    if (c.isEmpty() || c.size() > kMaxCodeLength || !std::all_of(c.begin(), c.end(), isCodeCharacter)) {
        *error =
            QStringLiteral("The second currency's code must be 1 to 10 letters, digits or currency signs "
                           "(for instance USD).");
        return false;
    }
    const std::optional<Rate> rate = Rate::read(r, decimal);
    if (!rate) {
        *error = Rate::refusal(r) + QStringLiteral(": how many ") + c +
                 QStringLiteral(" one unit of the tariffs' currency is worth.");
        return false;
    }
    *out = SecondCurrency(c, *rate);
    return true;
}

QString SecondCurrency::convert(const QString& amount, QChar decimal) const
{
    if (!isSet())
        return {};
    const std::optional<Money> money = Money::read(amount, decimal);
    // An unreadable amount and a failed multiplication both end in an empty text.
    const std::optional<Money> converted = money ? money->times(m_rate) : std::nullopt;
    return converted ? converted->text(decimal) : QString();
}

QString SecondCurrency::amountText(const QString& amount, QChar decimal) const
{
    const QString converted = convert(amount, decimal);
    // An empty conversion also drops the code, so nothing is printed.
    return converted.isEmpty() ? QString() : converted + QLatin1Char(' ') + m_code;
}

} // namespace tarvex::proforma
