#pragma once

#include "Arena.h"
#include "ScriptLimits.h"
#include "ScriptType.h"
#include "Value.h"

#include "common/RegionalSettings.h"

#include <QElapsedTimer>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The executable form of a compiled script: typed expression and statement nodes over cells. The
// compiler resolves every name to a cell and every operator to a node specialised for its operand types,
// so execution does no lookups and no type dispatch beyond one virtual call per node.
namespace tarvex::script {

class StmtNode;
class ScriptEngine;

// What the embedding program hands to a run, for its host routines to reach through ExecContext::host: a
// host derives its own context from it.
class HostContext
{
public:
    virtual ~HostContext() = default;

protected:
    HostContext() = default;
    HostContext(const HostContext&) = default;
    HostContext& operator=(const HostContext&) = default;
};

// A run-time error; thrown inside the runtime and turned into a result by ScriptEngine::run.
struct RuntimeError
{
    QString text;
};

[[noreturn]] void throwRuntimeError(const QString& text);

// The cells of the frames of the routines being run, taken and given back in call order so that a call
// allocates nothing. The cells live in blocks that never move (a `var` parameter refers into its caller's
// frame); a frame that does not fit in the rest of a block starts the next one. Free cells are always in
// their default state: giving a frame back clears what its cells held.
class FrameStack
{
public:
    // Where the top was before a frame was taken; giving the frame back returns there.
    struct Mark
    {
        Value* top;
        Value* end;
        int block;
    };

    FrameStack() = default;
    FrameStack(const FrameStack&) = delete;
    FrameStack& operator=(const FrameStack&) = delete;

    Mark mark() const { return {m_top, m_end, m_block}; }
    Value* take(std::size_t cells)
    {
        if (std::size_t(m_end - m_top) < cells)
            nextBlock(cells);
        Value* frame = m_top;
        m_top += cells;
        return frame;
    }
    // `clear` lists the cells (counted from `base`) that may hold a string, an aggregate or a reference's
    // owner; the others hold a number only.
    void giveBack(const Mark& mark, Value* frame, std::size_t cells, const int* clear, std::size_t clearCount,
                  Value* base)
    {
        if (clearCount != 0)
            clearCells(clear, clearCount, base);
        for (Value* cell = frame; cell != frame + cells; ++cell)
            cell->i = 0;
        if (mark.block < 0) {
            // Back to an empty stack: its first block stays in use.
            m_block = 0;
            m_top = m_blocks.front().cells.get();
            m_end = m_top + m_blocks.front().size;
            return;
        }
        m_top = mark.top;
        m_end = mark.end;
        m_block = mark.block;
    }

private:
    void nextBlock(std::size_t cells);
    static void clearCells(const int* clear, std::size_t count, Value* base);

    struct Block
    {
        std::unique_ptr<Value[]> cells;
        std::size_t size = 0;
    };
    std::vector<Block> m_blocks;
    Value* m_top = nullptr;
    Value* m_end = nullptr;
    int m_block = -1;
};

// The state of one run.
struct ExecContext
{
    Value* globals = nullptr;
    Value* frame = nullptr;
    const StmtNode* current = nullptr;
    // Steps left before the slow check of the limits.
    std::int64_t budget = 1;
    std::int64_t budgetStart = 1;
    std::int64_t stepsTaken = 0;
    int depth = 0;
    const char* stackBase = nullptr;
    ScriptLimits limits;
    MemoryMeter meter;
    // After the meter: the frames go first, while the meter their aggregates report to lives.
    FrameStack frames;
    std::int64_t bytesAllocated = 0; // counted against limits.maxMemoryBytes
    std::int64_t workSinceClock = 0; // characters handled since the clock was last read
    QElapsedTimer clock;
    ScriptEngine* engine = nullptr;
    HostContext* host = nullptr; // the embedding program's side of the run, for its host routines
    RegionalSettings regional;   // the decimal and thousands separators of FloatToStr, Format...

