/*
 * Binds a program's declarations to symbols, cells and types, and compiles each routine body in a
 * scope of its own. `compile` fills the global scope first, then turns initialised globals into
 * assignments that run before the main statement, then compiles that statement. `routineDecl`
 * saves the compiler's per-routine state (`m_scopes`, `m_routine`, `m_frameSize`, the statement
 * number), compiles parameters, locals, nested routines and body, and then restores that state.
 * Frame-slot numbering follows declaration order, so a routine's Result takes cell 0 and its
 * parameters follow. Any `error` throws `Failure`, which unwinds to `compile`, so compilation
 * stops at the first error.
 */
#include "Compiler.h"

#include "SystemScope.h"

namespace tarvex::script {

using namespace nodes;

namespace {

// A static array or record may not need more cells than this.
constexpr std::int64_t maxStaticCells = 16'000'000;

// Maps the syntax's parameter mode to the runtime passing; `Value`, and any mode the switch does
// not list, falls through to `ParamPassing::Value`.
ParamPassing passingOf(ast::ParamMode mode)
{
    switch (mode) {
    case ast::ParamMode::Var:
        return ParamPassing::Var;
    case ast::ParamMode::Const:
        return ParamPassing::Const;
    case ast::ParamMode::Out:
        return ParamPassing::Out;
    case ast::ParamMode::Value:
        break;
    }
    return ParamPassing::Value;
}

// A cell of this type holds a number only: giving its frame back clears nothing else.
bool holdsNumber(const ScriptType* type)
{
    // Ordinal and float cells are left out of `clearCells`, so releasing a frame does not touch
    // them.
    const Category category = type->category();
    return category == Category::Ordinal || category == Category::Float;
}

} // namespace

bool Operand::isConstant() const
{
    // A null node counts as non-constant.
    return node && node->shape == NodeShape::Constant;
}

const Value& Operand::constant() const
{
    // Precondition: `isConstant()`; the cast assumes the node is a `ConstNode`.
    return static_cast<const ConstNode*>(node.get())->value;
}

Compiler::Compiler(const SystemScope& system, CompiledProgram& program,
                   std::vector<CompilerMessage>& messages)
    : m_system(system), m_program(program), m_arena(*program.arena), m_messages(messages)
{}

void Compiler::error(SourcePos pos, const QString& text)
{
    m_messages.push_back({CompilerMessage::Severity::Error, pos, text});
    // The throw unwinds every nested compile step back to `compile`, which returns false; the
    // message stays in `m_messages`.
    throw Failure{};
}

void Compiler::hint(SourcePos pos, const QString& text)
{
    m_messages.push_back({CompilerMessage::Severity::Hint, pos, text});
}

bool Compiler::compile(const ast::Program& program)
{
    try {
        m_program.name = program.name.toString();
        // Host variables take global slots 0 to variableCount-1, so the script's globals are
        // numbered after them.
        m_frameSize = m_system.variableCount();
        auto main = make<CompoundNode>();
        declarations(program.decls, true);
        // Only level-1 routines are checked here; nested ones are checked when their enclosing
        // routine's declarations end.
        checkForwards(0, 1);
        m_program.globalCount = m_frameSize;
        m_statementNumber = 0;
        // Initialised variables ("var x: Integer = 5;") are set before the first statement.
        for (const ast::Decl& decl : program.decls) {
            // Reaching this point means `declarations` has already accepted the declaration; it
            // rejects an initialised var declaration unless it is global and names exactly one
            // variable.
            if (decl.kind == ast::Decl::Var && decl.varDecl->init)
                varDecl(*decl.varDecl, true, main.get());
        }
        main->body.push_back(statement(*program.body));
        // The block takes its `place` from the program's statement.
        main->place = main->body.back()->place;
        m_program.main = std::move(main);
        reportUnused(m_globals);
        return true;
    } catch (const Failure&) {
        return false;
    }
}

Symbol* Compiler::lookup(QStringView name)
{
    // Innermost routine scope first, so a local hides a name of an enclosing routine, a global or
    // a system name.
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        if (Symbol* s = scope->names.find(name))
            return s;
    }
    if (Symbol* s = m_globals.find(name))
        return s;
    // The cache holds system names already looked up, so each gets a single `Symbol`.
    if (Symbol* s = m_systemNames.find(name))
        return s;
    // System names are made into symbols on first use.
    Symbol symbol;
    symbol.name = name;
    const QString text = name.toString();
    if (const auto* v = m_system.findVariable(text)) {
        symbol.kind = Symbol::Kind::Variable;
        symbol.type = v->type;
        symbol.slot = v->slot;
    } else if (const auto* c = m_system.findConstant(text)) {
        symbol.kind = Symbol::Kind::Constant;
        symbol.type = c->type;
        symbol.constant = c->value;
    } else if (const ScriptType* t = m_system.findType(text)) {
        symbol.kind = Symbol::Kind::Type;
        symbol.type = t;
    } else if (const int id = m_system.findIntrinsic(text)) {
        symbol.kind = Symbol::Kind::Intrinsic;
        symbol.intrinsic = id;
    } else if (const HostRoutine* r = m_system.findRoutine(text)) {
        symbol.kind = Symbol::Kind::HostRoutine;
        symbol.host = r;
    } else {
        return nullptr;
    }
    // `m_symbols` is a deque: `push_back` keeps earlier elements at their addresses, so pointers
    // held in symbol tables stay valid.
    m_symbols.push_back(std::move(symbol));
    m_systemNames.insert(name, &m_symbols.back());
    return &m_symbols.back();
}

