#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tarvex::tariffscripts {

// The scripting reference: an HTML page listing what a tariff script can use, read from the engine itself
// (the host variables, routines and objects the tariff script host registers, the built-in routines,
// types and constants) so that it always matches the program that ships it.
class ScriptReference final
{
public:
    // The page, UTF-8.
    static QByteArray html();
    // The page's file name among the program's data files.
    static QString fileName() { return QStringLiteral("ScriptReference.html"); }

    // The address "&Library" opens, from the setting `efScriptLibURL`: a web address or an absolute path as
    // it is; a relative name (the default is the reference page's file name) in `dataFilesFolder`, the
    // folder of the program's installed data files.
    static QUrl libraryAddress(const QString& setting, const QString& dataFilesFolder);
};

} // namespace tarvex::tariffscripts
