/*
 * Turns paths into the calls of an estimate matrix. fromPaths expands folders and passes each file
 * to fromFile, which chooses by suffix: a .vdt profile is only located, .tsv and .txt tables go to
 * fromTable, and anything else is parsed as a JSON call description. fromTable finds every
 * kColumns title in the header, then converts each row's cells with cellValue into description
 * members named by the column keys. A file or row that cannot be read comes back as a call whose
 * unreadable says why.
 */
#include "MatrixCall.h"

#include "common/DateFormat.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/Period.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace tarvex::wizard {
namespace {

// `title` is looked up among the header's titles, `key` names the description member that gets the
// cell's value, and `kind` picks cellValue's conversion.
struct Column
{
    const char* title;
    const char* key;
    enum Kind { Text, Number, Switch, Dates } kind;
};

// Values enter each description in this order, and a row stops at its first bad cell. The vessel
// name must stay first, because fromTable reads columnOf[0] for the call's name.
const Column kColumns[] = {
    {"Vessel name", "efVesselName", Column::Text},
    {"Type", "vesselType", Column::Text},
    {"Period", "efCallPeriod", Column::Dates},
    {"GT", "efVesselGT", Column::Number},
    {"NT", "efVesselNT", Column::Number},
    {"LOA", "efVesselLOA", Column::Number},
    {"Beam", "efVesselBEAM", Column::Number},
    {"HP", "efVesselHP", Column::Number},
    {"Bow thruster", "cbfBowThruster", Column::Switch},
    {"Stern thruster", "cbfSternThruster", Column::Switch},
    {"Cargo", "efCargoName", Column::Text},
    {"TCL", "efVesselTCL", Column::Number},
    {"TCD", "efVesselTCD", Column::Number},
    {"Containers loaded", "efVesselCTNL", Column::Number},
    {"Containers discharged", "efVesselCTND", Column::Number},
    {"Water tons", "efSvcWater", Column::Number},
    {"Water barge hours", "efSvcWaterBH", Column::Number},
    {"kWh", "efSvcPower", Column::Number},
    {"Floating barrier meters", "efFBLength", Column::Number},
    {"Residues tons", "efResidColl", Column::Number},
};

MatrixCall unreadableCall(const QString& name, const QString& why)
{
    MatrixCall call;
    call.name = name;
    call.unreadable = why;
    return call;
}

// The period as the table writes it, in the machine's short date format; as given when it does not read.
QString machinePeriod(const QString& cell)
{
    const auto period = Period::read(cell, DateFormat(QStringLiteral("dd/MM/yyyy"), QLatin1Char('.')));
    return period ? period->write() : cell;
}

// Switch takes exactly "1" or "0", untrimmed. A Number cell that is blank after trimming becomes
// 0; otherwise it is read with "." as decimal point, so "12,5" fails. A failure sets `problem` but
// still returns a value: null for Switch, 0 for Number.
QJsonValue cellValue(const Column& column, const QString& cell, QString* problem)
{
    switch (column.kind) {
    case Column::Text:
        return cell;
    case Column::Dates:
        return machinePeriod(cell);
    case Column::Switch:
        if (cell == QLatin1String("1") || cell == QLatin1String("0"))
            return cell == QLatin1String("1");
        *problem = QString::fromLatin1(column.title) + QStringLiteral(": 0 or 1 expected, not ") + cell;
        return {};
    case Column::Number:
        break;
    }
    if (cell.trimmed().isEmpty())
        return 0.0;
    bool ok = false;
    const double value = cell.trimmed().toDouble(&ok);
    if (!ok)
        *problem = QString::fromLatin1(column.title) + QStringLiteral(": a number expected, not ") + cell;
    return value;
}

} // namespace

QList<MatrixCall> MatrixCall::fromTable(const QByteArray& tsv, const QString& fileName)
{
    QString text = QString::fromUtf8(tsv);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Blank lines are dropped before numbering, so `r` counts only non-empty lines; a reported row
    // number r + 1 counts the header as row 1.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return {unreadableCall(fileName, QStringLiteral("an empty table of calls"))};
    // Titles may come in any order among other columns, and the first of a repeated title wins.
    // One missing title makes the whole file a single unreadable call.
    const QStringList titles = lines.first().split(QLatin1Char('\t'));
    std::vector<int> columnOf;
    for (const Column& column : kColumns) {
        const auto at = titles.indexOf(QString::fromLatin1(column.title));
        if (at < 0)
            return {
                unreadableCall(fileName, QStringLiteral("no column ") + QString::fromLatin1(column.title))};
        columnOf.push_back(int(at));
    }
    QList<MatrixCall> calls;
    for (qsizetype r = 1; r < lines.size(); ++r) {
        const QStringList cells = lines.at(r).split(QLatin1Char('\t'));
        MatrixCall call;
        QString problem;
        // The bad cell's value is still inserted, and the later columns are left out. A short row
        // reads its missing cells as empty: a switch then fails and a number becomes 0.
        for (std::size_t c = 0; c < columnOf.size() && problem.isEmpty(); ++c) {
            const Column& column = kColumns[c];
            const QJsonValue value = cellValue(column, cells.value(columnOf[c]), &problem);
            call.description.insert(QString::fromLatin1(column.key), value);
        }
        const QString vessel = cells.value(columnOf[0]).trimmed();
        // E.g. "vessels.tsv:3" for the third data row without a vessel name. Every data row gives
        // a call, readable or not.
        call.name = fileName + QLatin1Char(':') + (vessel.isEmpty() ? QString::number(r) : vessel);
        if (!problem.isEmpty())
            call.unreadable =
                QStringLiteral("row ") + QString::number(r + 1) + QStringLiteral(": ") + problem;
        calls.append(call);
    }
    return calls;
}

QList<MatrixCall> MatrixCall::fromFile(const QString& path)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("vdt")) {
        if (!info.isFile())
            return {unreadableCall(fileName, QStringLiteral("no profile ") + path)};
        MatrixCall call;
        call.name = fileName;
        call.profilePath = info.absoluteFilePath();
        return {call};
    }
    QString error;
    // Any suffix other than tsv or txt, .json or not, is read as a JSON call description under its
    // own size limit.
    const bool table = suffix == QLatin1String("tsv") || suffix == QLatin1String("txt");
    const auto data = InputFile::read(
        path, table ? InputLimits::TableBytes : InputLimits::DescriptionBytes,
        table ? QStringLiteral("a table of calls") : QStringLiteral("a call description"), &error);
    if (!data)
        return {unreadableCall(fileName, error)};
    if (table)
        return fromTable(*data, fileName);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &parseError);
    if (!document.isObject())
        return {unreadableCall(fileName, parseError.error != QJsonParseError::NoError
                                             ? parseError.errorString()
                                             : QStringLiteral("a JSON object expected"))};
    MatrixCall call;
    call.name = fileName;
    call.description = document.object();
    return {call};
}

QList<MatrixCall> MatrixCall::fromPaths(const QStringList& paths)
{
    QList<MatrixCall> calls;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir()) {
            calls << fromFile(path);
            continue;
        }
        const QDir folder(path);
        // Not recursive, and only .vdt, .json and .tsv files are taken: a .txt table inside a
        // folder is skipped, though fromFile reads one named directly.
        const QStringList names =
            folder.entryList({QStringLiteral("*.vdt"), QStringLiteral("*.json"), QStringLiteral("*.tsv")},
                             QDir::Files, QDir::Name);
        for (const QString& name : names)
            calls << fromFile(folder.filePath(name));
    }
    return calls;
}

} // namespace tarvex::wizard
