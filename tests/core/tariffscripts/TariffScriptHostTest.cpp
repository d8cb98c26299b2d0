/*
 * Drives TariffScriptHost with small Pascal programs built by program() and checks three things:
 * what a run writes, what it asks through a ScriptedPrompt, and how compile and run errors are
 * reported. It then checks the ScriptTemplate text helpers. Each host test builds the script text,
 * passes its address to RunScript and reads output(), resultText() and caret() afterwards. The
 * prompt test replays queued answers in call order and inspects the prompt's log. The regional
 * test swaps the machine settings only for the life of a scoped object, so FloatToStr and
 * StrToFloat see a comma separator only inside that test.
 */
#include "ScriptTestSupport.h"
#include "TestEnvironment.h"

#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "tariffscripts/ScriptTemplate.h"
#include "tariffscripts/TariffScriptHost.h"

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::script;
using namespace tarvex::tariffscripts;

namespace {

QString program(const QString& body, const QString& decls = QString())
{
    return QStringLiteral("program T;\r\n") + decls + QStringLiteral("\r\nbegin\r\n") + body +
           QStringLiteral("\r\nend.");
}

TEST(TariffScriptHost, HostVariablesCarryTheCalculationValues)
{
    TariffScriptHost host;
    // Every offered name is accepted in upper case, so lookup ignores case. Each one gets 2.5
    // here, and then GT and tugs are overwritten below.
    for (const QString& name : TariffScriptHost::variableNames())
        ASSERT_TRUE(host.setVariable(name.toUpper(), 2.5)) << name.toStdString();
    EXPECT_FALSE(host.setVariable(QStringLiteral("days"), 1)); // the call duration is not offered
    host.setVariable(QStringLiteral("GT"), 31250);
    host.setVariable(QStringLiteral("tugs"), 3);
    const QString text = program(QStringLiteral("writeln(FloatToStr(GT + nt + loa + beam + hp + wtrt + wtbh "
                                                "+ kwhs + fbmts + rezt + tcl + tcd + tc +\r\n"
                                                "  ctrsl + ctrsd + ctrs + tthrs + ttmns + ttls + tthp));\r\n"
                                                "writeln(IntToStr(tugs * 10 + bthr + sthr));"));
    // The output lines are joined with '|' in the failure message so that a compile error shows in
    // the test log.
    ASSERT_TRUE(host.RunScript(&text)) << host.output().join(QLatin1Char('|')).toStdString();
    // 31250 + 19 * 2.5; the integer variables get 2.5 rounded.
    EXPECT_EQ(host.output(), QStringList({QStringLiteral("31297.5"), QStringLiteral("36")}));
    // The result text is the last line written, "36": tugs 3 × 10, plus bthr and sthr, each being
    // 2.5 rounded to 3.
    EXPECT_EQ(host.resultText(), QStringLiteral("36"));
}

TEST(TariffScriptHost, HostRoutinesAndDialogsAnswerThroughThePrompt)
{
    // Answers are consumed in call order. Readln takes "typed". ReadValue rejects "1,5" and "abc"
    // and accepts "2.25". MessageDlg gets "No". InputBox is cancelled, so it returns its default
    // "dflt".
    ScriptedPrompt prompt({QStringLiteral("typed"), QStringLiteral("1,5"), QStringLiteral("abc"),
                           QStringLiteral("2.25"), QStringLiteral("No"), QStringLiteral("<cancel>")});
    TariffScriptHost host(&prompt);
    const QString text =
        program(QStringLiteral("writeln(Readln('Your name?'));\r\n"
                               "writeln(FloatToStr(ReadValue('Fee && rate & more')));\r\n"
                               "writeln(IntToStr(MessageDlg('Sure?', mtConfirmation, [mbYes, mbNo], 0)));\r\n"
                               "writeln(InputBox('Cap', 'Ask', 'dflt'));\r\n"
                               "s := 'x';\r\n"
                               "writeln(ImportTest('a', 1, 2, 3, s));\r\n"
                               "writeln(s);\r\n"
                               "ShowMessage('done');"),
                QStringLiteral("var s: string;"));
    ASSERT_TRUE(host.RunScript(&text)) << host.output().join(QLatin1Char('|')).toStdString();
    // ImportTest returns its arguments joined with a suffix, and it also rewrites its var
    // parameter, which started as 'x'.
    EXPECT_EQ(host.output(),
              QStringList({QStringLiteral("typed"), QStringLiteral("2.25"), QStringLiteral("7"),
                           QStringLiteral("dflt"), QStringLiteral("a 1 2 3 - OK!"),
                           QStringLiteral("x a 1 2 3 - OK! - OK 2!")}));
    const auto& log = prompt.log();
    // Seven requests: one Readln, three ReadValue tries, then MessageDlg, InputBox and
    // ShowMessage. ImportTest asks nothing.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].request.title, QStringLiteral("Enter the value"));
    EXPECT_EQ(log[0].request.prompt, QStringLiteral("Your name?"));
    // ReadValue asks until it gets a number with "." and shows ampersands literally.
    EXPECT_EQ(log[1].request.prompt, QStringLiteral("Fee && rate && more"));
    EXPECT_EQ(log[1].request.defaultText, QStringLiteral("0.00"));
    // log[3] is the third ReadValue try, asked with the same prompt as the first.
    EXPECT_EQ(log[3].request.prompt, log[1].request.prompt);
    EXPECT_EQ(log[4].message.kind, MessageKind::Confirmation);
    EXPECT_EQ(log[4].message.buttons, DialogButtons(DialogButton::Yes | DialogButton::No));
}

TEST(TariffScriptHost, ObjectsReachTheEditorAndTheOutputPane)
{
    TariffScriptHost host;
    // writeln appends to mmDebug, so mmDebug.Clear near the end removes every line written before
    // it.
    const QString text = program(
        QStringLiteral("mmDebug.Lines.Add('one');\r\n"
                       "writeln('two');\r\n"
                       "writeln(IntToStr(mmDebug.Lines.Count) + ' ' + IntToStr(mmScript.Lines.Count));\r\n"
                       "Self.Caption := 'Tariff TM40';\r\n"
                       "Application.ProcessMessages;\r\n"
                       "writeln(Self.Caption + ' ' + Application.Title);\r\n"
                       "mmDebug.Clear;\r\n"
                       "writeln('last');"));
    ASSERT_TRUE(host.RunScript(&text)) << host.output().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(host.output(), QStringList({QStringLiteral("last")}));
    // Without the Clear, writeln and Lines.Add share the pane, so the count is 2 after 'one' and
    // 'two'. mmScript counts 6: program, the empty declaration line, begin, two body lines and
    // end.
    const QString before = program(
        QStringLiteral("mmDebug.Lines.Add('one'); writeln('two');\r\n"
                       "writeln(IntToStr(mmDebug.Lines.Count) + ' ' + IntToStr(mmScript.Lines.Count));"));
    // The same host runs a second script, and output() then holds only this run's lines.
    ASSERT_TRUE(host.RunScript(&before));
    EXPECT_EQ(host.output(),
              QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("2 6")}));
}

