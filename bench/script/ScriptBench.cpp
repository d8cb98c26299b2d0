// Our script engine against Lua 5.4 on the same programs: a tariff script compiled and run once per
// iteration, ten million float iterations, and about 400 000 routine calls made by top-level routines
// (calls) and by nested ones (nested).
#include "common/RegionalSettings.h"
#include "script/Parser.h"
#include "script/ScriptEngine.h"

#include <QFile>

#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

using tarvex::script::HostCall;
using tarvex::script::ScriptEngine;

// The folder comes from TARVEX_SOURCE_DIR, fixed at build time; a missing file ends the whole
// program through qFatal rather than skipping one benchmark.
QByteArray readWorkload(const char* name)
{
    QFile file(QStringLiteral(TARVEX_SOURCE_DIR "/tests/data/workloads/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read workload %s", name);
    return file.readAll();
}

// An engine whose Writeln counts the lines, so output costs nothing measurable.
struct Engine
{
    ScriptEngine engine;
    long lines = 0;
    Engine()
    {
        // DoNotOptimize on the text's size keeps the argument's conversion from being optimized
        // away, so the call pays for reading its argument but not for output.
        engine.system().addRoutine(QStringLiteral("procedure Writeln(s: string);"), [this](HostCall& call) {
            benchmark::DoNotOptimize(call.text(0).size());
            ++lines;
        });
    }
};

// Each iteration compiles and runs, matching runLua, which loads and calls the chunk each time;
// the Engine and its Writeln are shared by all iterations.
void runOurs(benchmark::State& state, const char* file)
{
    const QString source = QString::fromUtf8(readWorkload(file));
    Engine e;
    for (auto _ : state) {
        auto compiled = e.engine.compile(source);
        // A failed compile or run marks the benchmark skipped; the loop still goes on to its end.
        if (!compiled.program)
            state.SkipWithError("compile failed");
        else if (!e.engine.run(*compiled.program, tarvex::RegionalSettings::machine()).ok)
            state.SkipWithError("run failed");
    }
}

// Stands in for Lua's print: returns no results and writes nothing, so the Lua side pays only the
// call.
int silentPrint(lua_State*)
{
    return 0;
}

void runLua(benchmark::State& state, const char* file)
{
    const QByteArray source = readWorkload(file);
    // One state for all iterations, so globals a workload sets survive into the next run, as the
    // Engine persists in runOurs.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_register(L, "print", silentPrint);
    for (auto _ : state) {
        // luaL_loadbuffer compiles the chunk and lua_pcall runs it in protected mode; either
        // leaves its error message on the stack top, which is read and then popped so the stack
        // stays balanced.
        if (luaL_loadbuffer(L, source.constData(), size_t(source.size()), file) != LUA_OK ||
            lua_pcall(L, 0, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
    }
    lua_close(L);
}

void BM_Tariff_Ours(benchmark::State& state)
{
    runOurs(state, "tariff.pas");
}
void BM_Tariff_Lua(benchmark::State& state)
{
    runLua(state, "tariff.lua");
}
void BM_Loop_Ours(benchmark::State& state)
{
    runOurs(state, "loop.pas");
}
void BM_Loop_Lua(benchmark::State& state)
{
    runLua(state, "loop.lua");
}

void BM_Calls_Ours(benchmark::State& state)
{
    runOurs(state, "calls.pas");
}
void BM_Calls_Lua(benchmark::State& state)
{
    runLua(state, "calls.lua");
}
void BM_Nested_Ours(benchmark::State& state)
{
    runOurs(state, "nested.pas");
}
void BM_Nested_Lua(benchmark::State& state)
{
    runLua(state, "nested.lua");
}

BENCHMARK(BM_Tariff_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tariff_Lua)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Loop_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Loop_Lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calls_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calls_Lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nested_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nested_Lua)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
namespace {
// Compiling alone, to set against BM_Tariff_RunOnly and BM_Tariff_Ours.
void BM_Tariff_CompileOnly(benchmark::State& state)
{
    const QString source = QString::fromUtf8(readWorkload("tariff.pas"));
    Engine e;
    for (auto _ : state)
        benchmark::DoNotOptimize(e.engine.compile(source));
}
BENCHMARK(BM_Tariff_CompileOnly)->Unit(benchmark::kMicrosecond);
// Parsing alone, with no engine: the gap to CompileOnly shows what compiling adds after the parse.
void BM_Tariff_ParseOnly(benchmark::State& state)
{
    const QString source = QString::fromUtf8(readWorkload("tariff.pas"));
    for (auto _ : state) {
        tarvex::script::Parser p(source);
        benchmark::DoNotOptimize(p.parseProgram());
    }
}
BENCHMARK(BM_Tariff_ParseOnly)->Unit(benchmark::kMicrosecond);
// Lexing alone, with a fresh arena each iteration; the loop ends when next fails or the end of
// text arrives.
void BM_Tariff_LexOnly(benchmark::State& state)
{
    const QString source = QString::fromUtf8(readWorkload("tariff.pas"));
    for (auto _ : state) {
        tarvex::script::Arena arena;
        tarvex::script::Lexer l(source, arena);
        tarvex::script::Token token;
        while (l.next(token) && token.kind != tarvex::script::TokenKind::EndOfText) {
        }
    }
}
BENCHMARK(BM_Tariff_LexOnly)->Unit(benchmark::kMicrosecond);
// The program is compiled once before the loop, so only running is timed; a failed compile skips
// the benchmark at once.
void BM_Tariff_RunOnly(benchmark::State& state)
{
    const QString source = QString::fromUtf8(readWorkload("tariff.pas"));
    Engine e;
    const auto compiled = e.engine.compile(source);
    if (!compiled.program) {
        state.SkipWithError("compile failed");
        return;
    }
    for (auto _ : state) {
        if (!e.engine.run(*compiled.program, tarvex::RegionalSettings::machine()).ok)
            state.SkipWithError("run failed");
    }
}
BENCHMARK(BM_Tariff_RunOnly)->Unit(benchmark::kMicrosecond);
} // namespace
