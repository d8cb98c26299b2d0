#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::app {

// The program's own reading of its command line: "--data-dir DIR" (or "--data-dir=DIR") chooses the data
// folder; every other parameter names a file, taken relative to the folder the program was started in.
struct StartParameters
{
    QString dataFolder;
    // Absolute and cleaned; a parameter starting with "-" (an option of the toolkit) is kept as it is.
    QStringList files;

    // `arguments` without the program's path.
    static StartParameters parse(const QStringList& arguments, const QString& workingFolder);
};

} // namespace tarvex::app
