#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::settings {

// The five proforma templates as the composition uses them: each memo text split into lines.
struct ProformaTemplates
{
    QStringList introduction;
    QStringList item;
    QStringList section;
    QStringList note;
    QStringList ending;

    // A memo text split at its line breaks ("\r\n", "\n" or "\r"); a final line break does not make a further
    // empty line and an empty text has no lines.
    static QStringList linesOf(const QString& text);

    // The default texts, with "\r\n" line breaks (the item's first character is the bullet U+2022).
    static QString defaultIntroduction();
    static QString defaultItem();
    static QString defaultSection();
    static QString defaultNote();
    static QString defaultEnding();
};

} // namespace tarvex::settings
