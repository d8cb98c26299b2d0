/*
 * Converts between a tariffs book and its TSV and JSON forms. Both imports fully check and gather
 * their input before touching any grid, so a refused input returns early with the grids unchanged.
 * Exports walk the sections in kTariffSections order and skip rows that have no text past the mark
 * column. They rewrite validity cells into dd.MM.yyyy through interchangeValidity. Column 0 is the
 * mark column: in TSV it carries the section caption, and on import it is cleared.
 */
#include "TariffsInterchange.h"

#include "TariffSections.h"
#include "TariffsBook.h"
#include "ValidityPeriod.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/Period.h"
#include "common/Windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarvex::tariffs {
namespace {

// The number of column titles, the mark column included; a TSV line has this many fields, with the
// section caption in the mark column's place.
constexpr int kColumns = static_cast<int>(kTariffColumnTitles.size());

// Column 0 is ignored, so a row that is only marked counts as blank.
bool isBlankRow(const QStringList& cells)
{
    for (int c = 1; c < cells.size(); ++c) {
        if (!cells.at(c).isEmpty())
            return false;
    }
    return true;
}

// Gives a grid its title row and `rows` as data rows (at least one, empty).
void replaceRows(TXStringGrid& grid, const QList<QStringList>& rows)
{
    const int columns = std::max(grid.ColCount(), kColumns);
    grid.setColCount(columns);
    grid.setRowCount(grid.FixedRows() + std::max<int>(1, static_cast<int>(rows.size())));
    for (int c = 0; c < columns; ++c)
        grid.setCells(c, 0,
                      c < kColumns ? QString(kTariffColumnTitles.at(static_cast<size_t>(c))) : QString());
    for (int r = 0; r < grid.RowCount() - grid.FixedRows(); ++r) {
        const QStringList row = r < rows.size() ? rows.at(r) : QStringList();
        for (int c = 0; c < columns; ++c)
            grid.setCells(c, grid.FixedRows() + r, c < row.size() ? row.at(c) : QString());
    }
}

} // namespace

QByteArray TariffsInterchange::tsvHeader()
{
    QStringList titles{QStringLiteral("Section")};
    // Column 0's title is replaced by "Section".
    for (size_t c = 1; c < kTariffColumnTitles.size(); ++c)
        titles.append(kTariffColumnTitles.at(c));
    return titles.join(QLatin1Char('\t')).toUtf8();
}

// tsv := header LF { row LF } ; row := section TAB code TAB ... TAB remark (10 fields)
QString TariffsInterchange::importTsv(TariffsBook& book, const QByteArray& tsv)
{
    // A final LF leaves an empty last piece, which is dropped; a CR is removed from each line, so
    // CRLF input is accepted too.
    QList<QByteArray> lines = tsv.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const auto chomp = [](QByteArray line) {
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    };
    // The header must match exactly once any CR is removed.
    if (lines.isEmpty() || chomp(lines.first()) != tsvHeader())
        return QStringLiteral("line 1: the header must be \"") + QString::fromUtf8(tsvHeader()) +
               QLatin1Char('"');

    // One list of rows per section tag, filled in TSV order.
    QList<QList<QStringList>> sections(TariffsBook::SectionCount);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(chomp(lines.at(i)));
        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        if (line.isEmpty())
            continue;
        // Counted before the line is split: a line of many TABs is refused as it stands.
        const qsizetype tabs = line.count(QLatin1Char('\t'));
        // Example: with 10 columns a line needs 9 TABs; a line with 8 is reported as "9 fields, 10
        // expected".
        if (tabs != kColumns - 1)
            return where + QStringLiteral("%1 fields, %2 expected").arg(tabs + 1).arg(kColumns);
        const QStringList fields = line.split(QLatin1Char('\t'));
        const TariffSection* section = sectionByCaption(fields.first());
        if (!section)
            return where + QStringLiteral("unknown section \"") + fields.first() + QLatin1Char('"');
        // The title row counts as one of the grid's rows.
        if (sections[section->tag].size() + 1 >= InputLimits::GridRows)
            return where + QStringLiteral("more than %1 rows in the section \"%2\"")
                               .arg(InputLimits::GridRows)
                               .arg(section->caption);
        QStringList row = fields;
        // The rest of the fields keep their column positions.
        row[0].clear(); // the mark column starts empty
        sections[section->tag].append(row);
    }
    // Reached only when every line passed, so the grids are replaced all together or not at all.
    for (int tag = 0; tag < TariffsBook::SectionCount; ++tag)
        replaceRows(book.sectionGrid(tag), sections.at(tag));
    return {};
}

