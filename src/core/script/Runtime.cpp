/*
 * Runtime support shared by expression and statement nodes: a frame stack that grows by blocks,
 * the step, time and memory limits enforced through ExecContext, default ExprNode behaviour for
 * forms a node does not implement, and type-driven initialisation and copying of values. Every
 * limit breach and every internal misuse is reported by throwing RuntimeError. Aggregates are
 * counted against cells and bytes as initValue and cloneAggregate create them.
 */
#include "Runtime.h"

namespace tarvex::script {

namespace {

// The number of steps between slowCheck calls when no step limit is closer.
constexpr std::int64_t stepsBetweenChecks = 16384;

} // namespace

void FrameStack::nextBlock(std::size_t cells)
{
    // Blocks above the current one may already exist; they are reused when large enough.
    const std::size_t next = std::size_t(m_block + 1);
    if (next == m_blocks.size()) {
        // Small at first, as most runs make few calls; doubling after that.
        const std::size_t size =
            std::max(cells, m_blocks.empty() ? std::size_t(256) : m_blocks.back().size * 2);
        m_blocks.push_back(Block{std::make_unique<Value[]>(size), size});
    } else if (m_blocks[next].size < cells) {
        // Above the top, so holding nothing: replaced by one large enough.
        m_blocks[next] = Block{std::make_unique<Value[]>(cells), cells};
    }
    m_block = int(next);
    m_top = m_blocks[next].cells.get();
    m_end = m_top + m_blocks[next].size;
}

void FrameStack::clearCells(const int* clear, std::size_t count, Value* base)
{
    for (std::size_t k = 0; k < count; ++k) {
        // Only the listed cells are visited, and in each only the string and the aggregate are
        // released; i is left as it is.
        Value& cell = base[clear[k]];
        if (!cell.s.isNull())
            cell.s = QString();
        if (cell.agg)
            cell.agg.reset();
    }
}

void throwRuntimeError(const QString& text)
{
    throw RuntimeError{text};
}

void ExecContext::slowCheck()
{
    // budget counts down from budgetStart, so their difference is the number of steps since the
    // last check. With maxSteps 20000, the first check adds 16384 and sets budget to min(16384,
    // 3616) = 3616, so the next check falls exactly at 20000 and stops the script.
    stepsTaken += budgetStart - budget;
    budget = stepsBetweenChecks;
    if (limits.maxSteps > 0) {
        if (stepsTaken >= limits.maxSteps)
            throwRuntimeError(QStringLiteral("Script stopped: more than %1 steps").arg(limits.maxSteps));
        budget = std::min(budget, limits.maxSteps - stepsTaken);
    }
    budgetStart = budget;
    checkClock();
}

void ExecContext::checkClock()
{
    workSinceClock = 0;
    // A limit of 0 or an invalid clock turns the time check off.
    if (limits.maxMilliseconds > 0 && clock.isValid() && clock.elapsed() > limits.maxMilliseconds)
        throwRuntimeError(
            QStringLiteral("Script stopped: it ran longer than %1 ms").arg(limits.maxMilliseconds));
}

void ExecContext::stackOverflow()
{
    throwRuntimeError(QStringLiteral("Stack overflow"));
}

void ExecContext::checkLength(std::int64_t length)
{
    if (length < 0 || length > limits.maxStringLength)
        throwRuntimeError(QStringLiteral("Out of memory"));
}

void ExecContext::checkString(std::int64_t length)
{
    checkLength(length);
    // sizeof(QChar) is 2, so a 10-character string charges 20 bytes.
    charge(length * std::int64_t(sizeof(QChar)));
    work(length);
}

void ExecContext::charge(std::int64_t bytes)
{
    // The request is compared with the room left rather than added first, so a huge request cannot
    // overflow bytesAllocated before it is rejected.
    if (bytes < 0 || bytes > limits.maxMemoryBytes - bytesAllocated)
        throwRuntimeError(QStringLiteral("Out of memory"));
    bytesAllocated += bytes;
}

void ExecContext::checkCells(std::int64_t cells)
{
    if (cells < 0 || cells > limits.maxCells - meter.cells)
        throwRuntimeError(QStringLiteral("Out of memory"));
    // Bounds cells before the multiplication by sizeof(Value), so the product passed to charge
    // cannot overflow.
    if (cells > limits.maxMemoryBytes / std::int64_t(sizeof(Value)))
        throwRuntimeError(QStringLiteral("Out of memory"));
    charge(cells * std::int64_t(sizeof(Value)));
}

std::int64_t ExprNode::evalI(ExecContext&) const
{
    // The typed evaluators throw by default; a node overrides those for the values it yields, so
    // reaching one of these is reported as an internal error.
    throwRuntimeError(QStringLiteral("Internal error: not an ordinal"));
}

double ExprNode::evalF(ExecContext&) const
{
    throwRuntimeError(QStringLiteral("Internal error: not a float"));
}

QString ExprNode::evalS(ExecContext&) const
{
    throwRuntimeError(QStringLiteral("Internal error: not a string"));
}

void ExprNode::evalV(ExecContext&, Value&) const
{
    throwRuntimeError(QStringLiteral("Internal error: not a structured value"));
}

Value* ExprNode::ref(ExecContext&) const
{
    // nullptr means the expression has no storage to assign through.
    return nullptr;
}

Value* ExprNode::refOwned(ExecContext& c, AggregatePtr& owner) const
{
    // The base form keeps no aggregate alive, so owner is cleared before deferring to ref.
    owner.reset();
    return ref(c);
}

void ExprNode::discard(ExecContext& c) const
{
    Value ignored;
    evalV(c, ignored);
}

ArenaPtr<StmtNode> ExprNode::fuseAssign(Arena&, bool, int)
{
    // Null means this node offers no fused form.
    return nullptr;
}

ArenaPtr<StmtNode> ExprNode::fuseUpdate(Arena&, const ExprNode&)
{
    return nullptr;
}

ArenaPtr<StmtNode> ExprNode::fuseIf(Arena&, ArenaPtr<StmtNode>&, ArenaPtr<StmtNode>&)
{
    return nullptr;
}

void initValue(Value& cell, const ScriptType* type, ExecContext& c)
{
    using Kind = ScriptType::Kind;
    if (type->kind == Kind::Record) {
        c.checkCells(std::int64_t(type->fields.size()));
        auto agg = std::make_shared<Aggregate>(type->fields.size(), &c.meter);
        for (size_t f = 0; f < type->fields.size(); ++f)
            initValue(agg->items[f], type->fields[f].type, c);
        cell.agg = std::move(agg);
    } else if (type->kind == Kind::StaticArray) {
        c.checkCells(type->length());
        auto agg = std::make_shared<Aggregate>(size_t(type->length()), &c.meter);
        const Category elem = type->element->category();
        // Only elements that are records or static arrays get storage up front. Dynamic-array and
        // scalar elements stay as the Aggregate constructor left them.
        if (elem == Category::Aggregate && type->element->kind != Kind::DynArray) {
            for (Value& v : agg->items)
                initValue(v, type->element, c);
        }
        cell.agg = std::move(agg);
    } else {
        // Scalars are zeroed through i, and any string or aggregate left from earlier use is
        // released.
        cell.i = 0;
        cell.s.clear();
        cell.agg.reset();
    }
}

AggregatePtr cloneAggregate(const AggregatePtr& from, const ScriptType* type, ExecContext& c)
{
    if (!from)
        return {};
    c.checkCells(std::int64_t(from->items.size()));
    auto copy = std::make_shared<Aggregate>(from->items.size(), &c.meter);
    for (size_t k = 0; k < from->items.size(); ++k) {
        // Record items take their field's type, and array items the element type.
        const ScriptType* itemType =
            type->kind == ScriptType::Kind::Record ? type->fields[k].type : type->element;
        assignValue(copy->items[k], from->items[k], itemType, c);
    }
    return copy;
}

void assignValue(Value& to, const Value& from, const ScriptType* type, ExecContext& c)
{
    switch (type->category()) {
    case Category::Ordinal:
    case Category::Float:
    case Category::Object:
        to.i = from.i;
        break;
    case Category::String:
        to.s = from.s;
        break;
    case Category::Aggregate:
        // Dynamic arrays share one aggregate on assignment, while records and static arrays are
        // copied item by item through cloneAggregate. Assigning a value to itself keeps its
        // aggregate instead of copying and charging for it.
        if (type->kind == ScriptType::Kind::DynArray) {
            to.agg = from.agg;
        } else if (&to != &from) {
            to.agg = cloneAggregate(from.agg, type, c);
        }
        break;
    case Category::Void:
        break;
    }
}

} // namespace tarvex::script
