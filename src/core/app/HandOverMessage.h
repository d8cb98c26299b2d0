#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvex::app {

// The parameters a second start of the program hands to the running one: the folder it was started in and
// its whole command line, the program's path first, order and content kept.
//
// On the wire one frame: a 32-bit big-endian length, then the payload (magic "TVXH", a 16-bit version, the
// folder, the count of arguments and the arguments, in QDataStream's Qt 6.0 form). A frame is at most
// `MaxFrameSize` bytes; a longer, truncated, trailing or otherwise malformed one, or one of another version,
// is refused whole.
struct HandOverMessage
{
    QString workingFolder;
    QStringList arguments;

    static constexpr quint16 Version = 1;
    static constexpr qsizetype MaxFrameSize = 65536;

    // The frame to send; empty when it would be longer than MaxFrameSize.
    QByteArray toFrame() const;

    enum class Status {
        Incomplete, // more bytes are needed
        Complete,   // `buffer` holds exactly one good frame, now in `*message`
        Refused,    // too long, malformed, trailing bytes or an unknown version
    };
    // Reads the frame at the start of `buffer`, which holds everything received so far.
    static Status fromFrame(const QByteArray& buffer, HandOverMessage* message);
};

} // namespace tarvex::app
