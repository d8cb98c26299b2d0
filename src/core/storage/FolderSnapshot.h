#pragma once

#include "calc/TextGrid.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvex::storage {

// The data folder as the calls one matrix worker estimates see it: the entries of its profile and scenario
// boxes listed once an extension, and each grid file (a tugs scenario) read once. The folder is not
// written while the calls run. Kept by one thread.
class FolderSnapshot final
{
public:
    // FolderEntries::list of the folder and extension, listed the first time.
    const QStringList& entries(const QString& folder, const QString& extension);

    // What a grid file gave: why it is damaged, or whether its grid loaded and the grid.
    struct GridFile
    {
        QStringList damage;
        bool loaded = false;
        calc::TextGrid grid;
    };
    // The file read by `read` the first time `path` is asked for with that many columns.
    const GridFile& gridFile(const QString& path, int columns, const std::function<GridFile()>& read);

private:
    QHash<QPair<QString, QString>, QStringList> m_entries;
    QHash<QPair<QString, int>, GridFile> m_grids;
};

} // namespace tarvex::storage
