#pragma once

#include <QByteArray>
#include <QString>

namespace tarvex {

// The 8-bit character set of the program's files: Windows-1252. Names, texts and grid images are stored in
// it so that files stay readable by other copies of the program.
class Windows1252 final
{
public:
    // Characters without a Windows-1252 byte become '?'.
    static QByteArray encode(const QString& text);
    // Every byte has a character; the five bytes Windows-1252 leaves undefined map to U+0081 and the like.
    static QString decode(const char* data, qsizetype size);
    static QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }
};

} // namespace tarvex
