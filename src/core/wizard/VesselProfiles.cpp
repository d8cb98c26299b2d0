#include "VesselProfiles.h"

#include "TugsScenarios.h"
#include "calc/CalcText.h"
#include "storage/FolderEntries.h"
#include "storage/FolderSnapshot.h"
#include "wizard/EstimateModel.h"
#include "wizard/WizardFlow.h"

#include "calc/TariffsCurrency.h"
#include "common/DateFormat.h"
#include "common/InputFile.h"
#include "common/Period.h"
#include "common/RegionalSettings.h"
#include "common/UserPrompt.h"
#include "tariffs/ValidityPeriod.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace tarvex::wizard {
namespace {

const QString Profile = QStringLiteral("VesselProfile");

const Field StoredFields[] = {Field::VesselGT,   Field::VesselLOA, Field::VesselNT,
                              Field::VesselTCL,  Field::VesselTCD, Field::VesselCTNL,
                              Field::VesselCTND, Field::VesselHP,  Field::VesselBEAM};
const Field StoredSupplies[] = {Field::SvcWater, Field::SvcWaterBH, Field::SvcPower, Field::FBLength,
                                Field::ResidColl};

// The period converted from the format it was saved in into `machine`, each date as the validity dates of a
// tariffs file from another machine; nothing when a date cannot be converted.
std::optional<QString> convertPeriod(const QString& period, const QString& format, QChar separator,
                                     const DateFormat& machine)
{
    const auto texts = Period::split(period);
    if (!texts)
        return std::nullopt;
    const auto first = tariffs::convertStoredDate(texts->first, format, separator, machine);
    const auto last = tariffs::convertStoredDate(texts->last, format, separator, machine);
    if (!first || !last)
        return std::nullopt;
    return Period::join(*first, *last);
}

const QString TugsGridKeys[2] = {QStringLiteral("xsgTugs"), QStringLiteral("xsgTugs2")};
const QString CountedKeys[4] = {QStringLiteral("cbfPSTIn"), QStringLiteral("cbfPSTOut"),
                                QStringLiteral("cbfTMSTIn"), QStringLiteral("cbfTMSTOut")};
// Written by every save: the lists' records then name every ticked item, so an item ticked automatically
// and unticked by the operator stays unticked. Older profiles add their ticks to the automatic ones.
const QString TicksWhole = QStringLiteral("TicksWhole");

QString paysKey(int section)
{
    return QLatin1String("cbfApply_") + calc::sectionInfo(section).pageSuffix;
}

std::array<bool*, 4> countedFlags(EstimateModel& m)
{
    return {&m.pilotageInCounted, &m.pilotageOutCounted, &m.tugsInCounted, &m.tugsOutCounted};
}

// A tugs grid as a text: one line per row (the title row first), cells separated by TAB.
QString tugsGridText(const calc::TextGrid& grid)
{
    QStringList lines;
    for (const QStringList& row : grid.rows())
        lines << row.join(QLatin1Char('\t'));
    return lines.join(QLatin1String("\r\n"));
}

// The grid of such a text; nothing when it holds no title row of four cells.
std::optional<calc::TextGrid> tugsGridOf(const QString& text)
{
    QList<QStringList> rows;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        rows << line.split(QLatin1Char('\t'));
    if (rows.isEmpty() || rows.constFirst().size() != 4)
        return std::nullopt;
    for (QStringList& row : rows) {
        while (row.size() < 4)
            row << QString();
        row = row.mid(0, 4);
    }
    if (rows.size() < 2)
        rows << QStringList(4);
    return calc::TextGrid::fromRows(rows);
}

} // namespace

VesselProfiles::VesselProfiles(EstimateModel& model, WizardFlow& flow, TugsScenarios& scenarios,
                               QString folder, storage::RecordFileFactory files)
    : m_model(model), m_flow(flow), m_scenarios(scenarios), m_folder(std::move(folder)),
      m_files(std::move(files))
{
    m_entries = QStringList{QString()};
}

QString VesselProfiles::pathOf(const QString& name) const
{
    return QDir(m_folder).filePath(name + QLatin1String(".vdt"));
}

void VesselProfiles::listVesselProfiles()
{
    m_entries = m_snapshot ? m_snapshot->entries(m_folder, QStringLiteral(".vdt"))
                           : storage::FolderEntries::list(m_folder, QStringLiteral(".vdt"));
    if (!m_entries.contains(m_flow.profileToLoad))
        m_flow.profileToLoad.clear();
}

bool VesselProfiles::exists(const QString& name) const
{
    return storage::FolderEntries::containsName(m_entries, name) || QFileInfo::exists(pathOf(name));
}

