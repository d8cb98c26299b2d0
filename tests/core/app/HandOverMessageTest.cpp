/*
 * Checks the framing that carries start parameters from one program start to another, and the
 * parsing of those parameters. A frame is a 4-byte big-endian length followed by a QDataStream
 * payload in the Qt 6.0 format: a magic number, a version, the working folder, an argument count
 * and the arguments. fromFrame reports Incomplete while bytes are missing, Complete once the whole
 * frame decodes, and Refused for malformed input, without touching the target's working folder.
 * toFrame returns an empty array once the frame would exceed MaxFrameSize. StartParameters::parse
 * takes the data folder option and makes file arguments absolute against a working folder.
 */
#include "app/HandOverMessage.h"
#include "TestText.h"
#include "app/StartParameters.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace tarvex::app;

namespace {

using tarvex::testtext::q;

using Status = HandOverMessage::Status;

// A frame around a payload written by `write`, with the length word telling `length` (default: the truth).
template <typename Write>
QByteArray frame(Write write, qint64 length = -1)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    write(out);
    QByteArray f(4, '\0');
    // A negative length writes the payload's true size; any other value lets a case lie about the
    // length.
    qToBigEndian(quint32(length < 0 ? payload.size() : length), f.data());
    return f + payload;
}

} // namespace

TEST(HandOverMessage, KeepsOrderAndContentOfTheParameters)
{
    HandOverMessage sent{q("/home/ana/calls"),
                         {q("/usr/bin/tarvex"), q("Atlantic.vdt"), q(""), q("Ñandú – ü €.trf"), q("x")}};
    const QByteArray bytes = sent.toFrame();
    ASSERT_FALSE(bytes.isEmpty());

    // Received in pieces, as a socket may deliver it.
    HandOverMessage received;
    // Prefixes of 0 bytes, 3 bytes (shorter than the length word), half the frame and all but the
    // last byte must each report Incomplete, not Refused.
    for (qsizetype n : {qsizetype(0), qsizetype(3), bytes.size() / 2, bytes.size() - 1})
        EXPECT_EQ(HandOverMessage::fromFrame(bytes.left(n), &received), Status::Incomplete) << n;
    ASSERT_EQ(HandOverMessage::fromFrame(bytes, &received), Status::Complete);
    EXPECT_EQ(received.workingFolder, sent.workingFolder);
    EXPECT_EQ(received.arguments, sent.arguments);
}

TEST(HandOverMessage, RefusesWhatItCannotTrust)
{
    // The magic number fromFrame accepts; the "another magic" case below writes 1 in its place.
    const quint32 magic = 0x54565848;
    const auto good = [&](QDataStream& s) { s << magic << quint16(1) << q("/w") << quint32(1) << q("a"); };
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"trailing bytes", frame(good) + "x"},
        {"a length beyond the limit", frame(good, HandOverMessage::MaxFrameSize)},
        {"another magic",
         frame([&](QDataStream& s) { s << quint32(1) << quint16(1) << q("/w") << quint32(0); })},
        {"another version",
         frame([&](QDataStream& s) { s << magic << quint16(2) << q("/w") << quint32(0); })},
        {"more arguments than bytes",
         frame([&](QDataStream& s) { s << magic << quint16(1) << q("/w") << quint32(0xFFFFFFFF); })},
        {"an argument cut short",
         frame([&](QDataStream& s) { s << magic << quint16(1) << q("/w") << quint32(2) << q("a"); })},
        {"a string longer than the frame",
         frame([&](QDataStream& s) { s << magic << quint16(1) << quint32(4000) << quint32(0); })},
        {"an empty payload", frame([](QDataStream&) {})},
    };
    // Among the cases: a declared length of MaxFrameSize is too much because the 4-byte length
    // word comes on top, and since toFrame can reach exactly MaxFrameSize, the whole frame must
    // fit within that limit. An argument count far beyond the bytes left and a string length past
    // the frame's end are refused too.
    for (const auto& c : cases) {
        HandOverMessage m;
        m.workingFolder = q("untouched");
        // A refused frame leaves the target as it was, so the working folder still reads
        // "untouched".
        EXPECT_EQ(HandOverMessage::fromFrame(c.bytes, &m), Status::Refused) << c.what;
        EXPECT_EQ(m.workingFolder, q("untouched")) << c.what;
    }
    // A null target is accepted: the frame is still checked and reported Complete.
    EXPECT_EQ(HandOverMessage::fromFrame(frame(good), nullptr), Status::Complete);
}

TEST(HandOverMessage, ParametersBeyondTheLimitAreNotSent)
{
    // 65 536 bytes in all: what fits is sent, a little more is not.
    HandOverMessage m{q("/w"), {q("/usr/bin/tarvex"), QString()}};
    // The overhead is the frame with an empty second argument; QDataStream writes a QString as
    // UTF-16, two bytes per character, so filling the rest with half as many characters reaches
    // MaxFrameSize exactly.
    const qsizetype overhead = m.toFrame().size();
    m.arguments[1] = QString((HandOverMessage::MaxFrameSize - overhead) / 2, QLatin1Char('a'));
    EXPECT_EQ(m.toFrame().size(), HandOverMessage::MaxFrameSize);
    m.arguments[1].append(QLatin1Char('a'));
    // One more character, two more bytes, and toFrame returns nothing rather than an oversized
    // frame.
    EXPECT_TRUE(m.toFrame().isEmpty());
}

TEST(StartParameters, TakesTheDataFolderAndMakesFilesAbsolute)
{
    // The later "--data-dir=/srv/second" overrides "--data-dir /srv/tarvex"; relative files are
    // resolved against the working folder, so "../t/Other.trf" becomes "/home/ana/t/Other.trf"; an
    // empty argument is kept as an empty entry.
    const StartParameters p =
        StartParameters::parse({q("Atlantic.vdt"), q("--data-dir"), q("/srv/tarvex"), q("../t/Other.trf"),
                                q("/abs/x.trf"), q("-style"), q("--data-dir=/srv/second"), q("")},
                               q("/home/ana/calls"));
    EXPECT_EQ(p.dataFolder, q("/srv/second"));
    // "-style", an option the program does not know, names no file.
    EXPECT_EQ(p.files, (QStringList{q("/home/ana/calls/Atlantic.vdt"), q("/home/ana/t/Other.trf"),
                                    q("/abs/x.trf"), q("")}));

    // "--data-dir" with no value after it sets no data folder and is not taken as a file.
    const StartParameters unfinished = StartParameters::parse({q("a.trf"), q("--data-dir")}, q("/w"));
    EXPECT_EQ(unfinished.dataFolder, QString());
    EXPECT_EQ(unfinished.files, QStringList{q("/w/a.trf")});
    // After "--", an argument starting with a dash is taken as a file, and here it is kept as
    // given rather than made absolute.
    const StartParameters dashed = StartParameters::parse({q("--"), q("-odd.trf")}, q("/w"));
    EXPECT_EQ(dashed.files, QStringList{q("-odd.trf")});
}
