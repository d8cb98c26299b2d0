#pragma once

#include "CliContext.h"

#include <QStringList>

namespace tarvex::cli {

// tarvex-cli tariffs find FILE.trf TEXT [--case] [--whole] [--section K] [--columns N,N,...] [--json]
//                                        [--replace TEXT (--out FILE.trf | --in-place)]
//
// Lists every cell that matches, in the order the find dialog steps forwards through them: section, grid
// row, code, column title and the cell's text. With --replace every match is replaced as "All at once"
// does in the tariffs window, and the tariffs are written to --out (never over the file read, unless
// --in-place). Exit codes: 0 something was found, 1 nothing was found or the file could not be written,
// 2 usage or input error.
class TariffsFindCommand final
{
public:
    // `arguments` starts with the command's name, as QCommandLineParser expects its program name.
    int run(const QStringList& arguments, CliContext& context);
};

} // namespace tarvex::cli
