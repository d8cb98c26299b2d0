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
// record) touches the original: the one way a command opens a tariffs file, read whole within the size
// limit and checked (magic, sizes, CRC) before any load. The book is loaded, and saved again, in the
// regional settings the file was written with (`stored()`), so its dates and separators come out as they
// went in; an estimate loads it in the command's settings instead.
class TariffsFileCopy final
{
public:
    TariffsFileCopy() = default;
    TariffsFileCopy(const TariffsFileCopy&) = delete;
    TariffsFileCopy& operator=(const TariffsFileCopy&) = delete;

    // Reads `source` whole, checks it and makes the copy. False, with the reason in `error`, when the file
    // cannot be read or is damaged (what the checks found is in problems()). `regional` are the command's
    // settings: what the file does not store of its own it is taken to have been written with.
    bool open(const QString& source, const RegionalSettings& regional, QString* error);
    // Loads the copy opened into `book`, in `regional` (the file's own, `stored()`, or an estimate's, whose
    // dates are then read as those settings write them). False, with the reason, when it did not load whole.
    bool loadInto(tariffs::TariffsBook& book, const RegionalSettings& regional, QString* error) const;
    // Opens `source` and loads the copy into `book` in the file's own regional settings.
    bool load(const QString& source, const RegionalSettings& regional, tariffs::TariffsBook& book,
              QString* error);
    // The bytes read, and the copy's path.
    const QByteArray& bytes() const { return m_bytes; }
    const QString& copyPath() const { return m_copy; }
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
    QByteArray m_bytes;
    QByteArray m_readHash;
    RegionalSettings m_stored;
    QStringList m_problems;
};

} // namespace tarvex::cli
