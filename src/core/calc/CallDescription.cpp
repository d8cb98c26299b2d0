/*
 * Applies a saved call, a JSON object keyed by the wizard's field names, to a CallWizard and
 * returns one problem text for each key or value it could not use. It sets the particulars and
 * vessel type on the model, then walks the wizard pages so the tariffs are marked and the lists
 * filled. After that it ticks list codes, loads the tug scenarios and grids, sets the pays flags,
 * recalculates and ends on the Totals page. Bad keys and values are reported without stopping the
 * rest.
 */
#include "CallDescription.h"

#include "CalcText.h"
#include "CallWizard.h"

#include <QJsonArray>
#include <QSet>

namespace tarvex::calc {
namespace {

// The particulars are set in this fixed order, with the thrusters between them and the supplies,
// whatever order the JSON object holds.
const Field NumberOrder[] = {Field::VesselGT,   Field::VesselLOA, Field::VesselNT,
                             Field::VesselTCL,  Field::VesselTCD, Field::VesselCTNL,
                             Field::VesselCTND, Field::VesselHP,  Field::VesselBEAM};
const Field SupplyOrder[] = {Field::SvcWater, Field::SvcWaterBH, Field::SvcPower, Field::FBLength,
                             Field::ResidColl};

// Accepts a JSON number or a numeric string such as "12.5"; null, a bool or any other text gives
// nothing.
std::optional<double> number(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString())
        return text::parseNumber(v.toString());
    return std::nullopt;
}

QString cellText(const QJsonValue& v)
{
    // Up to 15 significant digits, so 12.5 becomes "12.5" rather than a two-decimal form.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    if (v.isString())
        return v.toString();
    return {};
}

QString paysKey(int section)
{
    return QLatin1String("cbfApply_") + QLatin1String(sectionInfo(section).suffix);
}

// Every top-level key apply accepts: the fixed names, one per particular field and one pays key
// per section; the names inside "ticks" are checked by tickLists.
QSet<QString> knownKeys()
{
    QSet<QString> keys{
        QStringLiteral("efVesselName"), QStringLiteral("efCargoName"),    QStringLiteral("efCallPeriod"),
        QStringLiteral("vesselType"),   QStringLiteral("cbfBowThruster"), QStringLiteral("cbfSternThruster"),
        QStringLiteral("ticks"),        QStringLiteral("TugsAssistance"), QStringLiteral("TugsAssistance2"),
        QStringLiteral("xsgTugs"),      QStringLiteral("xsgTugs2"),       QStringLiteral("cbfPSTIn"),
        QStringLiteral("cbfPSTOut"),    QStringLiteral("cbfTMSTIn"),      QStringLiteral("cbfTMSTOut"),
        QStringLiteral("efr_AG")};
    for (int f = 0; f < FieldCount; ++f)
        keys.insert(ParticularFields::name(static_cast<Field>(f)));
    for (int s = 0; s < SectionCount; ++s)
        keys.insert(paysKey(s));
    return keys;
}

void setNumber(EstimateModel& m, const QJsonObject& call, Field f, QStringList& problems)
{
    const QString key = ParticularFields::name(f);
    if (!call.contains(key))
        return;
    const auto v = number(call.value(key));
    // A value that is not a number and one that setField refuses get the same problem text; an
    // absent key leaves the field as it was.
    if (!v || !m.setField(f, *v))
        problems << key + QLatin1String(": the value is not a number from 0 to ") +
                        QString::number(ParticularFields::maximum(f), 'f', 0);
}

void tickLists(EstimateModel& m, const QJsonObject& ticks, QStringList& problems)
{
    QSet<QString> listNames;
    // Every usual and special list of every slot gets tickCodes, also a list that "ticks" does not
    // name; such a list gets an empty code list.
    for (int s = 0; s < SlotCount; ++s) {
        for (bool special : {false, true}) {
            const QString name = special ? specialListName(s) : usualListName(s);
            listNames.insert(name);
            QStringList codes;
            for (const QJsonValue& c : ticks.value(name).toArray())
                codes << c.toString();
            ItemList& list = special ? m.specialList(s) : m.usualList(s);
            list.tickCodes(codes);
            for (const QString& code : codes) {
                // Each code is checked after ticking, and one the list does not hold is reported.
                if (list.indexOfCode(code) < 0)
                    problems << name + QLatin1String(": no applicable tariff ") + code;
            }
        }
    }
    for (auto it = ticks.begin(); it != ticks.end(); ++it) {
        if (!listNames.contains(it.key()))
            problems << QLatin1String("ticks: unknown list ") + it.key();
    }
}

void setTugRows(EstimateModel& m, const QJsonArray& rows, Movement movement)
{
    // Four columns with their titles in row 0, then one row per JSON array; a missing cell reads
    // as empty text.
    TextGrid grid(4, 1);
    const QStringList titles{QStringLiteral("Hours"), QStringLiteral("Minutes"), QStringLiteral("HP"),
                             QStringLiteral("Lines")};
    for (int c = 0; c < 4; ++c)
        grid.setCell(c, 0, titles.at(c));
    for (const QJsonValue& r : rows) {
        const QJsonArray cells = r.toArray();
        QStringList row;
        for (int c = 0; c < 4; ++c)
            row << cellText(cells.at(c));
        grid.appendRow(row);
    }
    // A grid given no rows still gets one blank data row, the shape isGridEmpty treats as empty.
    if (grid.rowCount() < 2)
        grid.appendRow();
    m.tugsGrid(movement) = grid;
}

} // namespace

