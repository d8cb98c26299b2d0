#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace tarvex::tariffs {

class TariffsBook;

// The machine-independent text forms of a tariffs book, for the command line: TSV (one header line, one
// TAB-separated line per tariff row with its section's page caption first, LF line ends, validity dates
// as dd.MM.yyyy) and JSON.
class TariffsInterchange final
{
public:
    // The stored date format and separator of files written from the interchange forms.
    static QString dateFormat() { return QStringLiteral("dd.MM.yyyy"); }
    static QChar dateSeparator() { return QLatin1Char('.'); }
    static QByteArray tsvHeader();

    // Replaces the section grids' rows with the TSV's rows, in the TSV's order. Empty: done; otherwise the
    // reason the TSV was refused ("line 7: unknown section \"Docks\""), and the book is left unchanged.
    static QString importTsv(TariffsBook& book, const QByteArray& tsv);
    // Replaces the scripts grid with the *.spt files of `folder` (by file name), each keyed by its file name
    // without ".spt". Empty: done; otherwise the reason.
    static QString importScripts(TariffsBook& book, const QString& folder);

    // The book's rows in grid order (sections in their order, empty rows left out). Validity dates are
    // rewritten from the file's stored format into dd.MM.yyyy; a cell that does not convert stays as it is.
    static QByteArray exportTsv(const TariffsBook& book, const QString& storedFormat, QChar storedSeparator);
    static QByteArray exportJson(const TariffsBook& book, const QString& storedFormat, QChar storedSeparator);

    // One validity cell in the interchange form.
    static QString interchangeValidity(const QString& cell, const QString& storedFormat,
                                       QChar storedSeparator);
};

} // namespace tarvex::tariffs