TEST(TariffScriptHost, FailedRunsReportLikeTheEditor)
{
    TariffScriptHost host;
    const QString syntax =
        program(QStringLiteral("writeln('a')\r\nwriteln('b');"), QStringLiteral("var unused: Integer;"));
    EXPECT_FALSE(host.RunScript(&syntax));
    EXPECT_EQ(host.output(),
              QStringList({QStringLiteral("Compiler: [Error] (5:1): ';' expected but 'writeln' found"),
                           QStringLiteral("Script error(s)")}));
    EXPECT_EQ(host.caret().line, 5);

    const QString runtime = program(QStringLiteral("writeln('first');\r\ni := 0;\r\ni := 1 div i;"),
                                    QStringLiteral("var i, unused: Integer;"));
    EXPECT_FALSE(host.RunScript(&runtime));
    EXPECT_EQ(host.output(),
              QStringList({QStringLiteral("Compiler: [Hint] (2:8): Variable 'unused' never used"),
                           QStringLiteral("first"), QStringLiteral("Division by zero at 0.3")}));
    // A run stopped by an error leaves the result text at "0" rather than "first".
    EXPECT_EQ(host.resultText(), QStringLiteral("0"));
    EXPECT_EQ(host.caret().line, 6);
    EXPECT_EQ(host.caret().column, 1);
}

TEST(TariffScriptHost, FloatToStrFollowsTheMachinesDecimalSeparator)
{
    RegionalSettings comma = RegionalSettings::machine();
    comma.decimalSeparator = QLatin1Char(',');
    comma.thousandsSeparator = QLatin1Char('.');
    ScopedRegionalSettings regional(comma);
    TariffScriptHost host;
    // With the comma separator, StrToFloat reads '12,5' as 12.5. The literal 0.25 still uses a dot
    // in the source. FloatToStr writes the sum 12.75 back with a comma.
    const QString text = program(QStringLiteral("writeln(FloatToStr(StrToFloat('12,5') + 0.25));"));
    ASSERT_TRUE(host.RunScript(&text));
    EXPECT_EQ(host.resultText(), QStringLiteral("12,75"));
}

TEST(ScriptTemplate, NewScriptOutsideTugsIsTheTemplateWithItsProgramLine)
{
    // The prefix and the number are trimmed before they are joined into the program name, so " PU"
    // and "30 " give PU30.
    const QStringList lines = ScriptTemplate::newScript(QStringLiteral(" PU"), QStringLiteral("30 "), false)
                                  .split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(lines.first(), QStringLiteral("program PU30;"));
    // Apart from the program line, the result matches the template line for line, 50 lines in all.
    EXPECT_EQ(lines.mid(1), ScriptTemplate::templateLines().mid(1));
    EXPECT_EQ(lines.at(21), QStringLiteral("  i : integer;  "));
    EXPECT_EQ(lines.at(20), QStringLiteral("  // this variable for \"for\" loop counter"));
}

