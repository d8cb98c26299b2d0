#pragma once

#include "Arena.h"
#include "HostApi.h"
#include "Runtime.h"
#include "ScriptType.h"
#include "Token.h"

#include <memory>
#include <vector>

namespace tarvex::script {

// A routine declared by the script.
struct Routine
{
    struct Param
    {
        QString name;
        ParamPassing passing = ParamPassing::Value;
        const ScriptType* type = nullptr;
        int slot = 0;
    };

    QString name;
    int index = 0; // 1...: declaration order
    int level = 1; // 1: declared by the program; 2...: nested in a routine of the level above
    const ScriptType* resultType = nullptr; // null for a procedure; a function's Result is cell 0
    std::vector<Param> params;
    int frameSize = 0;
    int cells = 1; // the cells its frame takes: frameSize, at least one
    std::vector<std::pair<int, const ScriptType*>> inits; // cells that need a structured default
    std::vector<int>
        clearCells; // the cells that may hold more than a number (a string, an aggregate, a reference)
    ArenaPtr<StmtNode> body;
    SourcePos pos;
    bool defined = false;
};

// The executable form of one script.
struct CompiledProgram
{
    // First, so that it goes last: the runtime nodes below live in it.
    std::unique_ptr<Arena> arena = std::make_unique<Arena>();
    QString name;
    std::vector<std::unique_ptr<ScriptType>> types;
    std::vector<std::unique_ptr<Routine>> routines;
    int globalCount = 0; // the host variables first, then the script's
    std::vector<std::pair<int, const ScriptType*>> globalInits;
    ArenaPtr<StmtNode> main;
};

} // namespace tarvex::script