// A new file, or the estimate's own profile, is written at once; another vessel's profile only when the
// operator agrees to replace it.
bool VesselProfiles::mayWrite(const QString& path, const QString& name) const
{
    const QFileInfo target(path);
    if (!target.exists())
        return true;
    const QFileInfo own(m_flow.estimateProfilePath);
    if (!m_flow.estimateProfilePath.isEmpty() && own.exists() &&
        own.canonicalFilePath() == target.canonicalFilePath())
        return true;
    const QString question = QLatin1String("A vessel profile named \"") + name +
                             QLatin1String("\" already exists.\r\nDo you want to replace it ?");
    return m_model.prompt().confirm(question, DialogButton::Yes | DialogButton::No, DialogButton::No) ==
           DialogButton::Yes;
}

VesselProfiles::SaveResult VesselProfiles::saveProfile()
{
    const QString name = m_flow.profileToSave.trimmed();
    if (name.isEmpty()) {
        m_model.prompt().inform(MessageKind::Warning,
                                QStringLiteral("You have to name this profile before saving it !"));
        return SaveResult::NotSaved;
    }
    const QString path = pathOf(name);
    if (!mayWrite(path, name))
        return SaveResult::Declined;
    const RegionalSettings& rs = m_model.settings().regional;
    auto f = m_files();
    f->open(path);
    f->writeString(QStringLiteral("DecSep"), QStringLiteral("DecimalSeparator"),
                   QString(rs.decimalSeparator));
    f->writeString(QStringLiteral("DateFmt"), QStringLiteral("ShortDateFormat"), rs.shortDateFormat);
    f->writeString(QStringLiteral("DateSep"), QStringLiteral("DateSeparator"), QString(rs.dateSeparator));
    f->writeString(Profile, QStringLiteral("FileVersion"), QStringLiteral("1.00"));
    f->writeString(Profile, QStringLiteral("efVesselName"), m_model.vesselName);
    f->writeString(Profile, QStringLiteral("efCargoName"), m_model.cargoName);
    f->writeString(Profile, QStringLiteral("efCallPeriod"), m_model.callPeriod);
    for (Field field : StoredFields)
        f->writeFloat(Profile, ParticularFields::name(field), m_model.field(field));
    f->writeBool(Profile, QStringLiteral("BowThruster"), m_model.bowThruster());
    f->writeBool(Profile, QStringLiteral("SternThruster"), m_model.sternThruster());
    for (Field field : StoredSupplies)
        f->writeFloat(Profile, ParticularFields::name(field), m_model.field(field));
    for (int i = 0; i < m_model.vesselTypes().size(); ++i) {
        if (m_model.isTypeTicked(i)) {
            f->writeString(Profile, QStringLiteral("flcbTypes.CurrentItem"), m_model.vesselTypes().at(i));
            break;
        }
    }
    f->writeFloat(Profile, QStringLiteral("efr_AG"), m_model.totals().adjustedAgencyFees());
    for (int s = 0; s < calc::SlotCount; ++s) {
        for (bool special : {false, true}) {
            QString codes;
            for (const QString& code :
                 (special ? m_model.specialList(s) : m_model.usualList(s)).tickedCodes())
                codes += code + QLatin1String("\r\n");
            f->writeString(Profile, special ? calc::specialListName(s) : calc::usualListName(s), codes);
        }
    }
    f->writeString(Profile, QStringLiteral("TugsAssistance"), m_model.scenarioName(calc::Movement::Incoming));
    f->writeString(Profile, QStringLiteral("TugsAssistance2"),
                   m_model.scenarioName(calc::Movement::Outgoing));
    writeCallChoices(*f);
    if (!f->close()) {
        m_model.prompt().inform(MessageKind::Error,
                                QLatin1String("The vessel profile could not be written:\r\n") +
                                    QDir::toNativeSeparators(path));
        return SaveResult::NotSaved;
    }

    // A scenario file changed by this call's tugs is rewritten only when the operator agrees: other calls
    // may use it.
    m_model.chooseTugsMovement(calc::Movement::Incoming);
    m_scenarios.saveWithProfile();
    m_model.chooseTugsMovement(calc::Movement::Outgoing);
    m_scenarios.saveWithProfile();
    m_model.chooseTugsMovement(calc::Movement::Incoming);

    m_flow.savedProfilePath = path;
    m_flow.estimateProfilePath = path;
    listVesselProfiles();
    m_flow.markInputsSaved();
    return SaveResult::Saved;
}

