/*
 * Types binary operators, lowers them to nodes, and applies implicit conversions. binary compiles
 * both operands, then routes the operator to string concatenation, boolean logic, arithmetic or
 * comparison. arithmetic and comparison choose double, 32-bit or 64-bit integer, character or
 * string nodes from the operand types, and the templates here map an operator token to its node
 * class. assignable decides which types convert implicitly and coerce builds the conversion;
 * argument passing, casts, intrinsics and concatenation all go through coerce. Results whose
 * operands were all constant are folded into ConstNodes.
 */
#include "Compiler.h"

#include "OperatorFactory.h"
#include "SystemScope.h"

namespace tarvex::script {

using namespace nodes;

namespace {

bool isStringLike(const ScriptType* t)
{
    return t->kind == ScriptType::Kind::String || t->kind == ScriptType::Kind::Char;
}

// Counts UInt32 as 64-bit, so arithmetic on values above INT32_MAX uses 64-bit nodes.
bool is64(const ScriptType* t)
{
    return t->width == ScriptType::Width::Int64 || t->width == ScriptType::Width::UInt32;
}

// Maps a comparison token to the Bin node built with that token's predicate. Any token other than
// the first five gives Ge, the >= node.
template <template <class, class, class> class Bin>
NodePtr comparisonNode(Arena& arena, TokenKind op, NodePtr l, NodePtr r)
{
    switch (op) {
    case TokenKind::Equal:
        return shaped<Bin, Eq>(arena, std::move(l), std::move(r));
    case TokenKind::NotEqual:
        return shaped<Bin, Ne>(arena, std::move(l), std::move(r));
    case TokenKind::Less:
        return shaped<Bin, Lt>(arena, std::move(l), std::move(r));
    case TokenKind::LessEqual:
        return shaped<Bin, Le>(arena, std::move(l), std::move(r));
    case TokenKind::Greater:
        return shaped<Bin, Gt>(arena, std::move(l), std::move(r));
    default:
        return shaped<Bin, Ge>(arena, std::move(l), std::move(r));
    }
}

// The same mapping for strings, using CompareS nodes.
NodePtr stringComparison(Arena& arena, TokenKind op, NodePtr l, NodePtr r)
{
    switch (op) {
    case TokenKind::Equal:
        return makeIn<CompareS<Eq>>(arena, std::move(l), std::move(r));
    case TokenKind::NotEqual:
        return makeIn<CompareS<Ne>>(arena, std::move(l), std::move(r));
    case TokenKind::Less:
        return makeIn<CompareS<Lt>>(arena, std::move(l), std::move(r));
    case TokenKind::LessEqual:
        return makeIn<CompareS<Le>>(arena, std::move(l), std::move(r));
    case TokenKind::Greater:
        return makeIn<CompareS<Gt>>(arena, std::move(l), std::move(r));
    default:
        return makeIn<CompareS<Ge>>(arena, std::move(l), std::move(r));
    }
}

// Bits sets the wrap width of the integer operator nodes. and, or and xor are bitwise here, and
// any token not matched becomes a right shift.
template <int Bits>
NodePtr integerNode(Arena& arena, TokenKind op, NodePtr l, NodePtr r)
{
    switch (op) {
    case TokenKind::Plus:
        return shaped<BinaryI, AddI<Bits>>(arena, std::move(l), std::move(r));
    case TokenKind::Minus:
        return shaped<BinaryI, SubI<Bits>>(arena, std::move(l), std::move(r));
    case TokenKind::Star:
        return shaped<BinaryI, MulI<Bits>>(arena, std::move(l), std::move(r));
    case TokenKind::KwDiv:
        return shaped<BinaryI, DivI<Bits>>(arena, std::move(l), std::move(r));
    case TokenKind::KwMod:
        return shaped<BinaryI, ModI<Bits>>(arena, std::move(l), std::move(r));
    case TokenKind::KwAnd:
        return plain<BinaryI, AndI<Bits>>(arena, std::move(l), std::move(r));
    case TokenKind::KwOr:
        return plain<BinaryI, OrI<Bits>>(arena, std::move(l), std::move(r));
    case TokenKind::KwXor:
        return plain<BinaryI, XorI<Bits>>(arena, std::move(l), std::move(r));
    case TokenKind::KwShl:
        return plain<BinaryI, ShlI<Bits>>(arena, std::move(l), std::move(r));
    default:
        return plain<BinaryI, ShrI<Bits>>(arena, std::move(l), std::move(r));
    }
}

} // namespace

Operand Compiler::binary(const ast::Expr& expr)
{
    Operand l = valueOf(*expr.left);
    Operand r = valueOf(*expr.right);
    const bool constant = l.isConstant() && r.isConstant();
    // Compiling the operands moved m_exprPos, so it is reset to make a fold error point at this
    // operator.
    m_exprPos = expr.pos;
    Operand out;
    switch (expr.op) {
    case TokenKind::Plus:
        // Two string-like operands are concatenated, with Chars converted first: 'a' + 'b' gives
        // the String 'ab'. Any other plus falls through to arithmetic.
        if (isStringLike(l.type) && isStringLike(r.type)) {
            out.type = m_system.stringType();
            NodePtr ln = coerce(std::move(l), out.type, expr.pos).node;
            NodePtr rn = coerce(std::move(r), out.type, expr.pos).node;
            out.node = make<ConcatNode>(std::move(ln), std::move(rn));
            break;
        }
        [[fallthrough]];
    case TokenKind::Minus:
    case TokenKind::Star:
    case TokenKind::Slash:
    case TokenKind::KwDiv:
    case TokenKind::KwMod:
    case TokenKind::KwShl:
    case TokenKind::KwShr:
        out = arithmetic(expr.op, std::move(l), std::move(r), expr.pos);
        break;
    case TokenKind::KwAnd:
    case TokenKind::KwOr:
    case TokenKind::KwXor:
        // Two Booleans use logic nodes, with xor computed as the inequality of the two values. Any
        // other pair goes to arithmetic as a bitwise integer operation.
        if (l.type->kind == ScriptType::Kind::Boolean && r.type->kind == ScriptType::Kind::Boolean) {
            out.type = l.type;
            if (expr.op == TokenKind::KwAnd)
                out.node = make<LogicNode<true>>(std::move(l.node), std::move(r.node));
            else if (expr.op == TokenKind::KwOr)
                out.node = make<LogicNode<false>>(std::move(l.node), std::move(r.node));
            else
                out.node = plain<CompareI, Ne>(m_arena, std::move(l.node), std::move(r.node));
            break;
        }
        out = arithmetic(expr.op, std::move(l), std::move(r), expr.pos);
        break;
    case TokenKind::KwIn:
        error(expr.pos, compilerText(CompilerText::SetsAreNotSupported));
    default:
        out = comparison(expr.op, std::move(l), std::move(r), expr.pos);
        break;
    }
    // When both operands were constant the whole result folds, so 2 + 3 becomes the constant 5.
    return constant ? fold(std::move(out)) : std::move(out);
}

Operand Compiler::arithmetic(TokenKind op, Operand l, Operand r, SourcePos pos)
{
    if (!l.type->isNumeric() || !r.type->isNumeric())
        error(pos, compilerText(CompilerText::OperatorNotApplicable));
    Operand out;
    const bool integers = l.type->isInteger() && r.type->isInteger();
    // / always divides as doubles, so 7 / 2 gives 3.5. +, - and * use doubles only when an operand
    // is a float.
    if (op == TokenKind::Slash ||
        (!integers && (op == TokenKind::Plus || op == TokenKind::Minus || op == TokenKind::Star))) {
        out.type = m_system.doubleType();
        NodePtr ln = asFloat(std::move(l));
        NodePtr rn = asFloat(std::move(r));
        switch (op) {
        case TokenKind::Plus:
            out.node = shaped<BinaryF, AddF>(m_arena, std::move(ln), std::move(rn));
            break;
        case TokenKind::Minus:
            out.node = shaped<BinaryF, SubF>(m_arena, std::move(ln), std::move(rn));
            break;
        case TokenKind::Star:
            out.node = shaped<BinaryF, MulF>(m_arena, std::move(ln), std::move(rn));
            break;
        default:
            out.node = shaped<BinaryF, DivF>(m_arena, std::move(ln), std::move(rn));
            break;
        }
        return out;
    }
    // div, mod, the shifts and the bitwise operators need integers on both sides.
    if (!integers)
        error(pos, compilerText(CompilerText::IntegerOperandsExpected));
    // One 64-bit operand makes the whole operation 64-bit: an Int64 or UInt32 combined with an
    // Integer gives an Int64 node and type.
    const bool wide = is64(l.type) || is64(r.type);
    out.type = wide ? m_system.int64Type() : m_system.integerType();
    out.node = wide ? integerNode<64>(m_arena, op, std::move(l.node), std::move(r.node))
                    : integerNode<32>(m_arena, op, std::move(l.node), std::move(r.node));
    return out;
}

Operand Compiler::comparison(TokenKind op, Operand l, Operand r, SourcePos pos)
{
    Operand out;
    out.type = m_system.booleanType();
    // A comparison between integer and float converts both sides to double.
    if (l.type->isNumeric() && r.type->isNumeric()) {
        if (l.type->isInteger() && r.type->isInteger())
            out.node = comparisonNode<CompareI>(m_arena, op, std::move(l.node), std::move(r.node));
        else
            out.node = comparisonNode<CompareF>(m_arena, op, asFloat(std::move(l)), asFloat(std::move(r)));
        return out;
    }
    if (isStringLike(l.type) && isStringLike(r.type)) {
        // Two Chars compare as code units. A Char compared with a String is converted to String
        // first.
        if (l.type->kind == ScriptType::Kind::Char && r.type->kind == ScriptType::Kind::Char) {
            out.node = comparisonNode<CompareI>(m_arena, op, std::move(l.node), std::move(r.node));
        } else {
            NodePtr ln = coerce(std::move(l), m_system.stringType(), pos).node;
            NodePtr rn = coerce(std::move(r), m_system.stringType(), pos).node;
            out.node = stringComparison(m_arena, op, std::move(ln), std::move(rn));
        }
        return out;
    }
    // Any other ordinals compare only with the same type object, as integers. All other pairs are
    // incompatible.
    if (l.type == r.type && l.type->isOrdinal()) {
        out.node = comparisonNode<CompareI>(m_arena, op, std::move(l.node), std::move(r.node));
        return out;
    }
    error(pos,
          compilerText(CompilerText::IncompatibleTypes).arg(l.type->displayName(), r.type->displayName()));
}

bool Compiler::assignable(const ScriptType* from, const ScriptType* to) const
{
    using Kind = ScriptType::Kind;
    // Identical type objects always match. An Integer target takes any integer width, a Float
    // target any number, and a String target a Char. Dynamic arrays match when their element type
    // objects are the same. Every other pair, including two distinct ordinal types, is rejected.
    if (from == to)
        return true;
    if (to->kind == Kind::Integer)
        return from->kind == Kind::Integer;
    if (to->kind == Kind::Float)
        return from->isNumeric();
    if (to->kind == Kind::String)
        return isStringLike(from);
    if (to->kind == Kind::DynArray && from->kind == Kind::DynArray)
        return from->element == to->element;
    return false;
}

Operand Compiler::coerce(Operand op, const ScriptType* to, SourcePos pos)
{
    using Kind = ScriptType::Kind;
    // Type names and procedure calls are not values.
    if (op.typeRef || op.type->kind == Kind::Void)
        error(pos, compilerText(CompilerText::ValueExpected));
    if (!assignable(op.type, to)) {
        error(pos,
              compilerText(CompilerText::IncompatibleTypes).arg(to->displayName(), op.type->displayName()));
    }
    if (op.type == to)
        return op;
    const bool constant = op.isConstant();
    Operand out;
    out.type = to;
    if (to->kind == Kind::Integer) {
        // An Int64 target, or a target with the source's width, takes the node unchanged. A
        // narrower target goes through NarrowNode, as when an Int64 value is stored in a 32-bit
        // Integer.
        if (to->width == ScriptType::Width::Int64 || to->width == op.type->width)
            out.node = std::move(op.node);
        else
            out.node = make<NarrowNode>(std::move(op.node), to->width);
    } else if (to->kind == Kind::Float) {
        NodePtr f = asFloat(std::move(op));
        // Values are computed as doubles; any other float kind goes through StoreFloatNode.
        out.node = to->floatKind == ScriptType::FloatKind::Double
                       ? std::move(f)
                       : make<StoreFloatNode>(std::move(f), to->floatKind);
    } else if (to->kind == Kind::String && op.type->kind == Kind::Char) {
        out.node = make<CharToString>(std::move(op.node));
    } else {
        // The remaining assignable pairs, such as dynamic arrays with the same element type, reuse
        // the node as it is.
        out.node = std::move(op.node);
    }
    return constant ? fold(std::move(out)) : std::move(out);
}

} // namespace tarvex::script
