#pragma once

#include "calc/Sections.h"
#include "calc/TextGrid.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>

namespace tarvex::calc::test {

// The shared sample data: the Constantza tariffs, the tugs scenarios and the six vessel calls.
// The folder is data/samples of the source tree, or TARVEX_SAMPLES_DIR; empty when neither exists.
QString sampleFolder();
// The nine section grids of constantza-tariffs.tsv (the mark column "A" first, empty).
std::array<TextGrid, SectionCount> sampleTariffs(const QString& folder);
// Writes tugs/<name>.tsv as <name>.tdt scenario files into `dataFolder`.
void writeSampleScenarios(const QString& folder, const QString& dataFolder);
// The calls of vessels.tsv as call descriptions, keyed by the wizard's control names.
QList<QJsonObject> sampleCalls(const QString& folder);

} // namespace tarvex::calc::test
