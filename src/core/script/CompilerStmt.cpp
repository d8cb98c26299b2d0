/*
 * Turns parsed statements into executable statement nodes and checks their types on the way.
 * statement dispatches on the statement kind and recurses for nested bodies; the helpers below
 * build the node for assignments, calls, for, case, with and exit. Compiler state is shared across
 * calls: m_statementNumber numbers each placed statement in compile order, m_loopDepth tells break
 * and continue whether a loop encloses them, and m_withs lists the with records visible to the
 * body being compiled. Where the operands allow it, ifs and assignments are fused into specialised
 * nodes that reach a variable's cell directly.
 */
#include "Compiler.h"

#include "SystemScope.h"

namespace tarvex::script {

using namespace nodes;

// Stamps a node with its source line and column, the current routine's index (0 outside any
// routine) and the next statement number; the counter is pre-incremented, so the first placed
// statement gets 1.
StmtPtr Compiler::placed(StmtPtr node, SourcePos pos)
{
    node->place.line = pos.line;
    node->place.column = pos.column;
    node->place.routine = m_routine ? m_routine->index : 0;
    node->place.statement = ++m_statementNumber;
    return node;
}

StmtPtr Compiler::statement(const ast::Stmt& stmt)
{
    switch (stmt.kind) {
    case ast::StmtKind::Empty:
        return compound({}, stmt.pos);
    case ast::StmtKind::Assign:
        return assignment(stmt);
    case ast::StmtKind::Call:
        return callStatement(stmt);
    case ast::StmtKind::Compound:
        return compound(stmt.body, stmt.pos);
    case ast::StmtKind::If: {
        auto node = make<IfNode>();
        // A throwaway jump node is placed only to draw a statement number before the condition and
        // branches are compiled, so the if is numbered ahead of every statement nested in it.
        StmtPtr self = placed(make<JumpNode>(Flow::Normal), stmt.pos);
        Operand cond = valueOf(*stmt.expr);
        if (cond.type->kind != ScriptType::Kind::Boolean)
            error(stmt.expr->pos, compilerText(CompilerText::BooleanExpressionExpected));
        node->place = self->place;
        node->condition = std::move(cond.node);
        // Either branch may be absent and then stays null; fuseIf below is handed the branches as
        // they are.
        if (stmt.thenStmt)
            node->thenStmt = statement(*stmt.thenStmt);
        if (stmt.elseStmt)
            node->elseStmt = statement(*stmt.elseStmt);
        // If the condition can merge itself with the branches into one node, that node replaces
        // the IfNode and takes over its place; a null result keeps the general IfNode.
        if (StmtPtr fused = node->condition->fuseIf(m_arena, node->thenStmt, node->elseStmt)) {
            fused->place = node->place;
            return fused;
        }
        return node;
    }
    case ast::StmtKind::Case:
        return caseStatement(stmt);
    case ast::StmtKind::For:
        return forStatement(stmt);
    case ast::StmtKind::While: {
        auto node = make<WhileNode>();
        node->place = placed(make<JumpNode>(Flow::Normal), stmt.pos)->place;
        Operand cond = valueOf(*stmt.expr);
        if (cond.type->kind != ScriptType::Kind::Boolean)
            error(stmt.expr->pos, compilerText(CompilerText::BooleanExpressionExpected));
        node->condition = std::move(cond.node);
        // The depth is raised only around the body, so break and continue inside it are accepted,
        // and lowered again so statements after the loop see the enclosing depth.
        ++m_loopDepth;
        node->body = statement(*stmt.thenStmt);
        --m_loopDepth;
        return node;
    }
    case ast::StmtKind::Repeat: {
        auto node = make<RepeatNode>();
        node->place = placed(make<JumpNode>(Flow::Normal), stmt.pos)->place;
        ++m_loopDepth;
        for (const ast::StmtPtr& s : stmt.body)
            node->body.push_back(statement(*s));
        --m_loopDepth;
        // The until condition is compiled after the body, as it stands after it in the source, and
        // outside the raised loop depth.
        Operand cond = valueOf(*stmt.expr);
        if (cond.type->kind != ScriptType::Kind::Boolean)
            error(stmt.expr->pos, compilerText(CompilerText::BooleanExpressionExpected));
        node->condition = std::move(cond.node);
        return node;
    }
    case ast::StmtKind::Break:
    case ast::StmtKind::Continue:
        // Break and Continue share this check; at depth 0 both report BreakOutsideLoop.
        if (m_loopDepth == 0)
            error(stmt.pos, compilerText(CompilerText::BreakOutsideLoop));
        return placed(make<JumpNode>(stmt.kind == ast::StmtKind::Break ? Flow::Break : Flow::Continue),
                      stmt.pos);
    case ast::StmtKind::Exit:
        return exitStatement(stmt);
    case ast::StmtKind::With:
        return withStatement(stmt);
    }
    // A kind the switch does not handle yields an empty compound.
    return compound({}, stmt.pos);
}

// Unlike placed, a compound takes line, column and routine but draws no statement number, so an
// empty statement or a block does not count as a statement of its own.
StmtPtr Compiler::compound(const std::vector<ast::StmtPtr>& stmts, SourcePos pos)
{
    auto node = make<CompoundNode>();
    node->place.line = pos.line;
    node->place.column = pos.column;
    node->place.routine = m_routine ? m_routine->index : 0;
    for (const ast::StmtPtr& s : stmts)
        node->body.push_back(statement(*s));
    return node;
}

StmtPtr Compiler::assignment(const ast::Stmt& stmt)
{
    const ast::Expr& target = *stmt.target;
    // The statement number is drawn before anything else is compiled, and the saved place is
    // copied onto whichever node is built at the end.
    StmtPtr self = placed(make<JumpNode>(Flow::Normal), stmt.pos);
    const StmtPlace place = self->place;
    StmtPtr result;
    // The function's own name stands for its result, also in the routines nested in it.
    Symbol* functionResult = target.kind == ast::ExprKind::Name ? resultNamed(target.name) : nullptr;
    // Three targets get their own nodes: the function's result name, a single index into a string
    // variable (AssignCharNode) and a field of a host object (PropertySetNode). An index into a
    // non-string base or a field of a non-object leaves result null, and the target is compiled
    // again through the general path below.
    if (functionResult) {
        result = assignTo(variable(*functionResult), valueOf(*stmt.expr), stmt.expr->pos);
    } else if (target.kind == ast::ExprKind::Index && target.args.size() == 1) {
        Operand base = expression(*target.left);
        if (base.type->kind == ScriptType::Kind::String) {
            if (!base.isVariable || base.readOnly)
                error(target.pos, compilerText(CompilerText::VariableExpected));
            auto node = make<AssignCharNode>();
            node->target = std::move(base.node);
            // The index is coerced to a 64-bit integer and the assigned value to a char, whatever
            // their written types.
            node->index = coerce(valueOf(*target.args.front()), m_system.int64Type(), target.pos).node;
            node->value = coerce(valueOf(*stmt.expr), m_system.charType(), stmt.expr->pos).node;
            result = std::move(node);
        }
    } else if (target.kind == ast::ExprKind::Field) {
        Operand base = valueOf(*target.left);
        if (base.type->kind == ScriptType::Kind::Object) {
            // The property is looked up by name on the host class; a missing one or one without a
            // setter reports CannotAssignTo.
            const HostClass::Property* property = base.type->hostClass->property(target.name);
            if (!property || !property->setter)
                error(target.pos, compilerText(CompilerText::CannotAssignTo).arg(target.name));
            auto node = make<PropertySetNode>();
            node->self = std::move(base.node);
            node->property = property;
            node->value = coerce(valueOf(*stmt.expr), property->type, stmt.expr->pos).node;
            result = std::move(node);
        }
    }
    if (!result) {
        Operand t = expression(target);
        // A type reference, a non-variable or a read-only variable cannot stand on the left.
        if (t.typeRef || !t.isVariable || t.readOnly)
            error(target.pos, compilerText(CompilerText::LeftSideNotAssignable));
        if (t.symbol)
            --const_cast<Symbol*>(t.symbol)->uses; // an assignment alone is no use
        result = assignTo(std::move(t), valueOf(*stmt.expr), stmt.expr->pos);
    }
    result->place = place;
    return result;
}

namespace {

// cell := number, when `target` is a variable reached through `Access`; null otherwise.
template <class Access>
StmtPtr assignCell(Arena& arena, Operand& target, Operand& value, Category category)
{
    // Matches only a VarNode with exactly this Access type. Category Ordinal builds AssignOrdinal
    // and anything else AssignFloat; assignTo calls it only for Ordinal or Float.
    const auto* variable = dynamic_cast<const VarNode<Access>*>(target.node.get());
    if (!variable)
        return nullptr;
    if (category == Category::Ordinal)
        return makeIn<AssignOrdinal<Access>>(arena, variable->access, std::move(value.node));
    return makeIn<AssignFloat<Access>>(arena, variable->access, std::move(value.node));
}

} // namespace

// The value is first coerced to the target's type. Ordinal and Float targets then try, in order: a
// value-provided fusion into a global or frame slot, a direct global or frame cell node, a
// value-provided update of the target node, and direct cells for var parameters and outer
// variables. Remaining ordinal and float targets use AssignNumberTo, and every other category
// falls to the general AssignNode, which carries the target type.
StmtPtr Compiler::assignTo(Operand target, Operand value, SourcePos pos)
{
    value = coerce(std::move(value), target.type, pos);
    const Category category = target.type->category();
    if (target.symbol && (category == Category::Ordinal || category == Category::Float)) {
        const Symbol& s = *target.symbol;
        // The node's shape, not the symbol, decides whether the slot is a global or a frame slot.
        const bool global = target.node->shape == NodeShape::GlobalVariable;
        if (global || target.node->shape == NodeShape::FrameVariable) {
            if (StmtPtr fused = value.node->fuseAssign(m_arena, global, s.slot))
                return fused;
        }
        if (global) {
            if (category == Category::Ordinal)
                return make<AssignOrdinal<GlobalCell>>(GlobalCell{s.slot}, std::move(value.node));
            return make<AssignFloat<GlobalCell>>(GlobalCell{s.slot}, std::move(value.node));
        }
        if (target.node->shape == NodeShape::FrameVariable) {
            if (category == Category::Ordinal)
                return make<AssignOrdinal<FrameCell>>(FrameCell{s.slot}, std::move(value.node));
            return make<AssignFloat<FrameCell>>(FrameCell{s.slot}, std::move(value.node));
        }
    }
    if (category == Category::Ordinal || category == Category::Float) {
        if (StmtPtr update = value.node->fuseUpdate(m_arena, *target.node))
            return update;
        // A var parameter or a variable of an enclosing routine: its cell is reached without a call.
        if (StmtPtr direct = assignCell<RefCell>(m_arena, target, value, category))
            return direct;
        if (StmtPtr direct = assignCell<OuterCell>(m_arena, target, value, category))
            return direct;
        if (StmtPtr direct = assignCell<OuterRefCell>(m_arena, target, value, category))
            return direct;
    }
    if (category == Category::Ordinal)
        return make<AssignNumberTo<false>>(std::move(target.node), std::move(value.node));
    if (category == Category::Float)
        return make<AssignNumberTo<true>>(std::move(target.node), std::move(value.node));
    auto node = make<AssignNode>();
    node->target = std::move(target.node);
    node->value = std::move(value.node);
    node->type = target.type;
    return node;
}

// Accepted only when the compiled operand is a call node or the source expression is a call, and
// not a type reference; user and nested calls get typed wrappers, every other call a plain
// CallStmt.
StmtPtr Compiler::callStatement(const ast::Stmt& stmt)
{
    StmtPlace place = placed(make<JumpNode>(Flow::Normal), stmt.pos)->place;
    Operand op = expression(*stmt.expr);
    const bool isCall =
        dynamic_cast<UserCallNode*>(op.node.get()) || dynamic_cast<NestedCallNode*>(op.node.get()) ||
        dynamic_cast<HostCallNode*>(op.node.get()) || (stmt.expr->kind == ast::ExprKind::Call);
    if (!isCall || op.typeRef)
        error(stmt.pos, compilerText(CompilerText::StatementExpected));
    StmtPtr node;
    if (dynamic_cast<UserCallNode*>(op.node.get()))
        node = make<CallStmtOf<UserCallNode>>(std::move(op.node));
    else if (dynamic_cast<NestedCallNode*>(op.node.get()))
        node = make<CallStmtOf<NestedCallNode>>(std::move(op.node));
    else
        node = make<CallStmt>(std::move(op.node));
    node->place = place;
    return node;
}

StmtPtr Compiler::forStatement(const ast::Stmt& stmt)
{
    StmtPlace place = placed(make<JumpNode>(Flow::Normal), stmt.pos)->place;
    // The control variable must be a writable variable of ordinal type and local: a global counts
    // as local only outside any routine, any other variable only at the current level.
    Symbol* s = lookup(stmt.target->name);
    if (!s || s->kind != Symbol::Kind::Variable)
        error(stmt.target->pos, compilerText(CompilerText::VariableExpected));
    if (!s->type->isOrdinal() || s->readOnly)
        error(stmt.target->pos, compilerText(CompilerText::ForVariableNotOrdinal));
    const bool local = s->storage == Symbol::Storage::Global ? !m_routine : s->level == level();
    if (!local)
        error(stmt.target->pos, compilerText(CompilerText::ForVariableNotLocal));
    // The loop counts as a use of its control variable.
    ++s->uses;
    // Start and limit are coerced to the control variable's type before the body is compiled.
    NodePtr start = coerce(valueOf(*stmt.expr), s->type, stmt.expr->pos).node;
    NodePtr limit = coerce(valueOf(*stmt.limit), s->type, stmt.limit->pos).node;
    ++m_loopDepth;
    StmtPtr body = statement(*stmt.thenStmt);
    --m_loopDepth;
    // Builds one ForNode for the cell kind and direction. fill moves start, limit and body out of
    // the enclosing locals, so build must run only once; block is the body when it is a compound
    // and null otherwise.
    auto build = [&](auto access) -> StmtPtr {
        using Access = decltype(access);
        auto fill = [&](auto node) -> StmtPtr {
            node->start = std::move(start);
            node->limit = std::move(limit);
            node->body = std::move(body);
            node->block = dynamic_cast<const CompoundNode*>(node->body.get());
            node->place = place;
            return node;
        };
        if (stmt.downto)
            return fill(make<ForNode<Access, true>>(access));
        return fill(make<ForNode<Access, false>>(access));
    };
    // FrameRef storage, and any storage not listed, reaches the variable through a RefCell.
    switch (s->storage) {
    case Symbol::Storage::Global:
        return build(GlobalCell{s->slot});
    case Symbol::Storage::Frame:
        return build(FrameCell{s->slot});
    case Symbol::Storage::FrameRef:
        break;
    }
    return build(RefCell{s->slot});
}

// The selector must be ordinal, and each label a constant ordinal compatible with it; a label
// without a high bound is the single range lo..lo.
StmtPtr Compiler::caseStatement(const ast::Stmt& stmt)
{
    auto node = make<CaseNode>();
    node->place = placed(make<JumpNode>(Flow::Normal), stmt.pos)->place;
    Operand selector = valueOf(*stmt.expr);
    if (!selector.type->isOrdinal())
        error(stmt.expr->pos, compilerText(CompilerText::OrdinalExpressionExpected));
    node->selector = std::move(selector.node);
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    for (const ast::CaseArm& arm : stmt.arms) {
        CaseNode::Arm out;
        for (const auto& [loExpr, hiExpr] : arm.labels) {
            const ScriptType* type = nullptr;
            const std::int64_t lo = constantOrdinal(*loExpr, &type);
            const std::int64_t hi = hiExpr ? constantOrdinal(*hiExpr) : lo;
            // Compatibility is judged by the low label's type only.
            if (!assignable(type, selector.type) && type != selector.type)
                error(loExpr->pos, compilerText(CompilerText::IncompatibleTypes)
                                       .arg(selector.type->displayName(), type->displayName()));
            // Ranges [a, b] and [lo, hi] overlap when lo <= b and a <= hi; seen spans all arms.
            // With 1..5 recorded, 5..7 overlaps (5 <= 5 and 1 <= 7) and reports a duplicate, while
            // 6..7 does not (6 <= 5 fails).
            for (const auto& [a, b] : seen) {
                if (lo <= b && a <= hi)
                    error(loExpr->pos, compilerText(CompilerText::DuplicateCaseLabel));
            }
            seen.emplace_back(lo, hi);
            out.ranges.emplace_back(lo, hi);
        }
        if (arm.body)
            out.body = statement(*arm.body);
        node->arms.push_back(std::move(out));
    }
    for (const ast::StmtPtr& s : stmt.caseElse)
        node->elseBody.push_back(statement(*s));
    return node;
}

// Each with expression is checked to be a record and pushed onto m_withs, the body is compiled
// with them visible, then m_withs is cut back to its old depth so nested withs leave the outer
// list intact. No with node is built: the compiled body is returned as is.
StmtPtr Compiler::withStatement(const ast::Stmt& stmt)
{
    // The record is reached again by its designator at each use of a field, which keeps every access
    // checked even when the body changes the index or resizes the array.
    const size_t depth = m_withs.size();
    for (const ast::ExprPtr& e : stmt.withExprs) {
        Operand op = valueOf(*e);
        if (op.type->kind != ScriptType::Kind::Record)
            error(e->pos, compilerText(CompilerText::RecordExpected));
        m_withs.push_back({e.get(), op.type});
    }
    StmtPtr body = statement(*stmt.thenStmt);
    m_withs.resize(depth);
    return body;
}

// A bare exit is just an Exit jump. With a value, it becomes a compound that assigns the value to
// the result symbol and then jumps, both with the same place.
StmtPtr Compiler::exitStatement(const ast::Stmt& stmt)
{
    StmtPlace place = placed(make<JumpNode>(Flow::Normal), stmt.pos)->place;
    auto jump = make<JumpNode>(Flow::Exit);
    jump->place = place;
    if (!stmt.expr)
        return jump;
    if (!m_routine || !m_routine->resultType)
        error(stmt.expr->pos, compilerText(CompilerText::ExitValueOutsideFunction));
    auto node = make<CompoundNode>();
    node->place = place;
    // The result symbol is looked up only in the innermost scope.
    Symbol* s = m_scopes.back().names.find(u"result");
    node->body.push_back(assignTo(variable(*s), valueOf(*stmt.expr), stmt.expr->pos));
    node->body.back()->place = place;
    node->body.push_back(std::move(jump));
    return node;
}

} // namespace tarvex::script
