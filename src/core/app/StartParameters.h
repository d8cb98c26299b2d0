#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::app {

// The program's own reading of its command line (QCommandLineParser): "--data-dir DIR" (or "--data-dir=DIR")
// chooses the data folder, the last one given winning; every parameter that is no option names a file,
// taken relative to the folder the program was started in. An option the program does not know names no
// file and is left out.
struct StartParameters
{
    QString dataFolder;
    // Absolute and cleaned; an empty parameter, or one after "--" that starts with "-", is kept as it is.
    QStringList files;

    // `arguments` without the program's path.
    static StartParameters parse(const QStringList& arguments, const QString& workingFolder);
};

} // namespace tarvex::app
