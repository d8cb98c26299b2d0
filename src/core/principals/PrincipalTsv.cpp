/*
 * Reads and writes principals as tab-separated text. `read` checks the header, then each line,
 * keeping cells in one column order and grouping lines by principal name without letter case. A
 * line with an empty Scope sets one of the principal's own fields; any other line becomes a rule
 * and is checked with AgreedRates::problem. `read` fills the caller's list only when every line
 * passes. `write` emits the layout `read` expects, and `cell` keeps stray tabs and line breaks
 * from splitting a row.
 */
#include "PrincipalTsv.h"

#include "AgreedRates.h"

#include "RuleNumbers.h"

#include <QStringList>

namespace tarvex::principals {
namespace {

// A text kept in one cell: tabs and line breaks would break the table.
QString cell(const QString& text)
{
    // Each tab, carriage return and line feed becomes a single space, so a remark written over two
    // lines comes back on one.
    QString out = text;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QString row(const QStringList& cells)
{
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

ImportedPrincipal& principalNamed(std::vector<ImportedPrincipal>& list, const QString& name)
{
    // Names are matched as sameName does, so "acme" and "ACME" add to one principal, and the first
    // spelling met is kept as its name.
    for (ImportedPrincipal& p : list) {
        if (sameName(p.principal.name, name))
            return p;
    }
    list.push_back({});
    list.back().principal.name = name;
    return list.back();
}

// Why a principal's field cannot take `value` (empty when it can).
QString fieldProblem(const QString& kind, const QString& value)
{
    // Only "prefunding" and "currency" values are checked; any "terms" text is accepted, and every
    // other kind is refused.
    if (kind == QLatin1String("prefunding")) {
        const std::optional<double> percent = ruleNumber(value);
        if (!percent || *percent < 0.0 || *percent > 100.0)
            return QStringLiteral("the pre-funding \"") + value +
                   QStringLiteral("\" is not a percentage from 0 to 100");
    } else if (kind == QLatin1String("currency")) {
        // A currency code may have at most 10 characters and no space; its letters are upper-cased
        // later by read.
        if (value.size() > 10 || value.contains(QLatin1Char(' ')))
            return QStringLiteral("the currency \"") + value + QStringLiteral("\" is not a currency code");
    } else if (kind != QLatin1String("terms")) {
        return QStringLiteral(
                   "a line without a scope gives a principal's prefunding, currency or terms, not \"") +
               kind + QLatin1Char('"');
    }
    return {};
}

} // namespace

QString PrincipalTsv::header()
{
    return QStringLiteral("Principal\tValid\tScope\tKind\tValue\tRemark");
}

bool PrincipalTsv::read(const QString& text, std::vector<ImportedPrincipal>* principals, QString* error)
{
    // The caller's list is cleared first, and the results are built in `parsed`, which is moved in
    // only at the end. So a refused text leaves the list empty, not half filled.
    principals->clear();
    std::vector<ImportedPrincipal> parsed;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Reported line numbers count from 1 in the whole text, blank lines and the header included.
    const auto refuse = [error](qsizetype index, const QString& why) {
        *error = QStringLiteral("line %1: ").arg(index + 1) + why;
        return false;
    };
    qsizetype first = 0;
    while (first < lines.size() && lines.at(first).trimmed().isEmpty())
        ++first;
    QString head = first < lines.size() ? lines.at(first) : QString();
    // A byte-order mark at the start of the file is dropped so that the header still compares
    // equal.
    if (head.startsWith(QChar(0xFEFF)))
        head.remove(0, 1);
    // The second form drops the seven characters of the tab plus "Remark", so a header without the
    // Remark column is also accepted.
    if (head.trimmed() != header() && head.trimmed() != header().left(header().size() - 7))
        return refuse(first, QStringLiteral("the header is not \"") +
                                 QString(header()).replace(QLatin1Char('\t'), QLatin1Char(' ')) +
                                 QStringLiteral("\" (tab-separated)"));
    for (qsizetype i = first + 1; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Lines are split on "\n" only, so a carriage return from CRLF line ends is cut off here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        QStringList cells = line.split(QLatin1Char('\t'));
        // Five cells means the Remark column was left out; it is padded with an empty cell, so
        // cells 0 to 5 always exist below.
        if (cells.size() < 5 || cells.size() > 6)
            return refuse(i, QStringLiteral("%1 columns; a line has 5 or 6").arg(cells.size()));
        while (cells.size() < 6)
            cells.append(QString());
        const QString name = cells.at(0).trimmed();
        if (name.isEmpty())
            return refuse(i, QStringLiteral("the principal's name is empty"));
        const QString scope = cells.at(2).trimmed();
        // The kind is lower-cased here, so field kinds match in any letter case; the original
        // spelling is kept for the error message.
        const QString kind = cells.at(3).trimmed().toLower();
        const QString value = cells.at(4).trimmed();
        // The principal is created before the line is checked; if the line is refused, everything
        // parsed is dropped anyway.
        ImportedPrincipal& target = principalNamed(parsed, name);
        if (scope.isEmpty()) {
            // The value is checked before the validity cell, so a line with both wrong reports the
            // value.
            if (const QString why = fieldProblem(kind, value); !why.isEmpty())
                return refuse(i, why);
            if (!cells.at(1).trimmed().isEmpty())
                return refuse(i, QStringLiteral("a principal's field has no validity"));
            // A later field line for the same principal and kind overwrites the earlier one
            // without an error.
            if (kind == QLatin1String("prefunding")) {
                target.principal.prefunding = value;
                target.hasPrefunding = true;
            } else if (kind == QLatin1String("currency")) {
                target.principal.secondCurrency = value.toUpper();
                target.hasSecondCurrency = true;
            } else {
                target.principal.terms = value;
                target.hasTerms = true;
            }
            continue;
        }
        AgreedRule rule;
        rule.validity = cells.at(1).trimmed();
        rule.scope = scope;
        if (!ruleKindFromName(kind, &rule.kind))
            return refuse(i, QStringLiteral("the kind \"") + cells.at(3).trimmed() +
                                 QStringLiteral("\" is none of percent, amount, formula"));
        rule.value = value;
        rule.remark = cells.at(5).trimmed();
        if (const QString why = AgreedRates::problem(rule); !why.isEmpty())
            return refuse(i, why);
        for (const AgreedRule& other : target.principal.rules) {
            // Scopes are compared without letter case, but validities as exact text, so the same
            // period written with different spacing counts as a different rule.
            if (other.scope.compare(rule.scope, Qt::CaseInsensitive) == 0 && other.validity == rule.validity)
                return refuse(i, QStringLiteral("a rule of the same scope and validity is given already"));
        }
        target.principal.rules.append(rule);
    }
    *principals = std::move(parsed);
    return true;
}

QString PrincipalTsv::write(const std::vector<Principal>& principals)
{
    QString out = header() + QLatin1Char('\n');
    for (const Principal& p : principals) {
        const QString name = cell(p.name);
        // The prefunding line is written even when it holds the default, so reading the output
        // back always sets hasPrefunding.
        out += row({name, QString(), QString(), QStringLiteral("prefunding"), cell(p.prefunding), QString()});
        // Currency and terms lines are written only when not empty, so an empty field reads back
        // as not given and keeps its stored value when merged.
        if (!p.secondCurrency.isEmpty())
            out += row(
                {name, QString(), QString(), QStringLiteral("currency"), cell(p.secondCurrency), QString()});
        if (!p.terms.isEmpty())
            out += row({name, QString(), QString(), QStringLiteral("terms"), cell(p.terms), QString()});
        for (const AgreedRule& rule : p.rules)
            out += row({name, cell(rule.validity), cell(rule.scope), ruleKindName(rule.kind),
                        cell(rule.value), cell(rule.remark)});
    }
    return out;
}

} // namespace tarvex::principals
