#include "EstimateFixture.h"
#include "SampleData.h"

#include "wizard/CallDescription.h"
#include "wizard/EstimateReport.h"

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::calc;
using namespace tarvex::wizard;
using namespace tarvex::calc::test;

// Sample calls over the Constantza tariffs with only the automatic ticks, against totals worked out by
// hand. The script of PU30 (waste fee by GT class) is stood in for by its hand-computed result.
TEST(SampleCalls, TotalsWorkedOutByHand)
{
    const QString folder = sampleFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "sample data not found";
    struct Case
    {
        const char* vessel;
        const char* pu30;                   // the script's result, "" when PU30 does not apply
        std::array<const char*, 12> totals; // efr_PA, Q, B, P, TM, NA, SC, PU, ST, AF, AG, GT
    };
    const Case cases[] = {
        // Sulina Trader, RiverCargo-sp <uti>, 3 days, GT 1850, LOA 110:
        //  PA  PA15 0.10 x 1850 = 185.00; PA20 0.011 x 1850 = 20.35 -> floor 25          = 210.00
        //  Q   Q13 0.42 x 3 days x 110 m = 138.60                                          = 138.60
        //  B   B11 0.006 x 3 x 1850 = 33.30                                                =  33.30
        //  P   P16 90 + min(1) group of P19 203.50 and P20 165 -> 165, per movement 255    = 510.00
        //  TM  TM34 0.95 x 110 = 104.50; TM20 0.025 x TTHP 0 (no scenario named), x2       = 209.00
        //  NA  NA14 48 + NA15 62 + NA18 0.02 x 1850 = 37                                   = 147.00
        //  PU  PU16 60                                                                     =  60.00
        //  AF  A10 560 + A21 110 + A22 85                                                  = 755.00
        {"Sulina Trader",
         "",
         {"210.00", "138.60", "33.30", "510.00", "209.00", "147.00", "0.00", "60.00", "1307.90", "755.00",
          "755.00", "2062.90"}},
        // Aegean Star, B.Carrier <mer>, 06.04.2026 - 11.04.2026 = 6 days, GT 31250, NT 18540, LOA 189.99,
        // TC 54500, residues 12 t:
        //  PA  PA10 0.26 x 31250 = 8125; PA19 185; PA20 0.011 x 31250 = 343.75             = 8653.75
        //  Q   Q10 (2026) 0.032 x 6 x 31250 = 6000 (Q11 is 2027 only)                      = 6000.00
        //  B   B10 0.011 x 6 x 31250                                                       = 2062.50
        //  P   P14 860 + P16 90, per movement 950                                          = 1900.00
        //  TM  TM12 640 x 3 tugs (T2in / T2out named by its remark); TM20 0.025 x 8800 HP = 220;
        //      TM32 (LOA 180-250) 280; the thruster rates x 0; per movement 2420          = 4840.00
        //  NA  NA10 0.038 x 18540 = 704.52; NA12 0.009 x 31250 = 281.25; NA13 0.012 x 31250 = 375;
        //      NA14 48; NA15 62                                                           = 1470.77
        //  PU  PU18 165; PU30 class below 60000 GT: 540, 12 t allowed                      =  705.00
        //  AF  A14 1380; max(3) of A18 0.02 x 54500 = 1090 and A19 781.25 -> 1090; A21 110;
        //      A22 85                                                                     = 2665.00
        {"Aegean Star",
         "540.00",
         {"8653.75", "6000.00", "2062.50", "1900.00", "4840.00", "1470.77", "0.00", "705.00", "25632.02",
          "2665.00", "2665.00", "28297.02"}},
    };
    const char* boxes[12] = {"efr_PA", "efr_Q",  "efr_B",  "efr_P",  "efr_TM", "efr_NA",
                             "efr_SC", "efr_PU", "efr_ST", "efr_AF", "efr_AG", "efr_GT"};
    const QList<QJsonObject> calls = sampleCalls(folder);
    for (const Case& c : cases) {
        Estimate e;
        const auto grids = sampleTariffs(folder);
        for (int s = 0; s < SectionCount; ++s)
            e.grids.at(static_cast<std::size_t>(s)) = grids.at(static_cast<std::size_t>(s));
        if (*c.pu30)
            e.scripts.values[QStringLiteral("PU30")] = QString::fromUtf8(c.pu30);
        writeSampleScenarios(folder, e.folder.path());
        e.wizard->start();
        QJsonObject call;
        for (const QJsonObject& candidate : calls) {
            if (candidate.value(QStringLiteral("efVesselName")).toString() == QLatin1String(c.vessel))
                call = candidate;
        }
        ASSERT_FALSE(call.isEmpty()) << c.vessel;
        EXPECT_EQ(CallDescription::apply(call, *e.wizard), QStringList()) << c.vessel;
        const QJsonObject totals = EstimateReport::totals(*e.model);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(totals.value(QLatin1String(boxes[i])).toString(), QString::fromUtf8(c.totals[i]))
                << c.vessel << " " << boxes[i];
        EXPECT_TRUE(e.prompt.log().empty())
            << c.vessel << ": " << e.prompt.messageTexts().join(QLatin1Char('|')).toStdString();
    }
}
