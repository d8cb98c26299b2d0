/*
 * Dumps every record of a keyed data file as text or JSON. The file is read within a size limit
 * and parsed with the given cipher key or the program's. Its problems are then collected, and one
 * printer walks the records. The text printer and the JSON printer share the chunked writers and
 * the grid check in dumpGrid. Grid records are decoded row by row unless they exceed the grid
 * limits. Each problem appears in the dump and again on standard error, and any problem turns the
 * exit code into a run failure.
 */
#include "DatafileCommand.h"

#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/Windows1252.h"
#include "datafile/Crc32.h"
#include "datafile/DatafileCheck.h"
#include "datafile/DatafileFormat.h"
#include "datafile/DatafileKey.h"
#include "datafile/GridImageCodec.h"
#include "datafile/TXStringGrid.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cstring>

namespace tarvex::cli {

namespace {

// Records are written piece by piece, so the dump of a large file needs little more than the file itself.
constexpr qsizetype Chunk = 1 << 16;

// The CRC state of a grid record, and its extent.
struct GridDump
{
    // Stays 0 when the record is too large to measure.
    qint64 rows = 0;
    QString tooLarge; // why the rows are not shown
    QString crcState; // "ok", "mismatch" or "missing"
    quint32 computed = 0;
    quint32 stored = 0;
};

// The length of a record's text: its bytes up to the first zero byte.
qsizetype textLength(const QByteArray& data)
{
    // Stops at the first zero byte; "AB\0CD" gives 2, and a record with no zero byte gives its
    // whole size.
    const void* zero = std::memchr(data.constData(), 0, std::size_t(data.size()));
    return zero ? static_cast<const char*>(zero) - data.constData() : data.size();
}

// Control characters written as escapes, so a record's text stays on one line.
QString printable(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is doubled first, so every escape that follows can be read back without
        // ambiguity.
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

// The text of a JSON string, without its quotes.
QString jsonEscaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += QLatin1Char('\\') + c;
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

QString jsonString(QStringView text)
{
    return QLatin1Char('"') + jsonEscaped(text) + QLatin1Char('"');
}

// The record's text (Windows-1252, up to its first zero byte), each chunk passed through `escape`.
void writeText(QTextStream& out, const QByteArray& data, QString (*escape)(QStringView))
{
    // Windows-1252 is single-byte, so a cut at any chunk boundary never splits a character. A text
    // of 150000 bytes goes out as chunks of 65536, 65536 and 18928.
    const qsizetype length = textLength(data);
    for (qsizetype at = 0; at < length; at += Chunk)
        out << escape(Windows1252::decode(data.constData() + at, std::min(Chunk, length - at)));
}

// The record's bytes in hexadecimal, separated by `separator` unless it is 0.
void writeHex(QTextStream& out, const QByteArray& data, char separator)
{
    for (qsizetype at = 0; at < data.size(); at += Chunk) {
        const QByteArray chunk =
            QByteArray::fromRawData(data.constData() + at, std::min(Chunk, data.size() - at));
        // The separator is added between chunks so the output reads as one continuous toHex() run.
        // With 0, toHex() puts nothing between bytes.
        if (separator && at > 0)
            out << separator;
        out << QLatin1StringView(chunk.toHex(separator));
    }
}

GridDump dumpGrid(const DatafileContent& content, const DatafileRecord& record)
{
    GridDump grid;
    // A record beyond the grid limits is listed by its size only: decoding it is what the limits prevent.
    grid.tooLarge = GridImageCodec::checkLimits(record.data);
    if (grid.tooLarge.isEmpty())
        grid.rows = GridImageCodec::measure(record.data).rows;
    grid.computed = Crc32::compute(record.data);
    // crcOf reports the state and fills `stored`; the printers show the stored value only when the
    // state is not "missing".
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
    // Eight lowercase hex digits, zero-padded: 0x1A2B gives "00001a2b".
    return QStringLiteral("%1").arg(value, 8, 16, QChar(u'0'));
}

void printText(const QString& path, const DatafileContent& content, const QStringList& problems,
               const RegionalSettings& regional, QTextStream& out)
{
    out << "file: " << path << '\n' << "records: " << content.records.size() << '\n';
    int index = 0;
    for (const DatafileRecord& record : content.records) {
        // Size is the record's declared DataSize, which can exceed the bytes actually present.
        out << "\n[" << index++ << "] section \"" << record.section << "\" key \"" << record.key << "\" size "
            << record.dataSize;
        if (!record.isComplete())
            out << " (only " << record.data.size() << " bytes present)";
        out << "\n  text: ";
        writeText(out, record.data, printable);
        out << "\n  hex: ";
        writeHex(out, record.data, ' ');
        out << '\n';
        if (!DatafileCheck::isGridRecord(record))
            continue;
        const GridDump grid = dumpGrid(content, record);
        out << "  grid: " << grid.rows << " rows, CRC " << grid.crcState << " (computed "
            << hex(grid.computed);
        if (grid.crcState != QLatin1String("missing"))
            out << ", stored " << hex(grid.stored);
        out << ")\n";
        if (!grid.tooLarge.isEmpty()) {
            out << "    rows not shown: " << grid.tooLarge << '\n';
            continue;
        }
        qint64 r = 0;
        // The row counter is captured by reference, so rows are numbered from 0 across the
        // callbacks.
        GridImageCodec::forEachRow(record.data, {}, regional, [&](const QStringList& cells) {
            out << "    row " << r++ << ": ";
            for (qsizetype c = 0; c < cells.size(); ++c)
                out << (c ? " | \"" : "\"") << printable(cells.at(c)) << '"';
            out << '\n';
        });
    }
    if (!content.unreadTail.isEmpty())
        out << "\nunread bytes after the last record: " << content.unreadTail.size() << '\n';
    // "whole" is printed only when no problem was found, including the empty-file problem added by
    // run().
    out << "\ncheck: " << (problems.isEmpty() ? QStringLiteral("whole") : QStringLiteral("damaged")) << '\n';
    for (const QString& problem : problems)
        out << "  " << problem << '\n';
}

void printJsonGrid(const DatafileContent& content, const DatafileRecord& record,
                   const RegionalSettings& regional, QTextStream& out)
{
    const GridDump grid = dumpGrid(content, record);
    // This opens the "grid" member after the record's "hex", so the comma belongs to the preceding
    // member.
    out << ",\n            \"grid\": {\"crc\": \"" << grid.crcState << "\", \"computedCrc\": \""
        << hex(grid.computed) << '"';
    if (grid.crcState != QLatin1String("missing"))
        out << ", \"storedCrc\": \"" << hex(grid.stored) << '"';
    if (!grid.tooLarge.isEmpty())
        out << ", \"rowsNotShown\": " << jsonString(grid.tooLarge);
    out << ", \"rows\": [";
    // A record that is too large keeps an empty "rows" array next to its "rowsNotShown" reason.
    if (grid.tooLarge.isEmpty()) {
        bool first = true;
        GridImageCodec::forEachRow(record.data, {}, regional, [&](const QStringList& cells) {
            out << (first ? "\n" : ",\n") << "                [";
            first = false;
            for (qsizetype c = 0; c < cells.size(); ++c)
                out << (c ? ", " : "") << jsonString(cells.at(c));
            out << ']';
        });
    }
    out << "]}";
}

// The same document QJsonDocument would give, written record by record.
void printJson(const QString& path, const DatafileContent& content, const QStringList& problems,
               const RegionalSettings& regional, QTextStream& out)
{
    // Indentation of four spaces per level keeps the output laid out like an indented document,
    // while it is written as it goes rather than built in memory.
    out << "{\n    \"file\": " << jsonString(path) << ",\n    \"records\": [";
    bool first = true;
    for (const DatafileRecord& record : content.records) {
        out << (first ? "\n" : ",\n") << "        {\n            \"section\": " << jsonString(record.section)
            << ",\n            \"key\": " << jsonString(record.key)
            << ",\n            \"size\": " << record.dataSize
            << ",\n            \"present\": " << record.data.size() << ",\n            \"text\": \"";
        first = false;
        // The text and hex values are streamed between quotes written here, so their escapers must
        // not add quotes of their own.
        writeText(out, record.data, jsonEscaped);
        out << "\",\n            \"hex\": \"";
        writeHex(out, record.data, 0);
        out << '"';
        if (DatafileCheck::isGridRecord(record))
            printJsonGrid(content, record, regional, out);
        out << "\n        }";
    }
    out << "\n    ],\n    \"unreadBytes\": " << content.unreadTail.size() << ",\n    \"problems\": [";
    for (qsizetype i = 0; i < problems.size(); ++i)
        out << (i ? ", " : "") << jsonString(problems.at(i));
    out << "]\n}\n";
}

} // namespace

// The summary is also the parser's application description in run().
QString DatafileCommand::summary() const
{
    return QStringLiteral("dump FILE [--json]: list the records of a data file (tariffs, profile, scenario)");
}

int DatafileCommand::run(const QStringList& arguments, CliContext& context)
{
    // This command uses its own parser rather than CommandCall, so its messages and help are
    // printed here.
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
        QStringLiteral("Usage: tarvex-cli datafile dump FILE [--json] [--key KEY] [--old-encript]");
    // Help is answered before parsing, so arguments that would fail to parse do not stop it.
    if (asksForHelp(arguments)) {
        context.out << usage << '\n';
        return ExitOk;
    }
    if (!parser.parse(arguments)) {
        context.err << "tarvex-cli datafile: " << parser.errorText() << '\n' << usage << '\n';
        return ExitUsage;
    }
    const QStringList positional = parser.positionalArguments();
    // Exactly two positionals are accepted, "dump" and the file; anything else prints only the
    // usage.
    if (positional.size() != 2 || positional.first() != QLatin1String("dump")) {
        context.err << usage << '\n';
        return ExitUsage;
    }
    const QString path = positional.at(1);
    QString error;
    // An unreadable or oversized file is a usage error, not a damaged one.
    const auto bytes =
        InputFile::read(path, InputLimits::DatafileBytes, QStringLiteral("a data file"), &error);
    if (!bytes) {
        context.err << "tarvex-cli datafile: " << error << '\n';
        return ExitUsage;
    }
    // The key text is encoded to Windows-1252 bytes before the parser uses it.
    const QString cipherKey = parser.isSet(key) ? parser.value(key) : DatafileKey::programKey();
    const DatafileContent content =
        DatafileFormat::parse(*bytes, Windows1252::encode(cipherKey), parser.isSet(oldEncript));
    QStringList problems = DatafileCheck::problems(content);
    // No program file is empty: an empty one is one cut short to nothing.
    if (bytes->isEmpty())
        problems << QStringLiteral("the file is empty (no record at all)");
    if (parser.isSet(json))
        printJson(path, content, problems, context.regional, context.out);
    else
        printText(path, content, problems, context.regional, context.out);
    // A file that fails its checks fails the dump, so that the dump serves as an integrity check.
    for (const QString& problem : problems)
        context.err << "tarvex-cli datafile: " << path << ": " << problem << '\n';
    // Any problem, even in a file that dumped fully, makes the exit a run failure.
    return problems.isEmpty() ? ExitOk : ExitRunFailed;
}

} // namespace tarvex::cli
