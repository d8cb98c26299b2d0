/*
 * Walks every data row of every tariff section in a book and collects findings for the `tarvex-cli
 * tariffs check` listing. Each row can produce three kinds of finding: a code already taken in its
 * section, the field problems that TariffRecordFields reports, and, for a script tariff, whether
 * its stored script compiles. One script table, one record lookup and one script host are built
 * per check and shared by all rows. Blank rows give no findings.
 */
#include "TariffsBookCheck.h"

#include "TariffRecordFields.h"
#include "TariffSections.h"
#include "TariffText.h"
#include "TariffsBook.h"
#include "VesselTypes.h"

#include "tariffscripts/GridScriptTable.h"
#include "tariffscripts/TariffScriptHost.h"

namespace tarvex::tariffs {
namespace {

using Field = TariffRowCheck::Field;

// A row counts as empty only when all nine cells trim to nothing, so a row holding only spaces is
// skipped like an unused one.
bool isEmptyRow(const TariffRowCells& c)
{
    for (const QString* text : {&c.code, &c.validity, &c.operations, &c.vesselType, &c.tariff, &c.chargeBase,
                                &c.tonnage, &c.loa, &c.remark}) {
        if (!text->trimmed().isEmpty())
            return false;
    }
    return true;
}

// Empty when the script compiles; else the first error, or why there is nothing to compile.
QString scriptProblem(tariffscripts::ScriptRecords& records, tariffscripts::TariffScriptHost& host,
                      const QString& code)
{
    const QString text = records.FindScript(code);
    if (text.trimmed().isEmpty())
        return QStringLiteral("no script is stored under this code");
    // Only error messages count: warnings among the compiler messages pass, and the first error in
    // message order is the one returned.
    const auto compiled = host.engine().compile(text);
    for (const script::CompilerMessage& message : compiled.messages) {
        if (message.isError())
            return message.format();
    }
    return {};
}

} // namespace

QList<TariffsBookCheck::Finding> TariffsBookCheck::check(TariffsBook& book, const QString& currency,
                                                         const DateFormat& dates)
{
    QList<Finding> findings;
    // The vessel types are worked out once for the whole book and passed to every row's field
    // read.
    const QStringList vesselTypes = VesselTypes::shownList(VesselTypes::taggedList(book.vesselTypeCells()));
    tariffscripts::GridScriptTable scriptTable(book.xsgScripts());
    tariffscripts::ScriptRecords records(scriptTable);
    tariffscripts::TariffScriptHost host;
    for (const TariffSection& section : kTariffSections) {
        const TXStringGrid& grid = book.sectionGrid(section.tag);
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            const TariffRowCells cells = readRowCells(grid, r);
            if (isEmptyRow(cells))
                continue;
            const auto add = [&](Field field, const QString& message) {
                // The row number counts data rows only: with one fixed row, grid row 3 is reported
                // as row 3 - 1 + 1 = 3.
                findings.append({section.caption, r - grid.FixedRows() + 1, cells.code,
                                 TariffRowCheck::fieldName(field), message});
            };
            if (TariffRowCheck::codeTaken(grid, r, cells.code))
                add(Field::Code, TariffRowCheck::codeExistsMessage());
            const auto fields = TariffRecordFields::read(
                cells, section.prefix, section.tag == kTugsMooringTag, vesselTypes, currency);
            for (const TariffRowCheck::Problem& problem : fields.problems(currency, dates))
                add(problem.field, problem.message);
            if (isScriptTariff(cells.tariff)) {
                // A script is looked up and compiled only for rows whose tariff cell is a script
                // tariff; an empty result means it compiled.
                if (const QString problem = scriptProblem(records, host, cells.code); !problem.isEmpty())
                    add(Field::Script, problem);
            }
        }
    }
    return findings;
}

} // namespace tarvex::tariffs
