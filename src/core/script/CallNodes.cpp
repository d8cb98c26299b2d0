/*
 * Runs the call nodes of the script runtime. prepare() decides once how each argument is bound,
 * and bindInto fills the argument cells on every call. Script routines run in frames taken from
 * the context's frame stack, through runRoutine. UserCallNode and NestedCallNode differ only in
 * the link cell a nested call puts in front of its frame. Host routines and property getters get a
 * HostCall instead, and their string results are length-checked after they return.
 */
#include "CallNodes.h"

namespace tarvex::script::nodes {

// Var and Out arguments are passed by reference. A plain global or frame variable is bound
// straight through its slot, and any other expression must produce a reference at run time.
void BoundArgument::prepare()
{
    if (passing == ParamPassing::Var || passing == ParamPassing::Out) {
        if (node->shape == NodeShape::GlobalVariable) {
            bind = Bind::GlobalRef;
            slot = static_cast<const VarNode<GlobalCell>*>(node.get())->access.slot;
        } else if (node->shape == NodeShape::FrameVariable) {
            bind = Bind::FrameRef;
            slot = static_cast<const VarNode<FrameCell>*>(node.get())->access.slot;
        } else {
            bind = Bind::Ref;
        }
        return;
    }
    switch (type->category()) {
    case Category::Ordinal:
        bind = Bind::Ordinal;
        break;
    case Category::Float:
        bind = Bind::Float;
        break;
    case Category::String:
        bind = Bind::String;
        break;
    case Category::Aggregate:
        // Aggregates passed by value are copied, except dynamic arrays, which are shared like
        // aggregates in every other mode.
        bind = passing == ParamPassing::Value && type->kind != ScriptType::Kind::DynArray
                   ? Bind::CopyAggregate
                   : Bind::ShareAggregate;
        break;
    case Category::Object:
        bind = Bind::Object;
        break;
    case Category::Void:
        bind = Bind::None;
        break;
    }
}

namespace {

// Inlined into the calls of script routines.
inline void bindInto(ExecContext& c, const std::vector<BoundArgument>& args, Value* cells)
{
    // cells[k] belongs to args[k], so the caller must supply at least args.size() cells.
    for (size_t k = 0; k < args.size(); ++k) {
        const BoundArgument& a = args[k];
        Value& cell = cells[k];
        switch (a.bind) {
        case BoundArgument::Bind::Ordinal:
            cell.i = a.node->evalI(c);
            break;
        case BoundArgument::Bind::Float:
            cell.d = a.node->evalF(c);
            break;
        case BoundArgument::Bind::String:
            cell.s = a.node->evalS(c);
            break;
        case BoundArgument::Bind::CopyAggregate: {
            Value v;
            a.node->evalV(c, v);
            // A deep copy, so the callee's changes never reach the caller's aggregate.
            cell.agg = cloneAggregate(v.agg, a.type, c);
            break;
        }
        case BoundArgument::Bind::ShareAggregate: {
            Value v;
            a.node->evalV(c, v);
            cell.agg = std::move(v.agg);
            break;
        }
        case BoundArgument::Bind::Object:
            a.node->evalV(c, cell);
            break;
        // A plain variable has no aggregate around it: the free cell's empty `agg` stays so.
        case BoundArgument::Bind::GlobalRef:
            cell.ref = &c.globals[a.slot];
            break;
        case BoundArgument::Bind::FrameRef:
            cell.ref = &c.frame[a.slot];
            break;
        case BoundArgument::Bind::Ref:
            // refOwned is handed cell.agg along with the context. A null result means the argument
            // names no variable.
            cell.ref = a.node->refOwned(c, cell.agg);
            if (!cell.ref)
                throwRuntimeError(QStringLiteral("Variable expected"));
            break;
        case BoundArgument::Bind::None:
            break;
        }
    }
}

} // namespace

void bindArguments(ExecContext& c, const std::vector<BoundArgument>& args, Value* cells)
{
    bindInto(c, args, cells);
}

namespace {

// Runs `r` in a frame taken from the frame stack and returns what `read` takes from the frame before it is
// given back. With `Nested`, the frame has a cell in front that holds `link`, the enclosing routine's frame.
// A function's Result is the frame's first cell. A run-time error ends the run, frames and all: only a call
// that returns gives its frame back.
template <bool Nested, class Read>
auto runRoutine(ExecContext& c, const Routine& r, const std::vector<BoundArgument>& args, Value* link,
                Read read)
{
    constexpr size_t linkCells = Nested ? 1 : 0;
    if (!r.body)
        throwRuntimeError(QStringLiteral("Routine '%1' has no body").arg(r.name));
    FrameStack& stack = c.frames;
    const FrameStack::Mark mark = stack.mark();
    // A nested call needs one extra cell in front of the frame for the link.
    const size_t cells = size_t(r.cells) + linkCells;
    Value* const base = stack.take(cells);
    Value* const frame = base + linkCells;
    if constexpr (Nested)
        frame[-1].ref = link;
    // Parameters take cells 1... in a function (cell 0 is Result) and 0... in a procedure.
    bindInto(c, args, frame + (r.resultType ? 1 : 0));
    // Locals that need a typed initial value are set after the arguments are bound.
    if (!r.inits.empty()) {
        for (const auto& [slot, type] : r.inits)
            initValue(frame[size_t(slot)], type, c);
    }
    // The caller's statement and frame are saved so that the caller carries on in its own frame
    // once the body returns.
    const StmtNode* caller = c.current;
    Value* callerFrame = c.frame;
    c.enterCall();
    c.frame = frame;
    r.body->exec(c);
    c.frame = callerFrame;
    c.leaveCall();
    c.current = caller;
    // The result is read before giveBack, which clears the cells listed in clearCells and frees
    // the frame for reuse.
    auto result = read(frame);
    // Giving back at the mark returns the stack top to where it stood before take().
    stack.giveBack(mark, base, cells, r.clearCells.data(), r.clearCells.size(), frame);
    return result;
}

std::int64_t readOrdinal(Value* frame)
{
    return frame[0].i;
}
double readFloat(Value* frame)
{
    return frame[0].d;
}
// The frame is given back right after: its string is taken, not shared.
QString takeString(Value* frame)
{
    return std::move(frame[0].s);
}

} // namespace

std::int64_t UserCallNode::evalI(ExecContext& c) const
{
    return runRoutine<false>(c, *routine, args, nullptr, readOrdinal);
}

double UserCallNode::evalF(ExecContext& c) const
{
    return runRoutine<false>(c, *routine, args, nullptr, readFloat);
}

QString UserCallNode::evalS(ExecContext& c) const
{
    return runRoutine<false>(c, *routine, args, nullptr, takeString);
}

void UserCallNode::evalV(ExecContext& c, Value& out) const
{
    runRoutine<false>(c, *routine, args, nullptr, [&](Value* frame) {
        // Only a function has a result: its integer member is copied and its aggregate moved. A
        // procedure leaves `out` as it was.
        if (routine->resultType) {
            out.i = frame[0].i;
            out.agg = std::move(frame[0].agg);
        }
        return 0;
    });
}

void UserCallNode::discard(ExecContext& c) const
{
    // Runs the call for its effects. Any result goes away with the frame.
    runRoutine<false>(c, *routine, args, nullptr, [](Value*) { return 0; });
}

std::int64_t NestedCallNode::evalI(ExecContext& c) const
{
    // outerFrame follows `hops` links out to the frame of the enclosing routine, and that frame
    // becomes this call's link.
    return runRoutine<true>(c, *routine, args, outerFrame(c, hops), readOrdinal);
}

double NestedCallNode::evalF(ExecContext& c) const
{
    return runRoutine<true>(c, *routine, args, outerFrame(c, hops), readFloat);
}

QString NestedCallNode::evalS(ExecContext& c) const
{
    return runRoutine<true>(c, *routine, args, outerFrame(c, hops), takeString);
}

void NestedCallNode::evalV(ExecContext& c, Value& out) const
{
    runRoutine<true>(c, *routine, args, outerFrame(c, hops), [&](Value* frame) {
        if (routine->resultType) {
            out.i = frame[0].i;
            out.agg = std::move(frame[0].agg);
        }
        return 0;
    });
}

void NestedCallNode::discard(ExecContext& c) const
{
    runRoutine<true>(c, *routine, args, outerFrame(c, hops), [](Value*) { return 0; });
}

HostObject* objectOf(ExecContext& c, const ExprNode& node)
{
    Value v;
    node.evalV(c, v);
    // A missing object raises a run-time error before any host code runs.
    if (!v.obj)
        throwRuntimeError(QStringLiteral("Object is not available"));
    return v.obj;
}

Value HostCallNode::invoke(ExecContext& c) const
{
    // The object expression is evaluated before the arguments.
    HostObject* object = self ? objectOf(c, *self) : nullptr;
    // Most routines take few arguments: their cells live on the stack.
    Value local[4];
    // The vector allocates only when there are more than four arguments; otherwise it stays empty
    // and costs nothing.
    std::vector<Value> heap(args.size() > 4 ? args.size() : 0);
    Value* cells = args.size() > 4 ? heap.data() : local;
    bindArguments(c, args, cells);
    // A built-in's work grows with the strings it is given; what it makes counts as made.
    std::int64_t characters = 0;
    for (size_t k = 0; k < args.size(); ++k) {
        // Example: string arguments of 10 and 5 characters charge work(15). Var and Out strings
        // are measured through their references.
        if (args[k].type->category() == Category::String)
            characters += args[k].passing == ParamPassing::Var || args[k].passing == ParamPassing::Out
                              ? cells[k].ref->s.size()
                              : cells[k].s.size();
    }
    c.work(characters);
    // The host function gets the context, the cells, the argument count, the object and an empty
    // result to fill.
    HostCall call{c, cells, int(args.size()), object, {}};
    routine->function(call);
    if (!call.result.s.isEmpty())
        c.checkString(call.result.s.size());
    return std::move(call.result);
}

void HostCallNode::evalV(ExecContext& c, Value& out) const
{
    Value v = invoke(c);
    // Only the integer member is copied and the aggregate member moved into `out`.
    out.i = v.i;
    out.agg = std::move(v.agg);
}

Value PropertyGetNode::invoke(ExecContext& c) const
{
    // A getter takes no argument cells; only the object is evaluated.
    HostCall call{c, nullptr, 0, objectOf(c, *self), {}};
    property->getter(call);
    if (!call.result.s.isEmpty())
        c.checkString(call.result.s.size());
    return std::move(call.result);
}

void PropertyGetNode::evalV(ExecContext& c, Value& out) const
{
    Value v = invoke(c);
    out.i = v.i;
    out.agg = std::move(v.agg);
}

} // namespace tarvex::script::nodes
