// One operation: evaluate one formula from its text, cycling through the twenty formulas of the workload,
// with nothing cached between operations. The same work for our evaluator, muparser (one parser, SetExpr
// and Eval per formula) and Lua 5.4 (one state, load "return " .. formula and call it). For the peers the
// formulas are first put into their own dialect (names instead of "[NAME]", the rounding functions defined
// in their language); that translation is done once and not measured.
#include "formula/EditExp.h"
#include "formula/ParseExpression.h"
#include "formula/VariableTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Formulas as text, one per kept line of formulas.txt, and variables as name and value text from
// variables.tsv.
struct Workload
{
    QStringList formulas;
    std::vector<std::pair<QString, QString>> variables;
};

QString workloadDir()
{
    // An empty TARVEX_BENCH_WORKLOADS counts as unset, leaving the folder built in as
    // TARVEX_FORMULA_WORKLOAD.
    const QByteArray overridden = qgetenv("TARVEX_BENCH_WORKLOADS");
    return overridden.isEmpty() ? QStringLiteral(TARVEX_FORMULA_WORKLOAD)
                                : QString::fromLocal8Bit(overridden);
}

// Exits the process with status 1 when the file cannot be opened. Lines are trimmed, and empty
// ones and those starting with '#' are dropped, in the TSV as well as in the formula list.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    QStringList lines;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines << line;
    }
    return lines;
}

const Workload& workload()
{
    // Read once, on the first call, so every engine and benchmark shares the same formulas and
    // variables.
    static const Workload loaded = [] {
        Workload w;
        w.formulas = readLines(workloadDir() + QStringLiteral("/formulas.txt"));
        const QStringList rows = readLines(workloadDir() + QStringLiteral("/variables.tsv"));
        for (qsizetype i = 1; i < rows.size(); ++i) { // row 0: titles
            const QStringList cells = rows[i].split(u'\t');
            // cells.value gives an empty string where a row lacks a column, so a short row yields
            // an empty name or value instead of failing.
            w.variables.emplace_back(cells.value(0), cells.value(1));
        }
        return w;
    }();
    return loaded;
}

// "[GT]" -> "GT", for the peers.
std::string peerDialect(const QString& formula)
{
    QString text = formula;
    // Only names made of letters, digits and underscores lose their brackets: "0.26*[GT]" becomes
    // "0.26*GT".
    text.replace(QRegularExpression(QStringLiteral("\\[([A-Za-z0-9_]+)\\]")), QStringLiteral("\\1"));
    return text.toStdString();
}

// --- our evaluator ----------------------------------------------------------------------------------------

struct Ours
{
    tarvex::VariableTable table;
    tarvex::TEditExp exp;
    Ours()
    {
        // Variables are added with their text values; the expression is then set to use variables
        // and given the table to find them in.
        for (const auto& [name, value] : workload().variables)
            table.addVariable(name, value);
        exp.SetUseVar(true);
        exp.SetVarGrid(&table);
    }
    double evaluate(const QString& formula)
    {
        // The text is set again for every evaluation, so nothing from the previous formula is
        // reused.
        exp.SetText(formula);
        return exp.Value();
    }
};

// --- muparser ---------------------------------------------------------------------------------------------

double urnd(double x)
{
    return std::ceil(x);
}
double min1(double x)
{
    return std::max(std::trunc(std::fabs(x)), 1.0);
}
double whole(double x)
{
    return std::trunc(x);
}
double rnd(double x)
{
    return std::floor(x + 0.5);
}
double squareRoot(double x)
{
    return std::sqrt(x);
}

struct MuParser
{
    mu::Parser parser;
    // std::map keeps every element at a fixed address, so the pointers given to DefineVar stay
    // valid; all values are stored before any is defined.
    std::map<std::string, double> values;
    MuParser()
    {
        for (const auto& [name, value] : workload().variables)
            values[name.toStdString()] = value.toDouble();
        for (auto& [name, value] : values)
            parser.DefineVar(name, &value);
        parser.DefineFun("URND", urnd);
        parser.DefineFun("MIN1", min1);
        parser.DefineFun("INT", whole);
        parser.DefineFun("RND", rnd);
        parser.DefineFun("SQRT", squareRoot);
    }
    double evaluate(const std::string& formula)
    {
        parser.SetExpr(formula);
        return parser.Eval();
    }
};

// --- Lua 5.4 ----------------------------------------------------------------------------------------------

