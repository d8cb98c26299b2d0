#include "DatafileCommand.h"

#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "datafile/Crc32.h"
#include "datafile/DatafileCheck.h"
#include "datafile/DatafileFormat.h"
#include "datafile/DatafileKey.h"
#include "datafile/GridImageCodec.h"
#include "datafile/Windows1252.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace tarvex::cli {

namespace {

// The CRC state of a grid record.
struct GridDump
{
    QList<QStringList> rows;
    QString tooLarge; // why the rows are not shown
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

GridDump dumpGrid(const DatafileContent& content, const DatafileRecord& record)
{
    GridDump grid;
    // A record beyond the grid limits is listed by its size only: decoding it is what the limits prevent.
    grid.tooLarge = GridImageCodec::checkLimits(record.data);
    if (grid.tooLarge.isEmpty())
        grid.rows = GridImageCodec::decode(record.data, {}, RegionalSettings::current());
    grid.computed = Crc32::compute(record.data);
    switch (DatafileCheck::crcOf(content, record, &grid.stored)) {
    case DatafileCheck::Crc::Ok:
        grid.crcState = QStringLiteral("ok");
        break;
    case DatafileCheck::Crc::Mismatch:
        grid.crcState = QStringLiteral("mismatch");
        break;
    case DatafileCheck::Crc::Missing:
        grid.crcState = QStringLiteral("missing");
        break;
    }
    return grid;
}

QString hex(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QChar(u'0'));
}

void printText(const QString& path, const DatafileContent& content, const QStringList& problems,
               QTextStream& out)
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
        if (!DatafileCheck::isGridRecord(record))
            continue;
        const GridDump grid = dumpGrid(content, record);
        out << "  grid: " << grid.rows.size() << " rows, CRC " << grid.crcState << " (computed "
            << hex(grid.computed);
        if (grid.crcState != QLatin1String("missing"))
            out << ", stored " << hex(grid.stored);
        out << ")\n";
        if (!grid.tooLarge.isEmpty())
            out << "    rows not shown: " << grid.tooLarge << '\n';
        for (qsizetype r = 0; r < grid.rows.size(); ++r) {
            QStringList cells;
            for (const QString& cell : grid.rows.at(r))
                cells << QLatin1Char('"') + printable(cell) + QLatin1Char('"');
            out << "    row " << r << ": " << cells.join(QStringLiteral(" | ")) << '\n';
        }
    }
    if (!content.unreadTail.isEmpty())
        out << "\nunread bytes after the last record: " << content.unreadTail.size() << '\n';
    out << "\ncheck: " << (problems.isEmpty() ? QStringLiteral("whole") : QStringLiteral("damaged")) << '\n';
    for (const QString& problem : problems)
        out << "  " << problem << '\n';
}

void printJson(const QString& path, const DatafileContent& content, const QStringList& problems,
               QTextStream& out)
{
    QJsonArray records;
    for (const DatafileRecord& record : content.records) {
        QJsonObject item{{QStringLiteral("section"), record.section},
                         {QStringLiteral("key"), record.key},
                         {QStringLiteral("size"), record.dataSize},
                         {QStringLiteral("present"), qint64(record.data.size())},
                         {QStringLiteral("text"), Windows1252::decode(upToZero(record.data))},
                         {QStringLiteral("hex"), QString::fromLatin1(record.data.toHex())}};
        if (DatafileCheck::isGridRecord(record)) {
            const GridDump grid = dumpGrid(content, record);
            QJsonArray rows;
            for (const QStringList& row : grid.rows)
                rows.append(QJsonArray::fromStringList(row));
            QJsonObject gridItem{{QStringLiteral("rows"), rows},
                                 {QStringLiteral("crc"), grid.crcState},
                                 {QStringLiteral("computedCrc"), hex(grid.computed)}};
            if (grid.crcState != QLatin1String("missing"))
                gridItem.insert(QStringLiteral("storedCrc"), hex(grid.stored));
            if (!grid.tooLarge.isEmpty())
                gridItem.insert(QStringLiteral("rowsNotShown"), grid.tooLarge);
            item.insert(QStringLiteral("grid"), gridItem);
        }
        records.append(item);
    }
    const QJsonObject root{{QStringLiteral("file"), path},
                           {QStringLiteral("records"), records},
                           {QStringLiteral("unreadBytes"), qint64(content.unreadTail.size())},
                           {QStringLiteral("problems"), QJsonArray::fromStringList(problems)}};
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
    QString error;
    const auto bytes = InputFile::read(path, InputLimits::DatafileBytes, QStringLiteral("a data file"), &error);
    if (!bytes) {
        context.err << "tarvex-cli datafile: " << error << '\n';
        return ExitUsage;
    }
    const QString cipherKey = parser.isSet(key) ? parser.value(key) : DatafileKey::programKey();
    const DatafileContent content =
        DatafileFormat::parse(*bytes, Windows1252::encode(cipherKey), parser.isSet(oldEncript));
    const QStringList problems = DatafileCheck::problems(content);
    if (parser.isSet(json))
        printJson(path, content, problems, context.out);
    else
        printText(path, content, problems, context.out);
    // A file that fails its checks fails the dump, so that the dump serves as an integrity check.
    for (const QString& problem : problems)
        context.err << "tarvex-cli datafile: " << path << ": " << problem << '\n';
    return problems.isEmpty() ? ExitOk : ExitRunFailed;
}

} // namespace tarvex::cli
