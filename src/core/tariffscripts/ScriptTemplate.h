#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvex::tariffscripts {

// The text "&New" puts into the script editor, and the tug lines handed to scripts.
class ScriptTemplate final
{
public:
    // The fifty template lines.
    static QStringList templateLines();
    // A new script for the tariff `prefix` + `number`: the template, with the tug record, the tug array
    // and the sample tug lines when `tugsSection`, and the first line "program <prefix><number>;".
    static QString newScript(const QString& prefix, const QString& number, bool tugsSection);

    // The tug totals of one movement and the tug lines scripts read (rows of "Hours", "Minutes", "HP",
    // "Lines" cells; a row with every cell empty, or whose hours and minutes both read 0, is no tug).
    struct TugSummary
    {
        int tugs = 0;
        double hours = 0.0;      // TTHRS
        double minutes = 0.0;    // TTMNS
        double lines = 0.0;      // TTLS
        double horsePower = 0.0; // TTHP
        QString text;            // TugValuesText
    };
    static TugSummary summarizeTugs(const QList<QStringList>& rows);
    static QString TugValuesText(const QList<QStringList>& rows) { return summarizeTugs(rows).text; }

    // Replaces what stands between "// tugs values begin" and the first "// tugs values end" by `tugLines`;
    // a text without both markers is returned unchanged.
    static QString insertTugValues(const QString& script, const QString& tugLines);
};

} // namespace tarvex::tariffscripts
