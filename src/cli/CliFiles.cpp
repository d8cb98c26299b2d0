/*
 * Reads tariffs files for the commands and prints the reasons a read failed as "prefix: ..." lines
 * on the error stream, listing at most five problems of a damaged input and counting the rest.
 */
#include "CliFiles.h"

namespace tarvex::cli {

std::optional<tariffs::TariffsFileImage> CliFiles::readTariffs(const QString& path, const QString& prefix,
                                                               QTextStream& err)
{
    QString error;
    QStringList problems;
    auto image = tariffs::TariffsFileImage::read(path, &error, &problems);
    if (!image) {
        // When no problems are listed, the single error text is printed; otherwise the problems
        // are reported and the error text is not shown.
        if (problems.isEmpty())
            err << prefix << ": " << error << '\n';
        else
            reportDamage(err, prefix, path, QStringLiteral("tariffs file"), problems);
    }
    return image;
}

void CliFiles::reportDamage(QTextStream& err, const QString& prefix, const QString& path, const QString& kind,
                            const QStringList& problems)
{
    // For example, 8 problems print 5 lines and then "3 more problems".
    constexpr qsizetype shown = 5;
    for (qsizetype i = 0; i < problems.size() && i < shown; ++i)
        err << prefix << ": " << path << ": damaged " << kind << ": " << problems.at(i) << '\n';
    if (problems.size() > shown)
        err << prefix << ": " << path << ": " << problems.size() - shown << " more problems\n";
}

} // namespace tarvex::cli
