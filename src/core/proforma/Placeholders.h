#pragma once

#include "SecondCurrency.h"
#include "common/RegionalSettings.h"

#include <QString>

namespace tarvex::calc {
struct TSecItem;
} // namespace tarvex::calc

namespace tarvex::proforma {

struct ProformaOptions;
struct ProformaSource;
class ReadableTerms;

// The placeholders of the proforma templates ("<<VESSEL_NAME>>", ...). Each kind of line has its own set;
// a placeholder of another set stays as written. Within a set every placeholder is replaced in turn, in a
// fixed order, by plain case-sensitive substitution on the result so far, so a value that holds a later
// placeholder has it replaced too. A line without "<<" is returned unchanged.
class Placeholders final
{
public:
    // Introduction, note and ending lines: the subject, the call, the vessel, the purpose tags "<mer>",
    // "<uti>", "<psv>", the thrusters, the operator and the agency.
    static QString general(const QString& line, const ProformaSource& source);
    // Section lines: "<<SECTION_NAME>>", then "<<SECTION_TOTAL>>" (the total, a blank, the currency; with a
    // second currency set, then " (<converted total> <code>)").
    static QString section(const QString& line, const QString& name, const QString& total,
                           const QString& currencyName, const SecondCurrency& second = SecondCurrency(),
                           QChar decimal = RegionalSettings::machine().decimalSeparator);
    // Item lines, for one applied tariff: code, name, formula, charge base, value (followed by the converted
    // value as in section lines, then `valueSuffix`: the mark of an agreed amount). `terms` rewrites the
    // formula when the option asks for it.
    static QString item(const QString& line, const calc::TSecItem& record, const ReadableTerms& terms,
                        const ProformaOptions& options, const QString& valueSuffix = QString());
};

} // namespace tarvex::proforma
