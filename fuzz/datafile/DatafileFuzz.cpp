// Opens arbitrary bytes as a keyed data file and loads a grid from it. The first byte picks the cipher
// (program key, no key, older variant) and whether the grid checks its CRC; the rest is the file.
#include "common/ScriptedPrompt.h"
#include "datafile/TXSGDatafile.h"
#include "datafile/TXStringGrid.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace tarvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.trf"));
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    TXSGDatafile datafile;
    datafile.setFileName(path);
    if (mode & 1)
        datafile.setEncriptKey(QString());
    datafile.setOldEncript(mode & 2);

    ScriptedPrompt prompt({QStringLiteral("Ignore"), QStringLiteral("Ignore")});
    TXStringGrid grid(QStringLiteral("xsgQuay"));
    grid.setDatafile(&datafile);
    grid.setPrompt(&prompt);
    grid.setDataCRCCheck(mode & 4);
    grid.setColSortDefault(mode & 8 ? 1 : -1);
    TXStringColumn numeric;
    numeric.NumericOnly = true;
    grid.setColumn(2, numeric);
    grid.LoadFromDatafile(QStringLiteral("xsgQuay"));
    grid.LoadFromDatafile(QStringLiteral("$test"), QStringLiteral("xsgQuay"));
    grid.DeleteEmptyRows();
    grid.RetakeImage();
    datafile.ReadInteger(QStringLiteral("Tariffs"), QStringLiteral("Count"), 0);
    datafile.RecordNames();
    // Nothing was written: Close must not touch the file.
    datafile.Close();
    return 0;
}
