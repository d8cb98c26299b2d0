/*
 * Defines the interpreter's expression nodes, plus statements fused with one of them, as templates
 * whose variable access and operator are type parameters. The cell types turn a slot, and for
 * enclosing routines a hop count, into a Value of the ExecContext. VarNode, CellOperand and
 * UpdateCell read through them directly. Operator structs give a static apply that BinaryF,
 * BinaryI, CompareF and CompareI combine with node, cell or constant operands. fuseAssign, fuseIf
 * and fuseUpdate move such a node's operands into an AssignFused, IfFused or UpdateCell built in
 * the arena. Integer operators compute in unsigned 64-bit arithmetic and then wrap to 32 or 64
 * bits.
 */
#pragma once

#include "Arena.h"
#include "Runtime.h"

#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

// Expression nodes. Operand access is a template parameter so that the common shapes (a variable, a
// constant) are read inline instead of through another virtual call.
namespace tarvex::script::nodes {

// Nodes live in the compiled program's arena.
using NodePtr = ArenaPtr<ExprNode>;

// --- Cells ----------------------------------------------------------------------------------------------

struct GlobalCell
{
    int slot;
    bool operator==(const GlobalCell&) const = default;
    // slot indexes c.globals with no bounds check, so it must already be a valid global slot.
    Value& cell(ExecContext& c) const { return c.globals[slot]; }
    // Null owner: refOwned then resets the caller's owner instead of keeping some aggregate alive
    // for this cell.
    Value* owner(ExecContext&) const { return nullptr; }
};

struct FrameCell
{
    int slot;
    bool operator==(const FrameCell&) const = default;
    // The slot is relative to the running routine's frame, so the same node reads a different cell
    // in each activation.
    Value& cell(ExecContext& c) const { return c.frame[slot]; }
    Value* owner(ExecContext&) const { return nullptr; }
};

// A `var` parameter: the frame cell refers to the caller's cell.
struct RefCell
{
    int slot;
    bool operator==(const RefCell&) const = default;
    // Reads and writes go through the reference to the caller's cell, so an assignment here
    // changes the caller's variable.
    Value& cell(ExecContext& c) const { return *c.frame[slot].ref; }
    // The owner is the frame cell holding the reference; refOwned copies that cell's agg, so the
    // aggregate stays alive while the reference is in use.
    Value* owner(ExecContext& c) const { return &c.frame[slot]; }
};

// The frame of the routine `hops` levels around the running one. The frame of a nested routine keeps the
// frame of its enclosing routine's activation in the cell before its first one.
inline Value* outerFrame(ExecContext& c, int hops)
{
    // With hops 0 this is the running frame. With hops 2 it follows frame[-1].ref twice: first to
    // the enclosing activation, then to that one's enclosing activation.
    Value* frame = c.frame;
    for (int k = 0; k < hops; ++k)
        frame = frame[-1].ref;
    return frame;
}

// A variable or value parameter of an enclosing routine, read by a nested one.
struct OuterCell
{
    int slot;
    int hops;
    bool operator==(const OuterCell&) const = default;
    // The frame chain is walked again on every access, so cost grows with hops.
    Value& cell(ExecContext& c) const { return outerFrame(c, hops)[slot]; }
    Value* owner(ExecContext&) const { return nullptr; }
};

// A `var` parameter of an enclosing routine.
struct OuterRefCell
{
    int slot;
    int hops;
    bool operator==(const OuterRefCell&) const = default;
    // Two indirections: outerFrame finds the enclosing frame, then that frame's cell refers to the
    // cell that is read.
    Value& cell(ExecContext& c) const { return *outerFrame(c, hops)[slot].ref; }
    Value* owner(ExecContext& c) const { return &outerFrame(c, hops)[slot]; }
};

template <class Access>
class VarNode final : public ExprNode
{
public:
    explicit VarNode(Access a) : access(a)
    {
        // Only global and frame variables get a distinct shape. Reference and outer cells keep the
        // default shape, so code checking shapes treats them like any other node.
        if constexpr (std::is_same_v<Access, GlobalCell>)
            shape = NodeShape::GlobalVariable;
        else if constexpr (std::is_same_v<Access, FrameCell>)
            shape = NodeShape::FrameVariable;
    }
    // The node does not check the variable's type: each eval reads its own member of the cell, and
    // the caller must pick the one matching the type.
    std::int64_t evalI(ExecContext& c) const override { return access.cell(c).i; }
    double evalF(ExecContext& c) const override { return access.cell(c).d; }
    QString evalS(ExecContext& c) const override { return access.cell(c).s; }
    void evalV(ExecContext& c, Value& out) const override
    {
        const Value& v = access.cell(c);
        out.i = v.i;
        out.agg = v.agg;
    }
    // Returns the cell itself, so writers such as Inc or SetLength change the variable in place.
    Value* ref(ExecContext& c) const override { return &access.cell(c); }
    Value* refOwned(ExecContext& c, AggregatePtr& owner) const override
    {
        // Only reference accessors report an owner. For them the aggregate of the referring frame
        // cell is handed out; for the other accessors the caller's owner is cleared.
        Value* o = access.owner(c);
        if (o)
            owner = o->agg;
        else
            owner.reset();
        return &access.cell(c);
    }
    Access access;
};

class ConstNode final : public ExprNode
{
public:
    // Also serves as an operand value: its evals return the same stored fields whatever the
    // context.
    explicit ConstNode(Value v) : value(std::move(v)) { shape = NodeShape::Constant; }
    std::int64_t evalI(ExecContext&) const override { return value.i; }
    double evalF(ExecContext&) const override { return value.d; }
    QString evalS(ExecContext&) const override { return value.s; }
    void evalV(ExecContext&, Value& out) const override
    {
        out.i = value.i;
        out.agg = value.agg;
    }
    Value value;
};

// --- Statements fused with their expression ---------------------------------------------------------------

// cell := expression, where the expression is an operator node of a known final class held by value, so
// that its evaluation is a direct call the compiler can inline.
template <class Access, class Expr, bool IsFloat>
class AssignFused final : public StmtNode
{
public:
    AssignFused(Access a, Expr&& e) : access(a), expr(std::move(e)) {}
    Flow exec(ExecContext& c) const override
    {
        // Records the running statement in the context before the expression is evaluated, so the
        // context points at it even when the evaluation throws.
        c.current = this;
        // IsFloat decides which member of the cell receives the result, d from evalF or i from
        // evalI. The qualified call Expr::evalF skips virtual dispatch because Expr is final and
        // known here.
        if constexpr (IsFloat)
            access.cell(c).d = expr.Expr::evalF(c);
        else
            access.cell(c).i = expr.Expr::evalI(c);
        return Flow::Normal;
    }
    Access access;
    Expr expr;
};

// if condition then ... else ..., with the condition held by value as above.
template <class Expr>
class IfFused final : public StmtNode
{
public:
    IfFused(Expr&& e, ArenaPtr<StmtNode>& t, ArenaPtr<StmtNode>& f)
        : condition(std::move(e)), thenStmt(std::move(t)), elseStmt(std::move(f))
    {}
    Flow exec(ExecContext& c) const override
    {
        c.current = this;
        // Any nonzero value counts as true. A null branch acts as an empty statement and yields
        // Flow::Normal.
        if (condition.Expr::evalI(c))
            return thenStmt ? thenStmt->exec(c) : Flow::Normal;
        return elseStmt ? elseStmt->exec(c) : Flow::Normal;
    }
    Expr condition;
    ArenaPtr<StmtNode> thenStmt;
    ArenaPtr<StmtNode> elseStmt;
};

template <class Expr, bool IsFloat>
ArenaPtr<StmtNode> fusedAssign(Arena& arena, Expr& node, bool global, int slot)
{
    // The node is moved into the statement, so the expression object the caller passed in gives up
    // its operands.
    if (global)
        return makeIn<AssignFused<GlobalCell, Expr, IsFloat>>(arena, GlobalCell{slot}, std::move(node));
    return makeIn<AssignFused<FrameCell, Expr, IsFloat>>(arena, FrameCell{slot}, std::move(node));
}

// --- Operand shapes for the specialised operators --------------------------------------------------------

struct NodeOperand
{
    NodePtr node;
    // The general operand: one virtual call into any node.
    std::int64_t i(ExecContext& c) const { return node->evalI(c); }
    double f(ExecContext& c) const { return node->evalF(c); }
};

template <class Access>
struct CellOperand
{
    Access access;
    // Reads the cell without a virtual call, as VarNode would.
    std::int64_t i(ExecContext& c) const { return access.cell(c).i; }
    double f(ExecContext& c) const { return access.cell(c).d; }
};

struct ConstOperand
{
    // Both forms are stored so the same constant operand works for integer and float operators.
    std::int64_t iv;
    double fv;
    std::int64_t i(ExecContext&) const { return iv; }
    double f(ExecContext&) const { return fv; }
};

// --- Operators ------------------------------------------------------------------------------------------

struct AddF
{
    static double apply(double a, double b) { return a + b; }
};
struct SubF
{
    static double apply(double a, double b) { return a - b; }
};
struct MulF
{
    static double apply(double a, double b) { return a * b; }
};
struct DivF
{
    static double apply(double a, double b)
    {
        // A zero divisor, including -0.0, raises a runtime error instead of producing an infinity
        // or NaN.
        if (b == 0.0)
            throwRuntimeError(QStringLiteral("Division by zero"));
        return a / b;
    }
};

// Integer operators wrap like the machine does; Bits is 32 or 64.
template <int Bits>
std::int64_t wrapBits(std::uint64_t v)
{
    // For 32 bits the low half is kept and sign-extended. For example, 0x80000000 becomes
    // -2147483648.
    if constexpr (Bits == 32)
        return std::int32_t(std::uint32_t(v));
    else
        return std::int64_t(v);
}

template <int Bits>
struct AddI
{
    static std::int64_t apply(std::int64_t a, std::int64_t b)
    {
        // Adding as unsigned avoids signed overflow. At 32 bits, 2147483647 + 1 gives 0x80000000,
        // which wrapBits turns into -2147483648.
        return wrapBits<Bits>(std::uint64_t(a) + std::uint64_t(b));
    }
};
template <int Bits>
struct SubI
{
    static std::int64_t apply(std::int64_t a, std::int64_t b)
    {
        return wrapBits<Bits>(std::uint64_t(a) - std::uint64_t(b));
    }
};
template <int Bits>
struct MulI
{
    static std::int64_t apply(std::int64_t a, std::int64_t b)
    {
        return wrapBits<Bits>(std::uint64_t(a) * std::uint64_t(b));
    }
};
template <int Bits>
struct DivI
{
    static std::int64_t apply(std::int64_t a, std::int64_t b)
    {
        if (b == 0)
            throwRuntimeError(QStringLiteral("Division by zero"));
        // a / -1 overflows for the smallest value, so it is negated as unsigned instead. At 32
        // bits, -2147483648 div -1 gives 2147483648, which wraps back to -2147483648.
        if (b == -1)
            return wrapBits<Bits>(0 - std::uint64_t(a));
        // C++ division truncates toward zero, so -7 div 2 is -3.
        return wrapBits<Bits>(std::uint64_t(a / b));
    }
};
template <int Bits>
struct ModI
{
    static std::int64_t apply(std::int64_t a, std::int64_t b)
    {
        if (b == 0)
            throwRuntimeError(QStringLiteral("Division by zero"));
        // Any value mod -1 is 0; returning it early also avoids the overflow of the smallest value
        // % -1.
        if (b == -1)
            return 0;
        // The sign follows the dividend (-7 mod 2 is -1). The result is smaller in magnitude than
        // b, so no wrap is needed.
        return a % b;
    }
};
template <int Bits>
struct AndI
{
    // No wrap is needed: when both operands are sign-extended from 32 bits, the bitwise result is
    // too.
    static std::int64_t apply(std::int64_t a, std::int64_t b) { return a & b; }
};
template <int Bits>
struct OrI
{
    static std::int64_t apply(std::int64_t a, std::int64_t b) { return a | b; }
};
template <int Bits>
struct XorI
{
    static std::int64_t apply(std::int64_t a, std::int64_t b) { return a ^ b; }
};
template <int Bits>
struct ShlI
{
    static std::int64_t apply(std::int64_t a, std::int64_t b)
    {
        // The shift count is masked to the width, so at 32 bits a shift by 33 shifts by 1.
        return wrapBits<Bits>(std::uint64_t(a) << (std::uint64_t(b) & (Bits - 1)));
    }
};
template <int Bits>
struct ShrI
{
    static std::int64_t apply(std::int64_t a, std::int64_t b)
    {
        if constexpr (Bits == 32)
            return wrapBits<32>(std::uint32_t(a) >> (std::uint64_t(b) & 31));
        else
            return std::int64_t(std::uint64_t(a) >> (std::uint64_t(b) & 63));
    }
};

struct Eq
{
    // Templated so that one struct compares integers, doubles, and the result of QString::compare
    // against 0.
    template <class T>
    static bool apply(const T& a, const T& b)
    {
        return a == b;
    }
};
struct Ne
{
    template <class T>
    static bool apply(const T& a, const T& b)
    {
        return a != b;
    }
};
struct Lt
{
    template <class T>
    static bool apply(const T& a, const T& b)
    {
        return a < b;
    }
};
struct Le
{
    template <class T>
    static bool apply(const T& a, const T& b)
    {
        return a <= b;
    }
};
struct Gt
{
    template <class T>
    static bool apply(const T& a, const T& b)
    {
        return a > b;
    }
};
struct Ge
{
    template <class T>
    static bool apply(const T& a, const T& b)
    {
        return a >= b;
    }
};

// --- x := x + e on a var parameter or an enclosing routine's variable ------------------------------------

// The operators that a statement updating a variable in place is made for.
template <class Op>
constexpr bool updatesInPlace = false;
// Operators not listed here make fuseUpdate return null, leaving the assignment to the general
// path.
template <>
inline constexpr bool updatesInPlace<AddF> = true;
template <>
inline constexpr bool updatesInPlace<SubF> = true;
template <>
inline constexpr bool updatesInPlace<MulF> = true;
template <>
inline constexpr bool updatesInPlace<AddI<32>> = true;
template <>
inline constexpr bool updatesInPlace<AddI<64>> = true;
template <>
inline constexpr bool updatesInPlace<SubI<32>> = true;
template <>
inline constexpr bool updatesInPlace<SubI<64>> = true;

// cell := cell op operand, its operands read as BinaryI and BinaryF read theirs.
template <class Access, class Op, class R, bool IsFloat>
class UpdateCell final : public StmtNode
{
public:
    UpdateCell(Access a, R r) : access(a), right(std::move(r)) {}
    Flow exec(ExecContext& c) const override
    {
        c.current = this;
        if constexpr (IsFloat)
            access.cell(c).d = Op::apply(access.cell(c).d, right.f(c));
        else
            access.cell(c).i = Op::apply(access.cell(c).i, right.i(c));
        return Flow::Normal;
    }
    Access access;
    R right;
};

template <class Access, class Op, class R, bool IsFloat>
ArenaPtr<StmtNode> updateAs(Arena& arena, const ExprNode& left, const ExprNode& target, R& right)
{
    // Both the target and the left operand must be VarNodes of this same accessor type with equal
    // slot (and hops). For example, target x and left x in var slot 2 match, while left y in slot
    // 3 gives null.
    const auto* t = dynamic_cast<const VarNode<Access>*>(&target);
    const auto* l = dynamic_cast<const VarNode<Access>*>(&left);
    if (!t || !l || !(t->access == l->access))
        return nullptr;
    // right is moved into the statement, so the expression it came from no longer holds it.
    return makeIn<UpdateCell<Access, Op, R, IsFloat>>(arena, t->access, std::move(right));
}

// The statement `target := left op right` when `left` is `target`, a var parameter or a variable of an
// enclosing routine; null otherwise.
template <class Op, class R, bool IsFloat>
ArenaPtr<StmtNode> updateInPlace(Arena& arena, const ExprNode& left, const ExprNode& target, R& right)
{
    // Tries the three accessor kinds in turn. Global and frame variables never match here, so for
    // them the result is null.
    if (auto s = updateAs<RefCell, Op, R, IsFloat>(arena, left, target, right))
        return s;
    if (auto s = updateAs<OuterCell, Op, R, IsFloat>(arena, left, target, right))
        return s;
    return updateAs<OuterRefCell, Op, R, IsFloat>(arena, left, target, right);
}

template <class Op, class L, class R>
class BinaryF final : public ExprNode
{
public:
    BinaryF(L l, R r) : left(std::move(l)), right(std::move(r)) {}
    // Only evalF is overridden, so this node must be used where a float is read.
    double evalF(ExecContext& c) const override { return Op::apply(left.f(c), right.f(c)); }
    ArenaPtr<StmtNode> fuseAssign(Arena& arena, bool global, int slot) override
    {
        return fusedAssign<BinaryF, true>(arena, *this, global, slot);
    }
    ArenaPtr<StmtNode> fuseUpdate(Arena& arena, const ExprNode& target) override
    {
        // Only a general left operand can hold the VarNode naming the target. The if constexpr
        // keeps other operand shapes and operators from instantiating the update at all.
        if constexpr (std::is_same_v<L, NodeOperand> && updatesInPlace<Op>)
            return updateInPlace<Op, R, true>(arena, *left.node, target, right);
        return nullptr;
    }
    L left;
    R right;
};

template <class Op, class L, class R>
class BinaryI final : public ExprNode
{
public:
    BinaryI(L l, R r) : left(std::move(l)), right(std::move(r)) {}
    std::int64_t evalI(ExecContext& c) const override { return Op::apply(left.i(c), right.i(c)); }
    ArenaPtr<StmtNode> fuseAssign(Arena& arena, bool global, int slot) override
    {
        return fusedAssign<BinaryI, false>(arena, *this, global, slot);
    }
    ArenaPtr<StmtNode> fuseUpdate(Arena& arena, const ExprNode& target) override
    {
        if constexpr (std::is_same_v<L, NodeOperand> && updatesInPlace<Op>)
            return updateInPlace<Op, R, false>(arena, *left.node, target, right);
        return nullptr;
    }
    L left;
    R right;
};

template <class Op, class L, class R>
class CompareF final : public ExprNode
{
public:
    CompareF(L l, R r) : left(std::move(l)), right(std::move(r)) {}
    // The comparison's bool is returned as 0 or 1 through evalI.
    std::int64_t evalI(ExecContext& c) const override { return Op::apply(left.f(c), right.f(c)); }
    ArenaPtr<StmtNode> fuseIf(Arena& arena, ArenaPtr<StmtNode>& thenStmt,
                              ArenaPtr<StmtNode>& elseStmt) override
    {
        // The node moves itself into the IfFused, so its own operands are empty afterwards.
        return makeIn<IfFused<CompareF>>(arena, std::move(*this), thenStmt, elseStmt);
    }
    L left;
    R right;
};

template <class Op, class L, class R>
class CompareI final : public ExprNode
{
public:
    CompareI(L l, R r) : left(std::move(l)), right(std::move(r)) {}
    std::int64_t evalI(ExecContext& c) const override { return Op::apply(left.i(c), right.i(c)); }
    ArenaPtr<StmtNode> fuseIf(Arena& arena, ArenaPtr<StmtNode>& thenStmt,
                              ArenaPtr<StmtNode>& elseStmt) override
    {
        return makeIn<IfFused<CompareI>>(arena, std::move(*this), thenStmt, elseStmt);
    }
    L left;
    R right;
};

template <class Op>
class CompareS final : public ExprNode
{
public:
    CompareS(NodePtr l, NodePtr r) : left(std::move(l)), right(std::move(r)) {}
    std::int64_t evalI(ExecContext& c) const override
    {
        const QString a = left->evalS(c);
        const QString b = right->evalS(c);
        // The work charged is the shorter length, since the comparison stops by then at the
        // latest.
        c.work(std::min(a.size(), b.size()));
        // Ordering is case-sensitive by UTF-16 code units. With Lt, "a" against "b" compares to a
        // negative value, which is less than 0, so the result is 1.
        return Op::apply(QString::compare(a, b, Qt::CaseSensitive), 0);
    }
    NodePtr left, right;
};

// Boolean "and" / "or", evaluated short-circuit as Delphi does by default.
template <bool IsAnd>
class LogicNode final : public ExprNode
{
public:
    LogicNode(NodePtr l, NodePtr r) : left(std::move(l)), right(std::move(r)) {}
    std::int64_t evalI(ExecContext& c) const override
    {
        const bool a = left->evalI(c) != 0;
        // For "and", a false left side returns 0 without evaluating the right; for "or", a true
        // left side returns 1. The result is always 0 or 1.
        if (IsAnd ? !a : a)
            return a;
        return right->evalI(c) != 0;
    }
    NodePtr left, right;
};

class ConcatNode final : public ExprNode
{
public:
    ConcatNode(NodePtr l, NodePtr r) : left(std::move(l)), right(std::move(r)) {}
    QString evalS(ExecContext& c) const override
    {
        QString a = left->evalS(c);
        const QString b = right->evalS(c);
        // The combined length is checked before appending, so a string over the limit is never
        // built.
        c.checkString(a.size() + b.size());
        a += b;
        return a;
    }
    NodePtr left, right;
};

// --- Unary operators and conversions -----------------------------------------------------------------------

template <class Fn>
class UnaryI final : public ExprNode
{
public:
    explicit UnaryI(NodePtr o) : operand(std::move(o)) {}
    std::int64_t evalI(ExecContext& c) const override { return Fn{}(operand->evalI(c)); }
    NodePtr operand;
};

class NegF final : public ExprNode
{
public:
    explicit NegF(NodePtr o) : operand(std::move(o)) {}
    double evalF(ExecContext& c) const override { return -operand->evalF(c); }
    NodePtr operand;
};

class IntToFloat final : public ExprNode
{
public:
    explicit IntToFloat(NodePtr o) : operand(std::move(o)) {}
    // Integers beyond 2^53 in magnitude lose precision in the conversion.
    double evalF(ExecContext& c) const override { return double(operand->evalI(c)); }
    NodePtr operand;
};

class CharToString final : public ExprNode
{
public:
    explicit CharToString(NodePtr o) : operand(std::move(o)) {}
    QString evalS(ExecContext& c) const override
    {
        // Only the low 16 bits of the integer are kept as the code unit, so 65 gives "A".
        const QChar ch(char16_t(operand->evalI(c)));
        c.checkString(1);
        return QString(ch);
    }
    NodePtr operand;
};

// Wraps an integer into a narrower storage (Byte, Word, Integer...).
class NarrowNode final : public ExprNode
{
public:
    NarrowNode(NodePtr o, ScriptType::Width w) : operand(std::move(o)), width(w) {}
    // The wrapped range depends on the storage width passed to wrapInteger.
    std::int64_t evalI(ExecContext& c) const override { return wrapInteger(operand->evalI(c), width); }
    NodePtr operand;
    ScriptType::Width width;
};

// Rounds a float to the storage of Single or Currency.
class StoreFloatNode final : public ExprNode
{
public:
    StoreFloatNode(NodePtr o, ScriptType::FloatKind k) : operand(std::move(o)), kind(k) {}
    double evalF(ExecContext& c) const override
    {
        const double v = operand->evalF(c);
        // Single values are rounded by passing through float.
        if (kind == ScriptType::FloatKind::Single)
            return double(float(v));
        // Currency keeps four decimals, rounded in the current rounding mode, so 1.23456 becomes
        // 12345.6, then 12346, then 1.2346. Magnitudes of 9e14 or more, and NaN, are returned
        // unchanged.
        if (kind == ScriptType::FloatKind::Currency && std::abs(v) < 9e14)
            return std::nearbyint(v * 10000.0) / 10000.0;
        return v;
    }
    NodePtr operand;
    ScriptType::FloatKind kind;
};

// --- Records, arrays and strings
// ------------------------------------------------------------------------------

// An element of a static or dynamic array, or a field of a record (a fixed index into the aggregate).
class ElementNode final : public ExprNode
{
public:
    NodePtr base;            // the array or record
    NodePtr index;           // null for a record field
    std::int64_t offset = 0; // field index, or the array's low bound
    std::int64_t high = 0;   // static arrays: the high bound
    bool dynamic = false;
    bool baseIsVariable = true;

    Value* locate(ExecContext& c, AggregatePtr* owner, Value& temp) const;
    std::int64_t evalI(ExecContext& c) const override;
    double evalF(ExecContext& c) const override;
    QString evalS(ExecContext& c) const override;
    void evalV(ExecContext& c, Value& out) const override;
    Value* ref(ExecContext& c) const override;
    Value* refOwned(ExecContext& c, AggregatePtr& owner) const override;
};

// s[i]: the i-th character of a string, from 1.
class StringIndexNode final : public ExprNode
{
public:
    StringIndexNode(NodePtr s, NodePtr i) : str(std::move(s)), index(std::move(i)) {}
    std::int64_t evalI(ExecContext& c) const override;
    NodePtr str, index;
};

} // namespace tarvex::script::nodes
