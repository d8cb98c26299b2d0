/*
 * Builds the files a wizard test hands to the program: a vessel profile written as a record file,
 * and a writable copy of the default tariffs, each at the caller's path.
 */
#include "HandedFiles.h"

#include "common/DataFolder.h"
#include "storage/DatafileRecordFile.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace tarvex::test {

void writeProfile(const QString& path, const QString& vesselName, const DateFormat& dates)
{
    const QString profile = QStringLiteral("VesselProfile");
    storage::DatafileRecordFile f;
    f.open(path);
    // The date format and separator go in with the profile, so the reading program parses the call
    // period below in the same `dates` format that wrote it.
    f.writeString(QStringLiteral("DateFmt"), QStringLiteral("ShortDateFormat"), dates.format());
    f.writeString(QStringLiteral("DateSep"), QStringLiteral("DateSeparator"), QString(dates.separator()));
    f.writeString(profile, QStringLiteral("efVesselName"), vesselName);
    f.writeString(profile, QStringLiteral("efCallPeriod"),
                  dates.toString(QDate(2026, 4, 6)) + QStringLiteral(" - ") +
                      dates.toString(QDate(2026, 4, 11)));
    f.writeFloat(profile, QStringLiteral("efVesselGT"), 31250);
    f.writeFloat(profile, QStringLiteral("efVesselLOA"), 189.99);
    f.writeFloat(profile, QStringLiteral("efVesselNT"), 18540);
    f.writeString(profile, QStringLiteral("flcbTypes.CurrentItem"), QStringLiteral("B.Carrier <mer>"));
    f.close();
}

bool copyDefaultTariffs(const QString& path)
{
    // QFile::copy refuses to overwrite, so any earlier copy is removed first.
    QFile::remove(path);
    // The copy may keep a read-only source's permissions, so owner write is added; false if either
    // step fails.
    return QFile::copy(QDir(DataFolder::defaultsFolder()).filePath(QStringLiteral("Default.trf")), path) &&
           QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
}

} // namespace tarvex::test
