#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QTemporaryDir;

namespace tarvex::tariffs {

class TariffsBook;

// A tariffs file read whole and checked once, so that any number of books (one a thread) can be loaded
// from it while the file itself is never touched again: each load goes through a private copy, since a
// load may convert the dates and write the copy back.
class TariffsFileImage final
{
public:
    // The file at `path` read and checked. Nothing, with the reason in `error` (and what the checks found in
    // `problems`), when it cannot be read or is no whole tariffs file.
    static std::optional<TariffsFileImage> read(const QString& path, QString* error,
                                                QStringList* problems = nullptr);

    const QString& path() const { return m_path; }
    const QByteArray& bytes() const { return m_bytes; }

    // Loads `book` from a copy named `name` in `scratch`. False, with the reason, when it did not load whole.
    bool loadInto(TariffsBook& book, const QTemporaryDir& scratch, const QString& name, QString* error) const;

private:
    QString m_path;
    QByteArray m_bytes;
};

} // namespace tarvex::tariffs