Symbol& Compiler::declare(QStringView name, SourcePos pos, Symbol::Kind kind)
{
    // Declares into the innermost routine scope, or the globals in the main program.
    SymbolTable& scope = m_scopes.empty() ? m_globals : m_scopes.back().names;
    // Only the current scope is checked, so a name may shadow one in an outer scope, but not one
    // in the same scope.
    if (scope.contains(name))
        error(pos, compilerText(CompilerText::DuplicateIdentifier).arg(name));
    Symbol symbol;
    symbol.kind = kind;
    symbol.name = name;
    symbol.pos = pos;
    // `level()` is the number of open scopes: 0 for globals, a routine's level inside its body.
    symbol.level = level();
    m_symbols.push_back(std::move(symbol));
    scope.insert(name, &m_symbols.back());
    return m_symbols.back();
}

void Compiler::declarations(const std::vector<ast::Decl>& decls, bool global)
{
    for (const ast::Decl& decl : decls) {
        switch (decl.kind) {
        case ast::Decl::Const:
            constDecl(*decl.constDecl);
            break;
        case ast::Decl::Type: {
            const ScriptType* type = resolveType(*decl.typeDecl->type);
            // A type written inline (enum, record, array) has no name yet and takes the declared
            // one; a named alias such as `type T = Integer` keeps the existing name.
            if (type->name.isEmpty())
                const_cast<ScriptType*>(type)->name = decl.typeDecl->name.toString();
            declare(decl.typeDecl->name, decl.typeDecl->pos, Symbol::Kind::Type).type = type;
            break;
        }
        case ast::Decl::Var:
            varDecl(*decl.varDecl, global, nullptr);
            break;
        case ast::Decl::Routine:
            routineDecl(*decl.routine);
            break;
        }
    }
}

void Compiler::constDecl(const ast::ConstDecl& decl)
{
    Operand value = valueOf(*decl.value);
    if (decl.type)
        value = coerce(std::move(value), resolveType(*decl.type), decl.value->pos);
    // Aggregate values are rejected even when folded to a constant, so constants are always single
    // numbers or strings.
    if (!value.isConstant() || value.type->category() == Category::Aggregate)
        error(decl.value->pos, compilerText(CompilerText::ConstantExpressionExpected));
    Symbol& s = declare(decl.name, decl.pos, Symbol::Kind::Constant);
    s.type = value.type;
    s.constant = value.constant();
}

