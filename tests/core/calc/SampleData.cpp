/*
 * Reads the tab-separated sample files into what the calculation tests use: tariff section grids,
 * tugs scenario files written in the datafile record format, and call descriptions as JSON
 * objects. Every reader goes through readTsv, so a missing file gives empty grids or lists rather
 * than an error.
 */
#include "SampleData.h"

#include "storage/DatafileRecordFile.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace tarvex::calc::test {
namespace {

// Splits a file into rows of tab-separated cells. Blank lines are dropped, and the Text open mode
// turns CRLF endings into LF so no cell keeps a trailing CR. A file that does not open gives no
// rows.
QList<QStringList> readTsv(const QString& path)
{
    QList<QStringList> rows;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

} // namespace

QString sampleFolder()
{
    const QString env = qEnvironmentVariable("TARVEX_SAMPLES_DIR");
    const QStringList candidates{env, tarvex::test::sourceDir() + QStringLiteral("/data/samples"),
                                 tarvex::test::samplesDir()};
    // The environment variable comes first, then the source tree, then the build's samples folder;
    // a candidate counts only when it holds constantza-tariffs.tsv.
    for (const QString& dir : candidates) {
        if (!dir.isEmpty() && QFile::exists(dir + QStringLiteral("/constantza-tariffs.tsv")))
            return dir;
    }
    return {};
}

std::array<TextGrid, SectionCount> sampleTariffs(const QString& folder)
{
    const char* sections[SectionCount] = {
        "Port Access",     "Quay",          "Basin",          "Pilotage", "Tugs and Mooring",
        "Naval Authority", "Special Cases", "Port Utilities", "Agency"};
    const QList<QStringList> rows = readTsv(folder + QStringLiteral("/constantza-tariffs.tsv"));
    std::array<TextGrid, SectionCount> grids;
    // The header's titles after the section column become the grid titles, with "A" in front for
    // the mark; with no rows at all each grid keeps just that one-column header.
    QStringList titles = rows.value(0).mid(1);
    titles.prepend(QStringLiteral("A"));
    for (TextGrid& g : grids)
        g = TextGrid::fromRows({titles});
    for (int r = 1; r < rows.size(); ++r) {
        int s = 0;
        // The first cell names the section; a row naming none of the nine is skipped, and a
        // matched row drops that cell and gets an empty mark in front.
        while (s < SectionCount && rows[r].value(0) != QLatin1String(sections[s]))
            ++s;
        if (s >= SectionCount)
            continue;
        QStringList cells = rows[r].mid(1);
        cells.prepend(QString());
        grids.at(static_cast<std::size_t>(s)).appendRow(cells);
    }
    return grids;
}

void writeSampleScenarios(const QString& folder, const QString& dataFolder)
{
    const QStringList files = QDir(folder + QStringLiteral("/tugs")).entryList({QStringLiteral("*.tsv")});
    for (const QString& name : files) {
        const TextGrid grid = TextGrid::fromRows(readTsv(folder + QStringLiteral("/tugs/") + name));
        storage::DatafileRecordFile f;
        f.open(dataFolder + QLatin1Char('/') +
               QString(name).replace(QStringLiteral(".tsv"), QStringLiteral(".tdt")));
        f.writeString(QStringLiteral("TugsScenario"), QStringLiteral("FileVersion"), QStringLiteral("1.00"));
        f.saveGrid(QStringLiteral("xsgTugs"), grid);
        f.close();
    }
}

QList<QJsonObject> sampleCalls(const QString& folder)
{
    const char* keys[] = {"efVesselName",   "vesselType",       "efCallPeriod", "efVesselGT",
                          "efVesselNT",     "efVesselLOA",      "efVesselBEAM", "efVesselHP",
                          "cbfBowThruster", "cbfSternThruster", "efCargoName",  "efVesselTCL",
                          "efVesselTCD",    "efVesselCTNL",     "efVesselCTND", "efSvcWater",
                          "efSvcWaterBH",   "efSvcPower",       "efFBLength",   "efResidColl"};
    QList<QJsonObject> calls;
    const QList<QStringList> rows = readTsv(folder + QStringLiteral("/vessels.tsv"));
    for (int r = 1; r < rows.size(); ++r) {
        QJsonObject call;
        for (int c = 0; c < 20; ++c) {
            const QString key = QLatin1String(keys[c]);
            const QString cell = rows[r].value(c);
            if (key.startsWith(QLatin1String("cbf")))
                call.insert(key, cell == QLatin1String("1"));
            else if (c < 3 || key == QLatin1String("efCargoName"))
                call.insert(key, cell);
            else
                call.insert(key, cell.toDouble());
        }
        calls.append(call);
    }
    return calls;
}

} // namespace tarvex::calc::test