// What the estimate was computed from beyond the records of older profiles: the tugs grids as they are
// (hand-typed rows have no scenario to keep them), every "Pays", the movements counted on the totals page,
// and that the lists' records are whole.
void VesselProfiles::writeCallChoices(storage::IRecordFile& f) const
{
    for (int i = 0; i < 2; ++i)
        f.writeString(
            Profile, TugsGridKeys[i],
            tugsGridText(m_model.tugsGrid(i == 0 ? calc::Movement::Incoming : calc::Movement::Outgoing)));
    for (int s = 0; s < calc::SectionCount; ++s)
        f.writeBool(Profile, paysKey(s), m_model.pays(s));
    const auto counted = countedFlags(m_model);
    for (std::size_t i = 0; i < counted.size(); ++i)
        f.writeBool(Profile, CountedKeys[i], *counted.at(i));
    f.writeBool(Profile, TicksWhole, true);
}

// Each record that is missing (an older profile) leaves its choice as the load found it.
void VesselProfiles::readCallChoices(storage::IRecordFile& f)
{
    for (int i = 0; i < 2; ++i) {
        const calc::Movement m = i == 0 ? calc::Movement::Incoming : calc::Movement::Outgoing;
        if (const auto grid = tugsGridOf(f.readString(Profile, TugsGridKeys[i], QString())))
            m_model.tugsGrid(m) = *grid;
    }
    for (int s = 0; s < calc::SectionCount; ++s)
        m_model.setPays(s, f.readBool(Profile, paysKey(s), m_model.pays(s)));
    const auto counted = countedFlags(m_model);
    for (std::size_t i = 0; i < counted.size(); ++i)
        *counted.at(i) = f.readBool(Profile, CountedKeys[i], *counted.at(i));
}

bool VesselProfiles::holdsProfile(const QString& path, const storage::RecordFileFactory& files)
{
    auto f = files();
    if (!f->open(path))
        return false;
    // A default no record can hold tells a missing record from an empty one.
    const QString none(QChar(0xFFFF));
    const bool holds = f->readString(Profile, QStringLiteral("FileVersion"), none) != none ||
                       f->readString(Profile, QStringLiteral("efVesselName"), none) != none;
    f->close();
    return holds;
}

QStringList VesselProfiles::profileProblems(const QString& path, const storage::RecordFileFactory& files)
{
    auto f = files();
    f->open(path);
    QStringList problems = f->damage();
    f->close();
    if (problems.isEmpty() && !holdsProfile(path, files))
        problems << QStringLiteral("no vessel profile record");
    return problems;
}

void VesselProfiles::chooseProfileToLoad(const QString& entry)
{
    m_flow.profileToLoad = entry;
    const QString name = entry.trimmed();
    if (name.isEmpty())
        return;
    loadProfile(pathOf(name));
}

