# Sources of the script subsystem.
target_sources(tarvex_core PRIVATE
    script/Arena.cpp
    script/Arena.h
    script/Ast.h
    script/Builtins.cpp
    script/CallNodes.cpp
    script/CallNodes.h
    script/CompiledProgram.h
    script/Compiler.h
    script/CompilerDecls.cpp
    script/CompilerExpr.cpp
    script/CompilerIntrinsics.cpp
    script/CompilerMessage.cpp
    script/CompilerMessage.h
    script/CompilerOps.cpp
    script/CompilerStmt.cpp
    script/CompilerTexts.cpp
    script/CompilerTexts.h
    script/ExprNodes.cpp
    script/ExprNodes.h
    script/HostApi.cpp
    script/HostApi.h
    script/IntrinsicNodes.cpp
    script/IntrinsicNodes.h
    script/Lexer.cpp
    script/Lexer.h
    script/OperatorFactory.h
    script/Parser.cpp
    script/Parser.h
    script/Runtime.cpp
    script/Runtime.h
    script/ScriptDialogs.cpp
    script/ScriptEngine.cpp
    script/ScriptEngine.h
    script/ScriptLimits.h
    script/ScriptType.cpp
    script/ScriptType.h
    script/StmtNodes.cpp
    script/StmtNodes.h
    script/SymbolTable.cpp
    script/SymbolTable.h
    script/SystemScope.cpp
    script/SystemScope.h
    script/ScriptNumbers.cpp
    script/ScriptNumbers.h
    script/Token.h
    script/Value.h
)

# The runtime is a tree of small node functions reached through virtual calls, and its speed swings by
# half depending on where the linker happens to place them; starting every function on a cache line keeps
# it steady from build to build.
set_source_files_properties(
    script/CallNodes.cpp script/CompilerDecls.cpp script/CompilerExpr.cpp script/CompilerIntrinsics.cpp
    script/CompilerOps.cpp script/CompilerStmt.cpp script/ExprNodes.cpp script/IntrinsicNodes.cpp
    script/Runtime.cpp script/StmtNodes.cpp
    PROPERTIES COMPILE_OPTIONS -falign-functions=64)
