#include "Windows1252.h"

#include <QStringView>

namespace tarvex {
namespace {

// Bytes 0x80 to 0x9F; the others equal their Latin-1 code point. The five unassigned bytes keep their own
// number, a control character.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of one of the table's characters beyond Latin-1, or 0.
unsigned char highByte(char32_t ch)
{
    for (int i = 0; i < 32; ++i) {
        if (kHighTable[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

char storedByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    const unsigned char b = highByte(c);
    return b != 0 ? static_cast<char>(b) : '?';
}

} // namespace

QByteArray Windows1252::encode(const QString& text)
{
    QByteArray bytes;
    bytes.resize(text.size());
    char* out = bytes.data();
    for (const QChar c : text)
        *out++ = storedByte(c.unicode());
    return bytes;
}

QString Windows1252::decode(const char* data, qsizetype size)
{
    // Without a byte of 0x80 to 0x9F the text is Latin-1, which Qt widens many bytes at a time.
    if (size > 0) {
        qsizetype i = 0;
        while (i < size && (static_cast<unsigned char>(data[i]) & 0xE0) != 0x80)
            ++i;
        if (i == size)
            return QString::fromLatin1(data, size);
    }
    QString text;
    text.resize(size);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? kHighTable[b - 0x80] : char16_t(b));
    }
    return text;
}

unsigned char Windows1252::printableByte(char32_t ch)
{
    if (ch == U'\t' || (ch >= 0x20 && ch < 0x7F) || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    // The unassigned bytes stand for control characters (below 0x100), which have no printable byte.
    return ch > 0xFF ? highByte(ch) : 0;
}

QByteArray Windows1252::encodePrintable(const QString& text, char replacement)
{
    QByteArray out;
    out.reserve(text.size());
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        char32_t ch = view[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < view.size() && view[i + 1].isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(view[i], view[i + 1]);
            ++i;
        }
        const unsigned char b = printableByte(ch);
        if (b == '\t')
            out.append(' ');
        else if (b == 0)
            out.append(replacement);
        else
            out.append(static_cast<char>(b));
    }
    return out;
}

} // namespace tarvex
