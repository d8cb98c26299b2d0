#pragma once

#include <QJsonObject>
#include <QStringList>

namespace tarvex::wizard {

class CallWizard;

// A call described in JSON by the wizard's own control names, so that agencies can script estimates:
//   {"efVesselName": "...", "efCallPeriod": "01.03.2027 - 05.03.2027", "vesselType": "Tanker <mer>",
//    "efVesselGT": 0, ... "cbfBowThruster": false, "efSvcWater": 0, ...,
//    "ticks": {"flcbUO_PA": ["PA10"], ...}, "TugsAssistance": "T1in", "TugsAssistance2": "T1out",
//    "xsgTugs": [[1, 60, 1200, 1], ...], "xsgTugs2": [...], "cbfApply_PA": true, ..., "cbfPSTIn": true,
//    "cbfPSTOut": true, "cbfTMSTIn": true, "cbfTMSTOut": true, "efr_AG": 0}
// Every key is optional.
class CallDescription final
{
public:
    // Applies the description in the order a vessel profile is loaded (particulars, type, refresh, efr_AG,
    // ticks, tugs scenarios, then tugs rows, which replace the scenario of their movement), then the "Pays"
    // and movement switches, then calculates every page and the totals. Returns what could not be applied
    // (unknown keys, refused values, unknown types, codes or scenarios); the rest is applied regardless.
    static QStringList apply(const QJsonObject& call, CallWizard& wizard);
};

} // namespace tarvex::wizard
