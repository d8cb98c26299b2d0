#include "TariffSections.h"

#include <QString>

namespace tarvex::tariffs {

const TariffSection* sectionByCaption(const QString& caption)
{
    for (const TariffSection& section : kTariffSections) {
        if (caption == section.caption)
            return &section;
    }
    return nullptr;
}

} // namespace tarvex::tariffs
