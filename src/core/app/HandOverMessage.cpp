/*
 * Builds and reads the hand-over frame. toFrame writes the payload with QDataStream and then
 * prefixes its length. fromFrame checks the length prefix against what has arrived, so a receiver
 * can call it again after each read: it answers Incomplete until the whole frame is there. Both
 * sides go through prepare so the stream format matches.
 */
#include "HandOverMessage.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace tarvex::app {
namespace {

constexpr quint32 kMagic = 0x54565848; // "TVXH"
constexpr qsizetype kLengthSize = 4;

// Sender and receiver must agree on stream version and byte order, or strings and numbers decode
// differently.
void prepare(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setByteOrder(QDataStream::BigEndian);
}

} // namespace

QByteArray HandOverMessage::toFrame() const
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    prepare(out);
    out << kMagic << Version << workingFolder << quint32(arguments.size());
    for (const QString& argument : arguments)
        out << argument;
    // An oversize message gives an empty frame instead of a truncated one.
    if (kLengthSize + payload.size() > MaxFrameSize)
        return {};
    QByteArray frame(kLengthSize, '\0');
    qToBigEndian(quint32(payload.size()), frame.data());
    return frame + payload;
}

HandOverMessage::Status HandOverMessage::fromFrame(const QByteArray& buffer, HandOverMessage* message)
{
    if (buffer.size() < kLengthSize)
        return Status::Incomplete;
    // The announced length is judged before the frame is complete. A prefix announcing 70000 bytes
    // is refused at once, since 4 + 70000 exceeds 65536.
    const qsizetype length = qFromBigEndian<quint32>(buffer.constData());
    if (kLengthSize + length > MaxFrameSize)
        return Status::Refused;
    if (buffer.size() < kLengthSize + length)
        return Status::Incomplete;
    // Bytes beyond one frame are refused, not kept for a next frame.
    if (buffer.size() > kLengthSize + length)
        return Status::Refused;

    QDataStream in(buffer.mid(kLengthSize));
    prepare(in);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != Version)
        return Status::Refused;
    // Decoded into a local copy, so `*message` is left untouched whenever the frame is refused.
    HandOverMessage read;
    quint32 count = 0;
    in >> read.workingFolder >> count;
    // Every argument takes at least its 4-byte length: a larger count cannot be honest.
    if (in.status() != QDataStream::Ok || count > quint32(length / kLengthSize))
        return Status::Refused;
    // The loop stops at the first stream error, and the check after it refuses the frame.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString argument;
        in >> argument;
        read.arguments.append(argument);
    }
    // atEnd refuses a payload with bytes left over after the last argument.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return Status::Refused;
    // A null `message` only validates the frame.
    if (message)
        *message = std::move(read);
    return Status::Complete;
}

} // namespace tarvex::app