QString TariffsInterchange::importScripts(TariffsBook& book, const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return QStringLiteral("no folder ") + folder;
    QList<QStringList> rows;
    // Only regular files matching *.spt, ordered by name without regard to case.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.spt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // At most GridRows - 1 files are accepted, as the message states.
    if (files.size() >= InputLimits::GridRows)
        return QStringLiteral("%1 scripts in %2, more than the limit of %3")
            .arg(files.size())
            .arg(folder)
            .arg(InputLimits::GridRows - 1);
    // Sizes are added up before each file is read, so the check stops at the first file that
    // pushes the total for all scripts past the limit for a whole tariffs file.
    qint64 total = 0;
    for (const QFileInfo& info : files) {
        // The scripts all go into one tariffs file.
        total += info.size();
        if (total > InputLimits::DatafileBytes)
            return InputFile::tooLarge(folder, InputFile::sizeText(InputLimits::DatafileBytes),
                                       QStringLiteral("the scripts of a tariffs file"));
        QString error;
        const auto text =
            InputFile::read(info.filePath(), InputLimits::ScriptBytes, QStringLiteral("a script"), &error);
        if (!text)
            return error;
        if (!InputFile::isText(*text))
            return InputFile::notText(info.filePath(), QStringLiteral("a script"));
        // Each row is the code, the decoded text and two empty cells; value(c) gives an empty text
        // for any column past these four.
        rows.append({info.completeBaseName(), Windows1252::decode(*text), QString(), QString()});
    }
    TXStringGrid& scripts = book.xsgScripts();
    // At least one data row, as in replaceRows.
    scripts.setRowCount(scripts.FixedRows() + std::max<int>(1, static_cast<int>(rows.size())));
    for (int r = 0; r < scripts.RowCount() - scripts.FixedRows(); ++r) {
        for (int c = 0; c < scripts.ColCount(); ++c)
            scripts.setCells(c, scripts.FixedRows() + r, r < rows.size() ? rows.at(r).value(c) : QString());
    }
    return {};
}

QString TariffsInterchange::interchangeValidity(const QString& cell, const QString& storedFormat,
                                                QChar storedSeparator)
{
    // A cell that is not a period is returned unchanged, and so is one where either date fails to
    // convert.
    const auto texts = Period::split(cell);
    if (!texts)
        return cell;
    const DateFormat target(dateFormat(), dateSeparator());
    const auto from = convertStoredDate(texts->first, storedFormat, storedSeparator, target);
    const auto to = convertStoredDate(texts->last, storedFormat, storedSeparator, target);
    if (!from || !to)
        return cell;
    return Period::join(*from, *to);
}

QByteArray TariffsInterchange::exportTsv(const TariffsBook& book, const QString& storedFormat,
                                         QChar storedSeparator)
{
    QByteArray out = tsvHeader() + '\n';
    for (const TariffSection& section : kTariffSections) {
        const TXStringGrid& grid = book.sectionGrid(section.tag);
        // The validity column is found by title in each grid; when it is missing or out of range,
        // no cell is rewritten.
        const int validity = grid.FindColumnByTitle(columnTitle(column::Validity));
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            QStringList cells = grid.RowCells(r);
            if (isBlankRow(cells))
                continue;
            // Short rows are padded with empty cells and extra columns are cut, so every line has
            // kColumns fields.
            cells.resize(kColumns);
            if (validity >= 0 && validity < kColumns)
                cells[validity] = interchangeValidity(cells.at(validity), storedFormat, storedSeparator);
            // The section caption takes the mark column's place.
            cells[0] = section.caption;
            out += cells.join(QLatin1Char('\t')).toUtf8() + '\n';
        }
    }
    return out;
}

QByteArray TariffsInterchange::exportJson(const TariffsBook& book, const QString& storedFormat,
                                          QChar storedSeparator)
{
    QJsonArray sections;
    for (const TariffSection& section : kTariffSections) {
        const TXStringGrid& grid = book.sectionGrid(section.tag);
        const int validity = grid.FindColumnByTitle(columnTitle(column::Validity));
        QJsonArray rows;
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            const QStringList cells = grid.RowCells(r);
            if (isBlankRow(cells))
                continue;
            QJsonObject row;
            for (int c = 1; c < kColumns && c < cells.size(); ++c) {
                // Keys use the grid's own column title and fall back on the standard title when
                // that is empty; column 0 is left out.
                const QString title =
                    grid.Cells(c, 0).isEmpty() ? QString(kTariffColumnTitles.at(c)) : grid.Cells(c, 0);
                row.insert(title, c == validity
                                      ? interchangeValidity(cells.at(c), storedFormat, storedSeparator)
                                      : cells.at(c));
            }
            rows.append(row);
        }
        sections.append(QJsonObject{{QStringLiteral("section"), QString(section.caption)},
                                    {QStringLiteral("grid"), QString(section.gridName)},
                                    {QStringLiteral("rows"), rows}});
    }
    QJsonArray scripts;
    const TXStringGrid& grid = book.xsgScripts();
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        // A script row is skipped only when both its name and its source are empty.
        if (grid.Cells(0, r).isEmpty() && grid.Cells(1, r).isEmpty())
            continue;
        scripts.append(QJsonObject{{QStringLiteral("name"), grid.Cells(0, r)},
                                   {QStringLiteral("source"), grid.Cells(1, r)}});
    }
    const QJsonObject root{
        {QStringLiteral("subject"), QJsonObject{{QStringLiteral("operation"), book.subjectOperation()},
                                                {QStringLiteral("name"), book.subjectName()}}},
        {QStringLiteral("sections"), sections},
        {QStringLiteral("scripts"), scripts}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace tarvex::tariffs
