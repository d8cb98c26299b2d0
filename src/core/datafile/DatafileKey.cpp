#include "DatafileKey.h"

#include <QByteArray>

namespace tarvex {

QString DatafileKey::defaultKey()
{
    // The only place the built-in key is written: files written with another key read as garbage.
    return QStringLiteral("BrantokTarvexDataFileKeyZmQwRtYuIo");
}

QString DatafileKey::programKey()
{
    const QByteArray fromEnvironment = qgetenv("TARVEX_DATAFILE_KEY");
    if (!fromEnvironment.isEmpty())
        return QString::fromLatin1(fromEnvironment);
    return defaultKey();
}

} // namespace tarvex
