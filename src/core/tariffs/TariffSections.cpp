/*
 * Looks up the section and column tables.
 */
#include "TariffSections.h"

#include <QString>

namespace tarvex::tariffs {

const QString& columnTitle(int column)
{
    // Built once, on the first call, so every call returns a reference to a lasting QString.
    static const std::array<QString, kTariffColumnTitles.size()> titles = [] {
        std::array<QString, kTariffColumnTitles.size()> all;
        for (std::size_t c = 0; c < all.size(); ++c)
            all[c] = kTariffColumnTitles[c];
        return all;
    }();
    // at() throws std::out_of_range for a column outside 0 to 9.
    return titles.at(static_cast<std::size_t>(column));
}

const TariffSection* sectionByCaption(const QString& caption)
{
    for (const TariffSection& section : kTariffSections) {
        if (caption == section.caption)
            return &section;
    }
    return nullptr;
}

} // namespace tarvex::tariffs
