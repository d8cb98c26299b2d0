/*
 * Moves one tariff row between grid cells and editor fields. readRowCells and writeRowCells find
 * each column by its title. TariffRecordFields::read splits the cells into fields through the
 * TariffText parsers, and write composes them back with the matching composers. While the user
 * edits, the setters keep linked fields consistent: the rate box rewrites the code's section part,
 * and each group box clears the other box and the not-less value. problems runs the TariffRowCheck
 * tests over the current fields.
 */
#include "TariffRecordFields.h"

#include "TariffSections.h"
#include "TariffText.h"
#include "VesselTypes.h"

#include "datafile/TXStringGrid.h"

#include <algorithm>

namespace tarvex::tariffs {
namespace {

// A cell's name and an entry of the list name the same type when they are equal without group tags,
// letter case ignored.
bool sameType(const QString& cellName, const QString& listEntry)
{
    return VesselTypes::withoutTags(cellName).compare(listEntry.trimmed(), Qt::CaseInsensitive) == 0;
}

void readCode(TariffRecordFields& f, const QString& code, const QString& prefix)
{
    // Example with prefix "PA": "xPAR12" gives section "xPAR", a rate, and number "12".
    const CodeParts parts = splitCode(code, prefix);
    f.codeSection = parts.sectionPart;
    f.isRate = parts.isRate;
    f.codeNumber = parts.number;
}

void readChargeBase(TariffRecordFields& f, const QString& cell, const QString& currency)
{
    // Without a comma, the whole cell, untrimmed, is the charge base. With a comma, the first
    // comma piece is the charge base and the second is either a not-less value or a group mark;
    // any further piece is ignored. Example: "EUR/gtu, max(3)" gives "EUR/gtu", group 3, with max
    // set.
    if (!cell.contains(QLatin1Char(','))) {
        f.chargeBase = cell;
    } else {
        f.chargeBase = nthWord(cell, QStringLiteral(","), 1).trimmed();
        const QString rest = nthWord(cell, QStringLiteral(","), 2).trimmed();
        if (!isGroupMark(rest)) {
            f.notLess = rest;
        } else {
            const qsizetype open = rest.indexOf(QLatin1Char('('));
            const qsizetype close = rest.indexOf(QLatin1Char(')'), open + 1);
            // The group number is the text between the first '(' and the next ')', or the end of
            // the text when no ')' follows.
            const QString group = rest.mid(open + 1, (close < 0 ? rest.size() : close) - open - 1).trimmed();
            bool ok = false;
            const int number = group.toInt(&ok);
            // A number that fails to parse or lies outside 0 to 25 leaves group at 0, while the
            // min or max flag is still set.
            if (ok && number >= 0 && number < TariffRecordFields::GroupCount)
                f.group = number;
            f.minGroup = rest.contains(QLatin1String("min("), Qt::CaseInsensitive);
            f.maxGroup = !f.minGroup;
        }
    }
    // Covers both branches, so a blank cell or a blank first piece gets the currency.
    if (f.chargeBase.isEmpty())
        f.chargeBase = currency;
}

// The cells of a row with their columns.
template <class Cells, class Visit>
void forEachCell(Cells& cells, Visit visit)
{
    // The Mark column is not visited, so it is neither read nor written.
    visit(column::Code, cells.code);
    visit(column::Validity, cells.validity);
    visit(column::Operations, cells.operations);
    visit(column::VesselType, cells.vesselType);
    visit(column::Tariff, cells.tariff);
    visit(column::ChargeBase, cells.chargeBase);
    visit(column::Tonnage, cells.tonnage);
    visit(column::Loa, cells.loa);
    visit(column::Remark, cells.remark);
}

} // namespace

TariffRowCells readRowCells(const TXStringGrid& grid, int row)
{
    TariffRowCells cells;
    forEachCell(cells, [&](int column, QString& text) {
        text = grid.Cells(grid.FindColumnByTitle(columnTitle(column)), row);
    });
    return cells;
}

void writeRowCells(TXStringGrid& grid, int row, const TariffRowCells& cells)
{
    forEachCell(cells, [&](int column, const QString& text) {
        const int at = grid.FindColumnByTitle(columnTitle(column));
        // A column the grid lacks gives a negative index and is skipped.
        if (at >= 0)
            grid.setCells(at, row, text);
    });
}

TariffRecordFields TariffRecordFields::read(const TariffRowCells& cells, const QString& prefix,
                                            bool tugsShown, const QStringList& vesselTypeList,
                                            const QString& currency)
{
    TariffRecordFields f;
    readCode(f, cells.code, prefix);
    f.autoCheck = cells.remark.toUpper().contains(QLatin1String("AC"));
    f.formulaNotPrinted = cells.remark.toUpper().contains(QLatin1String("FNP"));
    if (tugsShown) {
        if (const auto names = tariffs::tugsScenarios(cells.remark, Qt::CaseInsensitive)) {
            f.tugsIn = names->incoming;
            f.tugsOut = names->outgoing;
            // Set only when a scenario name is non-blank, so "TS(,)" leaves it cleared.
            f.tugsScenarios = !f.tugsIn.isEmpty() || !f.tugsOut.isEmpty();
        }
    }
    f.validity = cells.validity;
    f.operations = cells.operations;
    const QString types = cells.vesselType.trimmed();
    const QStringList parts =
        types.contains(QLatin1Char(';')) ? types.split(QLatin1Char(';')) : QStringList{types};
    // The list drives the outer loop, so ticked names come out in list order. Each entry ticks at
    // most one cell name, and cell names that match no entry are dropped. Empty pieces, such as
    // the one after a trailing ';', are skipped.
    for (const QString& entry : vesselTypeList) {
        for (const QString& part : parts) {
            if (!part.trimmed().isEmpty() && sameType(part.trimmed(), entry)) {
                f.vesselTypes.append(part.trimmed());
                break;
            }
        }
    }
    f.tonnage = cells.tonnage.trimmed().isEmpty() ? QString() : cells.tonnage;
    f.loa = cells.loa.trimmed().isEmpty() ? QString() : cells.loa;
    f.formula = cells.tariff;
    f.scripting = cells.tariff.toUpper() == kScriptMarker;
    readChargeBase(f, cells.chargeBase, currency);
    return f;
}

TariffRowCells TariffRecordFields::write() const
{
    TariffRowCells cells;
    cells.code = code();
    cells.validity = validity;
    cells.operations = operations;
    cells.vesselType = composeVesselTypes(vesselTypes).trimmed();
    cells.tariff = scripting ? QString(kScriptMarker) : formula;
    cells.chargeBase = chargeBase.trimmed();
    // A not-less value takes priority over the group flags, so the cell carries at most one of
    // them, e.g. ", max(3)".
    if (!notLess.trimmed().isEmpty())
        cells.chargeBase += QStringLiteral(", ") + notLess;
    else if (minGroup)
        cells.chargeBase += QStringLiteral(", min(%1)").arg(group);
    else if (maxGroup)
        cells.chargeBase += QStringLiteral(", max(%1)").arg(group);
    cells.tonnage = tonnage.trimmed();
    cells.loa = loa.trimmed();
    std::optional<TugsScenarioNames> tugs;
    if (tugsScenarios)
        tugs = TugsScenarioNames{tugsIn, tugsOut};
    // TS(...) is written only when the tugs box is set, so a row read with tugsShown false loses
    // its scenarios here.
    cells.remark = composeRemark(autoCheck, formulaNotPrinted, tugs);
    return cells;
}

bool TariffRecordFields::hasVesselType(const QString& listEntry) const
{
    return std::any_of(vesselTypes.begin(), vesselTypes.end(),
                       [&](const QString& name) { return sameType(name, listEntry); });
}

void TariffRecordFields::setVesselType(const QString& listEntry, bool ticked,
                                       const QStringList& vesselTypeList)
{
    // Nothing is done when the entry is already in the asked state, which leaves the stored names
    // untouched.
    if (ticked == hasVesselType(listEntry))
        return;
    QStringList names;
    // Rebuilds the names in list order. The toggled entry, matched by exact text, is added as the
    // list spells it when ticked and left out when not. Other entries keep their stored name, and
    // stored names that match no entry are lost.
    for (const QString& entry : vesselTypeList) {
        const auto kept = std::find_if(vesselTypes.begin(), vesselTypes.end(),
                                       [&](const QString& name) { return sameType(name, entry); });
        if (entry == listEntry) {
            if (ticked)
                names.append(entry);
        } else if (kept != vesselTypes.end()) {
            names.append(*kept);
        }
    }
    vesselTypes = names;
}

QString TariffRecordFields::code() const
{
    return codeSection.trimmed() + codeNumber.trimmed();
}

void TariffRecordFields::setRate(bool rate)
{
    isRate = rate;
    // The x is tested ignoring case. Example: "PA" ticked becomes "xPAR", and "xPAR" cleared
    // becomes "PA". Clearing drops the last character whatever it is.
    const bool marked = codeSection.startsWith(QLatin1Char('x'), Qt::CaseInsensitive);
    if (rate && !marked)
        codeSection = QLatin1Char('x') + codeSection + QLatin1Char('R');
    else if (!rate && marked)
        codeSection = codeSection.mid(1, codeSection.size() - 2);
}

void TariffRecordFields::setMinGroup(bool ticked)
{
    minGroup = ticked;
    // Unticking only clears the flag; the group number stays.
    if (!ticked)
        return;
    maxGroup = false;
    // Cleared because write() gives the not-less value priority, which would keep the group mark
    // out of the cell.
    notLess.clear();
    if (group == 0)
        group = 1;
}

void TariffRecordFields::setMaxGroup(bool ticked)
{
    maxGroup = ticked;
    if (!ticked)
        return;
    minGroup = false;
    notLess.clear();
    if (group == 0)
        group = 1;
}

QList<TariffRowCheck::Problem> TariffRecordFields::problems(const QString& currency,
                                                            const DateFormat& dates) const
{
    using Field = TariffRowCheck::Field;
    QList<TariffRowCheck::Problem> found;
    // Each check runs on its own, so one row can give several problems, listed in field order.
    // Whether the code is already used is checked separately, by codeTaken.
    if (!TariffRowCheck::validityAccepted(validity, dates))
        found.append({Field::Validity, QStringLiteral("not two dates joined by \" - \"")});
    if (const auto check = TariffRowCheck::checkFormula(formula); !check.accepted)
        found.append({Field::Tariff, check.message});
    if (!TariffRowCheck::chargeBaseAccepted(chargeBase, currency))
        found.append({Field::ChargeBase, QStringLiteral("unrecognised or repeated charge base parts")});
    if (!TariffRowCheck::notLessAccepted(notLess))
        found.append({Field::NotLess, QStringLiteral("the not-less value is not a number")});
    if (!TariffRowCheck::tonnageRangeAccepted(tonnage))
        found.append({Field::TonnageRange, QStringLiteral("not a range the tariffs accept")});
    if (!TariffRowCheck::loaRangeAccepted(loa))
        found.append({Field::LoaRange, QStringLiteral("not a range the tariffs accept")});
    return found;
}

} // namespace tarvex::tariffs
