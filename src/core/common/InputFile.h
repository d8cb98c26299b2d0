#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvex {

// Reads an input file whole, within a stated size (see InputLimits): the size is checked before anything
// is allocated for the content, and a file that grows while it is read (or a pipe) is cut off at the limit
// and refused, never taken in part.
class InputFile final
{
public:
    // The file's bytes; nothing, with `error` set, when it cannot be read ("cannot read PATH: REASON"),
    // is a folder, or holds more than `limit` bytes ("PATH: larger than 1 MB, the limit for a script").
    // `what` names the kind of input in that message.
    static std::optional<QByteArray> read(const QString& path, qint64 limit, const QString& what,
                                          QString* error);
    // The refusal of a path that names something other than a regular file (a pipe, a device, a socket,
    // a folder): opening one could block for ever or never end. Empty for a regular file, or when nothing
    // is there (the open says why then).
    static QString notRegular(const QString& path);
    // Whether `bytes` holds more than `limit` lines (a last line without its line end counts).
    static bool hasMoreLinesThan(const QByteArray& bytes, qint64 limit);
    // "64 MB", "512 KB", "100 bytes".
    static QString sizeText(qint64 bytes);
    // The refusal of an input beyond its limit.
    static QString tooLarge(const QString& path, const QString& limitText, const QString& what);
    // Whether `bytes` can be a text: no NUL and no control character other than TAB, LF, CR, form feed and
    // the old end-of-file mark (Ctrl+Z).
    static bool isText(const QByteArray& bytes);
    // The refusal of an input that is not a text: "PATH: binary data, not a script".
    static QString notText(const QString& path, const QString& what);
};

} // namespace tarvex
