#pragma once

#include <QString>

namespace tarvex::script {

// The messages of the script compiler, one entry each; a message with arguments has them as %1, %2
// (QString::arg). The lexer's and the parser's own messages stay with them.
enum class CompilerText {
    ArrayStringOrOrdinalExpected,
    ArrayTypeRequired,
    BooleanExpressionExpected,
    BreakOutsideLoop,
    CannotAssignTo,
    ConstantExpressionExpected,
    ConstantIndexOutOfBounds,
    ConstantOrdinalExpected,
    DataTypeTooLarge,
    DeclarationDiffers,
    DuplicateCaseLabel,
    DuplicateIdentifier,
    DynArrayOrStringVariableExpected,
    ExitValueOutsideFunction,
    ForVariableNotLocal,
    ForVariableNotOrdinal,
    FormatArgumentsExpected,
    FormatCannotShowType,
    HighBoundBelowLowBound,
    IncompatibleTypes,
    IntegerExpressionExpected,
    IntegerOperandsExpected,
    InvalidNumberOfParameters,
    InvalidTypeCast,
    LeftSideNotAssignable,
    NotARoutine,
    NumericExpressionExpected,
    ObjectsNotDeclarable,
    OneInitialisedVariableOnly,
    OpenArrayOutsideFormat,
    OperatorNotApplicable,
    OrdinalExpressionExpected,
    OrdinalVariableExpected,
    ParenExpectedAfter,
    ProcedureHasNoValue,
    PropertyTakesNoParameters,
    RecordExpected,
    RecordOrObjectExpected,
    RoutineExpected,
    SetElementOutOfRange,
    SetsAreNotSupported,
    StatementExpected,
    TypeExpectedButFound,
    UnknownField,
    UnknownIdentifier,
    UnknownMember,
    UnknownRoutine,
    UnsatisfiedForwardDeclaration,
    ValueExpected,
    ValueExpectedButTypeFound,
    VarParameterTypesDiffer,
    VariableExpected,
    VariableNeverUsed,
};

// The text of a message, arguments not filled in.
QString compilerText(CompilerText text);

} // namespace tarvex::script