struct Lua
{
    // Created in the member initialiser, so the state exists before the constructor body opens the
    // libraries.
    lua_State* state = luaL_newstate();
    Lua()
    {
        luaL_openlibs(state);
        // INT takes the whole part of |x| with floor division and restores the sign, so −2.7 gives
        // −2. Variables become globals by pasting their text as Lua source, so each value must
        // read as a Lua expression.
        std::string prelude =
            "URND = math.ceil\n"
            "function MIN1(x) return math.max(math.floor(math.abs(x)), 1) end\n"
            "function INT(x) local r = math.abs(x) // 1; if x < 0 then r = -r end; return r end\n"
            "function RND(x) return math.floor(x + 0.5) end\n"
            "SQRT = math.sqrt\n";
        for (const auto& [name, value] : workload().variables)
            prelude += name.toStdString() + " = " + value.toStdString() + "\n";
        // A prelude that fails to load or run ends the program, printing Lua's error message.
        if (luaL_dostring(state, prelude.c_str()) != LUA_OK) {
            std::fprintf(stderr, "lua prelude: %s\n", lua_tostring(state, -1));
            std::exit(1);
        }
    }
    ~Lua() { lua_close(state); }
    // Copying is forbidden because two objects would close the same state.
    Lua(const Lua&) = delete;
    Lua& operator=(const Lua&) = delete;
    double evaluate(const std::string& chunk)
    {
        // On a load or call error, the message left on the stack is popped and NaN is returned;
        // either way the stack is empty after each call.
        if (luaL_loadbuffer(state, chunk.data(), chunk.size(), "formula") != LUA_OK ||
            lua_pcall(state, 0, 1, 0) != LUA_OK) {
            lua_pop(state, 1);
            return std::nan("");
        }
        // lua_tonumber gives 0 when the result is not a number.
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }
};

// muparser takes an expression as it is; a Lua chunk needs "return " in front to give back a
// value.
std::vector<std::string> peerFormulas(const char* prefix)
{
    std::vector<std::string> texts;
    for (const QString& formula : workload().formulas)
        texts.push_back(prefix + peerDialect(formula));
    return texts;
}

// The three engines must agree before their speed means anything.
bool enginesAgree()
{
    Ours ours;
    MuParser mu;
    Lua lua;
    const auto muTexts = peerFormulas("");
    const auto luaTexts = peerFormulas("return ");
    bool agree = true;
    for (qsizetype i = 0; i < workload().formulas.size(); ++i) {
        const double a = ours.evaluate(workload().formulas[i]);
        const double b = mu.evaluate(muTexts[static_cast<size_t>(i)]);
        const double c = lua.evaluate(luaTexts[static_cast<size_t>(i)]);
        const double tolerance = 1e-9 * std::max(1.0, std::fabs(a));
        if (ours.exp.HasError() || std::fabs(a - b) > tolerance || std::fabs(a - c) > tolerance) {
            std::fprintf(stderr, "disagree on %s: ours %.17g (code %d), muparser %.17g, lua %.17g\n",
                         qPrintable(workload().formulas[i]), a, ours.exp.ErrorCode(), b, c);
            agree = false;
        }
    }
    return agree;
}

void BM_TEditExp(benchmark::State& state)
{
    Ours ours;
    const QStringList& formulas = workload().formulas;
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ours.evaluate(formulas[i]));
        // Wraps to 0 after the last formula: with 20 formulas, i = 19 is followed by 0.
        i = i + 1 == formulas.size() ? 0 : i + 1;
    }
    // One item per formula evaluated, so the report gives formulas per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TEditExp);

// The parser alone on the formulas without variables: what the fee calculation runs for every tariff.
void BM_ParseExpression(benchmark::State& state)
{
    QStringList formulas;
    for (const QString& formula : workload().formulas) {
        // A '[' marks a variable, so only the formulas without one are kept.
        if (!formula.contains(u'['))
            formulas << formula;
    }
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarvex::ParseExpression(formulas[i]));
        i = i + 1 == formulas.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseExpression);

void BM_MuParser(benchmark::State& state)
{
    MuParser mu;
    const auto formulas = peerFormulas("");
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mu.evaluate(formulas[i]));
        i = i + 1 == formulas.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MuParser);

void BM_Lua(benchmark::State& state)
{
    Lua lua;
    const auto chunks = peerFormulas("return ");
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lua.evaluate(chunks[i]));
        i = i + 1 == chunks.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lua);

} // namespace

int main(int argc, char** argv)
{
    // The timings run only with exactly twenty formulas and all engines agreeing; otherwise the
    // exit status is 1 before any benchmark starts.
    if (workload().formulas.size() != 20 || !enginesAgree())
        return 1;
    benchmark::Initialize(&argc, argv);
    // Flags the benchmark library did not consume also end the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
