/*
 * Compares two TariffsContent snapshots. between runs compareSection on each of the nine sections,
 * appending RowChange items to rows. It then compares scripts over the union of both books' codes
 * with LineDifference. toJson and toText render the same two lists. field, ofKind and find return
 * pointers into these vectors, which stay valid only while the TariffsDifference is alive and its
 * vectors are not modified.
 */
#include "TariffsDifference.h"

#include "TariffSections.h"

#include <QJsonArray>
#include <QSet>

namespace tarvex::tariffs {
namespace {

using Row = TariffsContent::Row;
using RowChange = TariffsDifference::RowChange;

// Both lists come from namedCells and so have the same titles in the same order, which lets index
// i pair the same column. The comparison is exact, so a change in spacing counts as a change.
std::vector<TariffsDifference::FieldChange> fieldChanges(const TariffRowCells& older,
                                                         const TariffRowCells& newer)
{
    std::vector<TariffsDifference::FieldChange> changes;
    const auto a = namedCells(older);
    const auto b = namedCells(newer);
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).second != b.at(i).second)
            changes.push_back({a.at(i).first, a.at(i).second, b.at(i).second});
    }
    return changes;
}

// Pairs the rows of one section: first by code and validity, then what is left by code alone, each in the
// rows' order. Unpaired old rows were removed, unpaired new rows added.
void compareSection(int section, const std::vector<Row>& older, const std::vector<Row>& newer,
                    std::vector<RowChange>& out)
{
    // pairOf[i] holds the index of the new row paired with old row i, or -1. taken marks new rows
    // already used, so that no new row pairs twice.
    std::vector<int> pairOf(older.size(), -1);
    std::vector<bool> taken(newer.size(), false);
    // Each unpaired old row takes the first free new row that matches, scanning in row order.
    // Example: old rows A(v1) and A(v2) with new rows A(v2) and A(v3). The exact pass pairs A(v2)
    // with A(v2); the code-only pass then pairs A(v1) with A(v3) as one changed row.
    const auto pairBy = [&](bool withValidity) {
        for (std::size_t i = 0; i < older.size(); ++i) {
            if (pairOf[i] >= 0)
                continue;
            for (std::size_t j = 0; j < newer.size(); ++j) {
                if (taken[j] || newer[j].cells.code != older[i].cells.code ||
                    (withValidity && newer[j].cells.validity != older[i].cells.validity))
                    continue;
                pairOf[i] = int(j);
                taken[j] = true;
                break;
            }
        }
    };
    // The exact pass must come first; otherwise a row whose validity is unchanged could be claimed
    // by another row of the same code.
    pairBy(true);
    pairBy(false);
    for (std::size_t i = 0; i < older.size(); ++i) {
        if (pairOf[i] < 0) {
            out.push_back(
                {RowChange::Kind::Removed, section, older[i].cells.code, older[i], std::nullopt, {}});
            continue;
        }
        const Row& match = newer[static_cast<std::size_t>(pairOf[i])];
        auto fields = fieldChanges(older[i].cells, match.cells);
        // A paired row with equal cells yields nothing, so a row that only moved to another grid
        // row is not reported.
        if (!fields.empty())
            out.push_back(
                {RowChange::Kind::Changed, section, older[i].cells.code, older[i], match, std::move(fields)});
    }
    // Added rows follow all removed and changed rows of the same section.
    for (std::size_t j = 0; j < newer.size(); ++j) {
        if (!taken[j])
            out.push_back({RowChange::Kind::Added, section, newer[j].cells.code, std::nullopt, newer[j], {}});
    }
}

// Changed leaves the switch and reaches the final return, which also answers for any other value.
QString kindName(RowChange::Kind kind)
{
    switch (kind) {
    case RowChange::Kind::Added:
        return QStringLiteral("added");
    case RowChange::Kind::Removed:
        return QStringLiteral("removed");
    case RowChange::Kind::Changed:
        break;
    }
    return QStringLiteral("changed");
}

QString captionOf(int section)
{
    return QString(kTariffSections.at(static_cast<std::size_t>(section)).caption);
}

QJsonObject cellsJson(const TariffRowCells& cells)
{
    QJsonObject out;
    for (const auto& [title, text] : namedCells(cells))
        out.insert(title, text);
    return out;
}

QJsonObject rowJson(const RowChange& change)
{
    // The new row is shown when there is one, so a changed row reports its new validity and a
    // removed row its old one.
    const Row& shown = change.newRow ? *change.newRow : *change.oldRow;
    QJsonObject item{{QStringLiteral("section"), captionOf(change.section)},
                     {QStringLiteral("code"), change.code},
                     {QStringLiteral("validity"), shown.cells.validity}};
    // Added and removed items carry their whole cells; changed items carry both grid rows and only
    // the fields that differ.
    if (change.kind != RowChange::Kind::Changed) {
        item.insert(QStringLiteral("row"), shown.gridRow);
        item.insert(QStringLiteral("cells"), cellsJson(shown.cells));
        return item;
    }
    // compareSection sets both oldRow and newRow on every changed item.
    item.insert(QStringLiteral("oldRow"), change.oldRow->gridRow);
    item.insert(QStringLiteral("newRow"), change.newRow->gridRow);
    QJsonObject fields;
    for (const TariffsDifference::FieldChange& f : change.fields)
        fields.insert(f.field,
                      QJsonObject{{QStringLiteral("old"), f.oldText}, {QStringLiteral("new"), f.newText}});
    item.insert(QStringLiteral("fields"), fields);
    return item;
}

} // namespace

