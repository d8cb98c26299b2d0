#include "EstimateFixture.h"

#include "common/DateFormat.h"
#include "common/Period.h"
#include "tariffs/ValidityPeriod.h"

#include <gtest/gtest.h>

namespace tarvex::calc::test {
namespace {

// Two-digit years read the same wherever a date is typed: in the period picker, in the call period of the
// estimate and in a tariff's validity cell. They fall in 1980 to 2079.
TEST(DateReading, TwoDigitYearsFallIn1980To2079Everywhere)
{
    const struct
    {
        const char* text;
        int year; // 0: not a date
    } cases[] = {
        {"01.03.49", 2049}, {"01.03.50", 2050}, {"01.03.79", 2079},   {"01.03.80", 1980},
        {"01.03.99", 1999}, {"01.03.00", 2000}, {"01.03.2049", 2049}, {"01.03.1980", 1980},
        {"01.03.049", 0},   {"001.03.49", 0},
    };
    const ScopedRegionalSettings regional(dayMonthYear());
    for (const auto& c : cases) {
        const QString date = QString::fromLatin1(c.text);
        const QDate expected = c.year ? QDate(c.year, 3, 1) : QDate();

        const auto picked = DateFormat::machine().parse(date);
        EXPECT_EQ(picked.value_or(QDate()), expected) << "period picker " << c.text;

        const auto call = Period::read(date + QStringLiteral(" - ") + date);
        EXPECT_EQ(call ? call->first : QDate(), expected) << "call period " << c.text;
        EXPECT_EQ(call ? call->last : QDate(), expected) << "call period " << c.text;

        const tariffs::ValidityPeriod validity = tariffs::readValidity(date + QStringLiteral(" - ") + date);
        EXPECT_EQ(validity.state == tariffs::ValidityPeriod::State::Dated ? validity.from : QDate(), expected)
            << "validity " << c.text;
    }
}

// The estimate reads the operator's call period with the same rule: a call typed with two-digit years over
// the turn of 2049/2050 counts its days across it.
TEST(DateReading, CallPeriodOverTheTurnOf2049)
{
    Estimate e;
    e.model->callPeriod = QStringLiteral("30.12.49 - 02.01.50");
    e.model->setField(wizard::Field::VesselGT, 1000);
    e.model->setField(wizard::Field::VesselLOA, 100);
    e.model->setField(wizard::Field::VesselNT, 500);
    e.model->refreshInputValues();
    EXPECT_EQ(e.model->variables().firstDay, QDate(2049, 12, 30));
    EXPECT_EQ(e.model->variables().lastDay, QDate(2050, 1, 2));
    EXPECT_EQ(e.model->variables().days, 4);
}

} // namespace
} // namespace tarvex::calc::test
