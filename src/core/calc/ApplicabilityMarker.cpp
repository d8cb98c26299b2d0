/*
 * Marks the tariff rows that apply to a call with "A" in the Mark column of every section grid.
 * markApplicableTariffs clears all marks, counts the data rows for progress and then marks section
 * after section. For each row, markSection reads the validity and, when it passes coversEitherEnd
 * for the call's days, tests vessel type, then tonnage, then length, stopping at the first
 * failure. Parsed texts come from shared readings when set and from per-section readings
 * otherwise. The progress callback gets one step per row.
 */
#include "ApplicabilityMarker.h"

#include "tariffs/TariffSections.h"

#include "CellGrid.h"
#include "TariffTextReadings.h"

#include "common/UserPrompt.h"
#include "tariffs/TariffText.h"
#include "tariffs/ValidityPeriod.h"
#include "tariffs/VesselTypes.h"

#include <QHash>

#include <vector>

namespace tarvex::calc {
namespace {

// The prompt offers only Abort, and its answer is not used: the caller simply returns.
void errorAbort(UserPrompt& prompt, const QString& text)
{
    UserMessage m;
    m.kind = MessageKind::Error;
    m.text = text;
    m.buttons = DialogButton::Abort;
    prompt.ask(m);
}

} // namespace

ApplicabilityMarker::ApplicabilityMarker(const std::array<CellGrid*, SectionCount>& sections,
                                         UserPrompt& prompt)
    : m_sections(sections), m_prompt(prompt)
{}

// Row 0 holds the titles, so data rows start at 1. A grid without a Mark column is skipped
// silently here and reported later by markSection.
void ApplicabilityMarker::clearMarks()
{
    for (CellGrid* grid : m_sections) {
        if (!grid)
            continue;
        const int col = grid->findColumnByTitle(tariffs::columnTitle(tariffs::column::Mark));
        if (col < 0)
            continue;
        for (int r = 1; r < grid->rowCount(); ++r)
            grid->setCell(col, r, QString());
    }
}

void ApplicabilityMarker::markApplicableTariffs(const ApplicabilityInput& input)
{
    clearMarks();
    m_maximum = 0;
    for (const CellGrid* grid : m_sections) {
        if (grid)
            m_maximum += grid->dataRowCount();
    }
    m_position = 0;
    const TypeContext type(input.vesselType);
    // The caption is set before the section is marked, so every step() report carries it.
    for (int s = 0; s < SectionCount; ++s) {
        m_caption = sectionInfo(s).markingName;
        if (m_progress)
            m_progress(m_position, m_maximum, m_caption);
        markSection(s, input, type);
    }
    // A last report with position 0 and an empty caption closes the progress display.
    m_position = 0;
    if (m_progress)
        m_progress(0, m_maximum, QString());
}

void ApplicabilityMarker::step()
{
    ++m_position;
    if (m_progress)
        m_progress(m_position, m_maximum, m_caption);
}

void ApplicabilityMarker::markSection(int section, const ApplicabilityInput& input, const TypeContext& type)
{
    CellGrid* grid = m_sections[static_cast<std::size_t>(section)];
    if (!grid)
        return;
    const QString name = QString(sectionInfo(section).markingName).toUpper();
    const int colType = grid->findColumnByTitle(tariffs::columnTitle(tariffs::column::VesselType));
    const int colTonnage = grid->findColumnByTitle(tariffs::columnTitle(tariffs::column::Tonnage));
    const int colLoa = grid->findColumnByTitle(tariffs::columnTitle(tariffs::column::Loa));
    const int colValidity = grid->findColumnByTitle(tariffs::columnTitle(tariffs::column::Validity));
    const int colMark = grid->findColumnByTitle(tariffs::columnTitle(tariffs::column::Mark));
    // All five columns are required. When one is missing, the error is shown and the section keeps
    // no marks, since clearMarks already emptied them.
    if (colType < 0 || colTonnage < 0 || colLoa < 0 || colValidity < 0 || colMark < 0) {
        errorAbort(m_prompt, QLatin1String("Corrupt column titles found in ") + name +
                                 QLatin1String(" !\r\n") +
                                 QLatin1String("    The database should be restored !"));
        return;
    }
    // Titles are checked first, so corrupt titles are reported even for an empty grid.
    if (grid->isGridEmpty())
        return;
    TariffTextReadings own;
    TariffTextReadings& readings = m_readings ? *m_readings : own;
    // Called every section so that shared readings follow the current m_dates.
    readings.followDateFormat(m_dates);
    // Tariffs share few validity, type, tonnage and length texts: each is read once (and kept by the
    // readings), and each type, tonnage and length text is tested once a marking: -1 not yet, 0 fails, 1
    // passes.
    std::vector<signed char> typeTests;
    std::vector<signed char> tonnageTests;
    std::vector<signed char> lengthTests;
    // Ids index a vector that grows filled with -1. For example, id 5 on a vector of size 3
    // resizes it to 6, runs the test once and stores 1 or 0, and later rows with id 5 reuse that
    // result.
    const auto known = [](std::vector<signed char>& tests, int id, const auto& test) {
        if (std::size_t(id) >= tests.size())
            tests.resize(std::size_t(id) + 1, -1);
        signed char& result = tests[std::size_t(id)];
        if (result < 0)
            result = test() ? 1 : 0;
        return result == 1;
    };
    for (int r = 1; r < grid->rowCount(); ++r) {
        const tariffs::ValidityPeriod& validity =
            readings.validity(readings.validityId(grid->cell(colValidity, r)));
        // An invalid date stops the rest of the section, while rows already marked keep their "A".
        if (validity.state == tariffs::ValidityPeriod::State::Invalid) {
            errorAbort(m_prompt, QLatin1String("Invalid calendar dates found in ") + name +
                                     QLatin1String(" !\r\n") +
                                     QLatin1String("       Please review/correct them !"));
            return;
        }
        if (validity.coversEitherEnd(input.firstDay, input.lastDay)) {
            const QString typeCell = grid->cell(colType, r);
            // The tonnage and length lambdas are invoked in place, so their ids are looked up only
            // when the earlier test passed.
            const bool passes =
                known(typeTests, readings.typeId(typeCell), [&] { return testVesselType(typeCell, type); }) &&
                [&] {
                    const int id = readings.tonnageId(grid->cell(colTonnage, r));
                    return known(tonnageTests, id, [&] {
                        return passesTonnage(readings.tonnage(id), input.gt, input.nt, input.tc);
                    });
                }() &&
                [&] {
                    const int id = readings.lengthId(grid->cell(colLoa, r));
                    return known(lengthTests, id, [&] { return readings.length(id).passes(input.loa); });
                }();
            if (passes)
                grid->setCell(colMark, r, QStringLiteral("A"));
        }
        // Every row takes a step, whether marked or not and whether within validity or not.
        step();
    }
}

// Built once per marking. Merchant and utility come from the base type's group membership or the
// group's tag in the type text, while military and public service come only from the tag.
ApplicabilityMarker::TypeContext::TypeContext(const QString& vesselType)
    : typeLower(vesselType.toLower()), base(tariffs::VesselTypes::baseType(vesselType))
{
    using tariffs::VesselTypes;
    const auto inGroup = [&](VesselTypes::Group group) {
        return vesselType.contains(VesselTypes::tag(group));
    };
    merchant = VesselTypes::membersText(VesselTypes::Group::Merchant).contains(base) ||
               inGroup(VesselTypes::Group::Merchant);
    utilitary = VesselTypes::membersText(VesselTypes::Group::Utility).contains(base) ||
                inGroup(VesselTypes::Group::Utility);
    military = inGroup(VesselTypes::Group::Military);
    publicService = inGroup(VesselTypes::Group::PublicService);
}

bool ApplicabilityMarker::testVesselType(const QString& cell, const QString& vesselType)
{
    return testVesselType(cell, TypeContext(vesselType));
}

// An empty or blank cell applies to every type. Otherwise the cell is tried as the base or full
// type, then as a type name, then as a group word: " Merchant " becomes "merchant" and answers
// type.merchant. Any other text fails.
bool ApplicabilityMarker::testVesselType(const QString& cell, const TypeContext& type)
{
    if (cell.isEmpty())
        return true;
    const QString t = cell.toLower().trimmed();
    if (t.isEmpty() || t == type.base || t == type.typeLower)
        return true;
    if (tariffs::hasVesselTypeName(t, type.base))
        return true;
    if (t == QLatin1String("merchant"))
        return type.merchant;
    if (t == QLatin1String("utilitary"))
        return type.utilitary;
    if (t == QLatin1String("military"))
        return type.military;
    if (t == QLatin1String("p.service"))
        return type.publicService;
    return false;
}

// Parses the cell on every call, unlike markSection, which caches parsed readings.
bool ApplicabilityMarker::testTonnage(const QString& cell, double gt, double nt, double tc)
{
    return passesTonnage(tariffs::readTonnageRange(cell), gt, nt, tc);
}

// NT and TC ranges test net tonnage and the tc value. A GT range, or any kind the switch does not
// list, tests gross tonnage.
bool ApplicabilityMarker::passesTonnage(const tariffs::RangeText& range, double gt, double nt, double tc)
{
    switch (range.kind) {
    case tariffs::TonnageKind::NT:
        return range.passes(nt);
    case tariffs::TonnageKind::TC:
        return range.passes(tc);
    case tariffs::TonnageKind::GT:
        break;
    }
    return range.passes(gt);
}

bool ApplicabilityMarker::testLength(const QString& cell, double loa)
{
    return tariffs::readLoaRange(cell).passes(loa);
}

} // namespace tarvex::calc