    // One step: a loop iteration or a routine call.
    void step()
    {
        if (--budget <= 0)
            slowCheck();
    }
    void slowCheck();
    void enterCall()
    {
        step();
        if (depth >= limits.maxCallDepth)
            stackOverflow();
        const char marker = 0;
        if (stackBase && stackBase - &marker > limits.maxStackBytes)
            stackOverflow();
        ++depth;
    }
    [[noreturn]] static void stackOverflow();
    void leaveCall() { --depth; }
    // Checks the length of a string about to be made, before it is built; counts nothing.
    void checkLength(std::int64_t length);
    // Checks and counts a string about to be made (or just made).
    void checkString(std::int64_t length);
    // Counts `bytes` allocated by the run.
    void charge(std::int64_t bytes);
    // Counts `characters` read or written by a built-in: the clock is read every so often, so that the
    // time limit holds while few steps do much work.
    void work(std::int64_t characters)
    {
        workSinceClock += characters;
        if (workSinceClock > 262144)
            checkClock();
    }
    void checkClock();
    // Checks an aggregate of `cells` cells about to be made.
    void checkCells(std::int64_t cells);
};

enum class Flow { Normal, Break, Continue, Exit };

// The node kinds that the compiler looks for when it folds constants and picks specialised operators.
enum class NodeShape : std::uint8_t { Other, GlobalVariable, FrameVariable, Constant };

class ExprNode
{
public:
    virtual ~ExprNode() = default;
    NodeShape shape = NodeShape::Other;
    virtual std::int64_t evalI(ExecContext& c) const;
    virtual double evalF(ExecContext& c) const;
    virtual QString evalS(ExecContext& c) const;
    // Records, arrays and objects: sets out.agg or out.obj (shared, not copied).
    virtual void evalV(ExecContext& c, Value& out) const;
    // The cell of a variable; null for an expression that is not one.
    virtual Value* ref(ExecContext& c) const;
    // As ref, and sets `owner` to the aggregate that holds the cell (empty for a plain variable).
    virtual Value* refOwned(ExecContext& c, AggregatePtr& owner) const;
    // Evaluates the node for its effects only (a call whose result is dropped).
    virtual void discard(ExecContext& c) const;
    // One statement that stores this node's value into a global (`global`) or frame cell, or branches on
    // it, evaluating the node without a virtual call; the node's operands move into it. Null when the node
    // offers none.
    virtual ArenaPtr<StmtNode> fuseAssign(Arena& arena, bool global, int slot);
    // `target := this` as one statement that updates the target in place, when this node is an operator
    // whose left operand is the target itself (a var parameter or an enclosing routine's variable); the
    // right operand moves into it. Null otherwise.
    virtual ArenaPtr<StmtNode> fuseUpdate(Arena& arena, const ExprNode& target);
    virtual ArenaPtr<StmtNode> fuseIf(Arena& arena, ArenaPtr<StmtNode>& thenStmt,
                                      ArenaPtr<StmtNode>& elseStmt);
};

// Where a statement is, for run-time error messages.
struct StmtPlace
{
    int line = 0;
    int column = 0;
    int routine = 0;   // 0: the main program; 1...: routines in declaration order
    int statement = 0; // 1...: statements of that routine in source order
};

class StmtNode
{
public:
    virtual ~StmtNode() = default;
    virtual Flow exec(ExecContext& c) const = 0;
    StmtPlace place;
};

// Makes a default value of `type` into `cell` (records and static arrays get their cells).
void initValue(Value& cell, const ScriptType* type, ExecContext& c);
// Copies `from` into `to` with assignment semantics: records and static arrays are copied, dynamic arrays
// and strings shared.
void assignValue(Value& to, const Value& from, const ScriptType* type, ExecContext& c);
AggregatePtr cloneAggregate(const AggregatePtr& from, const ScriptType* type, ExecContext& c);

} // namespace tarvex::script
