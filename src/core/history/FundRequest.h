#pragma once

#include "IssuedProforma.h"

#include "principals/Principal.h"
#include "proforma/Proforma.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvex::principals {
class PrincipalSettings;
}

namespace tarvex::history {

// The request for funds of an issued proforma: what the principal is asked to remit before the call, and
// where to. Composed as a document of its own ("Request for funds"), printed and exported as the proforma
// is. The principal, its pre-funding and the amounts are those recorded at issue.
class FundRequest final
{
public:
    // The principal recorded with the proforma; none when it was issued without one.
    static std::optional<principals::Principal> principalOf(const IssuedProforma& issued);
    // `totalCents` times the percentage ("80", "12.5"), rounded half away from zero.
    static qint64 remitCents(qint64 totalCents, double percent);
    // The call's first day less `days`; invalid when the call period does not read.
    static QDate dueDate(const QString& callPeriod, int days);

    static proforma::Proforma compose(const IssuedProforma& issued,
                                      const principals::PrincipalSettings& settings);
};

} // namespace tarvex::history
