// The basis of every fee line of every sample call, as `estimate --json --basis` gives it, checked against
// the formula evaluator and the fee it explains.
#include "CliRun.h"
#include "SampleData.h"
#include "TestEnvironment.h"

#include "TestText.h"
#include "calc/CalcText.h"
#include "calc/EditExpEvaluator.h"
#include "common/RegionalSettings.h"
#include "wizard/FeeBasisReport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

QJsonObject jsonOf(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The default tariffs (with their scripts), the sample tugs scenarios and the six sample calls.
class FeeBasisCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(tariffs))
            GTEST_SKIP() << "no default tariffs at " << tariffs.toStdString();
        const QString samples = calc::test::sampleFolder();
        ASSERT_FALSE(samples.isEmpty());
        calc::test::writeSampleScenarios(samples, data.path());
        for (const QJsonObject& call : calc::test::sampleCalls(samples)) {
            const QString path = work.filePath(call.value(s("efVesselName")).toString() + s(".json"));
            test::writeBytes(path, QJsonDocument(call).toJson());
            calls.append(path);
        }
    }

    test::CliRun estimate(const QString& call, const QStringList& more) const
    {
        return test::runCli(QStringList{s("estimate"), s("--tariffs"), tariffs, s("--call"), call,
                                        s("--data-dir"), data.path()} +
                            more);
    }

    // Every fee entry of every slot with its vessel and slot, as `--json --basis` gives them.
    struct Fee
    {
        QString vessel;
        int slot = 0;
        QJsonObject entry;
    };
    QList<Fee> feesOfEveryCall() const
    {
        QList<Fee> fees;
        for (const QString& call : calls) {
            const test::CliRun run = estimate(call, {s("--json"), s("--basis")});
            EXPECT_EQ(run.code, 0) << call.toStdString() << ": " << run.err.toStdString();
            for (const QJsonValue& slot : jsonOf(run.out).value(s("slots")).toArray()) {
                for (const QJsonValue& fee : slot.toObject().value(s("fees")).toArray())
                    fees.append({QFileInfo(call).completeBaseName(), slot.toObject().value(s("slot")).toInt(),
                                 fee.toObject()});
            }
        }
        return fees;
    }

    ScopedRegionalSettings regional{test::dayMonthYear()};
    const QString tariffs = s(TARVEX_DEFAULT_TARIFFS);
    QTemporaryDir data;
    QTemporaryDir work;
    QStringList calls;
};

} // namespace

