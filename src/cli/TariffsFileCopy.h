#pragma once

#include "common/RegionalSettings.h"
#include "common/ScratchFolder.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tarvex::tariffs {
class TariffsBook;
}

namespace tarvex::cli {

// A tariffs file read through a private copy, so that nothing a load does (a date conversion, a missing
// record) touches the original. The book is loaded, and saved again, under the regional settings the file
// was written with, so its dates and separators come out as they went in.
class TariffsFileCopy final
{
public:
    TariffsFileCopy() = default;
    TariffsFileCopy(const TariffsFileCopy&) = delete;
    TariffsFileCopy& operator=(const TariffsFileCopy&) = delete;

    // Copies `source` and loads the copy into `book`. False, with the reason in `error`, when the file
    // cannot be read.
    bool load(const QString& source, tariffs::TariffsBook& book, QString* error);
    // The date format, date separator and decimal separator the file was saved with.
    const RegionalSettings& stored() const { return m_stored; }
    // What the file's checks found when `load` refused a damaged file (bad magic, sizes, CRC).
    const QStringList& problems() const { return m_problems; }
    // Saves the book into the copy, then writes the copy's bytes over `target` with the atomic writer
    // (other records of the source file are kept). False, with the reason in `error`, on failure. When
    // `target` is the source itself, it is replaced only when it still holds what `load` read (another
    // writer's change is never lost: this one is refused instead).
    bool saveTo(tariffs::TariffsBook& book, const QString& target, QString* error);

private:
    QTemporaryDir m_work{ScratchFolder::pattern()};
    QString m_copy;
    QString m_source;
    QByteArray m_readHash;
    RegionalSettings m_stored;
    QStringList m_problems;
};

} // namespace tarvex::cli
