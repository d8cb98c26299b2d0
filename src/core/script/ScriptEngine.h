#pragma once

#include "CompiledProgram.h"
#include "CompilerMessage.h"
#include "HostApi.h"
#include "ScriptLimits.h"
#include "SystemScope.h"

#include <memory>
#include <vector>

namespace tarvex {
class UserPrompt;
}

namespace tarvex::script {

// The script engine: compiles Pascal-like script texts and runs them. It owns everything a script can
// reach: the built-in routines, the host routines, variables and objects that the embedding program
// registers, and the limits of a run. Scripts get no access to files, processes or the network.
class ScriptEngine final
{
public:
    struct CompileResult
    {
        std::unique_ptr<CompiledProgram> program; // null when compiling failed
        std::vector<CompilerMessage> messages;    // errors, warnings and hints in order
    };

    struct RunResult
    {
        bool ok = true;
        QString error;   // the run-time error's text
        StmtPlace place; // where it happened
        // "routine.statement", the numbers that locate a run-time error.
        QString placeText() const { return QStringLiteral("%1.%2").arg(place.routine).arg(place.statement); }
    };

    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    SystemScope& system() { return m_system; }
    const SystemScope& system() const { return m_system; }

    // Registers a host variable; its value is set with setVariable before a run.
    int registerVariable(const QString& name, const QString& typeName);
    void setVariable(int slot, const Value& value);
    void setFloat(int slot, double value);
    void setInteger(int slot, std::int64_t value);
    void setObject(int slot, HostObject* object);

    void setLimits(const ScriptLimits& limits) { m_limits = limits; }
    const ScriptLimits& limits() const { return m_limits; }
    // Who answers the dialogs of scripts (ShowMessage, InputBox...); without one they fail at run time.
    void setPrompt(UserPrompt* prompt) { m_prompt = prompt; }
    UserPrompt* prompt() const { return m_prompt; }

    CompileResult compile(const QString& text) const;
    // Runs a compiled program with the given regional settings (the separators the number conversions
    // write and read); `host` reaches host routines through ExecContext::host.
    RunResult run(const CompiledProgram& program, const RegionalSettings& regional,
                  HostContext* host = nullptr) const;

private:
    SystemScope m_system;
    std::vector<Value> m_hostValues;
    ScriptLimits m_limits;
    UserPrompt* m_prompt = nullptr;
};

// Registers the built-in routines (conversions, strings, arithmetic, dialogs).
void registerBuiltins(SystemScope& system);
void registerDialogs(SystemScope& system);

} // namespace tarvex::script
