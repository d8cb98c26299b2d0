#pragma once

#include <QJsonObject>

namespace tarvex::history {

struct IssuedProforma;

// An issued proforma as a call to estimate again (over other tariffs): a call description, in the form
// `CallDescription` applies, of what the history kept of its estimate: the vessel and its period, the
// particulars, the vessel type, the thrusters, every tariff ticked and an agency fee agreed by hand. The tugs
// rows are not kept: the tariffs' own tugs scenarios apply.
class IssuedCall final
{
public:
    static QJsonObject description(const IssuedProforma& issued);
};

} // namespace tarvex::history
