#pragma once

#include "Proforma.h"

namespace tarvex::proforma {

struct ProformaOptions;
struct ProformaSource;

// Composes the proforma D/A from the estimate's values and the proforma settings: the introduction, the
// items and sub-total of each section slot, the grand total, the note and the ending, each line with its
// kind. Run afresh for every print and export; nothing is kept between runs.
class ProformaComposer final
{
public:
    static Proforma compose(const ProformaSource& source, const ProformaOptions& options);

    // Whether a section total as the totals page shows it (`decimal` as its point) reads as zero.
    static bool isZeroTotal(const QString& total,
                            QChar decimal = RegionalSettings::machine().decimalSeparator);
};

} // namespace tarvex::proforma
