// Feeds arbitrary bytes to the estimate as a vessel profile and as a tugs scenario, then runs a whole
// estimate over a small tariffs set: the profile loaded, the scenario loaded into both movements, every page
// calculated, the totals and the proforma.
//
// The first byte picks the form of the rest. Bit 0 set: the rest is the profile file as it lies on disk.
// Bit 0 clear: the rest is text, records of the profile one a line ("Key=value" for the profile's own
// records, "Section/Key=value" for others, "\n" in a value for a line break), then after a line "--" the
// tug rows of the scenario, cells separated by TABs. Bit 1 set: the raw bytes also serve as the scenario
// file as it lies on disk.
#include "calc/TextGrid.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "proforma/ProformaText.h"
#include "settings/SettingsModel.h"
#include "storage/DatafileRecordFile.h"
#include "tariffs/TariffSections.h"
#include "tariffscripts/ScriptRecords.h"
#include "wizard/EstimateSession.h"
#include "wizard/TugsScenarios.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <cstdint>

using namespace tarvex;
using namespace tarvex::calc;
using namespace tarvex::wizard;
using namespace tarvex::storage;

namespace {

const QStringList Titles = tariffs::tariffColumnTitleList();

QStringList row(const char* code, const char* validity, const char* type, const char* tariff,
                const char* base, const char* tonnage, const char* loa, const char* remark)
{
    return {QString(),
            QLatin1String(code),
            QLatin1String(validity),
            QStringLiteral("operation ") + QLatin1String(code),
            QLatin1String(type),
            QLatin1String(tariff),
            QLatin1String(base),
            QLatin1String(tonnage),
            QLatin1String(loa),
            QLatin1String(remark)};
}

// A few rows a section that exercise the keywords, floors, groups, validity, days ranges, per-tug rates,
// a script that cannot run and a formula with an error.
std::array<TextGrid, SectionCount> smallTariffs()
{
    std::array<TextGrid, SectionCount> grids;
    for (TextGrid& g : grids)
        g = TextGrid::fromRows({Titles});
    auto add = [&grids](int section, const QStringList& cells) {
        grids.at(static_cast<std::size_t>(section)).appendRow(cells);
    };
    add(0, row("PA10", "", "", "0.26", "Euro/gtu, 110", "GT: 0 - 99999999", "", "AC"));
    add(0, row("xPAR10", "", "", "25%appd", "Euro/bowthruster", "", "", ""));
    add(1, row("Q10", "01.01.2026 - 31.12.2026", "Merchant", "0.032", "Euro/gtu/day", "", "", "AC"));
    add(1, row("Q12", "", "", "0.04*(days[1-3]+1.5*days[4-999])", "Euro/gtu", "", "", "AC"));
    add(2, row("B10", "", "", "0.011", "Euro/gtu/day(-1)", "NT: 0 - 50000", "", "AC"));
    add(3, row("P19", "", "", "0.011*gt", "Euro, min(1)", "", "", "AC"));
    add(3, row("P20", "", "", "165", "Euro, min(1)", "", "", "AC"));
    add(4, row("TM12", "", "", "640", "Euro/tug", "", "", "AC, TS(T1in,T1in)"));
    add(4, row("TM20", "", "", "0.025", "Euro/tughpu/tughour", "", "", "AC"));
    add(4, row("TM40", "", "", "SCRIPT", "Euro", "", "", "AC, FNP"));
    add(5, row("NA10", "", "", "1/0+sqrt(-1)", "Euro/ntu", "", "", "AC"));
    add(6, row("SC10", "", "", "max(1,2", "Euro, max(3)", "", "100 - 250", "AC"));
    add(7, row("PU16", "", "", "60+wtrt*kwhs", "Euro/waterton", "", "", "AC"));
    add(8, row("A10", "", "", "560", "Euro, 600", "", "", "AC"));
    add(8, row("A17", "", "", "65*days[6-999]", "Euro/month", "TC: 1 - 2", "", "AC"));
    return grids;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// The text form: profile records, "--", tug rows.
void writeRecords(const QString& profilePath, const QString& scenarioPath, const QByteArray& bytes)
{
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    DatafileRecordFile profile;
    profile.open(profilePath);
    QList<QStringList> tugs{
        {QStringLiteral("Hours"), QStringLiteral("Minutes"), QStringLiteral("HP"), QStringLiteral("Lines")}};
    bool inTugs = false;
    for (const QString& line : lines) {
        if (line == QLatin1String("--")) {
            inTugs = true;
            continue;
        }
        if (inTugs) {
            tugs.append(line.split(QLatin1Char('\t')));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString key = line.left(eq);
        QString section = QStringLiteral("VesselProfile");
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            section = key.left(slash);
            key = key.mid(slash + 1);
        }
        profile.writeString(section, key,
                            line.mid(eq + 1).replace(QLatin1String("\\n"), QLatin1String("\r\n")));
    }
    profile.close();
    if (tugs.size() > 1) {
        DatafileRecordFile scenario;
        TugsScenarios::writeScenarioFile(scenario, scenarioPath, TextGrid::fromRows(tugs));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The settings the proforma reads are the defaults, kept away from the user's own.
    static QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
    static QCoreApplication app(*argc, *argv);
    RegionalSettings rs = RegionalSettings::machine();
    rs.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    rs.dateSeparator = QLatin1Char('.');
    rs.decimalSeparator = QLatin1Char('.');
    RegionalSettings::installMachine(rs);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QTemporaryDir folder;
    const QString profilePath = folder.filePath(QStringLiteral("fuzz.vdt"));
    const QString scenarioPath = folder.filePath(QStringLiteral("T1in.tdt"));
    if (mode & 1)
        writeFile(profilePath, bytes);
    else
        writeRecords(profilePath, scenarioPath, bytes);
    if (mode & 2)
        writeFile(scenarioPath, bytes);

    std::array<TextGrid, SectionCount> grids = smallTariffs();
    tariffscripts::MemoryScriptGrid scriptGrid;
    ScriptedPrompt prompt;
    EstimateSession session(grids, scriptGrid, prompt, EstimateSettings{}, folder.path());
    CallWizard& wizard = session.wizard();
    wizard.start(profilePath);
    EstimateModel& model = wizard.model();
    wizard.scenarios().listTugsScenarios();
    wizard.scenarios().selectForMovement(QStringLiteral("T1in"), Movement::Outgoing);
    model.calculateAllSections();
    model.refreshTotals();

    // The settings do not depend on the input: made once.
    static settings::SettingsModel* const settings = [] {
        static QTemporaryDir dataFolder;
        auto* made = new settings::SettingsModel(QCoreApplication::instance());
        made->create(dataFolder.path());
        return made;
    }();
    const proforma::Proforma sheet =
        proforma::ProformaText::compose(model, *settings, proforma::ProformaText::Context{});
    static_cast<void>(proforma::ProformaText::plainText(sheet));
    return 0;
}
