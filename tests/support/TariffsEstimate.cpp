/*
 * Copies the tariffs file into the temporary folder and makes the copy owner-readable and
 * owner-writable. It then loads the copy into the book, opens the session over it and keeps the
 * session's wizard.
 */
#include "TariffsEstimate.h"

#include <QFile>

namespace tarvex::test {

TariffsEstimate::TariffsEstimate(const QString& tariffsPath, const QString& dataFolder) : book(prompt)
{
    const QString copy = work.filePath(QStringLiteral("estimate.trf"));
    QFile::copy(tariffsPath, copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    book.setCurrentTariffsPath(copy);
    book.LoadTariffsFile();
    session = std::make_unique<wizard::EstimateSession>(book, prompt, wizard::EstimateSettings{}, dataFolder);
    wizard = &session->wizard();
}

} // namespace tarvex::test