QStringList CallDescription::apply(const QJsonObject& call, CallWizard& wizard)
{
    EstimateModel& m = wizard.model();
    QStringList problems;
    const QSet<QString> known = knownKeys();
    for (auto it = call.begin(); it != call.end(); ++it) {
        if (!known.contains(it.key()))
            problems << QLatin1String("unknown key ") + it.key();
    }

    // profileLoading stays true while the particulars, type, pages, lists and tugs are set, and it
    // is cleared before the pays flags.
    m.profileLoading = true;
    if (call.contains(QLatin1String("efVesselName")))
        m.vesselName = call.value(QLatin1String("efVesselName")).toString();
    if (call.contains(QLatin1String("efCargoName")))
        m.cargoName = call.value(QLatin1String("efCargoName")).toString();
    if (call.contains(QLatin1String("efCallPeriod")))
        m.callPeriod = call.value(QLatin1String("efCallPeriod")).toString();
    for (Field f : NumberOrder)
        setNumber(m, call, f, problems);
    if (call.contains(QLatin1String("cbfBowThruster")))
        m.setBowThruster(call.value(QLatin1String("cbfBowThruster")).toBool());
    if (call.contains(QLatin1String("cbfSternThruster")))
        m.setSternThruster(call.value(QLatin1String("cbfSternThruster")).toBool());
    for (Field f : SupplyOrder)
        setNumber(m, call, f, problems);

    if (call.contains(QLatin1String("vesselType"))) {
        const QString type = call.value(QLatin1String("vesselType")).toString().trimmed();
        // The type must equal a list entry after trimming, with letter case significant.
        const int index = static_cast<int>(m.vesselTypes().indexOf(type));
        if (index < 0) {
            problems << QLatin1String("vesselType: not in the type list: ") + type;
        } else {
            m.setCaption(QStringLiteral("Type: from saved profile"));
            m.setTypeTicked(index, true);
        }
    }
    // Leaving the first page refreshes the input values: tariffs marked, lists filled. The ticks come after.
    wizard.flow().goToPage(WizardPage::VesselPart);
    wizard.flow().goToPage(WizardPage::PortAccess);
    m.refreshPortSuppliesValues();
    if (call.contains(QLatin1String("efr_AG"))) {
        const auto ag = number(call.value(QLatin1String("efr_AG")));
        if (ag)
            m.setAdjustedAgencyFees(*ag);
        else
            problems << QStringLiteral("efr_AG: not a number");
    }
    tickLists(m, call.value(QLatin1String("ticks")).toObject(), problems);

    const QString names[2] = {QStringLiteral("TugsAssistance"), QStringLiteral("TugsAssistance2")};
    const QString grids[2] = {QStringLiteral("xsgTugs"), QStringLiteral("xsgTugs2")};
    // Index 0 is the incoming movement and 1 the outgoing; each movement is chosen before its
    // scenario and grid are set.
    for (int i = 0; i < 2; ++i) {
        const Movement movement = i == 0 ? Movement::Incoming : Movement::Outgoing;
        m.chooseTugsMovement(movement);
        const QString name = call.value(names[i]).toString();
        if (!name.isEmpty()) {
            // Matched ignoring letter case; an empty or absent name leaves the scenario unchanged.
            if (wizard.scenarios().entries().contains(name, Qt::CaseInsensitive))
                wizard.scenarios().selectTugsScenario(name);
            else
                problems << names[i] + QLatin1String(": no tugs scenario ") + name;
        }
        if (call.contains(grids[i]))
            setTugRows(m, call.value(grids[i]).toArray(), movement);
    }
    // Incoming is chosen again, so the model ends on the first movement.
    m.chooseTugsMovement(Movement::Incoming);
    m.profileLoading = false;

    for (int s = 0; s < SectionCount; ++s) {
        if (call.contains(paysKey(s)))
            m.setPays(s, call.value(paysKey(s)).toBool());
    }
    // A missing or non-boolean value keeps the model's current flag, because toBool returns its
    // argument then.
    m.pilotageInCounted = call.value(QLatin1String("cbfPSTIn")).toBool(m.pilotageInCounted);
    m.pilotageOutCounted = call.value(QLatin1String("cbfPSTOut")).toBool(m.pilotageOutCounted);
    m.tugsInCounted = call.value(QLatin1String("cbfTMSTIn")).toBool(m.tugsInCounted);
    m.tugsOutCounted = call.value(QLatin1String("cbfTMSTOut")).toBool(m.tugsOutCounted);

    // The sections are recalculated only once every input and pays flag is in place.
    m.calculateAllSections();
    wizard.flow().goToPage(WizardPage::Totals);
    return problems;
}

} // namespace tarvex::calc
