#pragma once

#include "Ast.h"
#include "CallNodes.h"
#include "CompiledProgram.h"
#include "CompilerMessage.h"
#include "CompilerTexts.h"
#include "StmtNodes.h"
#include "SymbolTable.h"

#include <deque>
#include <vector>

namespace tarvex::script {

class SystemScope;

// A name the compiler knows.
struct Symbol
{
    enum class Kind { Constant, Type, Variable, Routine, HostRoutine, Intrinsic };
    enum class Storage { Global, Frame, FrameRef };

    Kind kind = Kind::Constant;
    QStringView name; // into the script text, a routine's parameter or a literal: outlives the compile
    SourcePos pos;
    const ScriptType* type = nullptr;
    Value constant;                    // Constant
    Storage storage = Storage::Global; // Variable
    int slot = 0;
    int level = 0; // Frame, FrameRef: the level of the routine whose frame holds the cell
    bool readOnly = false;
    bool reportUnused = false;
    int uses = 0;
    Routine* routine = nullptr;        // Routine
    const HostRoutine* host = nullptr; // HostRoutine
    int intrinsic = 0;                 // Intrinsic
};

// A compiled expression with its type.
struct Operand
{
    nodes::NodePtr node;
    const ScriptType* type = nullptr;
    bool isVariable = false; // has a cell: may be assigned or passed to a var parameter
    bool readOnly = false;
    const ScriptType* typeRef = nullptr; // the expression names a type (casts, High(Integer))
    const Symbol* symbol = nullptr;      // the expression is this variable

    bool isConstant() const;
    const Value& constant() const;
};

// Binds names to cells and types and turns the syntax tree into runtime nodes. Stops at the first error.
class Compiler final
{
public:
    Compiler(const SystemScope& system, CompiledProgram& program, std::vector<CompilerMessage>& messages);

    bool compile(const ast::Program& program);

private:
    struct Failure
    {};
    struct WithEntry
    {
        const ast::Expr* expr;
        const ScriptType* type;
    };
    // The names declared by a routine being compiled.
    struct Scope
    {
        Routine* routine;
        SymbolTable names;
    };

    [[noreturn]] void error(SourcePos pos, const QString& text);
    void hint(SourcePos pos, const QString& text);

    // Declarations (CompilerDecls.cpp).
    Symbol* lookup(QStringView name);
    Symbol& declare(QStringView name, SourcePos pos, Symbol::Kind kind);
    // The level of the code being compiled: 0 in the main program, the routine's level in a routine.
    int level() const { return int(m_scopes.size()); }
    // The Result of the function that `name` names when assigned to: the routine being compiled or one
    // around it, unless a name declared in between hides it. Null when `name` names none.
    Symbol* resultNamed(QStringView name);
    void checkForwards(size_t firstRoutine, int routineLevel);
    void declarations(const std::vector<ast::Decl>& decls, bool global);
    void constDecl(const ast::ConstDecl& decl);
    void varDecl(const ast::VarDecl& decl, bool global, nodes::CompoundNode* inits);
    const ScriptType* resolveType(const ast::TypeSpec& typeSpec);
    const ScriptType* newType(ScriptType type);
    std::int64_t constantOrdinal(const ast::Expr& expr, const ScriptType** type = nullptr);
    void routineDecl(const ast::RoutineDecl& decl);
    void checkSameHeading(const Routine& routine, const ast::RoutineDecl& decl);
    void reportUnused(const SymbolTable& scope);

    // Expressions (CompilerExpr.cpp).
    Operand expression(const ast::Expr& expr);
    Operand valueOf(const ast::Expr& expr); // an expression that must give a value
    Operand name(const ast::Expr& expr);
    Operand variable(Symbol& symbol);
    Operand field(const ast::Expr& expr);
    // Field `index` of the record `base`.
    Operand recordField(Operand base, int index);
    Operand index(const ast::Expr& expr);
    Operand call(const ast::Expr& expr);
    Operand unary(const ast::Expr& expr);
    Operand binary(const ast::Expr& expr);
    Operand arithmetic(TokenKind op, Operand l, Operand r, SourcePos pos);
    Operand comparison(TokenKind op, Operand l, Operand r, SourcePos pos);
    Operand fold(Operand op);
    Operand constantOperand(Value v, const ScriptType* type);
    Operand coerce(Operand op, const ScriptType* to, SourcePos pos);
    bool assignable(const ScriptType* from, const ScriptType* to) const;
    nodes::NodePtr asFloat(Operand op);
    Operand callRoutine(Routine* routine, const std::vector<ast::ExprPtr>& args, SourcePos pos);
    Operand callHost(const HostRoutine* routine, nodes::NodePtr self, const std::vector<ast::ExprPtr>& args,
                     SourcePos pos);
    template <class Params>
    std::vector<nodes::BoundArgument> arguments(const Params& params, const std::vector<ast::ExprPtr>& args,
                                                SourcePos pos);
    nodes::BoundArgument argument(ParamPassing passing, const ScriptType* type, const ast::Expr& arg);
    Operand objectMember(Operand object, QStringView member, SourcePos pos,
                         const std::vector<ast::ExprPtr>* args);
    Operand castTo(const ScriptType* type, const ast::Expr& expr);

    // Intrinsic routines (CompilerIntrinsics.cpp).
    Operand intrinsic(int id, const ast::Expr& call);
    Operand formatCall(const ast::Expr& call);

    // Statements (CompilerStmt.cpp).
    nodes::StmtPtr statement(const ast::Stmt& stmt);
    nodes::StmtPtr placed(nodes::StmtPtr node, SourcePos pos);
    nodes::StmtPtr assignment(const ast::Stmt& stmt);
    nodes::StmtPtr assignTo(Operand target, Operand value, SourcePos pos);
    nodes::StmtPtr callStatement(const ast::Stmt& stmt);
    nodes::StmtPtr compound(const std::vector<ast::StmtPtr>& stmts, SourcePos pos);
    nodes::StmtPtr forStatement(const ast::Stmt& stmt);
    nodes::StmtPtr caseStatement(const ast::Stmt& stmt);
    nodes::StmtPtr withStatement(const ast::Stmt& stmt);
    nodes::StmtPtr exitStatement(const ast::Stmt& stmt);

    // A runtime node in the program's arena.
    template <class T, class... Args>
    ArenaPtr<T> make(Args&&... args)
    {
        return makeIn<T>(m_arena, std::forward<Args>(args)...);
    }

    const SystemScope& m_system;
    CompiledProgram& m_program;
    Arena& m_arena;
    std::vector<CompilerMessage>& m_messages;
    std::deque<Symbol> m_symbols;
    SymbolTable m_globals;
    std::vector<Scope> m_scopes; // the routines being compiled, outermost first
    SymbolTable m_systemNames;
    std::vector<WithEntry> m_withs;
    Routine* m_routine = nullptr; // the routine being compiled; null in the main program
    int m_frameSize = 0;
    int m_statementNumber = 0;
    int m_loopDepth = 0;
    SourcePos m_exprPos; // of the expression being compiled, for errors found while folding constants
};

} // namespace tarvex::script
