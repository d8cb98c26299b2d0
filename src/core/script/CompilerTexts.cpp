/*
 * Maps each CompilerText value to its English message through a table whose position equals the
 * enumerator's value. The table rows carry their ids only so that inOrder can check at compile
 * time that row k holds id k; an enumerator inserted or reordered without a matching row then
 * fails the build. compilerText indexes the table by the enumerator and converts the stored
 * Latin-1 text to a QString.
 */
#include "CompilerTexts.h"

#include <array>
#include <iterator>

namespace tarvex::script {

namespace {

// Pairs an id with its message; lookup goes by position alone, and the id serves the order check.
struct Entry
{
    CompilerText id;
    const char* text;
};

// In the order of the enumeration; the check below keeps the two in step.
constexpr Entry texts[] = {
    {CompilerText::ArrayStringOrOrdinalExpected, "Array, string or ordinal type expected"},
    {CompilerText::ArrayTypeRequired, "Array type required"},
    {CompilerText::BooleanExpressionExpected, "Boolean expression expected"},
    {CompilerText::BreakOutsideLoop, "BREAK or CONTINUE outside of a loop"},
    {CompilerText::CannotAssignTo, "Cannot assign to '%1'"},
    {CompilerText::ConstantExpressionExpected, "Constant expression expected"},
    {CompilerText::ConstantIndexOutOfBounds, "Constant index %1 is out of bounds"},
    {CompilerText::ConstantOrdinalExpected, "Constant ordinal expression expected"},
    {CompilerText::DataTypeTooLarge, "Data type too large"},
    {CompilerText::DeclarationDiffers, "Declaration of '%1' differs from previous declaration"},
    {CompilerText::DuplicateCaseLabel, "Duplicate case label"},
    {CompilerText::DuplicateIdentifier, "Duplicate identifier '%1'"},
    {CompilerText::DynArrayOrStringVariableExpected, "Dynamic array or string variable expected"},
    {CompilerText::ExitValueOutsideFunction, "Exit with a value is only allowed in a function"},
    {CompilerText::ForVariableNotLocal, "For loop control variable must be a local variable"},
    {CompilerText::ForVariableNotOrdinal, "For loop control variable must have an ordinal type"},
    {CompilerText::FormatArgumentsExpected, "Format expects a pattern and an argument list in brackets"},
    {CompilerText::FormatCannotShowType, "Format cannot show a value of type '%1'"},
    {CompilerText::HighBoundBelowLowBound, "High bound is below the low bound"},
    {CompilerText::IncompatibleTypes, "Incompatible types: '%1' and '%2'"},
    {CompilerText::IntegerExpressionExpected, "Integer expression expected"},
    {CompilerText::IntegerOperandsExpected, "Integer operands expected"},
    {CompilerText::InvalidNumberOfParameters, "Invalid number of parameters"},
    {CompilerText::InvalidTypeCast, "Invalid type cast"},
    {CompilerText::LeftSideNotAssignable, "Left side cannot be assigned to"},
    {CompilerText::NotARoutine, "'%1' is not a routine"},
    {CompilerText::NumericExpressionExpected, "Numeric expression expected"},
    {CompilerText::ObjectsNotDeclarable, "Objects cannot be declared by scripts"},
    {CompilerText::OneInitialisedVariableOnly, "Only one global variable can be initialised"},
    {CompilerText::OpenArrayOutsideFormat, "Open array constants are only allowed as Format's arguments"},
    {CompilerText::OperatorNotApplicable, "Operator not applicable to this operand type"},
    {CompilerText::OrdinalExpressionExpected, "Ordinal expression expected"},
    {CompilerText::OrdinalVariableExpected, "Ordinal variable expected"},
    {CompilerText::ParenExpectedAfter, "'(' expected after '%1'"},
    {CompilerText::ProcedureHasNoValue, "Procedure has no value"},
    {CompilerText::PropertyTakesNoParameters, "Property '%1' takes no parameters"},
    {CompilerText::RecordExpected, "Record expected"},
    {CompilerText::RecordOrObjectExpected, "Record or object expected before '.%1'"},
    {CompilerText::RoutineExpected, "Routine expected"},
    {CompilerText::SetElementOutOfRange, "Set element out of range"},
    {CompilerText::SetsAreNotSupported, "Sets are not supported"},
    {CompilerText::StatementExpected, "Statement expected"},
    {CompilerText::TypeExpectedButFound, "Type expected but '%1' found"},
    {CompilerText::UnknownField, "Unknown field '%1'"},
    {CompilerText::UnknownIdentifier, "Unknown identifier '%1'"},
    {CompilerText::UnknownMember, "Unknown member '%1' of %2"},
    {CompilerText::UnknownRoutine, "Unknown routine"},
    {CompilerText::UnsatisfiedForwardDeclaration, "Unsatisfied forward declaration '%1'"},
    {CompilerText::ValueExpected, "Value expected"},
    {CompilerText::ValueExpectedButTypeFound, "Value expected but type '%1' found"},
    {CompilerText::VarParameterTypesDiffer, "Types of actual and formal var parameters must be identical"},
    {CompilerText::VariableExpected, "Variable expected"},
    {CompilerText::VariableNeverUsed, "Variable '%1' never used"},
};

// Walks the table and fails at the first row whose id differs from its position. Were
// BooleanExpressionExpected (value 2) placed first, texts[0].id would be 2, not 0, and the
// static_assert below would stop the build.
constexpr bool inOrder()
{
    for (std::size_t k = 0; k < std::size(texts); ++k) {
        if (static_cast<std::size_t>(texts[k].id) != k)
            return false;
    }
    return true;
}
static_assert(inOrder(), "the compiler's texts must follow the order of CompilerText");

} // namespace

// The enumerator's value is the row number: BreakOutsideLoop is 3, so it reads texts[3].
// Placeholders such as %1 stay in the text for the caller's arg, as in CannotAssignTo with the
// target's name.
QString compilerText(CompilerText text)
{
    return QString::fromLatin1(texts[static_cast<std::size_t>(text)].text);
}

} // namespace tarvex::script
