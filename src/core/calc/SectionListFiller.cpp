#include "SectionListFiller.h"

#include "CellGrid.h"
#include "ItemList.h"

#include <QSet>
#include <QStringList>

namespace tarvex::calc {

void SectionListFiller::fill(const CellGrid& grid, ItemList& usual, ItemList& special,
                             const ScenariosNamed& scenariosNamed)
{
    const int colMark = grid.findColumnByTitle(QStringLiteral("A"));
    const int colCode = grid.findColumnByTitle(QStringLiteral("Code"));
    const int colOps = grid.findColumnByTitle(QStringLiteral("Operations or Cargoes"));
    const int colRemark = grid.findColumnByTitle(QStringLiteral("Remark"));
    usual.clear();
    special.clear();
    if (colMark < 0 || colCode < 0 || colOps < 0 || colRemark < 0 || grid.isGridEmpty())
        return;
    // The trimmed texts already listed, per target list (an empty text never counts as listed).
    QSet<QString> usualTexts, specialTexts;
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (grid.cell(colMark, r) != QLatin1String("A"))
            continue;
        const QString code = grid.cell(colCode, r);
        if (code.isEmpty())
            continue;
        const bool isSpecial = code.startsWith(QLatin1Char('x'));
        ItemList& target = isSpecial ? special : usual;
        QSet<QString>& listed = isSpecial ? specialTexts : usualTexts;
        const QString ops = grid.cell(colOps, r);
        const QString trimmed = ops.trimmed();
        if (!trimmed.isEmpty()) {
            if (listed.contains(trimmed))
                continue;
            listed.insert(trimmed);
        }
        const QString remark = grid.cell(colRemark, r);
        target.append(ops, code, remark.contains(QLatin1String("AC")));
        if (scenariosNamed) {
            if (const auto names = scenarioNames(remark))
                scenariosNamed(names->first, names->second);
        }
    }
}

std::optional<std::pair<QString, QString>> SectionListFiller::scenarioNames(const QString& remark)
{
    const qsizetype at = remark.indexOf(QLatin1String("TS("));
    if (at < 0)
        return std::nullopt;
    QString inner = remark.mid(at + 3);
    const qsizetype close = inner.indexOf(QLatin1Char(')'));
    if (close >= 0)
        inner.truncate(close);
    // Taken by position, so that "TS(,out)" names only an outgoing scenario.
    const QStringList names = inner.split(QLatin1Char(','));
    return std::make_pair(names.value(0).trimmed(), names.value(1).trimmed());
}

} // namespace tarvex::calc
