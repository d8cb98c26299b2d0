/*
 * Builds a script engine whose Writeln routine appends each printed string to a Lines host
 * context. run compiles the source and runs it with that context, then returns the gathered lines
 * followed by the first compiler error or the run-time error text.
 */
#include "ScriptTestSupport.h"

#include <QFile>

namespace tarvex::script::test {
namespace {

// What Writeln writes to.
struct Lines final : HostContext
{
    QStringList lines;
};

} // namespace

TestEngine::TestEngine()
{
    m_engine.system().addRoutine(QStringLiteral("procedure Writeln(s: string);"), [](HostCall& call) {
        // The host pointer is cast to Lines, so this routine relies on run passing a Lines object
        // as the host.
        static_cast<Lines*>(call.context.host)->lines.append(call.text(0));
    });
}

RunOutput TestEngine::run(const QString& source)
{
    RunOutput out;
    auto compiled = m_engine.compile(source);
    out.messages = compiled.messages;
    if (!compiled.program) {
        // Only the first message marked as an error is added; hints and warnings are skipped.
        for (const CompilerMessage& m : compiled.messages) {
            if (m.isError()) {
                out.lines.append(m.format());
                break;
            }
        }
        return out;
    }
    out.compiled = true;
    // Lines lives only for this call, and its list is moved into the result once the run returns.
    Lines written;
    out.run = m_engine.run(*compiled.program, RegionalSettings::machine(), &written);
    out.lines = std::move(written.lines);
    out.ran = out.run.ok;
    if (!out.run.ok)
        out.lines.append(out.run.error + QStringLiteral(" at ") + out.run.placeText());
    return out;
}

QString readText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty string, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace tarvex::script::test
