#include "DatafileCommand.h"

#include "datafile/Crc32.h"
#include "datafile/DatafileFormat.h"
#include "datafile/DatafileKey.h"
#include "datafile/GridImageCodec.h"
#include "datafile/TXStringGrid.h"
#include "common/Windows1252.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <cstring>

namespace tarvex::cli {

namespace {

// The CRC state of a grid record.
struct GridDump
{
    QList<QStringList> rows;
    QString crcState; // "ok", "mismatch" or "missing"
    quint32 computed = 0;
    quint32 stored = 0;
};

QByteArray upToZero(const QByteArray& data)
{
    const void* zero = std::memchr(data.constData(), 0, std::size_t(data.size()));
    return zero ? data.left(static_cast<const char*>(zero) - data.constData()) : data;
}

// Control characters written as escapes, so a record's text stays on one line.
QString printable(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

bool isGridRecord(const DatafileRecord& record)
{
    return record.section.compare(TXStringGrid::DatafileSection(), Qt::CaseInsensitive) == 0 &&
           !record.key.startsWith(TXStringGrid::CrcKeyPrefix(), Qt::CaseInsensitive);
}

GridDump dumpGrid(const DatafileContent& content, const DatafileRecord& record)
{
    GridDump grid;
    grid.rows = GridImageCodec::decode(record.data, {}, RegionalSettings::current());
    grid.computed = Crc32::compute(record.data);
    grid.crcState = QStringLiteral("missing");
    const QString crcKey = TXStringGrid::CrcKeyPrefix() + record.key;
    for (const DatafileRecord& other : content.records) {
        if (other.section.compare(record.section, Qt::CaseInsensitive) == 0 &&
            other.key.compare(crcKey, Qt::CaseInsensitive) == 0 && other.data.size() >= 4) {
            std::memcpy(&grid.stored, other.data.constData(), 4);
            grid.stored = qFromLittleEndian(grid.stored);
            grid.crcState = grid.stored == grid.computed ? QStringLiteral("ok") : QStringLiteral("mismatch");
            break;
        }
    }
    return grid;
}

QString hex(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QChar(u'0'));
}

void printText(const QString& path, const DatafileContent& content, QTextStream& out)
{
    out << "file: " << path << '\n' << "records: " << content.records.size() << '\n';
    int index = 0;
    for (const DatafileRecord& record : content.records) {
        out << "\n[" << index++ << "] section \"" << record.section << "\" key \"" << record.key << "\" size "
            << record.dataSize;
        if (!record.isComplete())
            out << " (only " << record.data.size() << " bytes present)";
        out << "\n  text: " << printable(Windows1252::decode(upToZero(record.data))) << '\n';
        out << "  hex: " << QString::fromLatin1(record.data.toHex(' ')) << '\n';
        if (!isGridRecord(record))
            continue;
        const GridDump grid = dumpGrid(content, record);
        out << "  grid: " << grid.rows.size() << " rows, CRC " << grid.crcState << " (computed "
            << hex(grid.computed);
        if (grid.crcState != QLatin1String("missing"))
            out << ", stored " << hex(grid.stored);
        out << ")\n";
        for (qsizetype r = 0; r < grid.rows.size(); ++r) {
            QStringList cells;
            for (const QString& cell : grid.rows.at(r))
                cells << QLatin1Char('"') + printable(cell) + QLatin1Char('"');
            out << "    row " << r << ": " << cells.join(QStringLiteral(" | ")) << '\n';
        }
    }
    if (!content.unreadTail.isEmpty())
        out << "\nunread bytes after the last record: " << content.unreadTail.size() << '\n';
}

void printJson(const QString& path, const DatafileContent& content, QTextStream& out)
{
    QJsonArray records;
    for (const DatafileRecord& record : content.records) {
        QJsonObject item{{QStringLiteral("section"), record.section},
                         {QStringLiteral("key"), record.key},
                         {QStringLiteral("size"), record.dataSize},
                         {QStringLiteral("present"), qint64(record.data.size())},
                         {QStringLiteral("text"), Windows1252::decode(upToZero(record.data))},
                         {QStringLiteral("hex"), QString::fromLatin1(record.data.toHex())}};
        if (isGridRecord(record)) {
            const GridDump grid = dumpGrid(content, record);
            QJsonArray rows;
            for (const QStringList& row : grid.rows)
                rows.append(QJsonArray::fromStringList(row));
            QJsonObject gridItem{{QStringLiteral("rows"), rows},
                                 {QStringLiteral("crc"), grid.crcState},
                                 {QStringLiteral("computedCrc"), hex(grid.computed)}};
            if (grid.crcState != QLatin1String("missing"))
                gridItem.insert(QStringLiteral("storedCrc"), hex(grid.stored));
            item.insert(QStringLiteral("grid"), gridItem);
        }
        records.append(item);
    }
    const QJsonObject root{{QStringLiteral("file"), path},
                           {QStringLiteral("records"), records},
                           {QStringLiteral("unreadBytes"), qint64(content.unreadTail.size())}};
    out << QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace

QString DatafileCommand::summary() const
{
    return QStringLiteral("dump FILE [--json]: list the records of a data file (tariffs, profile, scenario)");
}

int DatafileCommand::run(const QStringList& arguments, CliContext& context)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(summary());
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("dump"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the data file"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Write JSON."));
    const QCommandLineOption key(
        QStringLiteral("key"), QStringLiteral("Cipher key (default: the program's)."), QStringLiteral("key"));
    const QCommandLineOption oldEncript(QStringLiteral("old-encript"),
                                        QStringLiteral("Older cipher variant."));
    parser.addOptions({json, key, oldEncript});
    const QString usage =
        QStringLiteral("usage: tarvex-cli datafile dump FILE [--json] [--key KEY] [--old-encript]");
    if (!parser.parse(arguments)) {
        context.err << "tarvex-cli datafile: " << parser.errorText() << '\n' << usage << '\n';
        return ExitUsage;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2 || positional.first() != QLatin1String("dump")) {
        context.err << usage << '\n';
        return ExitUsage;
    }
    const QString path = positional.at(1);
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        context.err << "tarvex-cli datafile: cannot read " << path << ": "
                    << (QFileInfo(path).isDir() ? QStringLiteral("is a folder") : file.errorString()) << '\n';
        return ExitUsage;
    }
    const QByteArray bytes = file.readAll();
    const QString cipherKey = parser.isSet(key) ? parser.value(key) : DatafileKey::programKey();
    const DatafileContent content =
        DatafileFormat::parse(bytes, Windows1252::encode(cipherKey), parser.isSet(oldEncript));
    if (parser.isSet(json))
        printJson(path, content, context.out);
    else
        printText(path, content, context.out);
    return ExitOk;
}

} // namespace tarvex::cli
