/*
 * Decides which of a principal's agreed rules changes a tariff line for one call, works out the
 * line's agreed amount, and checks whether a rule can be kept. `ruleFor` runs every rule through
 * `scopeLevel` and the rule's validity against the call's first and last days, and keeps the most
 * specific scope with the latest start. `agreedAmount` and `roundCents` turn the chosen rule into
 * cents-exact money. `problem` is static and needs no call, so the TSV import can check rules
 * before any principal is stored.
 */
#include "AgreedRates.h"

#include "RuleNumbers.h"
#include "tariffs/TariffRowCheck.h"
#include "tariffs/TariffSections.h"
#include "tariffs/ValidityPeriod.h"

#include <cmath>
#include <limits>

namespace tarvex::principals {
namespace {

// How specific a scope is for a line: 0 its code, 1 its section, 2 every line; -1 another line.
int scopeLevel(const QString& scope, const QString& code, int section)
{
    // Only surrounding blanks are ignored; "*" is the only text that reaches every line.
    const QString s = scope.trimmed();
    if (s == QLatin1String("*"))
        return 2;
    // A section tag outside the table of sections never matches a caption, so such a line can only
    // match its own code or "*".
    if (section >= 0 && section < static_cast<int>(tariffs::kTariffSections.size()) &&
        s.compare(tariffs::kTariffSections.at(static_cast<std::size_t>(section)).caption,
                  Qt::CaseInsensitive) == 0)
        return 1;
    // An empty code never matches at level 0, even against an empty scope.
    if (!code.isEmpty() && s.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
        return 0;
    return -1;
}

} // namespace

AgreedRates::AgreedRates(Principal principal, const QDate& callFirst, const QDate& callLast,
                         const DateFormat& dates)
    : m_principal(std::move(principal)), m_first(callFirst), m_last(callLast), m_dates(dates)
{}

const AgreedRule* AgreedRates::ruleFor(const QString& code, int section) const
{
    // bestLevel starts at 3, one past the widest scope, so the first rule that applies is always
    // taken.
    const AgreedRule* best = nullptr;
    int bestLevel = 3;
    qint64 bestStart = std::numeric_limits<qint64>::min();
    for (const AgreedRule& rule : m_principal.rules) {
        const int level = scopeLevel(rule.scope, code, section);
        if (level < 0 || level > bestLevel)
            continue;
        // Each rule's validity is read again for every line it is tested against, using the date
        // format given to the constructor.
        const tariffs::ValidityPeriod validity = tariffs::readValidity(rule.validity.trimmed(), m_dates);
        if (!validity.coversEitherEnd(m_first, m_last))
            continue;
        // An undated (blank) validity counts as the lowest possible start, so any dated rule of
        // the same scope replaces it.
        const qint64 start = validity.state == tariffs::ValidityPeriod::State::Dated
                                 ? validity.from.toJulianDay()
                                 : std::numeric_limits<qint64>::min();
        // A more specific scope always wins. Within one scope, only a strictly later start
        // replaces the rule held, so of two undated rules, or two that start on the same day, the
        // first in the list stays.
        if (level < bestLevel || start > bestStart) {
            best = &rule;
            bestLevel = level;
            bestStart = start;
        }
    }
    return best;
}

double AgreedRates::roundCents(double value)
{
    // The small nudge keeps a half written in decimal (0.125) a half after its binary form fell short.
    const double cents = std::abs(value) * 100.0;
    // 0.125 times 100 gives about 12.4999, and floor(12.4999 + 0.5 + 1e-7) is 13, so the result is
    // 0.13. The sign is set again afterwards, so -0.125 gives -0.13.
    const double rounded = std::floor(cents + 0.5 + 1e-7);
    // Adding 0.0 turns a negative zero, as from -0.001, into a plain 0.
    return std::copysign(rounded / 100.0, value) + 0.0;
}

double AgreedRates::agreedAmount(const AgreedRule& rule, double tariffFee)
{
    // The value is read for every kind, but only Percent and Amount use it.
    const double value = tariffs::readNumber(rule.value);
    switch (rule.kind) {
    case RuleKind::Percent: {
        // In cents, so that 1234.50 less 10 % is exactly 1111.05.
        const double cents = std::nearbyint(tariffFee * 100.0);
        // With a fee of 1234.50 and a value of -10: 123450 times 90, divided by 100, is 111105
        // cents, and roundCents turns that into 1111.05.
        return roundCents(cents * (100.0 + value) / 100.0 / 100.0);
    }
    case RuleKind::Amount:
        // The tariff fee plays no part here: the rule's own value, rounded to cents, becomes the
        // amount.
        return roundCents(value);
    case RuleKind::Formula:
        break;
    }
    // A Formula rule returns the fee it was given unchanged.
    return tariffFee;
}

// The checks run in a fixed order (scope, validity, then the value for the rule's kind), and only
// the first problem found is reported.
QString AgreedRates::problem(const AgreedRule& rule)
{
    const QString scope = rule.scope.trimmed();
    if (scope.isEmpty())
        return QStringLiteral("the scope is empty (a tariff code, a section's caption or *)");
    // A scope with no space is taken as a tariff code and is not looked up anywhere. Only a scope
    // with a space has to equal a section caption, compared without letter case.
    if (scope.contains(QLatin1Char(' ')) && !tariffs::sectionByCaption(scope)) {
        bool caption = false;
        for (const tariffs::TariffSection& section : tariffs::kTariffSections)
            caption = caption || scope.compare(section.caption, Qt::CaseInsensitive) == 0;
        if (!caption)
            return QStringLiteral("the scope \"") + scope +
                   QStringLiteral("\" is neither a tariff code nor a section's caption");
    }
    if (!tariffs::TariffRowCheck::validityAccepted(rule.validity.trimmed()))
        return QStringLiteral("the validity \"") + rule.validity + QStringLiteral("\" is not a period");
    const QString value = rule.value.trimmed();
    switch (rule.kind) {
    case RuleKind::Percent: {
        const std::optional<double> percent = ruleNumber(value);
        // The bounds -100 and 1000 are both allowed. At -100 a Percent rule brings the line to 0.
        if (!percent || *percent < -100.0 || *percent > 1000.0)
            return QStringLiteral("the percentage \"") + value +
                   QStringLiteral("\" is not a number from -100 to 1000");
        break;
    }
    case RuleKind::Amount: {
        const std::optional<double> amount = ruleNumber(value);
        // An amount must be at least 0 and below 1e9.
        if (!amount || *amount < 0.0 || *amount >= 1e9)
            return QStringLiteral("the amount \"") + value + QStringLiteral("\" is not a number from 0");
        break;
    }
    case RuleKind::Formula: {
        // The word "script", in any letter case, is refused before the formula itself is checked.
        if (value.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("a formula rule cannot name a script");
        const tariffs::TariffRowCheck::FormulaResult checked = tariffs::TariffRowCheck::checkFormula(value);
        if (!checked.accepted)
            return QStringLiteral("the formula \"") + value + QStringLiteral("\" is wrong: ") +
                   (checked.empty ? tariffs::TariffRowCheck::emptyFormulaMessage()
                                  : checked.message.trimmed());
        break;
    }
    }
    return {};
}

} // namespace tarvex::principals
