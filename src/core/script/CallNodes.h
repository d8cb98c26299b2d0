#pragma once

#include "CompiledProgram.h"
#include "ExprNodes.h"
#include "HostApi.h"

#include <vector>

namespace tarvex::script::nodes {

struct BoundArgument
{
    // How the argument reaches its cell, chosen once when the call is compiled.
    enum class Bind : std::uint8_t {
        Ordinal,
        Float,
        String,
        CopyAggregate,  // a record or static array passed by value: copied
        ShareAggregate, // a dynamic array, or a record passed as const
        Object,
        GlobalRef, // a var parameter bound to a global variable
        FrameRef,  // ... to a variable of the caller's frame
        Ref,       // ... to any other variable (an element, a var parameter...)
        None,
    };

    NodePtr node;
    ParamPassing passing = ParamPassing::Value;
    const ScriptType* type = nullptr;
    Bind bind = Bind::None;
    int slot = 0; // GlobalRef, FrameRef

    // Sets `bind` (and `slot`) from the passing, the type and the node.
    void prepare();
};

// Evaluates the arguments into `cells` (value parameters) or binds them (var parameters).
void bindArguments(ExecContext& c, const std::vector<BoundArgument>& args, Value* cells);

// A call of a routine declared by the script. `routine` is set when the routine is known; a call of a
// forward-declared routine gets the same Routine object, whose body arrives later.
class UserCallNode final : public ExprNode
{
public:
    const Routine* routine = nullptr;
    std::vector<BoundArgument> args;

    std::int64_t evalI(ExecContext& c) const override;
    double evalF(ExecContext& c) const override;
    QString evalS(ExecContext& c) const override;
    void evalV(ExecContext& c, Value& out) const override;
    void discard(ExecContext& c) const override;
};

// A call of a routine nested in another. Its frame has one more cell in front, which refers to the
// frame of the enclosing routine's activation: the nested routine reaches the enclosing routines'
// variables through that chain.
class NestedCallNode final : public ExprNode
{
public:
    const Routine* routine = nullptr;
    int hops = 0; // from the caller's frame to the enclosing routine's frame
    std::vector<BoundArgument> args;

    std::int64_t evalI(ExecContext& c) const override;
    double evalF(ExecContext& c) const override;
    QString evalS(ExecContext& c) const override;
    void evalV(ExecContext& c, Value& out) const override;
    void discard(ExecContext& c) const override;
};

// A call of a host routine or of a host object's method.
class HostCallNode final : public ExprNode
{
public:
    const HostRoutine* routine = nullptr;
    NodePtr self; // the object, for a method
    std::vector<BoundArgument> args;

    Value invoke(ExecContext& c) const;
    std::int64_t evalI(ExecContext& c) const override { return invoke(c).i; }
    double evalF(ExecContext& c) const override { return invoke(c).d; }
    QString evalS(ExecContext& c) const override { return invoke(c).s; }
    void evalV(ExecContext& c, Value& out) const override;
};

// Reads a host object's property.
class PropertyGetNode final : public ExprNode
{
public:
    NodePtr self;
    const HostClass::Property* property = nullptr;

    Value invoke(ExecContext& c) const;
    std::int64_t evalI(ExecContext& c) const override { return invoke(c).i; }
    double evalF(ExecContext& c) const override { return invoke(c).d; }
    QString evalS(ExecContext& c) const override { return invoke(c).s; }
    void evalV(ExecContext& c, Value& out) const override;
};

HostObject* objectOf(ExecContext& c, const ExprNode& node);

} // namespace tarvex::script::nodes