// Declares the variables; with `inits`, instead emits the initial value assignments of the declaration.
void Compiler::varDecl(const ast::VarDecl& decl, bool global, CompoundNode* inits)
{
    if (inits) {
        for (size_t k = 0; k < decl.names.size(); ++k) {
            // The symbol exists because this declaration was already declared as a global by
            // `declarations`.
            Symbol* s = m_globals.find(decl.names[k]);
            Operand value = valueOf(*decl.init);
            // Only constant initial values are accepted.
            if (!value.isConstant())
                error(decl.init->pos, compilerText(CompilerText::ConstantExpressionExpected));
            inits->body.push_back(assignTo(variable(*s), std::move(value), decl.positions[k]));
            // The decrement keeps the initialising assignment from counting toward `uses`, so a
            // variable that is only initialised still gets the unused-variable hint.
            --s->uses;
        }
        return;
    }
    // Locals can't be initialised, nor can a global declaration that names several variables, e.g.
    // `var a, b: Integer = 1`.
    if (decl.init && (!global || decl.names.size() != 1))
        error(decl.init->pos, compilerText(CompilerText::OneInitialisedVariableOnly));
    const ScriptType* type = resolveType(*decl.type);
    if (type->kind == ScriptType::Kind::Object)
        error(decl.type->pos, compilerText(CompilerText::ObjectsNotDeclarable));
    for (size_t k = 0; k < decl.names.size(); ++k) {
        Symbol& s = declare(decl.names[k], decl.positions[k], Symbol::Kind::Variable);
        s.type = type;
        s.storage = global ? Symbol::Storage::Global : Symbol::Storage::Frame;
        // Globals and locals share this counter: global slots after the host variables, local
        // slots after Result and the parameters.
        s.slot = m_frameSize++;
        s.reportUnused = true;
        // Non-numeric locals (strings, aggregates) are listed so their cells are cleared when the
        // frame is given back.
        if (!global && !holdsNumber(type))
            m_routine->clearCells.push_back(s.slot);
        // Records and static arrays need a structured default set up; a dynamic array is excluded
        // here.
        if (type->category() == Category::Aggregate && type->kind != ScriptType::Kind::DynArray) {
            if (global)
                m_program.globalInits.emplace_back(s.slot, type);
            else
                m_routine->inits.emplace_back(s.slot, type);
        }
    }
}

const ScriptType* Compiler::newType(ScriptType type)
{
    m_program.types.push_back(std::make_unique<ScriptType>(std::move(type)));
    return m_program.types.back().get();
}

std::int64_t Compiler::constantOrdinal(const ast::Expr& expr, const ScriptType** type)
{
    Operand op = valueOf(expr);
    // Both the value and its type must be known at compile time; the type is returned through
    // `type` when the caller asks for it.
    if (!op.isConstant() || !op.type->isOrdinal())
        error(expr.pos, compilerText(CompilerText::ConstantOrdinalExpected));
    if (type)
        *type = op.type;
    return op.constant().i;
}

const ScriptType* Compiler::resolveType(const ast::TypeSpec& typeSpec)
{
    switch (typeSpec.kind) {
    case ast::TypeKind::Named: {
        Symbol* s = lookup(typeSpec.name);
        if (!s)
            error(typeSpec.pos, compilerText(CompilerText::UnknownIdentifier).arg(typeSpec.name));
        if (s->kind != Symbol::Kind::Type)
            error(typeSpec.pos, compilerText(CompilerText::TypeExpectedButFound).arg(typeSpec.name));
        return s->type;
    }
    case ast::TypeKind::Enum: {
        ScriptType t;
        t.kind = ScriptType::Kind::Enum;
        for (QStringView enumName : typeSpec.enumNames)
            t.enumNames.push_back(enumName.toString());
        // The enum names become constants of the scope being declared into, with ordinals 0, 1,
        // 2... in source order.
        const ScriptType* type = newType(std::move(t));
        for (size_t k = 0; k < typeSpec.enumNames.size(); ++k) {
            Symbol& s = declare(typeSpec.enumNames[k], typeSpec.pos, Symbol::Kind::Constant);
            s.type = type;
            s.constant.i = std::int64_t(k);
        }
        return type;
    }
    case ast::TypeKind::Record: {
        ScriptType t;
        t.kind = ScriptType::Kind::Record;
        for (const ast::FieldDecl& f : typeSpec.fields) {
            const ScriptType* ft = resolveType(*f.type);
            for (size_t k = 0; k < f.names.size(); ++k) {
                // A field name repeated anywhere in the record is an error, even across different
                // field groups.
                if (t.fieldIndex(f.names[k]) >= 0)
                    error(f.positions[k], compilerText(CompilerText::DuplicateIdentifier).arg(f.names[k]));
                t.fields.push_back({f.names[k].toString(), ft});
            }
        }
        // This limit caps the cells needed by a nested record or array.
        if (t.cellCount() > maxStaticCells)
            error(typeSpec.pos, compilerText(CompilerText::DataTypeTooLarge));
        return newType(std::move(t));
    }
    case ast::TypeKind::Array: {
        const ScriptType* element = resolveType(*typeSpec.element);
        // No bounds means a dynamic array, which has no size limit here.
        if (typeSpec.ranges.empty()) {
            ScriptType t;
            t.kind = ScriptType::Kind::DynArray;
            t.element = element;
            return newType(std::move(t));
        }
        // array[a..b, c..d] of T is array[a..b] of array[c..d] of T.
        for (size_t k = typeSpec.ranges.size(); k-- > 0;) {
            ScriptType t;
            t.kind = ScriptType::Kind::StaticArray;
            t.low = constantOrdinal(*typeSpec.ranges[k].first);
            t.high = constantOrdinal(*typeSpec.ranges[k].second);
            t.element = element;
            if (t.high < t.low)
                error(typeSpec.ranges[k].second->pos, compilerText(CompilerText::HighBoundBelowLowBound));
            // The first test rejects a huge range before `cellCount` is called; e.g. `0..15999999`
            // passes it (difference 15,999,999) and is then limited by `cellCount`.
            if (t.high - t.low >= maxStaticCells || t.cellCount() > maxStaticCells)
                error(typeSpec.pos, compilerText(CompilerText::DataTypeTooLarge));
            element = newType(std::move(t));
        }
        return element;
    }
    }
    // Reached only if `typeSpec.kind` is a value the switch does not list.
    return m_system.integerType();
}

