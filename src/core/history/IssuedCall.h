#pragma once

#include <QJsonObject>
#include <QString>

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
    // The same from an estimate's JSON (`tarvex-cli estimate --json`, the history's copy) and the vessel's
    // name and call period it was made for.
    static QJsonObject fromEstimate(const QJsonObject& estimate, const QString& vessel,
                                    const QString& callPeriod);
};

} // namespace tarvex::history
