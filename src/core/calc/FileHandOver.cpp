/*
 * Picks what to do with a handed file from its extension, .vdt as a vessel profile or .trf as
 * tariffs, and records the last file handled so that a repeat is ignored.
 */
#include "FileHandOver.h"

namespace tarvex::calc {

FileHandOver::Decision FileHandOver::ProcessParams(const QStringList& arguments,
                                                   const QString& currentTariffsPath)
{
    if (PendingFile.isEmpty() && !arguments.isEmpty())
        PendingFile = arguments.first();
    if (PendingFile.isEmpty() || PendingFile == LastHandedFile)
        return {};
    // Set before the kind check, so a repeat of any file is ignored, even one of neither kind.
    LastHandedFile = PendingFile;
    const QString lower = PendingFile.toLower();
    if (lower.endsWith(QLatin1String(".vdt")) && ProfileToOpen != PendingFile) {
        ProfileToOpen = PendingFile;
        return {Action::OpenProfile, ProfileToOpen};
    }
    if (lower.endsWith(QLatin1String(".trf")) && currentTariffsPath != PendingFile)
        return {Action::LoadTariffs, PendingFile};
    return {};
}

} // namespace tarvex::calc
