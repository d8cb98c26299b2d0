/*
 * Compiles expression syntax into typed Operands, each an evaluation node plus what the caller
 * needs to know: its type, whether it is an assignable variable, whether it is read-only and, for
 * a type name, the referenced type. expression dispatches on the syntax kind. name, field, index
 * and call turn symbols and members into variable cells, element nodes or routine calls. valueOf
 * wraps expression and rejects type names and calls that give no result. When every input of an
 * operation is constant, fold evaluates the node it built and replaces it with a ConstNode.
 * m_exprPos is shared state: expression records where each expression starts, so fold can report
 * an evaluation error at that position.
 */
#include "Compiler.h"

#include "OperatorFactory.h"
#include "SystemScope.h"

namespace tarvex::script {

using namespace nodes;

namespace {

// One default-constructed ScriptType whose address marks "no value". It types calls without a
// result and operands that name a type.
const ScriptType* voidType()
{
    static const ScriptType type;
    return &type;
}

// Counts Char as string-like, so a Char can be cast to String.
bool isStringLike(const ScriptType* t)
{
    return t->kind == ScriptType::Kind::String || t->kind == ScriptType::Kind::Char;
}

// Groups UInt32 with Int64 because UInt32 values above INT32_MAX do not fit the 32-bit integer
// type, so negating such an operand gives Int64.
bool is64(const ScriptType* t)
{
    return t->width == ScriptType::Width::Int64 || t->width == ScriptType::Width::UInt32;
}

// Negates in unsigned arithmetic so that INT64_MIN does not overflow, then wraps the result to 32
// bits with wrapBits. Neg64 does the same at 64 bits.
struct Neg32
{
    std::int64_t operator()(std::int64_t v) const { return wrapBits<32>(0 - std::uint64_t(v)); }
};
struct Neg64
{
    std::int64_t operator()(std::int64_t v) const { return wrapBits<64>(0 - std::uint64_t(v)); }
};
// Logical not on a stored boolean: 0 becomes 1, and any other value becomes 0.
struct NotBool
{
    std::int64_t operator()(std::int64_t v) const { return v == 0; }
};
// Bitwise complement over all 64 bits. unary then narrows the result back to the operand's width.
struct NotBits
{
    std::int64_t operator()(std::int64_t v) const { return ~v; }
};

} // namespace

// Builds the operand form used for every literal, named constant and folded result: a ConstNode
// that holds the value.
Operand Compiler::constantOperand(Value v, const ScriptType* type)
{
    Operand op;
    op.node = make<ConstNode>(std::move(v));
    op.type = type;
    return op;
}

// Evaluates an operator over constants now.
Operand Compiler::fold(Operand op)
{
    ExecContext c;
    Value v;
    try {
        // Evaluates with a fresh ExecContext and reads the result through the accessor that
        // matches the type's category. Categories other than ordinal, float and string are
        // returned unfolded.
        switch (op.type->category()) {
        case Category::Ordinal:
            v.i = op.node->evalI(c);
            break;
        case Category::Float:
            v.d = op.node->evalF(c);
            break;
        case Category::String:
            v.s = op.node->evalS(c);
            break;
        default:
            return op;
        }
    } catch (const RuntimeError& e) {
        // A failure while evaluating constants becomes a compile error at m_exprPos, the start of
        // the most recently compiled expression.
        error(m_exprPos, e.text);
    }
    return constantOperand(std::move(v), op.type);
}

Operand Compiler::valueOf(const ast::Expr& expr)
{
    Operand op = expression(expr);
    // A type name compiles to an operand that carries typeRef, and typeRef is not a value.
    if (op.typeRef)
        error(expr.pos, compilerText(CompilerText::ValueExpectedButTypeFound).arg(op.typeRef->displayName()));
    // A call to a routine with no result has nothing to use as a value.
    if (op.type->kind == ScriptType::Kind::Void)
        error(expr.pos, compilerText(CompilerText::ProcedureHasNoValue));
    return op;
}

Operand Compiler::expression(const ast::Expr& expr)
{
    // Set before dispatch so that fold can report errors here. Compiling sub-expressions
    // overwrites it, which is why binary sets it again.
    m_exprPos = expr.pos;
    switch (expr.kind) {
    case ast::ExprKind::IntLit: {
        Value v;
        v.i = expr.intValue;
        // Literals within the 32-bit range are typed Integer and larger ones Int64: 2147483647 is
        // Integer, 2147483648 is Int64.
        const bool small = expr.intValue >= INT32_MIN && expr.intValue <= INT32_MAX;
        return constantOperand(std::move(v), small ? m_system.integerType() : m_system.int64Type());
    }
    case ast::ExprKind::FloatLit: {
        Value v;
        v.d = expr.floatValue;
        return constantOperand(std::move(v), m_system.doubleType());
    }
    case ast::ExprKind::StrLit: {
        Value v;
        // A one-character literal becomes a Char holding its UTF-16 code unit. A literal of any
        // other length becomes a String.
        if (expr.name.size() == 1) {
            v.i = expr.name.at(0).unicode();
            return constantOperand(std::move(v), m_system.charType());
        }
        v.s = expr.name.toString();
        return constantOperand(std::move(v), m_system.stringType());
    }
    case ast::ExprKind::Name:
        return name(expr);
    case ast::ExprKind::Field:
        return field(expr);
    case ast::ExprKind::Index:
        return index(expr);
    case ast::ExprKind::Call:
        return call(expr);
    case ast::ExprKind::Unary:
        return unary(expr);
    case ast::ExprKind::Binary:
        return binary(expr);
    // Only argument and formatCall read array literals directly. Here an array literal, and
    // likewise nil, is reported as an error.
    case ast::ExprKind::ArrayLit:
    case ast::ExprKind::Nil:
        break;
    }
    error(expr.pos, compilerText(CompilerText::OpenArrayOutsideFormat));
}

Operand Compiler::variable(Symbol& symbol)
{
    // Counts every reference to the symbol.
    ++symbol.uses;
    Operand op;
    op.type = symbol.type;
    op.isVariable = true;
    op.readOnly = symbol.readOnly;
    op.symbol = &symbol;
    // A cell of an enclosing routine's frame, seen from a routine nested in it.
    const int hops = symbol.storage == Symbol::Storage::Global ? 0 : level() - symbol.level;
    // hops is the number of routine levels between the code being compiled and the routine that
    // owns the slot. A frame symbol of level 1 read at level 3 gives 2 and an OuterCell; read at
    // its own level it gives 0 and a plain FrameCell. Globals ignore levels.
    switch (symbol.storage) {
    case Symbol::Storage::Global:
        op.node = make<VarNode<GlobalCell>>(GlobalCell{symbol.slot});
        break;
    case Symbol::Storage::Frame:
        if (hops > 0)
            op.node = make<VarNode<OuterCell>>(OuterCell{symbol.slot, hops});
        else
            op.node = make<VarNode<FrameCell>>(FrameCell{symbol.slot});
        break;
    // FrameRef symbols are read through reference cells, with the same hop rule as Frame symbols.
    case Symbol::Storage::FrameRef:
        if (hops > 0)
            op.node = make<VarNode<OuterRefCell>>(OuterRefCell{symbol.slot, hops});
        else
            op.node = make<VarNode<RefCell>>(RefCell{symbol.slot});
        break;
    }
    return op;
}

Operand Compiler::name(const ast::Expr& expr)
{
    // Fields of the records of enclosing "with" statements come first, innermost first.
    for (auto it = m_withs.rbegin(); it != m_withs.rend(); ++it) {
        // The field is looked up on the type recorded for the with. The with's expression is then
        // compiled again, so each use of a field gets its own base node tree.
        if (it->type->fieldIndex(expr.name) >= 0) {
            Operand base = expression(*it->expr);
            const int index = base.type->fieldIndex(expr.name);
            return recordField(std::move(base), index);
        }
    }
    // If no with record has the field, the ordinary scope lookup decides.
    Symbol* s = lookup(expr.name);
    if (!s)
        error(expr.pos, compilerText(CompilerText::UnknownIdentifier).arg(expr.name));
    switch (s->kind) {
    case Symbol::Kind::Constant:
        return constantOperand(s->constant, s->type);
    // A type name gives an operand typed voidType with typeRef set. High, Low and Length read
    // typeRef, and valueOf rejects it everywhere else.
    case Symbol::Kind::Type: {
        Operand op;
        op.type = voidType();
        op.typeRef = s->type;
        return op;
    }
    case Symbol::Kind::Variable:
        return variable(*s);
    // A routine name written without parentheses is a call with no arguments. arguments then
    // reports an error if the routine has parameters.
    case Symbol::Kind::Routine:
        return callRoutine(s->routine, {}, expr.pos);
    case Symbol::Kind::HostRoutine:
        return callHost(s->host, nullptr, {}, expr.pos);
    // Intrinsics must be written with parentheses, so a bare intrinsic name is an error.
    case Symbol::Kind::Intrinsic:
        break;
    }
    error(expr.pos, compilerText(CompilerText::ParenExpectedAfter).arg(expr.name));
}

Operand Compiler::field(const ast::Expr& expr)
{
    // An object member written without an argument list is either a property read or a call to a
    // parameterless method.
    Operand base = valueOf(*expr.left);
    if (base.type->kind == ScriptType::Kind::Object)
        return objectMember(std::move(base), expr.name, expr.pos, nullptr);
    if (base.type->kind != ScriptType::Kind::Record)
        error(expr.pos, compilerText(CompilerText::RecordOrObjectExpected).arg(expr.name));
    const int index = base.type->fieldIndex(expr.name);
    if (index < 0)
        error(expr.pos, compilerText(CompilerText::UnknownField).arg(expr.name));
    return recordField(std::move(base), index);
}

Operand Compiler::recordField(Operand base, int index)
{
    // A record field is an ElementNode with the field index as its offset and no index node. The
    // variable and read-only flags are passed through, so a field follows the assignment rules of
    // its record.
    auto node = make<ElementNode>();
    node->baseIsVariable = base.isVariable;
    node->base = std::move(base.node);
    node->offset = index;
    Operand op;
    op.node = std::move(node);
    op.type = base.type->fields[size_t(index)].type;
    op.isVariable = base.isVariable;
    op.readOnly = base.readOnly;
    return op;
}

Operand Compiler::index(const ast::Expr& expr)
{
    Operand base = valueOf(*expr.left);
    // Each index in a[i, j] is applied in turn: the element operand of one step becomes the base
    // of the next.
    for (const auto& arg : expr.args) {
        Operand idx = valueOf(*arg);
        if (!idx.type->isOrdinal())
            error(arg->pos, compilerText(CompilerText::OrdinalExpressionExpected));
        const ScriptType* t = base.type;
        // Indexing a string gives a Char, with the index converted to Int64. The result is built
        // fresh, so isVariable and readOnly keep the Operand defaults.
        if (t->kind == ScriptType::Kind::String) {
            idx = coerce(std::move(idx), m_system.int64Type(), arg->pos);
            Operand op;
            op.node = make<StringIndexNode>(std::move(base.node), std::move(idx.node));
            op.type = m_system.charType();
            base = std::move(op);
            continue;
        }
        if (t->kind != ScriptType::Kind::StaticArray && t->kind != ScriptType::Kind::DynArray)
            error(arg->pos, compilerText(CompilerText::ArrayTypeRequired));
        // Static arrays accept any ordinal index, but dynamic arrays accept only integers.
        if (!idx.type->isInteger() && t->kind == ScriptType::Kind::DynArray)
            error(arg->pos, compilerText(CompilerText::IntegerExpressionExpected));
        // A constant index is checked against the declared bounds at compile time: for
        // array[1..10], index 11 is an error.
        if (idx.isConstant() && t->kind == ScriptType::Kind::StaticArray &&
            (idx.constant().i < t->low || idx.constant().i > t->high))
            error(arg->pos, compilerText(CompilerText::ConstantIndexOutOfBounds).arg(idx.constant().i));
        auto node = make<ElementNode>();
        node->baseIsVariable = base.isVariable;
        node->base = std::move(base.node);
        node->index = std::move(idx.node);
        node->dynamic = t->kind == ScriptType::Kind::DynArray;
        // offset holds the low bound for static arrays and 0 for dynamic ones.
        node->offset = node->dynamic ? 0 : t->low;
        node->high = t->high;
        Operand op;
        op.node = std::move(node);
        op.type = t->element;
        op.isVariable = base.isVariable;
        op.readOnly = base.readOnly;
        base = std::move(op);
    }
    return base;
}

Operand Compiler::call(const ast::Expr& expr)
{
    const ast::Expr& callee = *expr.left;
    // obj.m(args) goes to objectMember together with its argument list. Only object members can be
    // called this way.
    if (callee.kind == ast::ExprKind::Field) {
        Operand object = valueOf(*callee.left);
        if (object.type->kind != ScriptType::Kind::Object)
            error(callee.pos, compilerText(CompilerText::RoutineExpected));
        return objectMember(std::move(object), callee.name, callee.pos, &expr.args);
    }
    if (callee.kind != ast::ExprKind::Name)
        error(callee.pos, compilerText(CompilerText::RoutineExpected));
    Symbol* s = lookup(callee.name);
    if (!s)
        error(callee.pos, compilerText(CompilerText::UnknownIdentifier).arg(callee.name));
    switch (s->kind) {
    case Symbol::Kind::Routine:
        return callRoutine(s->routine, expr.args, callee.pos);
    case Symbol::Kind::HostRoutine:
        return callHost(s->host, nullptr, expr.args, callee.pos);
    case Symbol::Kind::Intrinsic:
        return intrinsic(s->intrinsic, expr);
    // TypeName(x) is a cast and takes exactly one argument.
    case Symbol::Kind::Type:
        if (expr.args.size() != 1)
            error(callee.pos, compilerText(CompilerText::InvalidTypeCast));
        return castTo(s->type, *expr.args.front());
    default:
        break;
    }
    error(callee.pos, compilerText(CompilerText::NotARoutine).arg(callee.name));
}

Operand Compiler::castTo(const ScriptType* type, const ast::Expr& expr)
{
    Operand op = valueOf(expr);
    // Between ordinal types the value is only narrowed. An integer target is narrowed to its own
    // width, so a 32-bit target keeps 1 from 4294967297.
    if (type->isOrdinal() && op.type->isOrdinal()) {
        const bool wasConstant = op.isConstant();
        Operand out;
        out.type = type;
        out.node = type->isInteger() ? make<NarrowNode>(std::move(op.node), type->width) : std::move(op.node);
        if (!type->isInteger()) {
            // A value outside the target's range wraps like a Delphi cast of the low bits.
            const auto width =
                type->kind == ScriptType::Kind::Char ? ScriptType::Width::UInt16 : ScriptType::Width::Int64;
            out.node = make<NarrowNode>(std::move(out.node), width);
        }
        // A constant source still gives a constant after the cast.
        return wasConstant ? fold(std::move(out)) : std::move(out);
    }
    // A Float target accepts any numeric source and a String target accepts a Char or String, both
    // through coerce. Every other pair is an invalid cast.
    if (type->kind == ScriptType::Kind::Float && op.type->isNumeric())
        return coerce(std::move(op), type, expr.pos);
    if (type->kind == ScriptType::Kind::String && isStringLike(op.type))
        return coerce(std::move(op), type, expr.pos);
    error(expr.pos, compilerText(CompilerText::InvalidTypeCast));
}

BoundArgument Compiler::argument(ParamPassing passing, const ScriptType* type, const ast::Expr& arg)
{
    BoundArgument bound;
    bound.passing = passing;
    bound.type = type;
    // var and out arguments must be writable variables of exactly the same type object, with no
    // conversion, because the variable's own node is bound rather than a converted copy.
    if (passing == ParamPassing::Var || passing == ParamPassing::Out) {
        Operand op = valueOf(arg);
        if (!op.isVariable || op.readOnly)
            error(arg.pos, compilerText(CompilerText::VariableExpected));
        if (op.type != type)
            error(arg.pos, compilerText(CompilerText::VarParameterTypesDiffer));
        bound.node = std::move(op.node);
        return bound;
    }
    if (arg.kind == ast::ExprKind::ArrayLit && type->isInteger()) {
        // A set of flags written as "[mbYes, mbNo]" becomes their bit mask.
        Value mask;
        // Each element must be a constant ordinal from 0 to 31. [0, 3] gives 1 | 8 = 9, and a
        // repeated element only sets the same bit again.
        for (const ast::ExprPtr& item : arg.args) {
            const std::int64_t bit = constantOrdinal(*item);
            if (bit < 0 || bit > 31)
                error(item->pos, compilerText(CompilerText::SetElementOutOfRange));
            mask.i |= std::int64_t(1) << bit;
        }
        bound.node = make<ConstNode>(std::move(mask));
        return bound;
    }
    // A value parameter accepts any type assignable to it, converted by coerce.
    bound.node = coerce(valueOf(arg), type, arg.pos).node;
    return bound;
}

template <class Params>
std::vector<BoundArgument> Compiler::arguments(const Params& params, const std::vector<ast::ExprPtr>& args,
                                               SourcePos pos)
{
    // The number of arguments must equal the number of parameters exactly.
    if (params.size() != args.size())
        error(pos, compilerText(CompilerText::InvalidNumberOfParameters));
    std::vector<BoundArgument> specs;
    for (size_t k = 0; k < args.size(); ++k) {
        specs.push_back(argument(params[k].passing, params[k].type, *args[k]));
        specs.back().prepare();
    }
    return specs;
}

Operand Compiler::callRoutine(Routine* routine, const std::vector<ast::ExprPtr>& args, SourcePos pos)
{
    Operand op;
    // Level-1 routines are called through UserCallNode, with no hop count.
    if (routine->level == 1) {
        auto node = make<UserCallNode>();
        node->routine = routine;
        node->args = arguments(routine->params, args, pos);
        op.node = std::move(node);
    } else {
        // Called from its enclosing routine (no hop) or from a routine inside that one.
        auto node = make<NestedCallNode>();
        node->routine = routine;
        // hops counts the frames from the caller to the routine's enclosing frame. A level-2
        // routine called at level 1 gives 1 - 1 = 0; called from itself at level 2 it gives 2 - 1
        // = 1.
        node->hops = level() - (routine->level - 1);
        node->args = arguments(routine->params, args, pos);
        op.node = std::move(node);
    }
    // A routine without a result type is typed voidType.
    op.type = routine->resultType ? routine->resultType : voidType();
    return op;
}

Operand Compiler::callHost(const HostRoutine* routine, NodePtr self, const std::vector<ast::ExprPtr>& args,
                           SourcePos pos)
{
    auto node = make<HostCallNode>();
    // self is null for free host routines and holds the object's node for methods.
    node->routine = routine;
    node->self = std::move(self);
    node->args = arguments(routine->params, args, pos);
    Operand op;
    op.node = std::move(node);
    op.type = routine->result ? routine->result : voidType();
    return op;
}

Operand Compiler::objectMember(Operand object, QStringView member, SourcePos pos,
                               const std::vector<ast::ExprPtr>* args)
{
    // Methods are looked up before properties, so a method hides a property of the same name.
    const HostClass* cls = object.type->hostClass;
    if (const HostRoutine* method = cls->method(member)) {
        // Used as the argument list when obj.m is written without parentheses.
        static const std::vector<ast::ExprPtr> none;
        return callHost(method, std::move(object.node), args ? *args : none, pos);
    }
    const HostClass::Property* property = cls->property(member);
    if (!property)
        error(pos, compilerText(CompilerText::UnknownMember).arg(member, cls->name()));
    // A property written with call syntax, even obj.p() with an empty list, is rejected, because
    // args is then non-null.
    if (args)
        error(pos, compilerText(CompilerText::PropertyTakesNoParameters).arg(member));
    auto node = make<PropertyGetNode>();
    node->self = std::move(object.node);
    node->property = property;
    Operand op;
    op.node = std::move(node);
    op.type = property->type;
    return op;
}

Operand Compiler::unary(const ast::Expr& expr)
{
    Operand v = valueOf(*expr.left);
    const bool constant = v.isConstant();
    Operand out;
    out.type = v.type;
    // Unary plus returns the operand unchanged, both node and type.
    if (expr.op == TokenKind::Plus) {
        if (!v.type->isNumeric())
            error(expr.pos, compilerText(CompilerText::OperatorNotApplicable));
        return v;
    }
    if (expr.op == TokenKind::Minus) {
        if (v.type->kind == ScriptType::Kind::Float) {
            out.node = make<NegF>(std::move(v.node));
        } else if (v.type->isInteger()) {
            // Integer negation gives Integer or Int64. A UInt32 operand of 4000000000 negates into
            // Int64, where -4000000000 fits.
            out.type = is64(v.type) ? m_system.int64Type() : m_system.integerType();
            if (is64(v.type))
                out.node = make<UnaryI<Neg64>>(std::move(v.node));
            else
                out.node = make<UnaryI<Neg32>>(std::move(v.node));
        } else {
            error(expr.pos, compilerText(CompilerText::OperatorNotApplicable));
        }
    } else if (v.type->kind == ScriptType::Kind::Boolean) {
        out.node = make<UnaryI<NotBool>>(std::move(v.node));
    } else if (v.type->isInteger()) {
        // not on an integer is bitwise and is narrowed back to the operand's width, so not 0 on a
        // 32-bit value gives -1.
        out.node = make<NarrowNode>(make<UnaryI<NotBits>>(std::move(v.node)), v.type->width);
    } else {
        error(expr.pos, compilerText(CompilerText::OperatorNotApplicable));
    }
    return constant ? fold(std::move(out)) : std::move(out);
}

NodePtr Compiler::asFloat(Operand op)
{
    if (op.type->kind == ScriptType::Kind::Float)
        return std::move(op.node);
    // A constant integer is converted now, giving a double ConstNode instead of an IntToFloat
    // node.
    if (op.isConstant()) {
        Value v;
        v.d = double(op.constant().i);
        return make<ConstNode>(std::move(v));
    }
    return make<IntToFloat>(std::move(op.node));
}

} // namespace tarvex::script
