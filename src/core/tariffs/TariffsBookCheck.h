#pragma once

#include "common/DateFormat.h"

#include <QList>
#include <QString>

namespace tarvex::tariffs {

class TariffsBook;

// The record editor's checks over every row of every section of a tariffs book, and for each script tariff
// whether its script compiles: what `tarvex-cli tariffs check` lists.
class TariffsBookCheck final
{
public:
    struct Finding
    {
        QString section; // the page caption, "Port Access"
        int row = 0;     // the data row, from 1
        QString code;
        QString field; // the column, or "Script"
        QString message;
    };

    // `currency` is the settings' currency name; `dates` the format the validity cells are written in.
    static QList<Finding> check(TariffsBook& book, const QString& currency, const DateFormat& dates);
};

} // namespace tarvex::tariffs
