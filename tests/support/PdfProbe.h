#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tarvex::test {

// Reads PDF files back with the poppler tools (pdftotext, pdfinfo, pdffonts) and qpdf, so tests measure
// what was written instead of looking at it.
struct PdfLine
{
    int page = 0; // from 1
    double x = 0; // left edge, points from the left
    double y = 0; // top edge, points from the top
    QString text;
};

// True when `program` can be started (tests skip what needs a missing tool).
bool toolAvailable(const QString& program);
// Runs a program; returns its standard output, or a null string when it failed to start or exited with
// a code other than 0. `exitCode` receives the code.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr,
                int timeoutMs = 120000);

// The lines of every page, top to bottom, with their bounding boxes (pdftotext -bbox-layout).
std::vector<PdfLine> pdfLines(const QString& path);
// The plain text (pdftotext, layout kept).
QString pdfText(const QString& path, int page = 0);
int pdfPageCount(const QString& path);
// The base font names pdffonts lists, and whether each is embedded.
QStringList pdfFontNames(const QString& path, QStringList* embedded = nullptr);
// A value of the document information (pdfinfo), such as "Title" or "Author".
QString pdfInfo(const QString& path, const QString& key);

} // namespace tarvex::test
