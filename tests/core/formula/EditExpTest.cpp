/*
 * Tests TEditExp, which holds a formula text, can replace bracketed names with values from a
 * VariableTable, and keeps the result and error code of its last evaluation. Each test builds a
 * table with tableOf and hands it over with SetUseVar and SetVarGrid, then sets the text and calls
 * Value() or ValueText(). Setting the text does not evaluate it, so error state read before the
 * next Value() still belongs to the previous run. The substitution cases fix rules that depend on
 * row order: rows are applied top to bottom, so a value may name a later row but not an earlier
 * one. They also fix case-insensitive names and a bound on growth.
 */
#include "formula/EditExp.h"
#include "TestEnvironment.h"
#include "common/RegionalSettings.h"
#include "formula/VariableTable.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace tarvex {
namespace {

using Rows = std::vector<std::pair<QString, QString>>;

// Rows are added in the given order, which the substitution rules depend on. The caller owns the
// returned table, and the evaluator is only handed its raw pointer.
std::unique_ptr<VariableTable> tableOf(const Rows& rows)
{
    auto table = std::make_unique<VariableTable>();
    for (const auto& [name, value] : rows)
        table->addVariable(name, value);
    return table;
}

// One substitution case: a label for the trace, the table rows, the formula, and the expected
// error code and value. Code 0 means success, and each failing case expects value 0.
struct SubstitutionCase
{
    const char* what;
    Rows rows;
    QString text;
    int code;
    double value;
};

TEST(TEditExp, freshEvaluatorHasNoError)
{
    const TEditExp exp;
    EXPECT_FALSE(exp.HasError());
    // Messages start with a blank, as formulaErrorMessage's table does.
    EXPECT_EQ(exp.ErrorMessage(), QStringLiteral(" No error"));
    EXPECT_EQ(exp.LastValue(), 0.0);
}

TEST(TEditExp, variableSubstitutionRules)
{
    const Rows ab = {{QStringLiteral("A"), QStringLiteral("10")},
                     {QStringLiteral("B"), QStringLiteral("2.5")}};
    // Traces: with A = "[B]+1", [A] becomes [B]+1 and the later row B then gives 2+1 = 3. With B =
    // "[A]", row A has already been passed, so [A] reaches the parser as an unknown bracketed
    // name, code 3. For "[[A]+1" with A = "A]", the first replacement rebuilds "[A]+1" and the
    // second gives "A]+1", where A is an unknown name outside brackets, code 5.
    const std::vector<SubstitutionCase> cases = {
        {"names in either case", ab, QStringLiteral("[a]*[B]"), 0, 25},
        {"every occurrence", ab, QStringLiteral("0+[A]+[A]"), 0, 20},
        {"a name not in the table", ab, QStringLiteral("[C]"), 3, 0},
        {"the total of the fees",
         {{QStringLiteral("PA1"), QStringLiteral("125.50")},
          {QStringLiteral("pa2"), QStringLiteral("80.00")}},
         QStringLiteral("0+[PA1]+[PA2]"),
         0,
         205.5},
        {"a value naming a later row is substituted again",
         {{QStringLiteral("A"), QStringLiteral("[B]+1")}, {QStringLiteral("B"), QStringLiteral("2")}},
         QStringLiteral("[A]"),
         0,
         3},
        {"a value naming an earlier row is not",
         {{QStringLiteral("A"), QStringLiteral("2")}, {QStringLiteral("B"), QStringLiteral("[A]")}},
         QStringLiteral("[B]"),
         3,
         0},
        {"values are inserted as stored and parsed in upper case",
         {{QStringLiteral("A"), QStringLiteral("2e3")}},
         QStringLiteral("[A]/1000"),
         0,
         2},
        {"reading stops at the first row without name",
         {{QStringLiteral("A"), QStringLiteral("1")},
          {QString(), QStringLiteral("5")},
          {QStringLiteral("B"), QStringLiteral("2")}},
         QStringLiteral("[A]+[B]"),
         3,
         0},
        {"a value holding its own key is refused",
         {{QStringLiteral("A"), QStringLiteral("[A]+1")}},
         QStringLiteral("[A]"),
         3,
         0},
        {"its own key in lower case is not its key",
         {{QStringLiteral("A"), QStringLiteral("([a])")}},
         QStringLiteral("[A]"),
         3,
         0},
        {"a key rebuilt around the inserted value is replaced again",
         {{QStringLiteral("A"), QStringLiteral("A]")}},
         QStringLiteral("[[A]+1"),
         5,
         0},
        {"text without brackets is left alone", ab, QStringLiteral("2*3"), 0, 6},
    };
    // Each case gets a fresh table and evaluator, so no error or earlier substitution carries into
    // the next case.
    for (const SubstitutionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto table = tableOf(c.rows);
        TEditExp exp;
        exp.SetUseVar(true);
        exp.SetVarGrid(table.get());
        exp.SetText(c.text);
        EXPECT_EQ(exp.Value(), c.value);
        EXPECT_EQ(exp.ErrorCode(), c.code);
        EXPECT_EQ(exp.Text(), c.text); // the working copy is the evaluator's own
    }
}

TEST(TEditExp, substitutionThatWouldGrowWithoutBoundIsRefused)
{
    // Every row doubles the text: 2^30 copies would be far too many.
    Rows rows;
    // Row Vi holds [Vi+1]+[Vi+1], so every row passed doubles the number of names, and only V30
    // ends the chain with 1.
    for (int i = 0; i < 30; ++i)
        rows.emplace_back(QStringLiteral("V%1").arg(i), QStringLiteral("[V%1]+[V%1]").arg(i + 1));
    rows.emplace_back(QStringLiteral("V30"), QStringLiteral("1"));
    const auto table = tableOf(rows);
    TEditExp exp;
    exp.SetUseVar(true);
    exp.SetVarGrid(table.get());
    exp.SetText(QStringLiteral("[V0]"));
    EXPECT_EQ(exp.Value(), 0.0);
    EXPECT_EQ(exp.ErrorCode(), 3);

    // Ten doublings stay well within the limits.
    exp.SetText(QStringLiteral("[V20]"));
    // [V20] passes rows V20 to V29, ten doublings, and ends as 1024 ones summed by V30. The same
    // evaluator is reused after the refusal, and this evaluation replaces its error state.
    EXPECT_EQ(exp.Value(), 1024.0);
}

// [A] resolves only with UseVar on and a table that has a data row; otherwise the bracketed name
// goes to the parser unchanged and fails with code 3.
TEST(TEditExp, variablesNeedUseVarAGridOfThreeColumnsAndADataRow)
{
    const auto table = tableOf({{QStringLiteral("A"), QStringLiteral("10")}});
    TEditExp exp;
    exp.SetText(QStringLiteral("[A]"));
    exp.SetVarGrid(table.get());
    EXPECT_EQ(exp.Value(), 0.0) << "UseVar is off by default";
    EXPECT_EQ(exp.ErrorCode(), 3);
    exp.SetUseVar(true);
    EXPECT_EQ(exp.Value(), 10.0);

    // A table with no rows gives nothing to substitute, so [A] stays and fails.
    const auto empty = tableOf({});
    exp.SetVarGrid(empty.get());
    EXPECT_EQ(exp.Value(), 0.0);
    EXPECT_EQ(exp.ErrorCode(), 3);

    {
        // The table is destroyed at the end of this block; the check below expects the evaluator
        // to have dropped its pointer to it.
        auto gone = tableOf({{QStringLiteral("A"), QStringLiteral("10")}});
        exp.SetVarGrid(gone.get());
    }
    EXPECT_EQ(exp.VarGrid(), nullptr) << "a destroyed grid is no longer referenced";
    // ErrorCode is read before Value here, so it still reports the evaluation against the empty
    // table.
    EXPECT_EQ(exp.ErrorCode(), 3);
    EXPECT_EQ(exp.Value(), 0.0);
}

// Only Value() updates the stored result, and each instance keeps its own result.
TEST(TEditExp, lastResultStaysUntilTheNextEvaluation)
{
    TEditExp exp;
    exp.SetText(QStringLiteral("1/0"));
    EXPECT_EQ(exp.Value(), 0.0);
    exp.SetText(QStringLiteral("2+2")); // setting the text does not evaluate
    EXPECT_TRUE(exp.HasError());
    EXPECT_EQ(exp.ErrorMessage(), QStringLiteral(" Division by zero"));

    TEditExp other; // evaluations of another instance do not touch this one
    other.SetText(QStringLiteral("ABC"));
    other.Value();
    // 9 is the division by zero left from 1/0; 5 is ABC read as an unknown name.
    EXPECT_EQ(exp.ErrorCode(), 9);
    EXPECT_EQ(other.ErrorCode(), 5);

    EXPECT_EQ(exp.Value(), 4.0);
    EXPECT_FALSE(exp.HasError());
    EXPECT_EQ(exp.ErrorMessage(), QStringLiteral(" No error"));
}

// ValueText expects a point as decimal mark whatever the regional settings and the default QLocale
// say. It uses the mask when one is set and the 15-significant-digit general form otherwise, and
// after an error it formats 0 with the mask.
TEST(TEditExp, valueTextUsesTheMaskAndIgnoresRegionalSettings)
{
    RegionalSettings comma = RegionalSettings::machine();
    comma.decimalSeparator = u',';
    comma.thousandsSeparator = u'.';
    const ScopedRegionalSettings scoped(comma);
    const QLocale previous;
    // A German default locale would give a decimal comma to locale-driven formatting, which the
    // checks below rule out.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    TEditExp exp;
    exp.SetText(QStringLiteral("2PI"));
    EXPECT_EQ(exp.ValueText(), QStringLiteral("6.28318530717959"));
    exp.SetMask(QStringLiteral("0.00"));
    EXPECT_EQ(exp.ValueText(), QStringLiteral("6.28"));
    exp.SetText(QStringLiteral("1/0"));
    EXPECT_EQ(exp.ValueText(), QStringLiteral("0.00"));
    EXPECT_TRUE(exp.HasError());

    // The default locale is process-wide, so it is put back for the tests that follow.
    QLocale::setDefault(previous);
}

} // namespace
} // namespace tarvex
