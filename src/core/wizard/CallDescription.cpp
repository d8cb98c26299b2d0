/*
 * Applies a JSON call description to the wizard: keys outside the known set are reported, then the
 * particulars, type, page moves, agency fees, ticks and tug scenarios and rows are set with
 * profileLoading raised. After that come the Pays and movement switches, the calculation of every
 * section and the move to Totals. Each helper reads one kind of value and appends a readable
 * problem for anything it refuses, leaving that part of the model as it was, so a bad key does not
 * stop the others. Problems quote refused values in JSON form through given.
 */
#include "CallDescription.h"

#include "CallWizard.h"
#include "calc/CalcText.h"

#include "common/DateFormat.h"
#include "common/InputLimits.h"
#include "common/Period.h"
#include "common/RegionalSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>
#include <optional>

namespace tarvex::wizard {
namespace {

// The particulars in the order they are set; the thrusters are set after these and before the
// supplies of SupplyOrder.
const Field NumberOrder[] = {Field::VesselGT,   Field::VesselLOA, Field::VesselNT,
                             Field::VesselTCL,  Field::VesselTCD, Field::VesselCTNL,
                             Field::VesselCTND, Field::VesselHP,  Field::VesselBEAM};
const Field SupplyOrder[] = {Field::SvcWater, Field::SvcWaterBH, Field::SvcPower, Field::FBLength,
                             Field::ResidColl};

// A JSON number or a text that calc::text::parseNumber reads; booleans, null, arrays and objects
// give nothing.
std::optional<double> number(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString())
        return calc::text::parseNumber(v.toString());
    return std::nullopt;
}

QString cellText(const QJsonValue& v)
{
    // Fifteen significant digits write 1200 as "1200" and 0.1 as "0.1" without binary noise.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    if (v.isString())
        return v.toString();
    return {};
}

// A value as the description gives it, for messages: "garbage", 1e+300, null.
QString given(const QJsonValue& v)
{
    // Wrapping the value in a one-element array lets any value, null and strings included, be
    // serialised; "[\"garbage\"]" loses its brackets and gives "\"garbage\"".
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString paysKey(int section)
{
    // A section whose pageSuffix is "PA" gives "cbfApply_PA".
    return QLatin1String("cbfApply_") + calc::sectionInfo(section).pageSuffix;
}

QSet<QString> knownKeys()
{
    QSet<QString> keys{
        QStringLiteral("efVesselName"), QStringLiteral("efCargoName"),    QStringLiteral("efCallPeriod"),
        QStringLiteral("vesselType"),   QStringLiteral("cbfBowThruster"), QStringLiteral("cbfSternThruster"),
        QStringLiteral("ticks"),        QStringLiteral("TugsAssistance"), QStringLiteral("TugsAssistance2"),
        QStringLiteral("xsgTugs"),      QStringLiteral("xsgTugs2"),       QStringLiteral("cbfPSTIn"),
        QStringLiteral("cbfPSTOut"),    QStringLiteral("cbfTMSTIn"),      QStringLiteral("cbfTMSTOut"),
        QStringLiteral("efr_AG")};
    // Every particular field's name and one Pays key per section are known too; any other key is
    // reported by apply.
    for (int f = 0; f < FieldCount; ++f)
        keys.insert(ParticularFields::name(static_cast<Field>(f)));
    for (int s = 0; s < calc::SectionCount; ++s)
        keys.insert(paysKey(s));
    return keys;
}

void setNumber(EstimateModel& m, const QJsonObject& call, Field f, QStringList& problems)
{
    const QString key = ParticularFields::name(f);
    // An absent key leaves the field as it is; a non-number, or a value setField refuses, is
    // reported with the field's maximum written as a whole number.
    if (!call.contains(key))
        return;
    const auto v = number(call.value(key));
    if (!v || !m.setField(f, *v))
        problems << key + QLatin1String(": the value is not a number from 0 to ") +
                        QString::number(ParticularFields::maximum(f), 'f', 0);
}

void tickLists(EstimateModel& m, const QJsonObject& ticks, QStringList& problems)
{
    QSet<QString> listNames;
    // Each slot has a usual and a special list; all their names are collected so that unknown list
    // names can be reported afterwards.
    for (int s = 0; s < calc::SlotCount; ++s) {
        for (bool special : {false, true}) {
            const QString name = special ? calc::specialListName(s) : calc::usualListName(s);
            listNames.insert(name);
            const QJsonValue value = ticks.value(name);
            // A list that is absent or not an array gives an empty array below, so tickCodes is
            // still called, with no codes.
            if (!value.isUndefined() && !value.isArray())
                problems << name + QLatin1String(": a list of tariff codes expected, not ") + given(value);
            QStringList codes;
            for (const QJsonValue& c : value.toArray()) {
                if (c.isString())
                    codes << c.toString();
                else
                    problems << name + QLatin1String(": a tariff code expected, not ") + given(c);
            }
            calc::ItemList& list = special ? m.specialList(s) : m.usualList(s);
            list.tickCodes(codes);
            // A code the list has no entry for is reported after the ticking.
            for (const QString& code : codes) {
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

// The largest figure a tug cell takes, as a tugs table's nine digits allow.
constexpr double MaxTugFigure = 999'999'999;

// The problems of one tug row: four numbers from 0 to MaxTugFigure, the lines a whole number; a blank text
// is a blank cell, as the grid may hold.
QStringList tugRowProblems(const QJsonValue& r, const QString& where)
{
    const QStringList& titles = calc::tugsColumnTitles();
    // A row that is not exactly four cells gets one problem, and its cells are not checked.
    if (!r.isArray() || r.toArray().size() != 4)
        return {where + QLatin1String(": four numbers (hours, minutes, HP, lines) expected, not ") +
                given(r)};
    QStringList problems;
    const QJsonArray cells = r.toArray();
    for (int c = 0; c < 4; ++c) {
        // A blank or whitespace-only text is allowed as an empty cell.
        if (cells.at(c).isString() && cells.at(c).toString().trimmed().isEmpty())
            continue;
        const auto v = number(cells.at(c));
        // Only column 3, the lines, must be whole: 1.5 hours passes, 1.5 lines is refused.
        const bool whole = c != 3 || (v && *v == std::floor(*v));
        // Infinite and NaN values are refused as well as negatives, so the text "-1" is reported.
        if (!v || !std::isfinite(*v) || *v < 0 || *v > MaxTugFigure || !whole)
            problems << QStringLiteral("%1: %2: %3 is not a %4 from 0 to %5")
                            .arg(where, titles.at(c), given(cells.at(c)),
                                 c == 3 ? QStringLiteral("whole number") : QStringLiteral("number"))
                            .arg(MaxTugFigure, 0, 'f', 0);
    }
    return problems;
}

// Replaces the movement's tugs grid with the rows, unless one of them is refused (then every problem is
// reported and the grid stays).
void setTugRows(EstimateModel& m, const QString& key, const QJsonValue& value, calc::Movement movement,
                QStringList& problems)
{
    const QJsonArray rows = value.toArray();
    // The grid keeps a title row, so at most GridRows - 1 data rows fit, as the message says; a
    // non-array gives an empty rows array and is reported here.
    if (!value.isArray() || rows.size() >= InputLimits::GridRows) {
        problems << key + (value.isArray()
                               ? QStringLiteral(": more than %1 rows").arg(InputLimits::GridRows - 1)
                               : QLatin1String(": a list of tug rows expected"));
        return;
    }
    QStringList refused;
    for (qsizetype i = 0; i < rows.size(); ++i)
        refused << tugRowProblems(rows.at(i), key + QStringLiteral(": row %1").arg(i + 1));
    // Every row is checked before any change, so a single refused cell leaves the whole grid as it
    // was.
    if (!refused.isEmpty()) {
        problems << refused;
        return;
    }
    calc::TextGrid grid(4, 1);
    const QStringList& titles = calc::tugsColumnTitles();
    for (int c = 0; c < 4; ++c)
        grid.setCell(c, 0, titles.at(c));
    for (const QJsonValue& r : rows) {
        const QJsonArray cells = r.toArray();
        QStringList row;
        for (int c = 0; c < 4; ++c)
            row << cellText(cells.at(c));
        grid.appendRow(row);
    }
    // With no data rows, a blank row is appended, so "xsgTugs": [] gives the titles and one empty
    // row.
    if (grid.rowCount() < 2)
        grid.appendRow();
    m.tugsGrid(movement) = grid;
}

// The value of a switch key, or nothing (and a problem) when it is not true or false.
std::optional<bool> switchValue(const QJsonObject& call, const QString& key, QStringList& problems)
{
    // An absent key gives nothing and no problem; a text "true" or the number 1 is reported.
    if (!call.contains(key))
        return std::nullopt;
    const QJsonValue v = call.value(key);
    if (!v.isBool()) {
        problems << key + QLatin1String(": true or false expected, not ") + given(v);
        return std::nullopt;
    }
    return v.toBool();
}

// The value of a text key, or nothing (and a problem) when it is not a text.
std::optional<QString> textValue(const QJsonObject& call, const QString& key, QStringList& problems)
{
    if (!call.contains(key))
        return std::nullopt;
    const QJsonValue v = call.value(key);
    if (!v.isString()) {
        problems << key + QLatin1String(": a text expected, not ") + given(v);
        return std::nullopt;
    }
    return v.toString();
}

// The call period, when it reads as one in the estimate's short date format. A period that does not is
// refused here, once, rather than set: the wizard would show its message at every change of a particular.
std::optional<QString> callPeriod(const QJsonObject& call, const RegionalSettings& regional,
                                  QStringList& problems)
{
    const QString key = QStringLiteral("efCallPeriod");
    const auto text = textValue(call, key, problems);
    // Absent, blank or readable periods are returned as they are, so a blank text sets a blank
    // period.
    if (!text || text->trimmed().isEmpty() || Period::read(*text, DateFormat::of(regional)))
        return text;
    // A short date format of "dd.MM.yyyy" makes the message show "DD.MM.YYYY - DD.MM.YYYY".
    const QString format = regional.shortDateFormat.toUpper();
    problems << key + QLatin1String(": ") + given(*text) +
                    QStringLiteral(" is not a period in this machine's date format, %1 - %1").arg(format);
    return std::nullopt;
}

} // namespace

QStringList CallDescription::apply(const QJsonObject& call, CallWizard& wizard)
{
    EstimateModel& m = wizard.model();
    QStringList problems;
    // Unknown keys are only reported; the keys that are known are still applied.
    const QSet<QString> known = knownKeys();
    for (auto it = call.begin(); it != call.end(); ++it) {
        if (!known.contains(it.key()))
            problems << QLatin1String("unknown key ") + it.key();
    }

    // Held true from here through the tug rows, in the order a profile loads, and cleared before
    // the Pays switches.
    m.profileLoading = true;
    if (const auto name = textValue(call, QStringLiteral("efVesselName"), problems))
        m.vesselName = *name;
    if (const auto cargo = textValue(call, QStringLiteral("efCargoName"), problems))
        m.cargoName = *cargo;
    if (const auto period = callPeriod(call, m.settings().regional, problems))
        m.callPeriod = *period;
    for (Field f : NumberOrder)
        setNumber(m, call, f, problems);
    if (const auto bow = switchValue(call, QStringLiteral("cbfBowThruster"), problems))
        m.setBowThruster(*bow);
    if (const auto stern = switchValue(call, QStringLiteral("cbfSternThruster"), problems))
        m.setSternThruster(*stern);
    for (Field f : SupplyOrder)
        setNumber(m, call, f, problems);

    if (const auto typeText = textValue(call, QStringLiteral("vesselType"), problems)) {
        const QString type = typeText->trimmed();
        // After trimming, the type must match an entry of the list exactly, case included.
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
    // Applied after the page moves; a value that is not a number is reported without quoting it.
    if (call.contains(QLatin1String("efr_AG"))) {
        const auto ag = number(call.value(QLatin1String("efr_AG")));
        if (ag)
            m.setAdjustedAgencyFees(*ag);
        else
            problems << QStringLiteral("efr_AG: not a number");
    }
    if (call.contains(QLatin1String("ticks")) && !call.value(QLatin1String("ticks")).isObject())
        problems << QLatin1String("ticks: an object of lists expected, not ") +
                        given(call.value(QLatin1String("ticks")));
    // This runs even when "ticks" is absent or refused: toObject then gives an empty object and
    // every list gets no codes.
    tickLists(m, call.value(QLatin1String("ticks")).toObject(), problems);

    const QString names[2] = {QStringLiteral("TugsAssistance"), QStringLiteral("TugsAssistance2")};
    const QString grids[2] = {QStringLiteral("xsgTugs"), QStringLiteral("xsgTugs2")};
    for (int i = 0; i < 2; ++i) {
        // Index 0 pairs TugsAssistance and xsgTugs with the incoming movement, index 1 pairs the
        // second keys with the outgoing one.
        const calc::Movement movement = i == 0 ? calc::Movement::Incoming : calc::Movement::Outgoing;
        // The movement is chosen first, since selectTugsScenario below takes only a name.
        m.chooseTugsMovement(movement);
        // A name that is not text is reported and becomes empty, and an empty name selects
        // nothing.
        const QString name = textValue(call, names[i], problems).value_or(QString());
        if (!name.isEmpty()) {
            // The name is checked against the entries ignoring case but passed on as given.
            if (wizard.scenarios().entries().contains(name, Qt::CaseInsensitive))
                wizard.scenarios().selectTugsScenario(name);
            else
                problems << names[i] + QLatin1String(": no tugs scenario ") + name;
        }
        // Rows are set after the scenario, so a valid xsgTugs replaces the grid the scenario
        // chose.
        if (call.contains(grids[i]))
            setTugRows(m, grids[i], call.value(grids[i]), movement, problems);
    }
    // The incoming movement is chosen again once both movements are set.
    m.chooseTugsMovement(calc::Movement::Incoming);
    m.profileLoading = false;

    // The Pays switches are set only after profileLoading has been cleared.
    for (int s = 0; s < calc::SectionCount; ++s) {
        if (const auto pays = switchValue(call, paysKey(s), problems))
            m.setPays(s, *pays);
    }
    // An absent or refused switch keeps the model's current value.
    m.pilotageInCounted =
        switchValue(call, QStringLiteral("cbfPSTIn"), problems).value_or(m.pilotageInCounted);
    m.pilotageOutCounted =
        switchValue(call, QStringLiteral("cbfPSTOut"), problems).value_or(m.pilotageOutCounted);
    m.tugsInCounted = switchValue(call, QStringLiteral("cbfTMSTIn"), problems).value_or(m.tugsInCounted);
    m.tugsOutCounted = switchValue(call, QStringLiteral("cbfTMSTOut"), problems).value_or(m.tugsOutCounted);

    // Every section is calculated before the move to the Totals page.
    m.calculateAllSections();
    wizard.flow().goToPage(WizardPage::Totals);
    return problems;
}

} // namespace tarvex::wizard
