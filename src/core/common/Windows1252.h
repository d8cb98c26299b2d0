#pragma once

#include <QByteArray>
#include <QString>

namespace tarvex {

// The program's 8-bit character set, Windows-1252 ("WinAnsi"), in its two uses.
//
// Stored texts (names, texts and grid images of the keyed data files): every byte has a character, so any
// file reads and writes back unchanged; the five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) read as the control characters of the same number.
//
// Documents (the standard PDF fonts, RTF): only printable characters of the code page have a byte.
class Windows1252 final
{
public:
    // Characters without a Windows-1252 byte become '?', one per UTF-16 unit.
    static QByteArray encode(const QString& text);
    static QString decode(const char* data, qsizetype size);
    static QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }

    // The byte of a printable character (TAB included) in a document, or 0 when the code page has none:
    // control characters and the five unassigned bytes have none.
    static unsigned char printableByte(char32_t ch);
    // A document's text: a TAB becomes a blank, and every character without a printable byte (a pair of
    // UTF-16 surrogates counts as one character) becomes `replacement`. The result never holds a NUL byte.
    static QByteArray encodePrintable(const QString& text, char replacement = '?');
};

} // namespace tarvex
