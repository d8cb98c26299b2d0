#include "OutputPath.h"

#include <QFile>

#include <sys/stat.h>

namespace tarvex {

namespace {

// The file's identity on disk (device and inode, following links), or false when nothing is there.
bool identify(const QString& path, struct stat* status)
{
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), status) == 0;
}

} // namespace

QString OutputPath::inputNamedBy(const QString& output, const QStringList& inputs)
{
    struct stat out
    {};
    if (!identify(output, &out))
        return {};
    for (const QString& input : inputs) {
        struct stat in
        {};
        if (identify(input, &in) && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            return input;
    }
    return {};
}

QString OutputPath::refusal(const QString& input)
{
    return QStringLiteral("will not write over its input %1").arg(input);
}

} // namespace tarvex