const TariffsDifference::FieldChange* TariffsDifference::RowChange::field(const QString& title) const
{
    for (const FieldChange& f : fields) {
        if (f.field == title)
            return &f;
    }
    return nullptr;
}

// Pointers into rows, in the order of rows.
std::vector<const TariffsDifference::RowChange*> TariffsDifference::ofKind(RowChange::Kind kind) const
{
    std::vector<const RowChange*> found;
    for (const RowChange& change : rows) {
        if (change.kind == kind)
            found.push_back(&change);
    }
    return found;
}

// Only the first change matching section and code is returned, so for a code with several rows the
// later changes are not found here.
const TariffsDifference::RowChange* TariffsDifference::find(int section, const QString& code) const
{
    for (const RowChange& change : rows) {
        if (change.section == section && change.code == code)
            return &change;
    }
    return nullptr;
}

TariffsDifference TariffsDifference::between(const TariffsContent& older, const TariffsContent& newer)
{
    TariffsDifference difference;
    for (int s = 0; s < TariffsContent::SectionCount; ++s) {
        const auto i = static_cast<std::size_t>(s);
        compareSection(s, older.sections.at(i), newer.sections.at(i), difference.rows);
    }
    // The codes of both books together. A code missing from one side reads as empty text through
    // value(), so a new or dropped script shows as all lines added or removed.
    QStringList codes = older.scripts.keys();
    for (const QString& code : newer.scripts.keys()) {
        if (!older.scripts.contains(code))
            codes << code;
    }
    // Sorting merges the new-only codes into code order, since they were appended after the old
    // keys.
    codes.sort();
    for (const QString& code : codes) {
        const QString a = older.scripts.value(code);
        const QString b = newer.scripts.value(code);
        // Texts that split into equal lines are skipped before any line difference is worked out.
        if (LineDifference::splitLines(a) == LineDifference::splitLines(b))
            continue;
        difference.scripts.push_back({code, LineDifference::between(a, b)});
    }
    return difference;
}

QJsonObject TariffsDifference::toJson() const
{
    QJsonArray added;
    QJsonArray removed;
    QJsonArray changed;
    for (const RowChange& change : rows) {
        // Any kind other than Added or Removed goes to the changed list.
        QJsonArray& list = change.kind == RowChange::Kind::Added     ? added
                           : change.kind == RowChange::Kind::Removed ? removed
                                                                     : changed;
        list.append(rowJson(change));
    }
    QJsonArray scriptItems;
    for (const ScriptChange& script : scripts) {
        QJsonArray lines;
        for (const LineChange& line : script.lines)
            lines.append(QJsonObject{{QStringLiteral("change"), LineDifference::kindName(line.kind)},
                                     {QStringLiteral("line"), line.line},
                                     {QStringLiteral("text"), line.text}});
        scriptItems.append(
            QJsonObject{{QStringLiteral("code"), script.code}, {QStringLiteral("lines"), lines}});
    }
    return QJsonObject{{QStringLiteral("added"), added},
                       {QStringLiteral("removed"), removed},
                       {QStringLiteral("changed"), changed},
                       {QStringLiteral("scripts"), scriptItems}};
}

QString TariffsDifference::toText() const
{
    QString text;
    for (const RowChange& change : rows) {
        const Row& shown = change.newRow ? *change.newRow : *change.oldRow;
        text += kindName(change.kind) + QLatin1Char('\t') + captionOf(change.section) + QLatin1Char('\t') +
                change.code + QLatin1Char('\t') + shown.cells.validity + QLatin1Char('\n');
        // fields is empty for added and removed rows, so they print as a single line.
        for (const FieldChange& f : change.fields)
            text += QLatin1String("\t") + f.field + QLatin1String(": ") + f.oldText + QLatin1String(" -> ") +
                    f.newText + QLatin1Char('\n');
    }
    for (const ScriptChange& script : scripts) {
        text += QLatin1String("script\t") + script.code + QLatin1Char('\n');
        for (const LineChange& line : script.lines)
            text += QLatin1Char('\t') + QLatin1Char(line.kind == LineChange::Kind::Removed ? '-' : '+') +
                    QString::number(line.line) + QLatin1String(": ") + line.text + QLatin1Char('\n');
    }
    return text;
}

} // namespace tarvex::tariffs
