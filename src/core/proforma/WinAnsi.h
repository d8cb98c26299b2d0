#pragma once

#include <QByteArray>
#include <QString>

namespace tarvex::proforma {

// The Windows-1252 ("WinAnsi") code page that the standard PDF fonts and RTF documents use.
class WinAnsi final
{
public:
    // The byte of a character in Windows-1252, or 0 when the code page has no such character.
    // Control characters other than TAB have no byte either.
    static unsigned char byteOf(char32_t ch);
    // Encodes a text: a TAB becomes a blank, and every character outside the code page (a pair of UTF-16
    // surrogates counts as one character) becomes `replacement`. The result never holds a NUL byte.
    static QByteArray encode(const QString& text, char replacement = '?');
};

} // namespace tarvex::proforma
