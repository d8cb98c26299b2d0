/*
 * Wraps the poppler command-line tools so tests can read a written PDF back. runTool starts a
 * program, waits for it and yields its standard output only on a normal zero exit. Each other
 * helper parses that output: pdfLines walks the XML of pdftotext -bbox-layout, pdfText takes the
 * layout text, pdfFontNames splits the pdffonts table, pdfInfo picks one key from the pdfinfo
 * listing and pdfPageCount reads its Pages entry. A failed tool gives an empty result rather than
 * an error.
 */
#include "PdfProbe.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace tarvex::test {

bool toolAvailable(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QString runTool(const QString& program, const QStringList& arguments, int* exitCode, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start or outlives timeoutMs is killed and reaped, then reported with
    // exit code -1 and a null string.
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    if (exitCode)
        *exitCode = process.exitCode();
    // A crash or a non-zero exit still reports its code through exitCode, but returns a null
    // string.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    // Empty output from a successful run becomes an empty string rather than a null one, so
    // callers can use isNull to tell an empty success from a failure.
    return out.isNull() ? QStringLiteral("") : out;
}

std::vector<PdfLine> pdfLines(const QString& path)
{
    std::vector<PdfLine> lines;
    const QString xml =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), path, QStringLiteral("-")});
    // When the tool failed, the XML is empty, so no start elements are read and no lines come
    // back.
    QXmlStreamReader reader(xml);
    int page = 0;
    PdfLine current;
    bool inLine = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto attrs = reader.attributes();
            if (reader.name() == QLatin1String("page")) {
                // Pages count from 1 in document order, and each line takes the number of the
                // latest page element opened.
                ++page;
            } else if (reader.name() == QLatin1String("line")) {
                current = PdfLine{page, attrs.value(QLatin1String("xMin")).toDouble(),
                                  attrs.value(QLatin1String("yMin")).toDouble(), QString()};
                inLine = true;
            } else if (reader.name() == QLatin1String("word") && inLine) {
                if (!current.text.isEmpty())
                    current.text += QLatin1Char(' ');
                current.text += reader.readElementText();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("line")) {
            lines.push_back(current);
            inLine = false;
        }
    }
    return lines;
}

QString pdfText(const QString& path, int page)
{
    QStringList args{QStringLiteral("-layout")};
    // A positive page limits output to that one page, given as both the first and the last page; 0
    // or less keeps the whole document.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << path << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), args);
}

int pdfPageCount(const QString& path)
{
    // A missing or unreadable file gives an empty value, which toInt turns into 0.
    return pdfInfo(path, QStringLiteral("Pages")).toInt();
}

QStringList pdfFontNames(const QString& path, QStringList* embedded)
{
    // name type encoding emb sub uni object ID; the first two lines are the table's head.
    const QStringList rows =
        runTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList names;
    for (qsizetype i = 2; i < rows.size(); ++i) {
        const QStringList cells =
            rows[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (cells.isEmpty())
            continue;
        names.append(cells.first());
        // The embedded flag is taken as the fifth cell from the end, because a type can span
        // several words while the trailing columns are fixed. For example, a row ending "yes no
        // yes 12 0" gives "yes".
        if (embedded && cells.size() >= 5)
            embedded->append(cells[cells.size() - 5]);
    }
    return names;
}

QString pdfInfo(const QString& path, const QString& key)
{
    const QStringList rows = runTool(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n'));
    for (const QString& row : rows) {
        // The added colon stops a key from matching a longer key that starts with it, so "Page"
        // does not match "Pages:". The first matching row wins, and its value is the rest of the
        // row, trimmed.
        if (row.startsWith(key + QLatin1Char(':')))
            return row.mid(key.size() + 1).trimmed();
    }
    return {};
}

} // namespace tarvex::test
