/*
 * Caches what tariff cell texts mean. Each distinct text is read once and given an id that indexes
 * its stored reading, so later lookups cost one hash find. Validity readings and periods depend on
 * the date format, so followDateFormat drops them when the format changes; tonnage, length and
 * type ids survive it. Formula, charge and as-written period caches are emptied whenever they
 * reach their bound.
 */
#include "TariffTextReadings.h"

namespace tarvex::calc {
namespace {

// Returns the id of `cell`, reading it with `read` and appending the result on first sight; ids
// count up from 0, so the third new text gets 2, which is also its index in `values`.
template <typename Read, typename Value>
int idOf(QHash<QString, int>& ids, std::vector<Value>& values, const QString& cell, const Read& read)
{
    auto found = ids.constFind(cell);
    if (found == ids.constEnd()) {
        values.push_back(read(cell));
        found = ids.insert(cell, int(values.size()) - 1);
    }
    return *found;
}

} // namespace

void TariffTextReadings::followDateFormat(const DateFormat& dates)
{
    // The same format and separator keep every cached reading, so calling this before each
    // estimate costs nothing.
    if (dates.format() == m_dates.format() && dates.separator() == m_dates.separator())
        return;
    m_dates = dates;
    m_validityIds.clear();
    m_validities.clear();
    m_periods.clear();
    m_periodsAsWritten.clear();
}

int TariffTextReadings::validityId(const QString& cell)
{
    return idOf(m_validityIds, m_validities, cell,
                [this](const QString& t) { return tariffs::readValidity(t, m_dates); });
}

int TariffTextReadings::tonnageId(const QString& cell)
{
    return idOf(m_tonnageIds, m_tonnages, cell,
                [](const QString& t) { return tariffs::readTonnageRange(t); });
}

int TariffTextReadings::lengthId(const QString& cell)
{
    return idOf(m_lengthIds, m_lengths, cell, [](const QString& t) { return tariffs::readLoaRange(t); });
}

int TariffTextReadings::typeId(const QString& cell)
{
    auto found = m_typeIds.constFind(cell);
    // Types need no reading: the id is only the number of types seen before, so equal texts share
    // one id.
    if (found == m_typeIds.constEnd())
        found = m_typeIds.insert(cell, int(m_typeIds.size()));
    return *found;
}

const std::optional<Period>& TariffTextReadings::period(const QString& cell)
{
    auto found = m_periods.constFind(cell);
    // The cache keys on the untrimmed text while the reading uses the trimmed one, so blank
    // variants of a cell get separate entries with the same period.
    if (found == m_periods.constEnd())
        found = m_periods.insert(cell, Period::read(cell.trimmed(), m_dates));
    return *found;
}

const std::optional<Period>& TariffTextReadings::periodAsWritten(const QString& text)
{
    auto found = m_periodsAsWritten.constFind(text);
    if (found == m_periodsAsWritten.constEnd()) {
        // One text a call: the memory stays bounded.
        if (m_periodsAsWritten.size() >= MaxFormulas)
            m_periodsAsWritten.clear();
        found = m_periodsAsWritten.insert(text, Period::read(text, m_dates));
    }
    return *found;
}

} // namespace tarvex::calc
