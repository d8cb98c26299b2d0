# Sources of the formula subsystem.
target_sources(tarvex_core PRIVATE
    formula/EditExp.cpp
    formula/EditExp.h
    formula/FormulaErrors.cpp
    formula/FormulaErrors.h
    formula/FormulaFunctions.cpp
    formula/FormulaFunctions.h
    formula/ParseExpression.cpp
    formula/ParseExpression.h
    formula/ReplaceVariable.cpp
    formula/ReplaceVariable.h
    formula/VariableTable.cpp
    formula/VariableTable.h
)
