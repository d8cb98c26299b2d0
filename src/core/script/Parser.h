#pragma once

#include "Ast.h"
#include "CompilerMessage.h"
#include "Lexer.h"

#include <optional>

namespace tarvex::script {

// Recursive-descent parser: one function per grammar rule, binary operators by one precedence table.
// Stops at the first error. Nesting deeper than maxNesting is an error, so that neither this parser nor
// the compiler or runtime that follow it can run out of native stack on hostile input.
class Parser final
{
public:
    static constexpr int maxNesting = 200;

    // The text must outlive the parser and the tree it makes.
    explicit Parser(const QString& text);

    // The program owns the arena its tree lives in.
    std::optional<ast::Program> parseProgram();
    // A routine heading as used by host registrations: "function Name(a: T; var b: T): T;". Its types
    // live in this parser's arena: the heading must not outlive the parser.
    std::optional<ast::RoutineDecl> parseRoutineHeading();

    const CompilerMessage& error() const { return m_error; }

private:
    struct Failure
    {};

    void advance();
    bool check(TokenKind kind) const { return m_token.kind == kind; }
    bool accept(TokenKind kind);
    Token expect(TokenKind kind);
    QStringView expectIdentifier(SourcePos* pos = nullptr);
    template <class T>
    ArenaPtr<T> make()
    {
        return makeIn<T>(*m_arena);
    }
    [[noreturn]] void fail(SourcePos pos, const QString& text);
    [[noreturn]] void failExpected(const QString& what);
    void enter();
    void leave() { --m_nesting; }

    void declarations(std::vector<ast::Decl>& decls);
    void constSection(std::vector<ast::Decl>& decls);
    void typeSection(std::vector<ast::Decl>& decls);
    void varSection(std::vector<ast::Decl>& decls);
    std::unique_ptr<ast::RoutineDecl> routineDecl();
    void routineHeading(ast::RoutineDecl& routine);
    void parameterList(std::vector<ast::ParamDecl>& params);
    ast::TypeSpecPtr typeSpec();
    ast::TypeSpecPtr recordType();
    ast::TypeSpecPtr arrayType();

    ast::StmtPtr statement();
    ast::StmtPtr compoundStatement();
    void statementList(std::vector<ast::StmtPtr>& list, TokenKind terminator);
    ast::StmtPtr ifStatement();
    ast::StmtPtr caseStatement();
    ast::StmtPtr forStatement();
    ast::StmtPtr whileStatement();
    ast::StmtPtr repeatStatement();
    ast::StmtPtr withStatement();
    ast::StmtPtr simpleStatement();

    ast::ExprPtr expression();
    ast::ExprPtr binary(int level);
    ast::ExprPtr unary();
    ast::ExprPtr designator();
    ast::ExprPtr primary();
    void argumentList(ast::Expr& call, TokenKind close);
    ast::ExprPtr finish(ast::ExprPtr node);

    std::unique_ptr<Arena> m_arena;
    Lexer m_lexer;
    Token m_token;
    Token m_previous;
    int m_nesting = 0;
    CompilerMessage m_error;
};

} // namespace tarvex::script
