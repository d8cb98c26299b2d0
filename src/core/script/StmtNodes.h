#pragma once

#include "ExprNodes.h"
#include "HostApi.h"

#include <vector>

namespace tarvex::script::nodes {

using StmtPtr = ArenaPtr<StmtNode>;

// cell := ordinal expression (already narrowed to the cell's storage).
template <class Access>
class AssignOrdinal final : public StmtNode
{
public:
    AssignOrdinal(Access a, NodePtr v) : access(a), value(std::move(v)) {}
    Flow exec(ExecContext& c) const override
    {
        c.current = this;
        access.cell(c).i = value->evalI(c);
        return Flow::Normal;
    }
    Access access;
    NodePtr value;
};

template <class Access>
class AssignFloat final : public StmtNode
{
public:
    AssignFloat(Access a, NodePtr v) : access(a), value(std::move(v)) {}
    Flow exec(ExecContext& c) const override
    {
        c.current = this;
        access.cell(c).d = value->evalF(c);
        return Flow::Normal;
    }
    Access access;
    NodePtr value;
};

// An ordinal or float into any other variable (a var parameter, an enclosing routine's variable, an element):
// the value is evaluated first, then the target's cell is located.
template <bool IsFloat>
class AssignNumberTo final : public StmtNode
{
public:
    AssignNumberTo(NodePtr t, NodePtr v) : target(std::move(t)), value(std::move(v)) {}
    Flow exec(ExecContext& c) const override
    {
        c.current = this;
        if constexpr (IsFloat) {
            const double v = value->evalF(c);
            locate(c)->d = v;
        } else {
            const std::int64_t v = value->evalI(c);
            locate(c)->i = v;
        }
        return Flow::Normal;
    }
    Value* locate(ExecContext& c) const
    {
        Value* cell = target->ref(c);
        if (!cell)
            throwRuntimeError(QStringLiteral("Variable expected"));
        return cell;
    }
    NodePtr target;
    NodePtr value;
};

// Any other assignment: the value is evaluated first, then the target's cell is located.
class AssignNode final : public StmtNode
{
public:
    NodePtr target;
    NodePtr value;
    const ScriptType* type = nullptr;
    Flow exec(ExecContext& c) const override;
};

// s[i] := ch
class AssignCharNode final : public StmtNode
{
public:
    NodePtr target; // the string variable
    NodePtr index;
    NodePtr value;
    Flow exec(ExecContext& c) const override;
};

class PropertySetNode final : public StmtNode
{
public:
    NodePtr self;
    const HostClass::Property* property = nullptr;
    NodePtr value;
    Flow exec(ExecContext& c) const override;
};

// A procedure call, or a function call whose result is dropped.
class CallStmt final : public StmtNode
{
public:
    explicit CallStmt(NodePtr e) : call(std::move(e)) {}
    Flow exec(ExecContext& c) const override;
    NodePtr call;
};

// The same for a call node of a known final class: no virtual call between the statement and the call.
template <class Call>
class CallStmtOf final : public StmtNode
{
public:
    explicit CallStmtOf(NodePtr e) : call(std::move(e)) {}
    Flow exec(ExecContext& c) const override
    {
        c.current = this;
        static_cast<const Call&>(*call).Call::discard(c);
        return Flow::Normal;
    }
    NodePtr call;
};

class CompoundNode final : public StmtNode
{
public:
    Flow exec(ExecContext& c) const override
    {
        for (const StmtPtr& s : body) {
            const Flow f = s->exec(c);
            if (f != Flow::Normal)
                return f;
        }
        return Flow::Normal;
    }
    std::vector<StmtPtr> body;
};

class IfNode final : public StmtNode
{
public:
    Flow exec(ExecContext& c) const override
    {
        c.current = this;
        if (condition->evalI(c))
            return thenStmt ? thenStmt->exec(c) : Flow::Normal;
        return elseStmt ? elseStmt->exec(c) : Flow::Normal;
    }
    NodePtr condition;
    StmtPtr thenStmt;
    StmtPtr elseStmt;
};

class WhileNode final : public StmtNode
{
public:
    Flow exec(ExecContext& c) const override;
    NodePtr condition;
    StmtPtr body;
};

class RepeatNode final : public StmtNode
{
public:
    Flow exec(ExecContext& c) const override;
    NodePtr condition;
    std::vector<StmtPtr> body;
};

// for v := start to/downto limit do body; the bounds are evaluated once.
template <class Access, bool Down>
class ForNode final : public StmtNode
{
public:
    explicit ForNode(Access a) : access(a) {}
    Flow exec(ExecContext& c) const override
    {
        c.current = this;
        const std::int64_t from = start->evalI(c);
        const std::int64_t to = limit->evalI(c);
        if (Down ? from < to : from > to)
            return Flow::Normal;
        for (std::int64_t i = from;; Down ? --i : ++i) {
            access.cell(c).i = i;
            c.step();
            if (body) {
                // A block body is run by a direct call, which the compiler can inline.
                const Flow f = block ? block->CompoundNode::exec(c) : body->exec(c);
                if (f == Flow::Break)
                    break;
                if (f == Flow::Exit)
                    return f;
            }
            if (i == to)
                break;
        }
        return Flow::Normal;
    }
    Access access;
    NodePtr start;
    NodePtr limit;
    StmtPtr body;
    const CompoundNode* block = nullptr; // the body, when it is a block
};

class CaseNode final : public StmtNode
{
public:
    struct Arm
    {
        std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
        StmtPtr body;
    };
    Flow exec(ExecContext& c) const override;
    NodePtr selector;
    std::vector<Arm> arms;
    std::vector<StmtPtr> elseBody;
};

class JumpNode final : public StmtNode
{
public:
    explicit JumpNode(Flow f) : flow(f) {}
    Flow exec(ExecContext& c) const override
    {
        c.current = this;
        return flow;
    }
    Flow flow;
};

} // namespace tarvex::script::nodes
