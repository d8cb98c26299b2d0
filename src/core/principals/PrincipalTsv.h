#pragma once

#include "Principal.h"

#include <QString>

#include <vector>

namespace tarvex::principals {

// A principal as a TSV file gives it: the fields its lines set (a field without a line keeps its stored
// value when merged) and its rules in the file's order.
struct ImportedPrincipal
{
    Principal principal;
    bool hasSecondCurrency = false;
    bool hasPrefunding = false;
    bool hasTerms = false;
};

// The agreements as a table of text: the header `Principal	Valid	Scope	Kind	Value Remark`, one
// rule a line; a principal's own fields on a line whose Scope is empty, with Kind `prefunding`, `currency` or
// `terms`. Blank lines are skipped; the Remark column may be left off.
class PrincipalTsv final
{
public:
    static QString header();
    // Reads the whole text; false, with "line N: reason", at the first line that cannot be kept (nothing
    // is returned then).
    static bool read(const QString& text, std::vector<ImportedPrincipal>* principals, QString* error);
    // The principals in that form (each one's fields, then its rules), with "\n" line ends.
    static QString write(const std::vector<Principal>& principals);
};

} // namespace tarvex::principals
