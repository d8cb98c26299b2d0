#pragma once

#include "common/DateFormat.h"

#include <QString>

namespace tarvex::test {

// A vessel profile that the wizard loads without a question: a bulk carrier over the default tariffs, her
// call period written in `dates` (the format of the program that will read it).
void writeProfile(const QString& path, const QString& vesselName, const DateFormat& dates);

// A copy of the default tariffs the build generated, at `path`.
bool copyDefaultTariffs(const QString& path);

} // namespace tarvex::test
