#pragma once

#include "proforma/Proforma.h"
#include "proforma/ProformaOptions.h"
#include "proforma/ProformaSource.h"

#include <QStringList>

#include <ostream>

// Readable failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tarvex::proforma::test {

// A small estimate by hand: a tanker of 1000 GT for four days, one tariff in port access, a quay whose
// total is zero, pilotage in both movements, agency fees, and a grand total.
ProformaSource sampleSource();
// One line per template, so that a composed proforma reads in a few words.
ProformaOptions shortTemplates();
// Each line as "kind|text".
QStringList render(const Proforma& proforma);

} // namespace tarvex::proforma::test
