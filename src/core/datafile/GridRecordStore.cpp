#include "GridRecordStore.h"

#include "Crc32.h"
#include "GridImageCodec.h"
#include "TXSGDatafile.h"
#include "TXStringGrid.h"
#include "common/UserPrompt.h"

#include <QFileInfo>
#include <QMetaMethod>

namespace tarvex {

bool GridRecordStore::askAbortIgnore(TXStringGrid& grid, const QString& text)
{
    if (!grid.m_prompt)
        return false;
    UserMessage message;
    message.kind = MessageKind::Error;
    message.text = text;
    message.buttons = DialogButton::Abort | DialogButton::Ignore;
    message.defaultButton = DialogButton::Abort;
    return grid.m_prompt->ask(message) == DialogButton::Ignore;
}

int GridRecordStore::load(TXStringGrid& grid, const QString& Key, const QString& Caption)
{
    Q_EMIT grid.OnBeforeGridLoad();
    TXSGDatafile* datafile = grid.m_datafile.data();
    if (!datafile || datafile->FileName().isEmpty()) {
        Q_EMIT grid.OnLoadError();
        return TXStringGrid::LoadNoDatafile;
    }
    if (!QFileInfo::exists(datafile->FileName())) {
        Q_EMIT grid.OnLoadError();
        return TXStringGrid::LoadNoFile;
    }
    // A missing record leaves the stream as it was: the grid's last image.
    QByteArray stream = grid.m_image;
    const bool read = datafile->ReadStream(TXStringGrid::DatafileSection(), Key, stream) > 0;
    // A record beyond the grid limits is never decoded: it counts as a damaged record, and Ignore keeps the
    // grid's last image.
    const bool tooLarge = read && !GridImageCodec::checkLimits(stream).isEmpty();
    if (tooLarge)
        stream = grid.m_image;
    if (!read || tooLarge) {
        if (grid.isSignalConnected(QMetaMethod::fromSignal(&TXStringGrid::OnLoadError))) {
            Q_EMIT grid.OnLoadError();
        } else if (askAbortIgnore(grid, Caption + QStringLiteral("\r\nstored datafile is corrupted\r\n") +
                                            QStringLiteral("or its format does not match !\r\n"))) {
            grid.RebuildFromImage(stream);
        }
        if (grid.m_preContent) {
            for (const TXDefinedCell& cell : std::as_const(grid.m_definedCells)) {
                if (cell.Col >= grid.ColCount())
                    grid.setColCount(cell.Col + 1);
                if (cell.Row >= grid.RowCount())
                    grid.setRowCount(cell.Row + 1);
            }
            grid.writeDefinedCells();
            grid.RetakeImage();
        }
        return TXStringGrid::LoadNoRecord;
    }
    if (grid.m_dataCRCCheck) {
        const qint32 stored =
            datafile->ReadInteger(TXStringGrid::DatafileSection(), TXStringGrid::CrcKeyPrefix() + Key, 0);
        if (stored != static_cast<qint32>(Crc32::compute(stream))) {
            if (grid.isSignalConnected(QMetaMethod::fromSignal(&TXStringGrid::OnLoadCRCError))) {
                Q_EMIT grid.OnLoadCRCError();
            } else if (askAbortIgnore(
                           grid, Caption + QStringLiteral("\r\nstored datafile seems corrupted (CRC) !"))) {
                grid.RebuildFromImage(stream);
            }
            return TXStringGrid::LoadCRCError;
        }
    }
    grid.RebuildFromImage(stream);
    Q_EMIT grid.OnAfterGridLoad();
    return TXStringGrid::LoadOk;
}

bool GridRecordStore::save(TXStringGrid& grid, const QString& Key)
{
    grid.RetakeImage();
    Q_EMIT grid.OnBeforeGridSave();
    TXSGDatafile* datafile = grid.m_datafile.data();
    if (!datafile || datafile->FileName().isEmpty() || datafile->ReadOnly())
        return false;
    // The grid record and its CRC go into one group of accesses, so that the file on disk never holds a
    // new image beside an old CRC. A group the caller already opened is left for the caller to close.
    const bool ownGroup = !datafile->IsOpen();
    if (!datafile->Open())
        return false;
    bool saved =
        datafile->WriteStream(TXStringGrid::DatafileSection(), Key, grid.m_image) == grid.m_image.size();
    if (grid.m_dataCRCCheck) {
        const auto crc = static_cast<qint32>(Crc32::compute(grid.m_image));
        saved = datafile->WriteInteger(TXStringGrid::DatafileSection(), TXStringGrid::CrcKeyPrefix() + Key,
                                       crc) == 4 &&
                saved;
    }
    if (ownGroup)
        saved = datafile->Close() && saved;
    if (saved)
        Q_EMIT grid.OnAfterGridSave();
    return saved;
}

} // namespace tarvex
