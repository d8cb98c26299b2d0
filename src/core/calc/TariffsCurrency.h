#pragma once

#include "Sections.h"

#include <QString>
#include <QStringList>

#include <array>

namespace tarvex::calc {

class CellGrid;

// The currency the tariffs charge in, as their "Charge base, Not less" cells name it (the text before the
// first "/" of the unit part, "Euro" in "Euro/gtu, 150"), against the currency name of the settings, which
// every fee's charge base must equal.
class TariffsCurrency final
{
public:
    // The currency names the charge bases use, as written, the most used first (ties in the order met);
    // rows with an empty charge base name none.
    static QStringList used(const std::array<CellGrid*, SectionCount>& sections);

    // The currency the tariffs charge in when none of their charge bases names `currencyName` (letter case
    // and surrounding blanks ignored); empty when one does, or when no charge base names a currency.
    static QString mismatch(const std::array<CellGrid*, SectionCount>& sections, const QString& currencyName);

    // The one message for a vessel profile that is not loaded because of such a mismatch.
    static QString profileNotLoadedMessage(const QString& profileName, const QString& settingsCurrency,
                                           const QString& tariffsCurrency);
};

} // namespace tarvex::calc
