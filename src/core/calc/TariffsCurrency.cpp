/*
 * Finds which currencies the tariffs' charge base cells name and compares them with the settings'
 * currency. used scans the charge base column of each section grid below the title row, counts
 * each name, and orders the names by count. mismatch accepts the settings currency if any name
 * equals it; otherwise it reports the most used name.
 */
#include "TariffsCurrency.h"

#include "tariffs/TariffSections.h"

#include "CellGrid.h"

#include <QHash>

#include <algorithm>

namespace tarvex::calc {

QStringList TariffsCurrency::used(const std::array<CellGrid*, SectionCount>& sections)
{
    QStringList names;
    QHash<QString, int> counts;
    for (const CellGrid* grid : sections) {
        // A section without a grid or without a charge base column adds nothing.
        if (!grid)
            continue;
        const int column = grid->findColumnByTitle(tariffs::columnTitle(tariffs::column::ChargeBase));
        if (column < 0)
            continue;
        for (int r = 1; r < grid->rowCount(); ++r) {
            const QString cell = grid->cell(column, r);
            // The unit part ends at the first comma and the currency at the first slash, so
            // "Euro/gtu, 150" gives "Euro"; a cell without a comma is taken whole, since indexOf
            // gives -1 and left(-1) returns the entire string.
            const QString name =
                cell.left(cell.indexOf(QLatin1Char(','))).section(QLatin1Char('/'), 0, 0).trimmed();
            if (name.isEmpty())
                continue;
            if (!counts.contains(name))
                names.append(name);
            ++counts[name];
        }
    }
    // stable_sort keeps the order met among equal counts; for example, Euro 3, USD 3 and GBP 5,
    // met in that order, sort as GBP, Euro, USD.
    std::stable_sort(names.begin(), names.end(), [&counts](const QString& a, const QString& b) {
        return counts.value(a) > counts.value(b);
    });
    return names;
}

QString TariffsCurrency::mismatch(const std::array<CellGrid*, SectionCount>& sections,
                                  const QString& currencyName)
{
    const QStringList names = used(sections);
    const QString wanted = currencyName.trimmed();
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return {};
    }
    // value(0) gives an empty string when no name was found, so tariffs naming no currency never
    // report a mismatch.
    return names.value(0);
}

QString TariffsCurrency::profileNotLoadedMessage(const QString& profileName, const QString& settingsCurrency,
                                                 const QString& tariffsCurrency)
{
    return QStringLiteral("The tariffs charge in \"%1\", but the currency of the settings is \"%2\".\r\n"
                          "The vessel profile \"%3\" is not loaded: set the currency name of the settings to "
                          "the tariffs' one, then load it again.")
        .arg(tariffsCurrency, settingsCurrency.trimmed(), profileName);
}

} // namespace tarvex::calc