void Compiler::checkSameHeading(const Routine& routine, const ast::RoutineDecl& decl)
{
    size_t count = 0;
    for (const ast::ParamDecl& p : decl.params)
        count += p.names.size();
    // The parameter count sums every name of every group, so `(a, b: Integer)` counts 2 and must
    // match two `Param` entries.
    bool same = count == routine.params.size() && bool(decl.resultType) == bool(routine.resultType);
    size_t k = 0;
    for (const ast::ParamDecl& p : decl.params) {
        for (size_t n = 0; same && n < p.names.size(); ++n, ++k) {
            // Types are compared by object identity, so the same type must resolve to the same
            // `ScriptType`, as a named type does.
            same = routine.params[k].type == resolveType(*p.type) &&
                   routine.params[k].passing == passingOf(p.mode);
        }
    }
    if (same && decl.resultType)
        same = resolveType(*decl.resultType) == routine.resultType;
    if (!same)
        error(decl.pos, compilerText(CompilerText::DeclarationDiffers).arg(decl.name));
}

Symbol* Compiler::resultNamed(QStringView name)
{
    // Walks outward from the innermost routine being compiled, so assigning to an outer function's
    // name sets that function's Result.
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        // The function's own name stands for its result; a name declared inside it hides the outer ones.
        if (name.compare(scope->routine->name, Qt::CaseInsensitive) == 0)
            return scope->routine->resultType ? scope->names.find(u"result") : nullptr;
        // A name declared in a nearer scope hides the outer function's name.
        if (scope->names.contains(name))
            return nullptr;
    }
    return nullptr;
}

// A routine declared forward must get its body in the same declaration part.
void Compiler::checkForwards(size_t firstRoutine, int routineLevel)
{
    // Starting at `firstRoutine` limits the check to routines declared in this declaration part.
    for (size_t k = firstRoutine; k < m_program.routines.size(); ++k) {
        const Routine& routine = *m_program.routines[k];
        // Deeper routines in the range are skipped here; they were checked when their own
        // enclosing routine was compiled.
        if (routine.level == routineLevel && !routine.defined)
            error(routine.pos, compilerText(CompilerText::UnsatisfiedForwardDeclaration).arg(routine.name));
    }
}

