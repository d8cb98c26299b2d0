/*
 * Builds the system scope with the built-ins and dialogs, keeps host variable values between runs,
 * compiles script text and runs compiled programs. compile parses, then compiles, collecting
 * messages as it goes. run builds a fresh ExecContext and fresh global cells on every call, so
 * runs share only the host values, limits and prompt.
 */
#include "ScriptEngine.h"

#include "Compiler.h"
#include "Parser.h"

#include <new>

namespace tarvex::script {

ScriptEngine::ScriptEngine()
{
    registerBuiltins(m_system);
    registerDialogs(m_system);
}

ScriptEngine::~ScriptEngine() = default;

int ScriptEngine::registerVariable(const QString& name, const QString& typeName)
{
    // A negative slot means nothing was added; otherwise the value list grows to the scope's
    // variable count, so the slot indexes it.
    const int slot = m_system.addVariable(name, typeName);
    if (slot >= 0)
        m_hostValues.resize(size_t(m_system.variableCount()));
    return slot;
}

void ScriptEngine::setVariable(int slot, const Value& value)
{
    if (slot >= 0 && size_t(slot) < m_hostValues.size())
        m_hostValues[size_t(slot)] = value;
}

void ScriptEngine::setFloat(int slot, double value)
{
    Value v;
    v.d = value;
    setVariable(slot, v);
}

void ScriptEngine::setInteger(int slot, std::int64_t value)
{
    Value v;
    v.i = value;
    setVariable(slot, v);
}

void ScriptEngine::setObject(int slot, HostObject* object)
{
    Value v;
    v.obj = object;
    setVariable(slot, v);
}

ScriptEngine::CompileResult ScriptEngine::compile(const QString& text) const
{
    CompileResult result;
    Parser parser(text);
    auto tree = parser.parseProgram();
    // A parse error yields exactly one message and no program.
    if (!tree) {
        result.messages.push_back(parser.error());
        return result;
    }
    auto program = std::make_unique<CompiledProgram>();
    Compiler compiler(m_system, *program, result.messages);
    // On failure the program is dropped and only the compiler's messages remain.
    if (compiler.compile(*tree))
        result.program = std::move(program);
    return result;
}

ScriptEngine::RunResult ScriptEngine::run(const CompiledProgram& program, const RegionalSettings& regional,
                                          HostContext* host) const
{
    RunResult result;
    ExecContext c;
    c.limits = m_limits;
    c.engine = const_cast<ScriptEngine*>(this);
    c.host = host;
    c.regional = regional;
    // This local's address marks the stack depth at the start; enterCall measures maxStackBytes
    // from it.
    const char marker = 0;
    c.stackBase = &marker;
    c.clock.start();
    try {
        // Declared after the context: the cells go first, while the memory meter they report to lives.
        auto globals = std::make_unique<Value[]>(size_t(std::max(1, program.globalCount)));
        // Host value k fills global slot k, for the slots the program has.
        for (size_t k = 0; k < m_hostValues.size() && k < size_t(program.globalCount); ++k)
            globals[k] = m_hostValues[k];
        c.globals = globals.get();
        c.frame = globals.get();
        for (const auto& [slot, type] : program.globalInits)
            initValue(globals[size_t(slot)], type, c);
        program.main->exec(c);
    } catch (const RuntimeError& e) {
        result.ok = false;
        result.error = e.text;
    } catch (const std::bad_alloc&) {
        result.ok = false;
        result.error = QStringLiteral("Out of memory");
    }
    // The last statement recorded in c.current gives the error its place; with none, place keeps
    // its defaults.
    if (!result.ok && c.current)
        result.place = c.current->place;
    return result;
}

} // namespace tarvex::script
