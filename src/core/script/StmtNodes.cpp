/*
 * Executes the assignment, call and control-flow statements whose bodies are not inline in the
 * header. Statements record themselves in c.current before evaluating expressions, and each exec
 * returns a Flow. The loops turn Break into Normal and pass Exit up, while Continue ends only the
 * current pass.
 */
#include "StmtNodes.h"

#include "CallNodes.h"

namespace tarvex::script::nodes {
namespace {

// The value of `node`, read in the slot its type keeps it in.
Value evaluate(ExecContext& c, const ExprNode& node, const ScriptType& type)
{
    Value v;
    // Ordinals land in i, floats in d and strings in s; aggregates and objects are filled by
    // evalV.
    switch (type.category()) {
    case Category::Ordinal:
        v.i = node.evalI(c);
        break;
    case Category::Float:
        v.d = node.evalF(c);
        break;
    case Category::String:
        v.s = node.evalS(c);
        break;
    default:
        node.evalV(c, v);
        break;
    }
    return v;
}

} // namespace

Flow AssignNode::exec(ExecContext& c) const
{
    c.current = this;
    const Value v = evaluate(c, *value, *type);
    Value* cell = target->ref(c);
    if (!cell)
        throwRuntimeError(QStringLiteral("Variable expected"));
    // Records and static arrays are cloned into the cell so the target gets its own copy; dynamic
    // arrays and every other kind go through assignValue instead.
    if (type->category() == Category::Aggregate && type->kind != ScriptType::Kind::DynArray)
        cell->agg = cloneAggregate(v.agg, type, c);
    else
        assignValue(*cell, v, type, c);
    return Flow::Normal;
}

Flow AssignCharNode::exec(ExecContext& c) const
{
    c.current = this;
    const std::int64_t ch = value->evalI(c);
    const std::int64_t i = index->evalI(c);
    Value* cell = target->ref(c);
    if (!cell)
        throwRuntimeError(QStringLiteral("Variable expected"));
    // Indexes are 1-based: for a 3-character string only 1 to 3 pass, and i = 1 writes position 0.
    if (i < 1 || i > cell->s.size())
        throwRuntimeError(QStringLiteral("Range check error"));
    if (!cell->s.isDetached())
        c.checkString(cell->s.size()); // writing into a shared string copies it
    cell->s[qsizetype(i - 1)] = QChar(char16_t(ch));
    return Flow::Normal;
}

Flow PropertySetNode::exec(ExecContext& c) const
{
    c.current = this;
    HostObject* object = objectOf(c, *self);
    // The object is found before the value is evaluated, and the setter receives the value as the
    // call's single argument.
    Value v = evaluate(c, *value, *property->type);
    HostCall call{c, &v, 1, object, {}};
    property->setter(call);
    return Flow::Normal;
}

Flow CallStmt::exec(ExecContext& c) const
{
    c.current = this;
    call->discard(c);
    return Flow::Normal;
}

Flow WhileNode::exec(ExecContext& c) const
{
    for (;;) {
        // This is set again on each pass because the body's statements overwrite it.
        c.current = this;
        if (!condition->evalI(c))
            return Flow::Normal;
        c.step();
        if (body) {
            const Flow f = body->exec(c);
            if (f == Flow::Break)
                return Flow::Normal;
            if (f == Flow::Exit)
                return f;
        }
    }
}

Flow RepeatNode::exec(ExecContext& c) const
{
    for (;;) {
        // The body always runs at least once. Continue leaves the statement list early and goes on
        // to the condition, and a true condition ends the loop.
        c.step();
        for (const StmtPtr& s : body) {
            const Flow f = s->exec(c);
            if (f == Flow::Break)
                return Flow::Normal;
            if (f == Flow::Exit)
                return f;
            if (f == Flow::Continue)
                break;
        }
        c.current = this;
        if (condition->evalI(c))
            return Flow::Normal;
    }
}

Flow CaseNode::exec(ExecContext& c) const
{
    c.current = this;
    const std::int64_t v = selector->evalI(c);
    // Arms are tried in order and ranges are inclusive, so the first arm with a range holding the
    // selector wins. The else statements run only when no arm matches, and their Break, Continue
    // or Exit passes to the enclosing statement.
    for (const Arm& arm : arms) {
        for (const auto& [lo, hi] : arm.ranges) {
            if (v >= lo && v <= hi)
                return arm.body ? arm.body->exec(c) : Flow::Normal;
        }
    }
    for (const StmtPtr& s : elseBody) {
        const Flow f = s->exec(c);
        if (f != Flow::Normal)
            return f;
    }
    return Flow::Normal;
}

} // namespace tarvex::script::nodes