// For every line of every sample call: the substituted formula evaluates to the value; the amount follows
// from the value, the floor and the rounding, or from the change recorded; the rate times what the charge
// base counts is the value.
TEST_F(FeeBasisCommandTest, EveryLineOfEverySampleCallExplainsItsAmount)
{
    ASSERT_EQ(calls.size(), 6);
    const QList<Fee> fees = feesOfEveryCall();
    ASSERT_GT(fees.size(), 60);
    calc::EditExpEvaluator evaluator;
    for (const Fee& fee : fees) {
        const QJsonObject basis = fee.entry.value(s("basis")).toObject();
        const std::string where = fee.vessel.toStdString() + " slot " + std::to_string(fee.slot) + " " +
                                  fee.entry.value(s("code")).toString().toStdString();
        ASSERT_FALSE(basis.isEmpty()) << where;
        EXPECT_EQ(basis.value(s("code")), fee.entry.value(s("code"))) << where;

        const calc::FormulaResult evaluated = evaluator.evaluate(basis.value(s("substituted")).toString());
        EXPECT_FALSE(evaluated.hasError()) << where;
        const double value = basis.value(s("value")).toDouble();
        EXPECT_EQ(evaluated.value, value) << where;

        const QJsonValue floor = basis.value(s("floor"));
        const bool floorApplied = floor.isDouble() && floor.toDouble() > value;
        EXPECT_EQ(basis.value(s("floorApplied")).toBool(), floorApplied) << where;
        EXPECT_EQ(basis.value(s("rounding")).toString(), s("2 decimals, halves away from zero")) << where;
        const QString computed = calc::text::fixed2(floorApplied ? floor.toDouble() : value);
        const QJsonArray changes = basis.value(s("changes")).toArray();
        const QString charged =
            changes.isEmpty() ? computed : changes.last().toObject().value(s("amount")).toString();
        EXPECT_EQ(fee.entry.value(s("fee")).toString(), charged) << where;
        EXPECT_EQ(basis.value(s("amount")).toString(), charged) << where;
        if (!changes.isEmpty()) {
            EXPECT_NE(charged, computed) << where << ": a change that changed nothing";
        }

        const QJsonArray quantity = basis.value(s("quantity")).toArray();
        EXPECT_EQ(basis.value(s("chargeBase")).toString() == s("per call"), quantity.isEmpty()) << where;
        if (basis.value(s("rate")).isDouble()) {
            double product = basis.value(s("rate")).toDouble();
            for (const QJsonValue& q : quantity)
                product *= q.toObject().value(s("value")).toDouble();
            EXPECT_NEAR(product, value, 1e-9 * std::max(1.0, std::abs(value))) << where;
        }
        const bool isScript =
            basis.value(s("formula")).toString().trimmed().compare(s("script"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(basis.value(s("script")).isObject(), isScript) << where;
        EXPECT_FALSE(basis.value(s("matched"))
                         .toObject()
                         .value(s("vesselType"))
                         .toObject()
                         .value(s("vessel"))
                         .toString()
                         .isEmpty())
            << where;
        EXPECT_FALSE(basis.value(s("text")).toString().isEmpty()) << where;
    }
}

// Lines whose basis says more than rate times quantity, worked out by hand from the sample tariffs.
TEST_F(FeeBasisCommandTest, FloorsGroupsScriptsAndValidityByHand)
{
    const struct
    {
        const char* vessel;
        const char* code;
        const char* text;
    } cases[] = {
        // 0.011 x 1850 GT = 20.35, below the floor of 25.
        {"Sulina Trader", "PA20", "0.011 Euro per GT × 1 850 GT = 20.35, not less than 25.00: 25.00 charged"},
        // The min(1) group of P19 (203.50) and P20 (165.00) keeps P20, on each movement.
        {"Sulina Trader", "P19", "0.11 Euro per GT × 1 850 GT = 203.50; group min(1) keeps P20: 0.00"},
        {"Sulina Trader", "P20", "165.00 per call"},
        // Q10 is valid in 2026 only: 3 of the 7 days of a call over the year end.
        {"Danube Pioneer", "Q10", "0.032 Euro per day per GT × 3 days × 4 460 GT = 428.16"},
        {"Danube Pioneer", "Q11", "0.034 Euro per day per GT × 4 days × 4 460 GT = 606.56"},
        {"Tomis Horizon", "PU30", "script PU30: 754.00 per call"},
        // Q12: 3 days, then +50% from the 4th day.
        {"Tomis Horizon", "Q12", "0.04 × (3 + 1.5 × 1) = 0.18 Euro per GT × 29 800 GT = 5 364.00"},
        // The towage rate grows with the GT: 520 + 0.006 x 40541, for each of three tugs.
        {"Marmara Express", "TM13", "520 + 0.006 × 40541.00 = 763.246 Euro per tug × 3 tugs = 2 289.74"},
    };
    const QList<Fee> fees = feesOfEveryCall();
    for (const auto& c : cases) {
        bool found = false;
        for (const Fee& fee : fees) {
            if (fee.vessel != s(c.vessel) || fee.entry.value(s("code")).toString() != s(c.code))
                continue;
            found = true;
            EXPECT_EQ(fee.entry.value(s("basis")).toObject().value(s("text")).toString(), s(c.text))
                << c.vessel << " " << c.code;
        }
        EXPECT_TRUE(found) << c.vessel << " " << c.code;
    }
}

// The basis is only added: without --basis the JSON is what it always was, and with it the rest of the
// JSON is byte for byte the same.
TEST_F(FeeBasisCommandTest, BasisIsOnlyAdded)
{
    for (const QString& call : calls) {
        const test::CliRun plain = estimate(call, {s("--json")});
        const test::CliRun withBasis = estimate(call, {s("--json"), s("--basis")});
        ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
        EXPECT_FALSE(plain.out.contains(s("\"basis\""))) << call.toStdString();
        EXPECT_TRUE(withBasis.out.contains(s("\"basis\""))) << call.toStdString();
        QJsonObject stripped = jsonOf(withBasis.out);
        wizard::FeeBasisReport::removeFrom(stripped);
        EXPECT_EQ(QString::fromUtf8(QJsonDocument(stripped).toJson(QJsonDocument::Indented)), plain.out)
            << call.toStdString();
    }
    const test::CliRun refused = estimate(calls.first(), {s("--basis")});
    EXPECT_EQ(refused.code, 2);
    EXPECT_TRUE(refused.err.contains(s("--basis goes with --json"))) << refused.err.toStdString();
}
