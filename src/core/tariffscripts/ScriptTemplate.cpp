#include "ScriptTemplate.h"

#include "script/ScriptNumbers.h"

#include "common/NumberText.h"

#include <cmath>

namespace tarvex::tariffscripts {

namespace {

const char* const templateText[] = {
    "program ScriptTest;",
    "",
    "// Scripting Version: 1.3 (do not edit this line)",
    "// Please note:",
    "// You (as user) may edit only in the areas marked",
    "// by USER AREA BEGIN and USER AREA END.",
    "",
    "// ------------------------------------------------",
    "",
    "type ",
    "  script_result = double;",
    "  // AUTO-INCLUDED types",
    "",
    "  // USER AREA BEGIN - types",
    "    // ... add your types here",
    "  // USER AREA END - types",
    "",
    "// ------------------------------------------------",
    "",
    "var",
    "  // this variable for \"for\" loop counter",
    "  i : integer;  ",
    "  // this variable is the script result value",
    "  res : script_result; ",
    "",
    "  // USER AREA BEGIN - variables",
    "    // ... add your variables here",
    "",
    "  // USER AREA END - variables",
    "",
    "// ------------------------------------------------",
    "",
    "// USER AREA BEGIN - procedures/methods",
    "    // ... add your procedures and functions here",
    "    // ... add your objects methods here",
    "",
    "// USER AREA END - procedures/methods",
    "",
    "begin",
    "  // variables initialization made automatically",
    "  // USER AREA BEGIN - main (program) ",
    "",
    "    // ... add your calculations here",
    "",
    "  // USER AREA END - main (program)",
    "",
    "  // the final value of the tariff is written the",
    "  // last to be picked up by the calculation wizard",
    "  writeln( floattostr( res));",
    "end.",
};

void replaceFirst(QString& text, const QString& what, const QString& with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
}

// A cell read as a number with "." as decimal point; empty or unreadable reads 0.
double cellNumber(const QString& cell)
{
    return script::ScriptNumbers::parseFloat(cell.trimmed()).value_or(0.0);
}

const QString beginMarker = QStringLiteral("// tugs values begin");
const QString endMarker = QStringLiteral("// tugs values end");

} // namespace

QStringList ScriptTemplate::templateLines()
{
    QStringList lines;
    for (const char* line : templateText)
        lines.append(QString::fromLatin1(line));
    return lines;
}

QString ScriptTemplate::newScript(const QString& prefix, const QString& number, bool tugsSection)
{
    QString text = templateLines().join(QStringLiteral("\r\n"));
    if (tugsSection) {
        replaceFirst(
            text, QStringLiteral("// AUTO-INCLUDED types"),
            QStringLiteral("// AUTO-INCLUDED types\r\n  tug_rec = record\r\n    hours   : double;\r\n"
                           "    minutes : double;\r\n    hp      : double;\r\n    lines   : integer;\r\n"
                           "  end; // tug record\r\n"));
        replaceFirst(
            text, QStringLiteral("// this variable for \"for\" loop counter"),
            QStringLiteral("// tug array for tugs enumeration\r\n  tug : array[1..25] of tug_rec;\r\n"
                           "  // this variable for \"for\" loop counter"));
        replaceFirst(text, QStringLiteral("// variables initialization made automatically"),
                     QStringLiteral("// tugs values begin\r\n// tugs values end"));
        const QString one = QStringLiteral("  tug[nnn].hours   := vvv;\r\n  tug[nnn].minutes := vvv;\r\n"
                                           "  tug[nnn].hp      := vvv;\r\n  tug[nnn].lines   := vvv;");
        QString samples = one + QStringLiteral("\r\n") + one;
        const char* const values[] = {"1", "1",   "1", "60", "1", "1200", "1", "0",
                                      "2", "0.5", "2", "30", "2", "2000", "2", "1"};
        for (const char* v : values) {
            const qsizetype n = samples.indexOf(QStringLiteral("nnn"));
            const qsizetype w = samples.indexOf(QStringLiteral("vvv"));
            const qsizetype at = n < 0 ? w : (w < 0 ? n : std::min(n, w));
            if (at >= 0)
                samples.replace(at, 3, QString::fromLatin1(v));
        }
        replaceFirst(text, endMarker,
                     samples + QStringLiteral("\r\n  ") + endMarker + QStringLiteral("\r\n"));
        replaceFirst(text, QStringLiteral("  // ... add your calculations here"),
                     QStringLiteral("if tugs > 0 then\r\n  for i := 1 to tugs do\r\n  begin\r\n"
                                    "     // ... add your per tug calculation here\r\n  end;\r\n\r\n"
                                    "    // ... add your calculations here\r\n"));
    }
    const qsizetype lineEnd = text.indexOf(QStringLiteral("\r\n"));
    text.replace(0, lineEnd,
                 QStringLiteral("program ") + prefix.trimmed() + number.trimmed() + QLatin1Char(';'));
    return text;
}

ScriptTemplate::TugSummary ScriptTemplate::summarizeTugs(const QList<QStringList>& rows)
{
    TugSummary s;
    s.text = QStringLiteral("\r\n");
    double sumHours = 0, sumMinutes = 0;
    for (const QStringList& row : rows) {
        const auto cell = [&](int k) { return k < row.size() ? row.at(k) : QString(); };
        bool allEmpty = true;
        for (int k = 0; k < 4; ++k)
            allEmpty = allEmpty && cell(k).isEmpty();
        if (allEmpty)
            continue;
        const double h = cellNumber(cell(0));
        const double m = cellNumber(cell(1));
        if (h == 0 && m == 0)
            continue;
        const int n = ++s.tugs;
        sumHours += h;
        sumMinutes += m;
        s.horsePower += cellNumber(cell(2));
        s.lines += std::nearbyint(cellNumber(cell(3)));
        const QString tug = QStringLiteral("tug[%1].").arg(n);
        s.text +=
            tug + QStringLiteral("hours   := ") + NumberText::fixed(h + m / 60, 2) + QStringLiteral(";\r\n");
        s.text +=
            tug + QStringLiteral("minutes := ") + NumberText::fixed(h * 60 + m, 2) + QStringLiteral(";\r\n");
        s.text += tug + QStringLiteral("hp      := ") + cell(2) + QStringLiteral(";\r\n");
        s.text += tug + QStringLiteral("lines   := ") + cell(3) + QStringLiteral(";\r\n");
    }
    s.hours = sumHours + sumMinutes / 60;
    s.minutes = sumHours * 60 + sumMinutes;
    return s;
}

QString ScriptTemplate::insertTugValues(const QString& script, const QString& tugLines)
{
    const qsizetype begin = script.indexOf(beginMarker);
    if (begin < 0)
        return script;
    const qsizetype from = begin + beginMarker.size();
    const qsizetype end = script.indexOf(endMarker, from);
    if (end < 0 || end == from)
        return script;
    // The part between the markers is replaced at its first occurrence in the text.
    const QString between = script.mid(from, end - from);
    QString out = script;
    replaceFirst(out, between, tugLines);
    return out;
}

} // namespace tarvex::tariffscripts
