/*
 * Compiles calls of built-in routines into specialised nodes and checks argument counts and types
 * at compile time. intrinsic switches on the intrinsic id. For Abs, Sqr, Min, Max, Succ and Pred
 * it picks one of the helper functions, which all share a two-argument signature so MathNodeI and
 * MathNodeF can hold any of them; the one-argument helpers ignore the second argument. Results
 * with constant inputs are folded, and integer results are narrowed to the width their type
 * stores. formatCall handles Format, whose second argument is an array literal of mixed types.
 */
#include "Compiler.h"

#include "IntrinsicNodes.h"
#include "SystemScope.h"

#include <cmath>

namespace tarvex::script {

using namespace nodes;

namespace {

double absF(double a, double)
{
    return std::fabs(a);
}
double sqrF(double a, double)
{
    return a * a;
}
double minF(double a, double b)
{
    return a < b ? a : b;
}
double maxF(double a, double b)
{
    return a > b ? a : b;
}
// Negates in unsigned arithmetic so that no signed overflow occurs; Abs of INT64_MIN returns
// INT64_MIN.
std::int64_t absI(std::int64_t a, std::int64_t)
{
    return a < 0 ? std::int64_t(0 - std::uint64_t(a)) : a;
}
// Squares in unsigned arithmetic so that overflow wraps rather than being undefined.
std::int64_t sqrI(std::int64_t a, std::int64_t)
{
    return std::int64_t(std::uint64_t(a) * std::uint64_t(a));
}
std::int64_t minI(std::int64_t a, std::int64_t b)
{
    return a < b ? a : b;
}
std::int64_t maxI(std::int64_t a, std::int64_t b)
{
    return a > b ? a : b;
}
// Succ and Pred wrap at 64 bits. The NarrowNode that intrinsic adds then reduces the result to the
// type's storage width.
std::int64_t succI(std::int64_t a, std::int64_t)
{
    return std::int64_t(std::uint64_t(a) + 1);
}
std::int64_t predI(std::int64_t a, std::int64_t)
{
    return std::int64_t(std::uint64_t(a) - 1);
}

// The width an ordinal is stored in: an integer's own width, UInt16 for Char, and Int64 for any
// other ordinal.
ScriptType::Width storageOf(const ScriptType* t)
{
    if (t->isInteger())
        return t->width;
    return t->kind == ScriptType::Kind::Char ? ScriptType::Width::UInt16 : ScriptType::Width::Int64;
}

} // namespace

Operand Compiler::intrinsic(int id, const ast::Expr& call)
{
    const auto& args = call.args;
    const SourcePos pos = call.pos;
    // Reports an error when the argument count lies outside [low, high].
    const auto needArgs = [&](size_t low, size_t high) {
        if (args.size() < low || args.size() > high)
            error(pos, compilerText(CompilerText::InvalidNumberOfParameters));
    };
    // Wraps the node of an intrinsic that has no result, typed by a default-constructed
    // ScriptType.
    const auto voidOperand = [&](NodePtr node) {
        Operand op;
        op.node = std::move(node);
        static const ScriptType none;
        op.type = &none;
        return op;
    };
    Operand out;
    switch (id) {
    case IntrinsicInc:
    case IntrinsicDec: {
        needArgs(1, 2);
        // Inc and Dec change their first argument, so it must be a writable ordinal variable.
        // IncNode receives the target's storage width.
        Operand target = valueOf(*args[0]);
        if (!target.isVariable || target.readOnly || !target.type->isOrdinal())
            error(args[0]->pos, compilerText(CompilerText::OrdinalVariableExpected));
        auto node = make<IncNode>();
        node->decrement = id == IntrinsicDec;
        node->width = storageOf(target.type);
        node->target = std::move(target.node);
        // The optional step is converted to Int64. Without it, delta is left unset.
        if (args.size() == 2)
            node->delta = coerce(valueOf(*args[1]), m_system.int64Type(), args[1]->pos).node;
        return voidOperand(std::move(node));
    }
    case IntrinsicOrd:
    case IntrinsicChr:
    case IntrinsicSucc:
    case IntrinsicPred: {
        needArgs(1, 1);
        Operand v = valueOf(*args[0]);
        // Chr accepts only integers, while Ord, Succ and Pred accept any ordinal.
        if (!v.type->isOrdinal() || (id == IntrinsicChr && !v.type->isInteger()))
            error(args[0]->pos, compilerText(CompilerText::OrdinalExpressionExpected));
        const bool constant = v.isConstant();
        if (id == IntrinsicOrd) {
            // Ord keeps the node and only changes its type: an Int64 integer stays Int64 and any
            // other ordinal becomes Integer, so Ord of a Char gives its code unit.
            out.type = v.type->width == ScriptType::Width::Int64 && v.type->isInteger()
                           ? m_system.int64Type()
                           : m_system.integerType();
            out.node = std::move(v.node);
        } else if (id == IntrinsicChr) {
            out.type = m_system.charType();
            // Chr keeps the low 16 bits as a Char code unit.
            out.node = make<NarrowNode>(std::move(v.node), ScriptType::Width::UInt16);
        } else {
            auto node = make<MathNodeI>();
            node->function = id == IntrinsicSucc ? succI : predI;
            node->a = std::move(v.node);
            out.type = v.type;
            // Succ and Pred keep the operand's type and narrow to its storage width.
            out.node = make<NarrowNode>(std::move(node), storageOf(v.type));
        }
        return constant ? fold(std::move(out)) : std::move(out);
    }
    case IntrinsicHigh:
    case IntrinsicLow:
    case IntrinsicLength: {
        needArgs(1, 1);
        // Uses expression rather than valueOf so that a type name is accepted: High(T) reads T
        // from typeRef.
        Operand v = expression(*args[0]);
        const ScriptType* t = v.typeRef ? v.typeRef : v.type;
        Value k;
        out.type = m_system.integerType();
        if (t->kind == ScriptType::Kind::StaticArray) {
            // For static arrays the answers are constants taken from the declared bounds:
            // array[1..10] gives High 10, Low 1 and Length 10. A length beyond INT32_MAX is typed
            // Int64.
            k.i = id == IntrinsicHigh ? t->high : id == IntrinsicLow ? t->low : t->length();
            return constantOperand(std::move(k), t->length() > INT32_MAX ? m_system.int64Type() : out.type);
        }
        if ((t->kind == ScriptType::Kind::DynArray || t->kind == ScriptType::Kind::String) && !v.typeRef) {
            const bool isString = t->kind == ScriptType::Kind::String;
            // Low is fixed at 1 for strings and 0 for dynamic arrays. High and Length read the
            // length at run time, and High of a dynamic array is one less: 5 elements give High 4,
            // while 5 characters give High 5.
            if (id == IntrinsicLow) {
                k.i = isString ? 1 : 0;
                return constantOperand(std::move(k), out.type);
            }
            auto node = make<LengthNode>();
            node->isString = isString;
            node->adjust = id == IntrinsicHigh && !isString ? -1 : 0;
            // Length or High of a constant string folds to a constant.
            const bool constant = v.isConstant();
            node->operand = std::move(v.node);
            out.node = std::move(node);
            return constant ? fold(std::move(out)) : std::move(out);
        }
        // A Char value has length 1.
        if (t->kind == ScriptType::Kind::Char && id == IntrinsicLength && !v.typeRef) {
            k.i = 1;
            return constantOperand(std::move(k), out.type);
        }
        // For an ordinal type or value, High and Low give the type's range bounds, typed as that
        // ordinal type.
        if (t->isOrdinal() && id != IntrinsicLength) {
            k.i = id == IntrinsicHigh ? t->ordinalHigh() : t->ordinalLow();
            return constantOperand(std::move(k), t);
        }
        error(args[0]->pos, compilerText(CompilerText::ArrayStringOrOrdinalExpected));
    }
    case IntrinsicSetLength: {
        needArgs(2, 2);
        Operand target = valueOf(*args[0]);
        // The target must be a writable dynamic array or string variable, and the new length is
        // converted to Int64.
        if (!target.isVariable || target.readOnly ||
            (target.type->kind != ScriptType::Kind::DynArray &&
             target.type->kind != ScriptType::Kind::String))
            error(args[0]->pos, compilerText(CompilerText::DynArrayOrStringVariableExpected));
        auto node = make<SetLengthNode>();
        node->type = target.type;
        node->target = std::move(target.node);
        node->length = coerce(valueOf(*args[1]), m_system.int64Type(), args[1]->pos).node;
        return voidOperand(std::move(node));
    }
    case IntrinsicAbs:
    case IntrinsicSqr:
    case IntrinsicMin:
    case IntrinsicMax: {
        const bool two = id == IntrinsicMin || id == IntrinsicMax;
        needArgs(two ? 2 : 1, two ? 2 : 1);
        Operand a = valueOf(*args[0]);
        Operand b = two ? valueOf(*args[1]) : Operand{};
        if (!a.type->isNumeric() || (two && !b.type->isNumeric()))
            error(pos, compilerText(CompilerText::NumericExpressionExpected));
        const bool constant = a.isConstant() && (!two || b.isConstant());
        if (a.type->isInteger() && (!two || b.type->isInteger())) {
            // Only an Int64-width operand selects 64-bit evaluation. Otherwise the result is
            // narrowed to 32 bits, so Sqr(100000) gives 1410065408, the low 32 bits of
            // 10000000000.
            const bool wide = a.type->width == ScriptType::Width::Int64 ||
                              (two && b.type->width == ScriptType::Width::Int64);
            auto node = make<MathNodeI>();
            node->function = id == IntrinsicAbs   ? absI
                             : id == IntrinsicSqr ? sqrI
                             : id == IntrinsicMin ? minI
                                                  : maxI;
            node->a = std::move(a.node);
            if (two)
                node->b = std::move(b.node);
            out.type = wide ? m_system.int64Type() : m_system.integerType();
            out.node =
                wide ? NodePtr(std::move(node)) : make<NarrowNode>(std::move(node), ScriptType::Width::Int32);
        } else {
            // Any float operand moves the whole call to doubles, with integer operands converted
            // by asFloat: Min(1, 2.5) gives the double 1.0.
            auto node = make<MathNodeF>();
            node->function = id == IntrinsicAbs   ? absF
                             : id == IntrinsicSqr ? sqrF
                             : id == IntrinsicMin ? minF
                                                  : maxF;
            node->a = asFloat(std::move(a));
            if (two)
                node->b = asFloat(std::move(b));
            out.type = m_system.doubleType();
            out.node = std::move(node);
        }
        return constant ? fold(std::move(out)) : std::move(out);
    }
    case IntrinsicFormat:
        return formatCall(call);
    default:
        break;
    }
    error(pos, compilerText(CompilerText::UnknownRoutine));
}

// Format(pattern, [arguments]): the open array may mix integers, floats, strings and chars.
Operand Compiler::formatCall(const ast::Expr& call)
{
    // The arguments must be written as an array literal; this is checked on the syntax.
    if (call.args.size() != 2 || call.args[1]->kind != ast::ExprKind::ArrayLit)
        error(call.pos, compilerText(CompilerText::FormatArgumentsExpected));
    auto node = make<FormatNode>();
    node->pattern = coerce(valueOf(*call.args[0]), m_system.stringType(), call.args[0]->pos).node;
    for (const ast::ExprPtr& arg : call.args[1]->args) {
        Operand v = valueOf(*arg);
        // A Char is converted to a String first, because its Ordinal category would otherwise be
        // rejected below.
        if (v.type->kind == ScriptType::Kind::Char)
            v = coerce(std::move(v), m_system.stringType(), arg->pos);
        const Category category = v.type->category();
        // Only integers, floats and strings can be shown. Non-integer ordinals, aggregates and
        // objects are errors.
        if (category == Category::Aggregate || category == Category::Object ||
            (category == Category::Ordinal && !v.type->isInteger()))
            error(arg->pos, compilerText(CompilerText::FormatCannotShowType).arg(v.type->displayName()));
        // Each argument is stored as its category paired with its node.
        node->args.emplace_back(category, std::move(v.node));
    }
    Operand out;
    out.node = std::move(node);
    out.type = m_system.stringType();
    return out;
}

} // namespace tarvex::script