// The tugs template must be the sample's own head, and must compile and run as it stands.
TEST(ScriptTemplate, TugsTemplateCarriesTheTugRecordAndSampleLines)
{
    const QString text = ScriptTemplate::newScript(QStringLiteral("TM"), QStringLiteral("40"), true);
    const QString sample =
        script::test::readText(tarvex::test::testDataDir() + QStringLiteral("/scripts/TM40.spt"));
    // head is the offset of the user types marker, so the comparison covers everything before it.
    const qsizetype head = sample.indexOf(QStringLiteral("  // USER AREA BEGIN - types"));
    EXPECT_TRUE(text.startsWith(sample.left(head)));
    EXPECT_TRUE(text.contains(
        QStringLiteral("  // tugs values begin\r\n  tug[1].hours   := 1;\r\n  tug[1].minutes := 60;\r\n"
                       "  tug[1].hp      := 1200;\r\n  tug[1].lines   := 0;\r\n  tug[2].hours   := 0.5;\r\n"
                       "  tug[2].minutes := 30;\r\n  tug[2].hp      := 2000;\r\n  tug[2].lines   := 1;\r\n"
                       "  // tugs values end\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("if tugs > 0 then\r\n  for i := 1 to tugs do\r\n  begin\r\n")));
    TariffScriptHost host;
    EXPECT_TRUE(host.RunScript(&text)) << host.output().join(QLatin1Char('|')).toStdString();
    // A run of the unedited tugs template, with no variables set, ends with the result text "0".
    EXPECT_EQ(host.resultText(), QStringLiteral("0"));
}

TEST(ScriptTemplate, TugValuesTextAndTotals)
{
    // Only rows with some time count as tugs: rows one, two and five. Row three has HP but zero
    // time, and row four is empty.
    const QList<QStringList> rows = {
        {QStringLiteral("1"), QStringLiteral("60"), QStringLiteral("1200"), QStringLiteral("1")},
        {QStringLiteral("1"), QStringLiteral("60"), QStringLiteral("1200"), QStringLiteral("0")},
        {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3000"), QStringLiteral("0")},
        {QString(), QString(), QString(), QString()},
        {QString(), QStringLiteral("30"), QStringLiteral("800"), QStringLiteral("2.5")},
    };
    const auto s = ScriptTemplate::summarizeTugs(rows);
    EXPECT_EQ(s.tugs, 3);
    // A tug's hours take in its minutes, and its minutes take in its hours. So 1 h + 60 min gives
    // 2.00 h and 120 min, and 30 min alone gives 0.50 h. Totals: 2 + 2 + 0.5 = 4.5 h, 120 + 120 +
    // 30 = 270 min, and HP 1200 + 1200 + 800 = 3200.
    EXPECT_DOUBLE_EQ(s.hours, 4.5);
    EXPECT_DOUBLE_EQ(s.minutes, 270);
    EXPECT_DOUBLE_EQ(s.lines, 3); // 2.5 rounds to 2
    EXPECT_DOUBLE_EQ(s.horsePower, 3200);
    // The text numbers the tugs in order and writes hours and minutes with two decimals. It copies
    // hp and lines as typed, so tug 3 keeps 2.5 even though its total counted 2.
    EXPECT_EQ(s.text, QStringLiteral("\r\n"
                                     "tug[1].hours   := 2.00;\r\ntug[1].minutes := 120.00;\r\ntug[1].hp      "
                                     ":= 1200;\r\ntug[1].lines   := 1;\r\n"
                                     "tug[2].hours   := 2.00;\r\ntug[2].minutes := 120.00;\r\ntug[2].hp      "
                                     ":= 1200;\r\ntug[2].lines   := 0;\r\n"
                                     "tug[3].hours   := 0.50;\r\ntug[3].minutes := 30.00;\r\ntug[3].hp      "
                                     ":= 800;\r\ntug[3].lines   := 2.5;\r\n"));
}

TEST(ScriptTemplate, TugValuesGoBetweenTheMarkers)
{
    const QString lines = QStringLiteral("\r\nX;\r\n");
    struct Case
    {
        QString script;
        QString expected;
    };
    // Only the text strictly between the two markers is replaced, including the blank before the
    // end marker. A missing end marker, or markers with nothing between them, leave the script
    // unchanged.
    const Case cases[] = {
        {QStringLiteral("a // tugs values begin\r\n old\r\n // tugs values end b"),
         QStringLiteral("a // tugs values begin\r\nX;\r\n// tugs values end b")},
        {QStringLiteral("no markers"), QStringLiteral("no markers")},
        {QStringLiteral("// tugs values begin only"), QStringLiteral("// tugs values begin only")},
        {QStringLiteral("// tugs values begin// tugs values end"),
         QStringLiteral("// tugs values begin// tugs values end")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptTemplate::insertTugValues(c.script, lines), c.expected) << c.script.toStdString();
}

} // namespace