// A routine is declared in the scope around it: the program's, or its enclosing routine's, where it is
// visible after its heading. Its body is compiled in a scope of its own, inside that one.
void Compiler::routineDecl(const ast::RoutineDecl& decl)
{
    Routine* routine = nullptr;
    const SymbolTable& outer = m_scopes.empty() ? m_globals : m_scopes.back().names;
    Symbol* existing = outer.find(decl.name);
    // This declaration is taken as the body of an earlier forward declaration when that symbol is
    // a routine still without a body.
    if (existing && existing->kind == Symbol::Kind::Routine && !existing->routine->defined &&
        !existing->routine->body) {
        routine = existing->routine;
        checkSameHeading(*routine, decl);
        // A second forward heading for the same routine counts as a duplicate.
        if (decl.isForward)
            error(decl.pos, compilerText(CompilerText::DuplicateIdentifier).arg(decl.name));
    } else {
        m_program.routines.push_back(std::make_unique<Routine>());
        routine = m_program.routines.back().get();
        routine->name = decl.name.toString();
        // The index is the routine's 1-based position in `m_program.routines`, counted right after
        // the push.
        routine->index = int(m_program.routines.size());
        routine->level = level() + 1;
        routine->pos = decl.pos;
        Symbol& s = declare(decl.name, decl.pos, Symbol::Kind::Routine);
        s.routine = routine;
        if (decl.resultType) {
            routine->resultType = resolveType(*decl.resultType);
            if (routine->resultType->kind == ScriptType::Kind::Object)
                error(decl.resultType->pos, compilerText(CompilerText::ObjectsNotDeclarable));
        }
        // Parameter slots begin after Result's cell 0 for a function, or at 0 for a procedure; the
        // body's numbering below must match this.
        int slot = routine->resultType ? 1 : 0;
        for (const ast::ParamDecl& p : decl.params) {
            const ScriptType* type = resolveType(*p.type);
            for (QStringView name : p.names)
                routine->params.push_back({name.toString(), passingOf(p.mode), type, slot++});
        }
    }
    // A forward declaration stops here; its symbol and heading wait for the later declaration that
    // brings the body.
    if (decl.isForward)
        return;

    // The body: parameters and locals live in the routine's frame.
    const int outerFrameSize = m_frameSize;
    Routine* const outerRoutine = m_routine;
    m_scopes.push_back({routine, {}});
    m_routine = routine;
    // Each routine numbers its frame from 0, independent of the globals and of the enclosing
    // routine.
    m_frameSize = 0;
    if (routine->resultType) {
        Symbol& result = declare(QStringLiteral("Result"), decl.pos, Symbol::Kind::Variable);
        result.type = routine->resultType;
        result.storage = Symbol::Storage::Frame;
        result.slot = m_frameSize++;
        if (!holdsNumber(result.type))
            routine->clearCells.push_back(result.slot);
        if (result.type->category() == Category::Aggregate && result.type->kind != ScriptType::Kind::DynArray)
            routine->inits.emplace_back(result.slot, result.type);
    }
    size_t k = 0;
    for (const ast::ParamDecl& p : decl.params) {
        for (size_t n = 0; n < p.names.size(); ++n, ++k) {
            const Routine::Param& param = routine->params[k];
            Symbol& s = declare(param.name, p.positions[n], Symbol::Kind::Variable);
            s.type = param.type;
            s.slot = m_frameSize++;
            // Var and out parameters hold a reference in their cell, so they are `FrameRef` and
            // always cleared, whatever their type.
            const bool byRef = param.passing == ParamPassing::Var || param.passing == ParamPassing::Out;
            s.storage = byRef ? Symbol::Storage::FrameRef : Symbol::Storage::Frame;
            if (byRef || !holdsNumber(param.type))
                routine->clearCells.push_back(s.slot);
            // A const parameter may be read but not assigned.
            s.readOnly = param.passing == ParamPassing::Const;
        }
    }
    // Routines pushed from here on are the nested ones of this routine, which `checkForwards`
    // checks once their declaration part ends.
    const size_t firstNested = m_program.routines.size();
    declarations(decl.decls, false);
    checkForwards(firstNested, routine->level + 1);
    const int savedNumber = m_statementNumber;
    // Statement numbers restart in each body; the outer count is saved and restored around it.
    m_statementNumber = 0;
    routine->body = statement(*decl.body);
    // A body of one statement runs that statement: one dispatch less a call.
    if (auto* block = dynamic_cast<CompoundNode*>(routine->body.get()); block && block->body.size() == 1) {
        StmtPtr only = std::move(block->body.front());
        routine->body = std::move(only);
    }
    m_statementNumber = savedNumber;
    routine->frameSize = m_frameSize;
    // Even an empty frame takes one cell.
    routine->cells = std::max(1, m_frameSize);
    routine->defined = true;
    // Hints for the routine's unused locals and parameters are emitted before its scope is
    // dropped.
    reportUnused(m_scopes.back().names);
    m_scopes.pop_back();
    m_routine = outerRoutine;
    m_frameSize = outerFrameSize;
}

void Compiler::reportUnused(const SymbolTable& scope)
{
    std::vector<const Symbol*> unused;
    scope.forEach([&unused](const Symbol* s) {
        if (s->kind == Symbol::Kind::Variable && s->reportUnused && s->uses == 0)
            unused.push_back(s);
    });
    // Sorting by line, then column, gives hints in source order whatever order the table's
    // `forEach` visits.
    std::sort(unused.begin(), unused.end(), [](const Symbol* a, const Symbol* b) {
        return a->pos.line != b->pos.line ? a->pos.line < b->pos.line : a->pos.column < b->pos.column;
    });
    for (const Symbol* s : unused)
        hint(s->pos, compilerText(CompilerText::VariableNeverUsed).arg(s->name));
}

} // namespace tarvex::script
