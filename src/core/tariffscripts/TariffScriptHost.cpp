/*
 * Hosts tariff scripts on a ScriptEngine. The constructor registers the calculation variables, the
 * TStrings, TMemo, TApplication and TForm classes, four object variables, and the Writeln, Readln,
 * ReadValue and ImportTest routines. Callers set variable values and the script text, then
 * RunScript compiles the text through a cache keyed on it, copies the values into the engine's
 * slots and runs the program. Writeln lines and compiler or runtime messages collect in one output
 * list that mmDebug also exposes. The last output line becomes the result.
 */
#include "TariffScriptHost.h"

#include "script/ScriptNumbers.h"

#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/RegionalSettings.h"
#include "common/UserPrompt.h"

namespace tarvex::tariffscripts {

namespace {

// One host variable: its lowercase script name and the script type it is registered with.
struct HostVariable
{
    const char* name;
    const char* type;
};

// The host variables, valued from the calculation variable of the same name.
constexpr HostVariable hostVariables[] = {
    {"gt", "double"},    {"nt", "double"},    {"loa", "double"},  {"beam", "double"},  {"hp", "double"},
    {"bthr", "integer"}, {"sthr", "integer"}, {"wtrt", "double"}, {"wtbh", "double"},  {"kwhs", "double"},
    {"fbmts", "double"}, {"rezt", "double"},  {"tcl", "double"},  {"tcd", "double"},   {"tc", "double"},
    {"ctrsl", "double"}, {"ctrsd", "double"}, {"ctrs", "double"}, {"tugs", "integer"}, {"tthrs", "double"},
    {"ttmns", "double"}, {"ttls", "double"},  {"tthp", "double"},
};

// A list of lines that scripts reach as a TStrings object.
class LinesObject final : public script::HostObject
{
public:
    // Points at a list held by the host; the object owns nothing, so the list must outlive it.
    explicit LinesObject(QStringList* list) : lines(list) {}
    QStringList* lines;
};

class MemoObject final : public script::HostObject
{
public:
    // The memo's Lines property hands out this inner object, so the memo and its Lines work on the
    // same list.
    explicit MemoObject(QStringList* lines) : linesObject(lines) {}
    LinesObject linesObject;
};

class TitledObject final : public script::HostObject
{
public:
    // Backs the single string property of TApplication (Title) and of TForm (Caption).
    QString title;
};

QStringList* linesOf(script::HostCall& call)
{
    // The receiver of a TStrings call is a LinesObject, the only kind of object the TMemo Lines
    // property hands out.
    return static_cast<LinesObject*>(call.self)->lines;
}

QStringList* memoLines(script::HostCall& call)
{
    return static_cast<MemoObject*>(call.self)->linesObject.lines;
}

// A line kept in the output or a memo counts as memory the script made.
void countLines(script::HostCall& call, const QString& text, qsizetype lines = 1)
{
    // Charges two bytes per character plus one string header per line. Add('abc') charges 6 bytes
    // plus sizeof(QString) and counts 3 units of work.
    call.context.charge(text.size() * std::int64_t(sizeof(QChar)) + lines * std::int64_t(sizeof(QString)));
    call.context.work(text.size());
}

// The lines joined with `separator` between them (and after the last with `trailing`), checked against the
// length limit before the text is built.
QString joinLines(script::HostCall& call, const QStringList& lines, bool trailing)
{
    constexpr qsizetype separator = 2;
    // Computes the result's length before building it. For ["ab","c"] that is 2*2+3=7 with a
    // trailing line end and 2+3=5 without.
    std::int64_t length = separator * (trailing ? lines.size() : std::max<qsizetype>(0, lines.size() - 1));
    for (const QString& line : lines)
        length += line.size();
    // Checked before the join, so the limit applies before any text is allocated.
    call.context.checkLength(length);
    if (lines.isEmpty())
        return QString();
    const QString text = lines.join(QStringLiteral("\r\n"));
    return trailing ? text + QStringLiteral("\r\n") : text;
}

void setLines(script::HostCall& call, QStringList* lines, QString text, bool trailing)
{
    // With trailing line ends, one final CRLF is a terminator and not an empty last line.
    // "a\r\nb\r\n" gives ["a","b"], but ["a","b",""] without trailing. An empty text gives an
    // empty list with trailing and one empty line without.
    if (trailing && text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    // The charged line count is the number of CRLFs plus one.
    countLines(call, text, text.count(QStringLiteral("\r\n")) + 1);
    *lines = text.isEmpty() && trailing ? QStringList() : text.split(QStringLiteral("\r\n"));
}

} // namespace

struct TariffScriptHost::Objects
{
    // Only pointers to the host's script and output lists are stored, so the memos work directly
    // on them.
    Objects(QStringList* script, QStringList* output) : mmScript(script), mmDebug(output) {}
    TitledObject application;
    TitledObject self;
    MemoObject mmScript;
    MemoObject mmDebug;
};

TariffScriptHost::TariffScriptHost(UserPrompt* prompt)
    : m_objects(std::make_unique<Objects>(&m_script, &m_output))
{
    // Initial values of Application.Title and Self.Caption, which scripts can read and change.
    m_objects->application.title = QStringLiteral("Tarvex");
    m_objects->self.title = QStringLiteral("Tariff");
    registerHost();
    setPrompt(prompt);
}

// Defined here because Objects is complete only in this file, and std::unique_ptr needs the full
// type to delete it.
TariffScriptHost::~TariffScriptHost() = default;

void TariffScriptHost::setPrompt(UserPrompt* prompt)
{
    // Kept in two places: the engine gets it, and the host's copy serves Readln and ReadValue. A
    // null prompt makes both of those stop the script with a runtime error.
    m_prompt = prompt;
    m_engine.setPrompt(prompt);
}

QStringList TariffScriptHost::variableNames()
{
    QStringList names;
    for (const HostVariable& v : hostVariables)
        names.append(QString::fromLatin1(v.name));
    return names;
}

bool TariffScriptHost::setVariable(const QString& name, double value)
{
    // Names match in any letter case, and only registered host variables are accepted. "GT" sets
    // gt, while an unknown name returns false and stores nothing.
    const QString key = name.toLower();
    if (!m_slots.contains(key))
        return false;
    m_values.insert(key, value);
    return true;
}

double TariffScriptHost::variable(const QString& name) const
{
    // An unknown name reads 0.
    return m_values.value(name.toLower(), 0.0);
}

void TariffScriptHost::setScriptText(const QString& text)
{
    // A text holding both kinds of line end splits only at CRLF.
    m_script = text.split(QStringLiteral("\r\n"));
    // A text with bare LF line ends (a file from elsewhere) splits the same way.
    if (m_script.size() == 1 && text.contains(QLatin1Char('\n')))
        m_script = text.split(QLatin1Char('\n'));
}

void TariffScriptHost::registerHost()
{
    script::SystemScope& sys = m_engine.system();
    for (const HostVariable& v : hostVariables) {
        const QString name = QString::fromLatin1(v.name);
        // RunScript copies m_values into the engine through this slot index; every variable starts
        // at 0.
        m_slots.insert(name, m_engine.registerVariable(name, QString::fromLatin1(v.type)));
        m_values.insert(name, 0.0);
    }

    script::HostClass& strings = sys.addClass(QStringLiteral("TStrings"));
    sys.addMethod(strings, QStringLiteral("function Add(const S: string): Integer;"),
                  [](script::HostCall& c) {
                      countLines(c, c.text(0));
                      linesOf(c)->append(c.text(0));
                      // Returns the index of the new line, one less than the new count.
                      c.result.i = linesOf(c)->size() - 1;
                  });
    sys.addMethod(strings, QStringLiteral("procedure Clear;"),
                  [](script::HostCall& c) { linesOf(c)->clear(); });
    sys.addMethod(strings, QStringLiteral("procedure Delete(Index: Integer);"), [](script::HostCall& c) {
        // An out-of-range index stops the script with a runtime error before the list is touched.
        if (c.integer(0) < 0 || c.integer(0) >= linesOf(c)->size())
            script::throwRuntimeError(QStringLiteral("List index out of bounds (%1)").arg(c.integer(0)));
        linesOf(c)->removeAt(qsizetype(c.integer(0)));
    });
    sys.addMethod(strings, QStringLiteral("function IndexOf(const S: string): Integer;"),
                  [](script::HostCall& c) { c.result.i = linesOf(c)->indexOf(c.text(0)); });
    sys.addProperty(strings, QStringLiteral("Count"), QStringLiteral("Integer"),
                    [](script::HostCall& c) { c.result.i = linesOf(c)->size(); });
    // TStrings Text ends every line with CRLF, while the TMemo Text below has no final CRLF.
    sys.addProperty(
        strings, QStringLiteral("Text"), QStringLiteral("string"),
        [](script::HostCall& c) { c.result.s = joinLines(c, *linesOf(c), true); },
        [](script::HostCall& c) { setLines(c, linesOf(c), c.text(0), true); });

    script::HostClass& memo = sys.addClass(QStringLiteral("TMemo"));
    sys.addProperty(memo, QStringLiteral("Lines"), QStringLiteral("TStrings"), [](script::HostCall& c) {
        // Returns the memo's own LinesObject, so each access yields the same object.
        c.result.obj = &static_cast<MemoObject*>(c.self)->linesObject;
    });
    sys.addMethod(memo, QStringLiteral("procedure Clear;"),
                  [](script::HostCall& c) { static_cast<MemoObject*>(c.self)->linesObject.lines->clear(); });
    sys.addProperty(
        memo, QStringLiteral("Text"), QStringLiteral("string"),
        [](script::HostCall& c) { c.result.s = joinLines(c, *memoLines(c), false); },
        [](script::HostCall& c) { setLines(c, memoLines(c), c.text(0), false); });

    // Makes a class with one read-write string property stored in the TitledObject's title.
    const auto titled = [&](const QString& className, const QString& property) {
        script::HostClass& cls = sys.addClass(className);
        sys.addProperty(
            cls, property, QStringLiteral("string"),
            [](script::HostCall& c) { c.result.s = static_cast<TitledObject*>(c.self)->title; },
            [](script::HostCall& c) { static_cast<TitledObject*>(c.self)->title = c.text(0); });
        return &cls;
    };
    script::HostClass* application = titled(QStringLiteral("TApplication"), QStringLiteral("Title"));
    // Accepted so scripts can call it; it does nothing.
    sys.addMethod(*application, QStringLiteral("procedure ProcessMessages;"), [](script::HostCall&) {});
    titled(QStringLiteral("TForm"), QStringLiteral("Caption"));

    // Each object variable is bound to an instance held in m_objects, which lives as long as the
    // host.
    m_engine.setObject(
        m_engine.registerVariable(QStringLiteral("Application"), QStringLiteral("TApplication")),
        &m_objects->application);
    m_engine.setObject(m_engine.registerVariable(QStringLiteral("Self"), QStringLiteral("TForm")),
                       &m_objects->self);
    m_engine.setObject(m_engine.registerVariable(QStringLiteral("mmScript"), QStringLiteral("TMemo")),
                       &m_objects->mmScript);
    m_engine.setObject(m_engine.registerVariable(QStringLiteral("mmDebug"), QStringLiteral("TMemo")),
                       &m_objects->mmDebug);

    sys.addRoutine(QStringLiteral("procedure Writeln(s: string);"), [this](script::HostCall& c) {
        countLines(c, c.text(0));
        // Writes to the same list mmDebug exposes; the last line written becomes the script's
        // result.
        m_output.append(c.text(0));
    });
    sys.addRoutine(QStringLiteral("function Readln(question: string): string;"), [this](script::HostCall& c) {
        if (!m_prompt)
            script::throwRuntimeError(QStringLiteral("Dialogs are not available here"));
        // A cancelled dialog reads as an empty string.
        c.result.s =
            m_prompt->askText({QStringLiteral("Enter the value"), c.text(0), QString()}).value_or(QString());
    });
    sys.addRoutine(
        QStringLiteral("function ReadValue(const question: string): double;"), [this](script::HostCall& c) {
            if (!m_prompt)
                script::throwRuntimeError(QStringLiteral("Dialogs are not available here"));
            QString prompt = c.text(0);
            // Ampersands are collapsed first, then doubled, so "A && B" and "A & B" are both shown
            // as "A && B".
            prompt.replace(QStringLiteral("&&"), QStringLiteral("&"));
            prompt.replace(QStringLiteral("&"), QStringLiteral("&&"));
            for (;;) {
                const auto answer =
                    m_prompt->askText({QStringLiteral("Enter the value"), prompt, QStringLiteral("0.00")});
                // Cancelling makes the value 0.
                if (!answer) {
                    c.result.d = 0.0;
                    return;
                }
                // An answer that is no number asks the same question again.
                if (const auto v = script::ScriptNumbers::parseFloat(*answer)) {
                    c.result.d = *v;
                    return;
                }
                c.context.step(); // a user who never gives a number is still bound by the time limit
            }
        });
    sys.addRoutine(QStringLiteral("function ImportTest(S1: string; s2: Longint; s3: Byte; s4: word; "
                                  "var s5: string): string;"),
                   [](script::HostCall& c) {
                       // With arguments 'x', 1, 2 and 3 the result is "x 1 2 3 - OK!", and " x 1 2
                       // 3 - OK! - OK 2!" is appended to the var string.
                       const QString result = QStringLiteral("%1 %2 %3 %4 - OK!")
                                                  .arg(c.text(0))
                                                  .arg(c.integer(1))
                                                  .arg(c.integer(2))
                                                  .arg(c.integer(3));
                       c.var(4).s += QLatin1Char(' ') + result + QStringLiteral(" - OK 2!");
                       c.result.s = result;
                   });
}

const script::ScriptEngine::CompileResult& TariffScriptHost::compiledScript(const QString& text)
{
    // A compiled program is a function of its text and of the host's routines and variables, which stay
    // as registered; a run does not change it. Tug lines put into a script make new texts: the memory
    // stays bounded.
    auto found = m_compiled.constFind(text);
    if (found == m_compiled.constEnd()) {
        // The cache holds at most 64 texts. When it is full it is emptied completely before the
        // new entry goes in.
        if (m_compiled.size() >= 64)
            m_compiled.clear();
        found = m_compiled.insert(
            text, std::make_shared<const script::ScriptEngine::CompileResult>(m_engine.compile(text)));
    }
    // The reference points into the shared entry held by the cache.
    return **found;
}

bool TariffScriptHost::RunScript(const QString* text)
{
    m_output.clear();
    m_caret = script::SourcePos{0, 0};
    // A null text reruns the text that was set before.
    if (text)
        setScriptText(*text);
    // Refused before the compiler allocates for it (a script grows by the tug lines put into it).
    if (scriptText().size() > InputLimits::ScriptBytes) {
        m_output.append(
            QStringLiteral("Script error(s): the script is larger than %1, the limit for a script")
                .arg(InputFile::sizeText(InputLimits::ScriptBytes)));
        // Every failed run leaves "0" as the result.
        m_result = QStringLiteral("0");
        return false;
    }
    const script::ScriptEngine::CompileResult& compiled = compiledScript(scriptText());
    bool caretSet = false;
    for (const script::CompilerMessage& m : compiled.messages) {
        m_output.append(QStringLiteral("Compiler: ") + m.format());
        // The caret goes to the first error; warnings are listed but do not move it.
        if (m.isError() && !caretSet) {
            m_caret = m.pos;
            caretSet = true;
        }
    }
    // Compilation failure ends the run here, after all messages have been written to the output.
    if (!compiled.program) {
        m_output.append(QStringLiteral("Script error(s)"));
        m_result = QStringLiteral("0");
        return false;
    }
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const int slot = m_slots.value(it.key());
        const script::ScriptType* type = m_engine.system().variables().at(size_t(slot)).type;
        // Integer host variables are rounded half away from zero: 2.5 becomes 3 and -2.5 becomes
        // -3.
        if (type->isInteger())
            m_engine.setInteger(slot, std::int64_t(std::llround(it.value())));
        else
            m_engine.setFloat(slot, it.value());
    }
    const auto run = m_engine.run(*compiled.program, m_regional, this);
    if (!run.ok) {
        m_result = QStringLiteral("0");
        // The caret moves to where the runtime error happened, and the output ends with the
        // message and its place.
        m_caret = script::SourcePos{run.place.line, run.place.column};
        m_output.append(run.error + QStringLiteral(" at ") + run.placeText());
        return false;
    }
    // The last output line is the result: after Writeln('12.5') it is "12.5". An empty output
    // gives an empty result.
    m_result = m_output.isEmpty() ? QString() : m_output.last();
    return true;
}

} // namespace tarvex::tariffscripts
