/*
 * Maps Unicode code points to Windows-1252 bytes. byteOf first checks the ranges where the byte
 * equals the code point, then searches the table for bytes 0x80..0x9F. encode walks a text by code
 * point, and a 0 from byteOf means "no byte".
 */
#include "WinAnsi.h"

#include <QStringView>

namespace tarvex::proforma {
namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves unassigned.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

unsigned char WinAnsi::byteOf(char32_t ch)
{
    // 0x7F and code points 0x80..0x9F are not taken as their own bytes; they only match through
    // the table.
    if (ch == U'\t' || (ch >= 0x20 && ch < 0x7F) || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    for (int i = 0; i < 32; ++i) {
        // Zero entries are skipped so that code point 0 never matches an unassigned byte. A match
        // at index i gives byte 0x80 + i.
        if (kHighControls[i] != 0 && kHighControls[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

QByteArray WinAnsi::encode(const QString& text, char replacement)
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
        const unsigned char b = byteOf(ch);
        // TAB survives byteOf as byte 9 and becomes a blank only here. Byte 0 means "no byte" and
        // takes `replacement`.
        if (b == '\t')
            out.append(' ');
        else if (b == 0)
            out.append(replacement);
        else
            out.append(static_cast<char>(b));
    }
    return out;
}

} // namespace tarvex::proforma