bool VesselProfiles::loadProfile(const QString& path)
{
    // A damaged file (its checksum disagrees, it is cut short) or any other file is never loaded as a
    // profile: the estimate would be another one, or nothing, without a word.
    QStringList problems;
    if (const QString refusal = InputFile::notRegular(path); !refusal.isEmpty())
        problems << refusal;
    else if (!QFileInfo::exists(path))
        problems << QStringLiteral("no such file");
    else
        problems = profileProblems(path, m_files);
    if (!problems.isEmpty()) {
        m_model.prompt().inform(MessageKind::Error,
                                QStringLiteral("The vessel profile \"%1\" cannot be read:\r\n")
                                        .arg(QDir::toNativeSeparators(path)) +
                                    problems.join(QStringLiteral("\r\n")));
        m_flow.profileToLoad.clear();
        return false;
    }
    // Tariffs charging in another currency than the settings' would fail every fee of the profile and drop
    // its ticks: the profile is not loaded at all, and the estimate stays as it was.
    const QString tariffsCurrency =
        calc::TariffsCurrency::mismatch(m_model.sections(), m_model.settings().currencyName);
    if (!tariffsCurrency.isEmpty()) {
        m_flow.profileToLoad.clear();
        m_model.prompt().inform(MessageKind::Error, calc::TariffsCurrency::profileNotLoadedMessage(
                                                        QFileInfo(path).completeBaseName(),
                                                        m_model.settings().currencyName, tariffsCurrency));
        return false;
    }
    // A profile of the data folder handed over is shown as chosen, so the totals page proposes its name.
    const QFileInfo info(path);
    if (info.absolutePath() == QDir(m_folder).absolutePath() &&
        info.fileName().endsWith(QLatin1String(".vdt"), Qt::CaseInsensitive))
        m_flow.profileToLoad = info.fileName().chopped(4);
    // Nothing of the call in progress stays: tugs grids, thrusters and choices start afresh, so the load
    // gives the profile's own estimate.
    m_model.clearCallInputs();
    auto f = m_files();
    f->open(path);
    m_model.profileLoading = true;
    m_model.profileLoaded = true;
    const RegionalSettings& rs = m_model.settings().regional;
    const QString format =
        f->readString(QStringLiteral("DateFmt"), QStringLiteral("ShortDateFormat"), rs.shortDateFormat);
    const QString sep =
        f->readString(QStringLiteral("DateSep"), QStringLiteral("DateSeparator"), QString(rs.dateSeparator));
    f->readString(QStringLiteral("DecSep"), QStringLiteral("DecimalSeparator"), QString(rs.decimalSeparator));
    f->readString(Profile, QStringLiteral("FileVersion"), QStringLiteral("1.00"));

    m_model.vesselName = f->readString(Profile, QStringLiteral("efVesselName"), m_model.vesselName);
    m_model.cargoName = f->readString(Profile, QStringLiteral("efCargoName"), m_model.cargoName);
    m_model.callPeriod = f->readString(Profile, QStringLiteral("efCallPeriod"), m_model.callPeriod);
    bool conversionFailed = false;
    if (format != rs.shortDateFormat && m_model.callPeriod.contains(QLatin1String(" - "))) {
        const auto converted = convertPeriod(m_model.callPeriod, format,
                                             sep.isEmpty() ? rs.dateSeparator : sep.at(0), m_model.dates());
        if (converted)
            m_model.callPeriod = *converted;
        else
            conversionFailed = true;
    }
    for (Field field : StoredFields)
        m_model.setField(field, f->readFloat(Profile, ParticularFields::name(field), m_model.field(field)));
    m_model.setBowThruster(f->readBool(Profile, QStringLiteral("BowThruster"), false));
    m_model.setSternThruster(f->readBool(Profile, QStringLiteral("SternThruster"), false));
    for (Field field : StoredSupplies)
        m_model.setField(field, f->readFloat(Profile, ParticularFields::name(field), m_model.field(field)));

    m_model.setCaption(QStringLiteral("Type: from saved profile"));
    m_model.reselectVesselType();
    const QString item = f->readString(Profile, QStringLiteral("flcbTypes.CurrentItem"), QString());
    if (!item.isEmpty()) {
        const QStringList& types = m_model.vesselTypes();
        for (int i = 0; i < types.size(); ++i) {
            if (types.at(i).compare(item, Qt::CaseInsensitive) == 0) {
                m_model.setTypeTicked(i, true);
                break;
            }
        }
    }
    m_model.refreshInputValues();
    m_model.refreshPortSuppliesValues();
    m_model.setAdjustedAgencyFees(
        f->readFloat(Profile, QStringLiteral("efr_AG"), m_model.totals().adjustedAgencyFees()));

    const bool ticksWhole = f->readBool(Profile, TicksWhole, false);
    for (int section = 0; section < calc::SectionCount; ++section) {
        m_flow.goToPage(WizardFlow::pageOfSection(section));
        const int first = calc::firstSlotOf(section);
        const int last =
            (section == calc::section::Pilotage || section == calc::section::TugsMooring) ? first + 1 : first;
        for (int s = first; s <= last; ++s) {
            for (bool special : {false, true}) {
                const QString record =
                    f->readString(Profile, special ? calc::specialListName(s) : calc::usualListName(s), {});
                const QStringList codes = record.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
                calc::ItemList& list = special ? m_model.specialList(s) : m_model.usualList(s);
                if (ticksWhole) {
                    for (int i = 0; i < list.size(); ++i)
                        list.setTicked(i, false);
                }
                list.tickCodes(codes);
            }
        }
        if (section == calc::section::TugsMooring) {
            m_model.chooseTugsMovement(calc::Movement::Incoming);
            m_scenarios.selectTugsScenario(f->readString(Profile, QStringLiteral("TugsAssistance"), {}));
            m_model.chooseTugsMovement(calc::Movement::Outgoing);
            m_scenarios.selectTugsScenario(f->readString(Profile, QStringLiteral("TugsAssistance2"), {}));
            m_model.chooseTugsMovement(calc::Movement::Incoming);
        }
    }
    readCallChoices(*f);
    m_model.profileLoading = false;
    m_model.calculateAllSections();
    m_flow.goToPage(WizardPage::Totals);
    f->close();
    m_flow.estimateProfilePath = path;
    m_flow.markInputsSaved();
    if (conversionFailed)
        m_model.prompt().inform(
            MessageKind::Warning,
            QStringLiteral("The vessel's call period - dates format in this file\r\n        "
                           "cannot be converted automatically.\r\n   Please correct or set "
                           "them manually again."));
    return true;
}

} // namespace tarvex::wizard
