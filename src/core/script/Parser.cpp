/*
 * Turns script source into an arena-allocated syntax tree by recursive descent: one function per
 * grammar rule, with binary operators read by precedence climbing. m_token is the one-token
 * lookahead and m_previous the token just consumed; advance moves both, while check, accept and
 * expect test m_token. The first error is stored in m_error and thrown as Failure, which only the
 * two entry points catch, returning nullopt. enter and leave bound recursion depth, and finish
 * bounds the depth of expression trees that loops build without recursing.
 */
#include "Parser.h"

#include <algorithm>

namespace tarvex::script {

using namespace ast;

namespace {

// Binary operators by precedence level, lowest first: comparisons, adding operators, multiplying operators.
constexpr int levelCount = 3;

// The level of a binary operator; -1 for any other token.
int levelOf(TokenKind kind)
{
    // Every other token returns -1, which is below every level, so a token such as ')' or then
    // ends the expression at whatever level binary is reading.
    switch (kind) {
    case TokenKind::Equal:
    case TokenKind::NotEqual:
    case TokenKind::Less:
    case TokenKind::LessEqual:
    case TokenKind::Greater:
    case TokenKind::GreaterEqual:
    case TokenKind::KwIn:
        return 0;
    case TokenKind::Plus:
    case TokenKind::Minus:
    case TokenKind::KwOr:
    case TokenKind::KwXor:
        return 1;
    case TokenKind::Star:
    case TokenKind::Slash:
    case TokenKind::KwDiv:
    case TokenKind::KwMod:
    case TokenKind::KwAnd:
    case TokenKind::KwShl:
    case TokenKind::KwShr:
        return 2;
    default:
        return -1;
    }
}

bool isNamed(const Expr& e, const char* word)
{
    // Matches a bare name only, ignoring case, so "Break" and "EXIT" count; a called or qualified
    // name has another kind and does not match.
    return e.kind == ExprKind::Name && e.name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

// m_arena is declared before m_lexer, so it is built first and the lexer can be handed *m_arena;
// reordering those members would dereference an empty pointer.
Parser::Parser(const QString& text) : m_arena(std::make_unique<Arena>()), m_lexer(text, *m_arena) {}

void Parser::advance()
{
    // m_previous keeps the token being consumed, which expect and expectIdentifier return once
    // they have advanced past it.
    m_previous = m_token;
    // A lexer error ends the parse through fail, reporting the lexer's own position and text.
    if (!m_lexer.next(m_token))
        fail(m_lexer.errorPos(), m_lexer.error());
}

bool Parser::accept(TokenKind kind)
{
    if (!check(kind))
        return false;
    advance();
    return true;
}

Token Parser::expect(TokenKind kind)
{
    if (!check(kind))
        failExpected(describeToken(kind));
    advance();
    return m_previous;
}

QStringView Parser::expectIdentifier(SourcePos* pos)
{
    if (!check(TokenKind::Identifier))
        failExpected(QStringLiteral("identifier"));
    // The position is taken before advance, because advance overwrites m_token.
    if (pos)
        *pos = m_token.pos;
    advance();
    return m_previous.text;
}

void Parser::fail(SourcePos pos, const QString& text)
{
    // The throw unwinds to parseProgram or parseRoutineHeading, so parsing never continues after
    // the first error and m_error holds that one.
    m_error = CompilerMessage{CompilerMessage::Severity::Error, pos, text};
    throw Failure{};
}

void Parser::failExpected(const QString& what)
{
    QString found = describeToken(m_token.kind);
    // An identifier is shown by its text in quotes, and any other token by its description. If
    // expect(TokenKind::Colon) meets the name x, the message ends "but 'x' found".
    if (m_token.kind == TokenKind::Identifier)
        found = QLatin1Char('\'') + m_token.text.toString() + QLatin1Char('\'');
    fail(m_token.pos, QStringLiteral("%1 expected but %2 found").arg(what, found));
}

void Parser::enter()
{
    // Pre-increment: with maxNesting 200, the 200th nested level passes and the 201st fails.
    if (++m_nesting > maxNesting)
        fail(m_token.pos, QStringLiteral("Nesting too deep"));
}

// program = [ "program" ident ";" ] declarations "begin" statements "end" "." .
std::optional<Program> Parser::parseProgram()
{
    try {
        // Loads the first token into m_token; every rule reads its first token from there, without
        // advancing first.
        advance();
        Program program;
        if (accept(TokenKind::KwProgram)) {
            program.name = expectIdentifier();
            expect(TokenKind::Semicolon);
        }
        if (check(TokenKind::KwUses))
            fail(m_token.pos, QStringLiteral("Units are not available to scripts"));
        declarations(program.decls);
        program.body = compoundStatement();
        expect(TokenKind::Dot);
        // The arena moves into the program only after a successful parse; on failure it stays with
        // the parser.
        program.arena = std::move(m_arena);
        return program;
    } catch (const Failure&) {
        return std::nullopt;
    }
}

std::optional<RoutineDecl> Parser::parseRoutineHeading()
{
    try {
        advance();
        RoutineDecl routine;
        routineHeading(routine);
        // The closing ';' is optional, but nothing may follow it, so the text holds exactly one
        // heading.
        accept(TokenKind::Semicolon);
        if (!check(TokenKind::EndOfText))
            failExpected(describeToken(TokenKind::EndOfText));
        return routine;
    } catch (const Failure&) {
        return std::nullopt;
    }
}

// declarations = { constSection | typeSection | varSection | routineDecl } .
void Parser::declarations(std::vector<Decl>& decls)
{
    // Sections may come in any order and may repeat. The loop returns at the first token that
    // starts none of them, and the caller then expects that token to be begin.
    for (;;) {
        if (check(TokenKind::KwConst)) {
            constSection(decls);
        } else if (check(TokenKind::KwType)) {
            typeSection(decls);
        } else if (check(TokenKind::KwVar)) {
            varSection(decls);
        } else if (check(TokenKind::KwProcedure) || check(TokenKind::KwFunction)) {
            Decl decl;
            decl.kind = Decl::Routine;
            decl.routine = routineDecl();
            decls.push_back(std::move(decl));
        } else {
            return;
        }
    }
}

// constSection = "const" { ident [ ":" type ] "=" expression ";" } .
void Parser::constSection(std::vector<Decl>& decls)
{
    expect(TokenKind::KwConst);
    // The do-while needs at least one declaration after const. The section continues while the
    // next token is an identifier, so a keyword such as var or begin ends it.
    do {
        auto c = std::make_unique<ConstDecl>();
        c->name = expectIdentifier(&c->pos);
        if (accept(TokenKind::Colon))
            c->type = typeSpec();
        expect(TokenKind::Equal);
        c->value = expression();
        expect(TokenKind::Semicolon);
        Decl decl;
        decl.kind = Decl::Const;
        decl.constDecl = std::move(c);
        decls.push_back(std::move(decl));
    } while (check(TokenKind::Identifier));
}

// typeSection = "type" { ident "=" type ";" } .
void Parser::typeSection(std::vector<Decl>& decls)
{
    expect(TokenKind::KwType);
    do {
        auto t = std::make_unique<TypeDecl>();
        t->name = expectIdentifier(&t->pos);
        expect(TokenKind::Equal);
        t->type = typeSpec();
        expect(TokenKind::Semicolon);
        Decl decl;
        decl.kind = Decl::Type;
        decl.typeDecl = std::move(t);
        decls.push_back(std::move(decl));
    } while (check(TokenKind::Identifier));
}

// varSection = "var" { ident { "," ident } ":" type [ "=" expression ] ";" } .
void Parser::varSection(std::vector<Decl>& decls)
{
    expect(TokenKind::KwVar);
    do {
        auto v = std::make_unique<VarDecl>();
        // names and positions grow in step, so positions[i] is where names[i] was written. "var a,
        // b: Integer = 0;" gives one VarDecl with two names sharing one type and one initialiser.
        do {
            SourcePos pos;
            v->names.push_back(expectIdentifier(&pos));
            v->positions.push_back(pos);
        } while (accept(TokenKind::Comma));
        expect(TokenKind::Colon);
        v->type = typeSpec();
        if (accept(TokenKind::Equal))
            v->init = expression();
        expect(TokenKind::Semicolon);
        Decl decl;
        decl.kind = Decl::Var;
        decl.varDecl = std::move(v);
        decls.push_back(std::move(decl));
    } while (check(TokenKind::Identifier));
}

// routineDecl = heading ";" ( "forward" ";" | declarations compound ";" ) .
// The declarations may hold routines of their own, nested to any depth below maxNesting.
std::unique_ptr<RoutineDecl> Parser::routineDecl()
{
    // Routines nest through declarations and back into routineDecl, so each level is counted
    // toward maxNesting here.
    enter();
    auto routine = std::make_unique<RoutineDecl>();
    routineHeading(*routine);
    expect(TokenKind::Semicolon);
    // A forward declaration reads no declarations and no body; only isForward is set.
    if (accept(TokenKind::KwForward)) {
        routine->isForward = true;
        expect(TokenKind::Semicolon);
    } else {
        declarations(routine->decls);
        routine->body = compoundStatement();
        // m_previous is now the end token of the body, so endPos is the position of that end.
        routine->endPos = m_previous.pos;
        expect(TokenKind::Semicolon);
    }
    leave();
    return routine;
}

// heading = ( "procedure" | "function" ) ident [ "(" params ")" ] [ ":" type ] .
void Parser::routineHeading(RoutineDecl& routine)
{
    if (accept(TokenKind::KwFunction))
        routine.isFunction = true;
    else
        expect(TokenKind::KwProcedure);
    routine.name = expectIdentifier(&routine.pos);
    // parameterList is skipped when ')' follows at once, so "procedure P();" parses with no
    // parameters.
    if (accept(TokenKind::LeftParen)) {
        if (!check(TokenKind::RightParen))
            parameterList(routine.params);
        expect(TokenKind::RightParen);
    }
    // Only a function reads a result type. After a procedure heading, a ':' is left for the
    // caller, whose expect of ';' then fails on it.
    if (routine.isFunction) {
        expect(TokenKind::Colon);
        routine.resultType = typeSpec();
    }
}

// params = param { ";" param } ; param = [ "var" | "const" | "out" ] ident { "," ident } ":" type .
void Parser::parameterList(std::vector<ParamDecl>& params)
{
    // Groups are separated by ';', and each group shares one mode and one type. "a, b: Integer;
    // var c: Real" gives two ParamDecls, the first with two names.
    do {
        ParamDecl param;
        // With no mode keyword, the ParamDecl keeps the mode it was constructed with.
        if (accept(TokenKind::KwVar))
            param.mode = ParamMode::Var;
        else if (accept(TokenKind::KwConst))
            param.mode = ParamMode::Const;
        else if (accept(TokenKind::KwOut))
            param.mode = ParamMode::Out;
        do {
            SourcePos pos;
            param.names.push_back(expectIdentifier(&pos));
            param.positions.push_back(pos);
        } while (accept(TokenKind::Comma));
        expect(TokenKind::Colon);
        param.type = typeSpec();
        params.push_back(std::move(param));
    } while (accept(TokenKind::Semicolon));
}

// type = ident | recordType | arrayType | "(" ident { "," ident } ")" .
TypeSpecPtr Parser::typeSpec()
{
    // typeSpec is re-entered for record fields and array elements, so each level of type nesting
    // counts toward maxNesting.
    enter();
    TypeSpecPtr declared;
    if (check(TokenKind::KwRecord)) {
        declared = recordType();
    } else if (check(TokenKind::KwArray)) {
        declared = arrayType();
    } else if (check(TokenKind::LeftParen)) {
        declared = make<TypeSpec>();
        declared->kind = TypeKind::Enum;
        // The position is that of the '(', taken before advancing past it.
        declared->pos = m_token.pos;
        advance();
        do {
            declared->enumNames.push_back(expectIdentifier());
        } while (accept(TokenKind::Comma));
        expect(TokenKind::RightParen);
    } else {
        // Any other token must be a type name, or expectIdentifier fails.
        declared = make<TypeSpec>();
        declared->pos = m_token.pos;
        declared->name = expectIdentifier();
    }
    leave();
    return declared;
}

// recordType = "record" { ident { "," ident } ":" type [ ";" ] } "end" .
TypeSpecPtr Parser::recordType()
{
    auto declared = make<TypeSpec>();
    declared->kind = TypeKind::Record;
    declared->pos = expect(TokenKind::KwRecord).pos;
    // A ';' after the last field group is optional: without one the loop stops and end must
    // follow. So "record a, b: Integer; c: Real end" parses, and so does the same with "Real;
    // end". An empty "record end" is accepted too.
    while (check(TokenKind::Identifier)) {
        FieldDecl field;
        do {
            SourcePos pos;
            field.names.push_back(expectIdentifier(&pos));
            field.positions.push_back(pos);
        } while (accept(TokenKind::Comma));
        expect(TokenKind::Colon);
        field.type = typeSpec();
        declared->fields.push_back(std::move(field));
        if (!accept(TokenKind::Semicolon))
            break;
    }
    expect(TokenKind::KwEnd);
    return declared;
}

// arrayType = "array" [ "[" range { "," range } "]" ] "of" type ; range = expression ".." expression .
TypeSpecPtr Parser::arrayType()
{
    auto declared = make<TypeSpec>();
    declared->kind = TypeKind::Array;
    declared->pos = expect(TokenKind::KwArray).pos;
    // Without brackets the type has no ranges. "array[0..9, 1..3] of Real" gives two ranges, each
    // a pair of expressions, and Real as the element.
    if (accept(TokenKind::LeftBracket)) {
        do {
            ExprPtr lo = expression();
            expect(TokenKind::DotDot);
            ExprPtr hi = expression();
            declared->ranges.emplace_back(std::move(lo), std::move(hi));
        } while (accept(TokenKind::Comma));
        expect(TokenKind::RightBracket);
    }
    expect(TokenKind::KwOf);
    declared->element = typeSpec();
    return declared;
}

// compound = "begin" statements "end" .
StmtPtr Parser::compoundStatement()
{
    auto stmt = make<Stmt>();
    stmt->kind = StmtKind::Compound;
    stmt->pos = expect(TokenKind::KwBegin).pos;
    statementList(stmt->body, TokenKind::KwEnd);
    expect(TokenKind::KwEnd);
    return stmt;
}

// statements = statement { ";" statement } .
void Parser::statementList(std::vector<StmtPtr>& list, TokenKind terminator)
{
    for (;;) {
        StmtPtr stmt = statement();
        // An empty statement consumes nothing, which lets "begin end" and a trailing ';' before
        // end parse; such statements are read but not kept.
        if (stmt->kind != StmtKind::Empty)
            list.push_back(std::move(stmt));
        if (accept(TokenKind::Semicolon))
            continue;
        // Without a ';' the list must stand at its terminator. When that terminator is end, an
        // else also stops the list here and is left for the caller's expect to report.
        if (!check(terminator) && !(terminator == TokenKind::KwEnd && check(TokenKind::KwElse)))
            failExpected(describeToken(TokenKind::Semicolon));
        return;
    }
}

// statement = [ compound | if | case | for | while | repeat | with | simple ] .
StmtPtr Parser::statement()
{
    // Every statement kind passes through here, so statements nested inside statements count
    // toward maxNesting.
    enter();
    StmtPtr stmt;
    switch (m_token.kind) {
    case TokenKind::KwBegin:
        stmt = compoundStatement();
        break;
    case TokenKind::KwIf:
        stmt = ifStatement();
        break;
    case TokenKind::KwCase:
        stmt = caseStatement();
        break;
    case TokenKind::KwFor:
        stmt = forStatement();
        break;
    case TokenKind::KwWhile:
        stmt = whileStatement();
        break;
    case TokenKind::KwRepeat:
        stmt = repeatStatement();
        break;
    case TokenKind::KwWith:
        stmt = withStatement();
        break;
    case TokenKind::Identifier:
    case TokenKind::LeftParen:
        stmt = simpleStatement();
        break;
    case TokenKind::KwProcedure:
    case TokenKind::KwFunction:
        // A routine is declared before the "begin" of the program or routine that holds it.
        failExpected(QStringLiteral("statement"));
    // Reached only from tokens not listed above, since failExpected never returns. Such a token
    // yields an empty statement and is not consumed, so the caller's separator or terminator check
    // judges it.
    default:
        stmt = make<Stmt>();
        stmt->pos = m_token.pos;
        break;
    }
    leave();
    return stmt;
}

// if = "if" expression "then" statement [ "else" statement ] .
StmtPtr Parser::ifStatement()
{
    auto stmt = make<Stmt>();
    stmt->kind = StmtKind::If;
    stmt->pos = expect(TokenKind::KwIf).pos;
    stmt->expr = expression();
    expect(TokenKind::KwThen);
    // The then-branch is parsed first, so an else binds to the nearest unmatched if. In "if a then
    // if b then x else y", the else belongs to the inner if.
    stmt->thenStmt = statement();
    if (accept(TokenKind::KwElse))
        stmt->elseStmt = statement();
    return stmt;
}

// case = "case" expression "of" arm { ";" arm } [ ";" ] [ "else" statements ] "end" ;
// arm = label { "," label } ":" statement ; label = expression [ ".." expression ] .
StmtPtr Parser::caseStatement()
{
    auto stmt = make<Stmt>();
    stmt->kind = StmtKind::Case;
    stmt->pos = expect(TokenKind::KwCase).pos;
    stmt->expr = expression();
    expect(TokenKind::KwOf);
    // Testing else and end at the top also lets a ';' stand before else or end. A label's hi stays
    // null unless ".." follows: "1, 3..5: x" gives labels (1, null) and (3, 5).
    while (!check(TokenKind::KwElse) && !check(TokenKind::KwEnd)) {
        CaseArm arm;
        do {
            ExprPtr lo = expression();
            ExprPtr hi;
            if (accept(TokenKind::DotDot))
                hi = expression();
            arm.labels.emplace_back(std::move(lo), std::move(hi));
        } while (accept(TokenKind::Comma));
        expect(TokenKind::Colon);
        arm.body = statement();
        stmt->arms.push_back(std::move(arm));
        if (!accept(TokenKind::Semicolon))
            break;
    }
    if (accept(TokenKind::KwElse)) {
        // hasCaseElse records the else even when its list is empty, which an empty caseElse alone
        // cannot show.
        stmt->hasCaseElse = true;
        statementList(stmt->caseElse, TokenKind::KwEnd);
    }
    expect(TokenKind::KwEnd);
    return stmt;
}

// for = "for" ident ":=" expression ( "to" | "downto" ) expression "do" statement .
StmtPtr Parser::forStatement()
{
    auto stmt = make<Stmt>();
    stmt->kind = StmtKind::For;
    stmt->pos = expect(TokenKind::KwFor).pos;
    // The control variable is kept as a Name expression in target, the same field an assignment
    // uses.
    auto var = make<Expr>();
    var->kind = ExprKind::Name;
    var->name = expectIdentifier(&var->pos);
    stmt->target = std::move(var);
    expect(TokenKind::Assign);
    stmt->expr = expression();
    if (accept(TokenKind::KwDownto))
        stmt->downto = true;
    else
        expect(TokenKind::KwTo);
    stmt->limit = expression();
    expect(TokenKind::KwDo);
    stmt->thenStmt = statement();
    return stmt;
}

// while = "while" expression "do" statement .
StmtPtr Parser::whileStatement()
{
    auto stmt = make<Stmt>();
    stmt->kind = StmtKind::While;
    stmt->pos = expect(TokenKind::KwWhile).pos;
    stmt->expr = expression();
    expect(TokenKind::KwDo);
    stmt->thenStmt = statement();
    return stmt;
}

// repeat = "repeat" statements "until" expression .
StmtPtr Parser::repeatStatement()
{
    auto stmt = make<Stmt>();
    stmt->kind = StmtKind::Repeat;
    stmt->pos = expect(TokenKind::KwRepeat).pos;
    // until is the terminator, so the body needs no begin and end.
    statementList(stmt->body, TokenKind::KwUntil);
    expect(TokenKind::KwUntil);
    stmt->expr = expression();
    return stmt;
}

// with = "with" designator { "," designator } "do" statement .
StmtPtr Parser::withStatement()
{
    auto stmt = make<Stmt>();
    stmt->kind = StmtKind::With;
    stmt->pos = expect(TokenKind::KwWith).pos;
    do {
        stmt->withExprs.push_back(designator());
    } while (accept(TokenKind::Comma));
    expect(TokenKind::KwDo);
    stmt->thenStmt = statement();
    return stmt;
}

// simple = designator [ ":=" expression ] | "break" | "continue" | "exit" [ "(" expression ")" ] .
StmtPtr Parser::simpleStatement()
{
    auto stmt = make<Stmt>();
    stmt->pos = m_token.pos;
    // The whole designator is read before the statement kind is decided, because both an
    // assignment and a call begin with one.
    ExprPtr target = designator();
    // Assignment is checked first, so "exit := 1" is an assignment, not an exit.
    if (accept(TokenKind::Assign)) {
        stmt->kind = StmtKind::Assign;
        stmt->target = std::move(target);
        stmt->expr = expression();
        return stmt;
    }
    // break, continue and exit are not keywords: they arrive as names and are told apart here.
    if (isNamed(*target, "break")) {
        stmt->kind = StmtKind::Break;
    } else if (isNamed(*target, "continue")) {
        stmt->kind = StmtKind::Continue;
    } else if (isNamed(*target, "exit")) {
        stmt->kind = StmtKind::Exit;
    } else if (target->kind == ExprKind::Call && isNamed(*target->left, "exit")) {
        stmt->kind = StmtKind::Exit;
        if (target->args.size() > 1)
            fail(target->pos, QStringLiteral("Too many parameters"));
        if (!target->args.empty())
            stmt->expr = std::move(target->args.front());
    } else {
        // Anything else, including a bare name such as "P" without parentheses, is kept whole as a
        // call statement.
        stmt->kind = StmtKind::Call;
        stmt->expr = std::move(target);
    }
    return stmt;
}

ExprPtr Parser::finish(ExprPtr node)
{
    // A node's depth is one more than the deepest of its left, right and argument nodes. binary
    // and designator extend chains such as "a + b + c + ..." or "a.b.c..." in a loop without
    // calling enter, so only this check keeps those trees within maxNesting.
    int depth = 0;
    if (node->left)
        depth = std::max(depth, node->left->depth);
    if (node->right)
        depth = std::max(depth, node->right->depth);
    for (const ExprPtr& arg : node->args)
        depth = std::max(depth, arg->depth);
    node->depth = depth + 1;
    if (node->depth > maxNesting)
        fail(node->pos, QStringLiteral("Expression too complex"));
    return node;
}

// expression = binary(0) .
ExprPtr Parser::expression()
{
    // Parenthesised expressions and argument expressions re-enter here, so each such nesting
    // counts a level.
    enter();
    ExprPtr e = binary(0);
    leave();
    return e;
}

// binary(n) = binary(n+1) { op(n) binary(n+1) } ; the last level is unary. Read by precedence climbing:
// one call an operand instead of one a level, with the same tree.
ExprPtr Parser::binary(int level)
{
    // A right operand is read one level above its operator, so an operator of that level or lower
    // ends it. For "a + b * c = d": a is read; '+' (level 1) calls binary(2), which reads b * c
    // and stops at '=' (0 < 2). The loop then takes '=' with binary(1) reading d, giving (a + (b *
    // c)) = d.
    ExprPtr left = unary();
    for (;;) {
        const int opLevel = levelOf(m_token.kind);
        if (opLevel < level)
            return left;
        auto node = make<Expr>();
        node->kind = ExprKind::Binary;
        node->op = m_token.kind;
        node->pos = m_token.pos;
        advance();
        node->left = std::move(left);
        // Reading the right side one level up makes operators of equal level left-associative: "a
        // - b - c" becomes (a - b) - c. On the last level there is no higher binary level, so
        // unary is called directly.
        node->right = opLevel + 1 == levelCount ? unary() : binary(opLevel + 1);
        left = finish(std::move(node));
        // Comparisons do not chain: "a < b < c" is an error in Pascal.
        if (opLevel == 0)
            return left;
    }
}

// unary = ( "not" | "-" | "+" ) unary | designator .
ExprPtr Parser::unary()
{
    // Unary operators bind tighter than every binary one: "not a = b" reads as (not a) = b, and
    // "-a * b" as (-a) * b. Each prefix recurses and counts a level.
    if (check(TokenKind::KwNot) || check(TokenKind::Minus) || check(TokenKind::Plus)) {
        enter();
        auto node = make<Expr>();
        node->kind = ExprKind::Unary;
        node->op = m_token.kind;
        node->pos = m_token.pos;
        advance();
        node->left = unary();
        leave();
        return finish(std::move(node));
    }
    return designator();
}

// designator = primary { "." ident | "[" expression { "," expression } "]" | "(" [ arguments ] ")" } .
ExprPtr Parser::designator()
{
    // Selectors apply left to right, each wrapping the node built so far: "a.b[1](x)" becomes a
    // call of an index of a field of a.
    ExprPtr node = primary();
    for (;;) {
        if (check(TokenKind::Dot)) {
            auto field = make<Expr>();
            field->kind = ExprKind::Field;
            advance();
            field->name = expectIdentifier(&field->pos);
            field->left = std::move(node);
            node = finish(std::move(field));
        } else if (check(TokenKind::LeftBracket)) {
            auto index = make<Expr>();
            index->kind = ExprKind::Index;
            index->pos = m_token.pos;
            advance();
            index->left = std::move(node);
            argumentList(*index, TokenKind::RightBracket);
            node = finish(std::move(index));
        } else if (check(TokenKind::LeftParen)) {
            auto call = make<Expr>();
            call->kind = ExprKind::Call;
            // A call takes its callee's position, while a field takes its name's position and an
            // index that of its '['.
            call->pos = node->pos;
            // hasParens tells "F()" apart from a bare "F", which gets no Call node at all.
            call->hasParens = true;
            advance();
            call->left = std::move(node);
            // For empty parentheses the ')' is consumed directly, leaving args empty.
            if (!check(TokenKind::RightParen))
                argumentList(*call, TokenKind::RightParen);
            else
                advance();
            node = finish(std::move(call));
        } else {
            return node;
        }
    }
}

void Parser::argumentList(Expr& call, TokenKind close)
{
    // At least one expression is read; callers deal with empty brackets or parentheses before
    // calling.
    do {
        call.args.push_back(expression());
    } while (accept(TokenKind::Comma));
    expect(close);
}

// primary = number | string | ident | "(" expression ")" | "[" elements "]" .
ExprPtr Parser::primary()
{
    // Parentheses make no node of their own: "(a)" yields the tree of a, and a selector after it,
    // as in "(a).b", is applied by designator.
    if (m_token.kind == TokenKind::LeftParen) {
        enter();
        advance();
        ExprPtr inner = expression();
        expect(TokenKind::RightParen);
        leave();
        return inner;
    }
    auto node = make<Expr>();
    node->pos = m_token.pos;
    switch (m_token.kind) {
    // Literal and name nodes are leaves and return without passing through finish.
    case TokenKind::IntegerLiteral:
        node->kind = ExprKind::IntLit;
        node->intValue = m_token.intValue;
        advance();
        return node;
    case TokenKind::FloatLiteral:
        node->kind = ExprKind::FloatLit;
        node->floatValue = m_token.floatValue;
        advance();
        return node;
    case TokenKind::StringLiteral:
        node->kind = ExprKind::StrLit;
        node->name = m_token.text;
        advance();
        return node;
    case TokenKind::Identifier:
        node->kind = ExprKind::Name;
        node->name = m_token.text;
        advance();
        return node;
    case TokenKind::LeftBracket: {
        // An open array constant, as Format's argument list: "[a, b, c]".
        node->kind = ExprKind::ArrayLit;
        advance();
        // "[]" gives an array constant with no elements.
        if (!accept(TokenKind::RightBracket))
            argumentList(*node, TokenKind::RightBracket);
        return finish(std::move(node));
    }
    default:
        // failExpected never returns, so no value is needed after the switch.
        failExpected(QStringLiteral("expression"));
    }
}

} // namespace tarvex::script
