#pragma once

#include "Principal.h"
#include "common/DateFormat.h"

#include <QDate>
#include <QString>

namespace tarvex::principals {

// The rates agreed with one principal as they apply to one call: which rule (if any) changes a line, and
// what the line's amount becomes.
//
// A rule applies to the call when its validity covers the call as a tariff row's validity does (blank:
// every call). The most specific rule wins: one naming the line's tariff code, then one naming its
// section's caption, then "*"; among rules of one scope, the one whose validity starts latest (a blank
// validity starts before any date). At most one rule changes a line.
class AgreedRates final
{
public:
    // The rules' validity dates are read in `dates`.
    AgreedRates(Principal principal, const QDate& callFirst, const QDate& callLast,
                const DateFormat& dates = DateFormat::machine());

    const Principal& principal() const { return m_principal; }
    // The rule for a line of tariff `code` in the section of tag `section` (0 to 8); nullptr when none.
    const AgreedRule* ruleFor(const QString& code, int section) const;

    // The agreed amount of a line whose tariffs amount is `tariffFee`, for a `percent` or `amount` rule,
    // rounded to cents with halves away from zero. A `formula` rule's amount is the fee calculation's.
    static double agreedAmount(const AgreedRule& rule, double tariffFee);
    // `value` rounded to two decimals, halves away from zero ("0.125" is 0.13, "-0.125" is -0.13).
    static double roundCents(double value);

    // Why a rule cannot be kept (empty when it can): its scope, kind, value and validity are checked as the
    // tariffs' cells are (a formula with the formula evaluator on sample values).
    static QString problem(const AgreedRule& rule);

private:
    Principal m_principal;
    QDate m_first;
    QDate m_last;
    DateFormat m_dates;
};

} // namespace tarvex::principals
