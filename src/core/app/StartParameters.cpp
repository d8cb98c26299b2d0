#include "StartParameters.h"

#include <QCommandLineParser>
#include <QDir>

namespace tarvex::app {

StartParameters StartParameters::parse(const QStringList& arguments, const QString& workingFolder)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("The data folder."),
                                     QStringLiteral("DIR"));
    parser.addOption(dataDir);
    // An option the program does not know, or one without its value, is left out; the rest still counts.
    static_cast<void>(parser.parse(QStringList{QString()} + arguments));

    StartParameters result;
    result.dataFolder = parser.value(dataDir);
    const QDir base(workingFolder);
    for (const QString& p : parser.positionalArguments()) {
        if (p.isEmpty() || p.startsWith(QLatin1Char('-')))
            result.files.append(p);
        else
            result.files.append(QDir::cleanPath(base.absoluteFilePath(p)));
    }
    return result;
}

} // namespace tarvex::app
