#pragma once

#include "calc/TextGrid.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvex::cli {

// A tugs table as the command line takes it (scenarios import, script run --tugs): the title line
// "Hours", "Minutes", "HP", "Lines" separated by TABs, then one line of four whole numbers per tug.
class TugsTable final
{
public:
    // The table as a tugs grid, title row first; nothing, with the reason in `error`, when it is not a
    // tugs table.
    static std::optional<calc::TextGrid> read(const QByteArray& bytes, QString& error);
};

} // namespace tarvex::cli
