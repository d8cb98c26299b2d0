#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvex::wizard {

// One call of an estimate matrix: a vessel profile, or a call description (as `CallDescription` applies
// it), or what kept it from being read.
struct MatrixCall
{
    QString name;        // the file's name, "vessels.tsv:Aegean Star", "history 12"
    QString profilePath; // a vessel profile (.vdt), or empty
    QJsonObject description;
    QString unreadable; // why the call could not be read; the matrix reports it for every tariffs file

    // The calls of `paths`: a .vdt profile, a .json call description, a table of calls in the form of the
    // sample vessels.tsv (one call a row), or a folder of those (its files in name order). A file that
    // cannot be read gives one call that says why.
    static QList<MatrixCall> fromPaths(const QStringList& paths);
    static QList<MatrixCall> fromFile(const QString& path);
    // The rows of a calls table: a header of column titles (Vessel name, Type, Period, GT, NT, LOA, Beam,
    // HP, Bow thruster, Stern thruster, Cargo, TCL, TCD, Containers loaded, Containers discharged, Water
    // tons, Water barge hours, kWh, Floating barrier meters, Residues tons), TAB-separated; numbers with
    // "." as decimal point; the period's dates dd.MM.yyyy, rewritten in the machine's short date format.
    static QList<MatrixCall> fromTable(const QByteArray& tsv, const QString& fileName);
};

} // namespace tarvex::wizard
