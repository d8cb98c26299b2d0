/*
 * Builds the usual and special check lists of a section page from the grid's rows marked "A",
 * sending each row to one list by whether its code is a special circumstance. Texts are
 * deduplicated per list on their trimmed form, the remark's auto-check mark sets the first tick,
 * and a remark naming tugs scenarios is reported through the optional callback.
 */
#include "SectionListFiller.h"

#include "tariffs/TariffSections.h"

#include "CellGrid.h"
#include "ItemList.h"

#include "tariffs/TariffText.h"

#include <QSet>
#include <QStringList>

namespace tarvex::calc {

void SectionListFiller::fill(const CellGrid& grid, ItemList& usual, ItemList& special,
                             const ScenariosNamed& scenariosNamed)
{
    const int colMark = grid.findColumnByTitle(tariffs::columnTitle(tariffs::column::Mark));
    const int colCode = grid.findColumnByTitle(tariffs::columnTitle(tariffs::column::Code));
    const int colOps = grid.findColumnByTitle(tariffs::columnTitle(tariffs::column::Operations));
    const int colRemark = grid.findColumnByTitle(tariffs::columnTitle(tariffs::column::Remark));
    usual.clear();
    special.clear();
    // Both lists stay empty when any of the four columns is missing or the grid is empty.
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
        const bool isSpecial = tariffs::isSpecialCircumstance(code);
        ItemList& target = isSpecial ? special : usual;
        QSet<QString>& listed = isSpecial ? specialTexts : usualTexts;
        const QString ops = grid.cell(colOps, r);
        const QString trimmed = ops.trimmed();
        // Only the first row of a trimmed text is listed per list, while rows with blank
        // operations are added each time; an unchanged set size means the text was already seen.
        if (!trimmed.isEmpty()) {
            const qsizetype before = listed.size();
            listed.insert(trimmed);
            if (listed.size() == before)
                continue;
        }
        const QString remark = grid.cell(colRemark, r);
        target.append(ops, code, tariffs::hasAutoCheckMark(remark));
        if (scenariosNamed) {
            if (const auto names = scenarioNames(remark))
                scenariosNamed(names->first, names->second);
        }
    }
}

std::optional<std::pair<QString, QString>> SectionListFiller::scenarioNames(const QString& remark)
{
    const auto names = tariffs::tugsScenarios(remark);
    if (!names)
        return std::nullopt;
    return std::make_pair(names->incoming, names->outgoing);
}

} // namespace tarvex::calc
