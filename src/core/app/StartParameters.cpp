#include "StartParameters.h"

#include <QDir>

namespace tarvex::app {

StartParameters StartParameters::parse(const QStringList& arguments, const QString& workingFolder)
{
    StartParameters result;
    const QDir base(workingFolder);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& p = arguments.at(i);
        if (p == QLatin1String("--data-dir") && i + 1 < arguments.size()) {
            result.dataFolder = arguments.at(++i);
        } else if (p.startsWith(QLatin1String("--data-dir="))) {
            result.dataFolder = p.mid(11);
        } else if (p.isEmpty() || p.startsWith(QLatin1Char('-'))) {
            result.files.append(p);
        } else {
            result.files.append(QDir::cleanPath(base.absoluteFilePath(p)));
        }
    }
    return result;
}

} // namespace tarvex::app
