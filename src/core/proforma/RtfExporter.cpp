/*
 * Builds a whole RTF document in memory and writes it to a device in one call. toRtf writes the
 * document header first: one font, a three-colour table, the title and author, and the paper size
 * and margins. It then writes an optional bold header paragraph, a one-column table that row()
 * fills with the caption and then each proforma line, and a last paragraph holding the optional
 * footer. Every piece of user text passes through escape(), so all the bytes produced are ASCII.
 * write() only adds the device step to toRtf.
 */
#include "RtfExporter.h"

#include "common/Windows1252.h"

#include <QIODevice>
#include <QStringView>

namespace tarvex::proforma {
namespace {

// A4 in twips and the margins of the export component.
constexpr int kPaperWidth = 11906;
constexpr int kPaperHeight = 16838;
constexpr int kMarginTop = 101;
constexpr int kMarginBottom = 101;
constexpr int kMarginLeft = 461;
constexpr int kMarginRight = 562;
// The single column spans the text width: a narrower cell would wrap every proforma line.
constexpr int kCellRight = kPaperWidth - kMarginLeft - kMarginRight;

// The test is case-sensitive. "Courier" is checked first, so a name that contains both words gets
// the modern family.
QByteArray fontFamilyWord(const QString& name)
{
    if (name.contains(QLatin1String("Courier")))
        return "\\fmodern";
    if (name.contains(QLatin1String("Times")))
        return "\\froman";
    return "\\fswiss";
}

// The cell text must already be escaped. halfPoints feeds \fs, so 20 gives 10 pt text.
QByteArray row(const QByteArray& cellText, bool header, int halfPoints)
{
    QByteArray r = "\\trowd\\trgaph70\\trleft0";
    if (header)
        r += "\\trhdr";
    // The numbers are indices into the colour table that toRtf writes: 1 black, 2 the header
    // brown, 3 white. Reordering that table recolours every row.
    r += header ? "\\clcbpat2" : "\\clcbpat3";
    r += "\\cellx" + QByteArray::number(kCellRight) + '\n';
    r += "\\pard\\intbl\\ql\\f0\\fs" + QByteArray::number(halfPoints);
    r += header ? "\\b\\cf3 " : "\\cf1 ";
    r += cellText;
    // Bold is switched off inside the header cell so it does not carry into the rows that follow.
    r += header ? "\\b0\\cell\\row\n" : "\\cell\\row\n";
    return r;
}

} // namespace

QByteArray RtfExporter::escape(const QString& text)
{
    QByteArray out;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        char32_t ch = view[i].unicode();
        // A valid high/low pair becomes one code point and the low half is skipped. A lone
        // surrogate stays as it is and falls through to '?'.
        if (QChar::isHighSurrogate(ch) && i + 1 < view.size() && view[i + 1].isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(view[i], view[i + 1]);
            ++i;
        }
        if (ch == U'\\' || ch == U'{' || ch == U'}') {
            out += '\\';
            out += char(ch);
        } else if (ch == U'\t') {
            out += "\\tab ";
        } else if (ch >= 0x20 && ch < 0x7F) {
            out += char(ch);
        } else if (const unsigned char b = Windows1252::printableByte(ch); b >= 0x80) {
            // Example: byte 0xE9 is written as \'e9, in lower-case hex.
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else if (ch >= 0x80 && !QChar::isSurrogate(ch)) {
            // RTF takes a signed 16-bit number; characters beyond the BMP go as their surrogate pair.
            const auto emit16 = [&out](char16_t u) {
                out += "\\u" + QByteArray::number(int(static_cast<int16_t>(u))) + '?';
            };
            if (ch > 0xFFFF) {
                emit16(QChar::highSurrogate(ch));
                emit16(QChar::lowSurrogate(ch));
            } else {
                emit16(char16_t(ch));
            }
        } else {
            out += '?'; // control characters and lone surrogates
        }
    }
    return out;
}

QByteArray RtfExporter::toRtf(const Proforma& proforma, const ExportOptions& o)
{
    // Points are doubled into half points and clamped, so a zero or negative size still gives a
    // valid \fs. For example, 10 pt gives 20.
    const int halfPoints = qBound(2, o.fontSize * 2, 3276);
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    // Font f0 is the only font, and every paragraph and cell selects it.
    r += "{\\fonttbl{\\f0" + fontFamilyWord(o.fontName) + "\\fcharset0 " + escape(o.fontName) + ";}}\n";
    // Colours: 1 black, 2 the header background #996633, 3 white.
    r += "{\\colortbl;\\red0\\green0\\blue0;\\red153\\green102\\blue51;\\red255\\green255\\blue255;}\n";
    r += "{\\info{\\title " + escape(o.htmlTitle) + "}{\\author " + escape(o.author) + "}}\n";
    r += "\\paperw" + QByteArray::number(kPaperWidth) + "\\paperh" + QByteArray::number(kPaperHeight);
    r += "\\margl" + QByteArray::number(kMarginLeft) + "\\margr" + QByteArray::number(kMarginRight);
    r += "\\margt" + QByteArray::number(kMarginTop) + "\\margb" + QByteArray::number(kMarginBottom) + '\n';
    const QByteArray fs = "\\fs" + QByteArray::number(halfPoints);
    if (!o.headerText.isEmpty())
        r += "\\pard\\plain\\f0" + fs + "\\b " + escape(o.headerText) + "\\b0\\par\n";
    // The caption row comes first, then one row per line in the proforma's order.
    r += row(escape(o.columnCaption), true, halfPoints);
    for (const ProformaLine& line : proforma.lines())
        r += row(escape(line.text), false, halfPoints);
    // \pard\plain leaves the table, so the footer sits below it. The paragraph is closed even
    // without a footer.
    r += "\\pard\\plain\\f0" + fs;
    if (!o.footerText.isEmpty())
        r += ' ' + escape(o.footerText);
    r += "\\par\n}\n";
    return r;
}

Result<void> RtfExporter::write(const Proforma& proforma, const ExportOptions& options, QIODevice& device)
{
    const QByteArray bytes = toRtf(proforma, options);
    // A short write counts as a failure, carrying the device's error text. The device is neither
    // opened nor closed here, so the caller must open it for writing.
    if (device.write(bytes) != bytes.size())
        return Result<void>::failure(device.errorString());
    return {};
}

} // namespace tarvex::proforma
