#pragma once

#include "common/AtomicFileWriter.h"
#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace tarvex::history {

// A report's bytes written to `path` in one piece, or the failure that kept them from being made or written.
inline Result<void> writeReportFile(const Result<QByteArray>& data, const QString& path)
{
    if (!data)
        return data.error();
    if (QString error; !AtomicFileWriter::write(path, *data, &error))
        return Result<void>::failure(error);
    return {};
}

} // namespace tarvex::history
