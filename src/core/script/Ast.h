#pragma once

#include "Arena.h"
#include "Token.h"

#include <QStringView>

#include <memory>
#include <vector>

// The syntax tree the parser builds and the compiler reads. Plain data: no behaviour here. The nodes live
// in the program's arena, and names are views into the script text (decoded string constants into the
// arena), so the text must outlive the tree.
namespace tarvex::script::ast {

enum class ExprKind { IntLit, FloatLit, StrLit, Name, Field, Index, Call, Unary, Binary, ArrayLit, Nil };

struct Expr
{
    ExprKind kind = ExprKind::Nil;
    SourcePos pos;
    TokenKind op = TokenKind::EndOfText; // Unary, Binary
    QStringView name;                    // Name, Field; decoded text of StrLit
    std::int64_t intValue = 0;
    double floatValue = 0.0;
    ArenaPtr<Expr> left;              // Field/Index/Call base, Unary operand, Binary left
    ArenaPtr<Expr> right;             // Binary right
    std::vector<ArenaPtr<Expr>> args; // Index subscripts, Call arguments
    bool hasParens = false;           // Call written with "()"
    int depth = 1;                    // height of this subtree, bounded by the parser
};
using ExprPtr = ArenaPtr<Expr>;

enum class TypeKind { Named, Record, Array, Enum };

struct TypeSpec;
using TypeSpecPtr = ArenaPtr<TypeSpec>;

struct FieldDecl
{
    std::vector<QStringView> names;
    std::vector<SourcePos> positions;
    TypeSpecPtr type;
};

struct TypeSpec
{
    TypeKind kind = TypeKind::Named;
    SourcePos pos;
    QStringView name;                                // Named
    std::vector<FieldDecl> fields;                   // Record
    std::vector<std::pair<ExprPtr, ExprPtr>> ranges; // Array; empty: dynamic array
    TypeSpecPtr element;                             // Array
    std::vector<QStringView> enumNames;              // Enum
};

enum class StmtKind {
    Empty,
    Assign,
    Call,
    Compound,
    If,
    Case,
    For,
    While,
    Repeat,
    Break,
    Continue,
    Exit,
    With
};

struct Stmt;
using StmtPtr = ArenaPtr<Stmt>;

struct CaseArm
{
    std::vector<std::pair<ExprPtr, ExprPtr>> labels; // second is null unless a range "a..b"
    StmtPtr body;
};

struct Stmt
{
    StmtKind kind = StmtKind::Empty;
    SourcePos pos;
    ExprPtr target; // Assign target, For variable
    ExprPtr expr;   // Assign value, Call, If/While/Repeat condition, Case selector, For start,
                    // Exit value
    ExprPtr limit;  // For end
    bool downto = false;
    std::vector<ExprPtr> withExprs; // With
    std::vector<StmtPtr> body;      // Compound, Repeat
    StmtPtr thenStmt;               // If then, For/While/With body
    StmtPtr elseStmt;               // If else
    std::vector<CaseArm> arms;      // Case
    std::vector<StmtPtr> caseElse;  // Case else part
    bool hasCaseElse = false;
};

enum class ParamMode { Value, Const, Var, Out };

struct ParamDecl
{
    std::vector<QStringView> names;
    std::vector<SourcePos> positions;
    ParamMode mode = ParamMode::Value;
    TypeSpecPtr type; // null: untyped (rejected by the compiler)
};

struct ConstDecl
{
    QStringView name;
    SourcePos pos;
    TypeSpecPtr type; // optional
    ExprPtr value;
};

struct TypeDecl
{
    QStringView name;
    SourcePos pos;
    TypeSpecPtr type;
};

struct VarDecl
{
    std::vector<QStringView> names;
    std::vector<SourcePos> positions;
    TypeSpecPtr type;
    ExprPtr init; // optional "= value"
};

struct RoutineDecl;

// One declaration section entry, in source order.
struct Decl
{
    enum Kind { Const, Type, Var, Routine } kind = Const;
    std::unique_ptr<ConstDecl> constDecl;
    std::unique_ptr<TypeDecl> typeDecl;
    std::unique_ptr<VarDecl> varDecl;
    std::unique_ptr<RoutineDecl> routine;
};

struct RoutineDecl
{
    bool isFunction = false;
    QStringView name;
    SourcePos pos;
    std::vector<ParamDecl> params;
    TypeSpecPtr resultType;
    bool isForward = false;
    std::vector<Decl> decls; // local declarations, nested routines among them
    StmtPtr body;            // Compound; null for forward
    SourcePos endPos;
};

struct Program
{
    std::unique_ptr<Arena> arena; // first: the tree below lives in it
    QStringView name;
    std::vector<Decl> decls;
    StmtPtr body;
};

} // namespace tarvex::script::ast
