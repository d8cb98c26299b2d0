#pragma once

#include "script/ScriptEngine.h"

#include <QStringList>

namespace tarvex::script::test {

// Compiles and runs a script on an engine that has a Writeln collecting its lines. The result lists the
// printed lines, then the first compiler error ("[Error] (l:c): text") or the run-time error
// ("text at r.s"). Hints and warnings are left out.
struct RunOutput
{
    QStringList lines;
    bool compiled = false;
    bool ran = false;
    ScriptEngine::RunResult run;
    std::vector<CompilerMessage> messages;
};

class TestEngine
{
public:
    TestEngine();
    RunOutput run(const QString& source);
    ScriptEngine& engine() { return m_engine; }

private:
    ScriptEngine m_engine;
};

QString readText(const QString& path);

} // namespace tarvex::script::test
