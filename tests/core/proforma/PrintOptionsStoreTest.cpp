/*
 * Checks that PrintOptionsStore reads and writes print options and named profiles under a
 * per-component group of an INI file kept in a temporary folder. Each store is bound to a
 * QSettings object, a component key and the defaults it falls back to. Saving, syncing and opening
 * a second QSettings on the same file show that the values survive a re-read. Stored values that
 * are damaged fall back to the defaults, and the page-number mark helpers are checked on their
 * own.
 */
#include "proforma/PrintOptionsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvex::proforma {
namespace {

class PrintOptionsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    // Declared after dir, so the folder exists when the INI path is built from it.
    QSettings settings{dir.filePath(QStringLiteral("tvx.ini")), QSettings::IniFormat};
};

TEST_F(PrintOptionsStoreTest, NothingStoredGivesTheShippedOptions)
{
    PrintOptionsStore proforma(settings, PrintOptionsStore::proformaComponent(),
                               PrintOptions::proformaDefaults());
    EXPECT_EQ(proforma.load(), PrintOptions::proformaDefaults());
    const PrintOptions tariffs = PrintOptions::tariffsDefaults();
    EXPECT_EQ(tariffs.orientation, PageOrientation::Landscape);
    EXPECT_EQ(tariffs.pageNumberText, QStringLiteral("page %cp"));
    EXPECT_EQ(PrintOptions::proformaDefaults().headerText, QStringLiteral("Proforma D/A"));
}

TEST_F(PrintOptionsStoreTest, OptionsAndProfilesRoundTripUnderTheComponentKey)
{
    PrintOptionsStore store(settings, PrintOptionsStore::proformaComponent(),
                            PrintOptions::proformaDefaults());
    PrintOptions changed = PrintOptions::proformaDefaults();
    changed.orientation = PageOrientation::Landscape;
    changed.units = MeasureUnits::Inches;
    changed.leftMargin = 1.25;
    changed.headerText = QStringLiteral("D/A for <<VESSEL>>");
    changed.headerFont = FontSpec{QStringLiteral("Courier New"), 12.5, false, true};
    changed.pageNumberPosition = PageNumberPosition::TopCenter;
    changed.pageNumberText = QStringLiteral("%CP/%NP");
    changed.footerFirstPageOnly = true;
    // save writes the options in force, and saveProfile writes a named copy beside them.
    store.save(changed);
    store.saveProfile(QStringLiteral("Proforma"), changed);
    // "/" separates groups in QSettings keys, so this profile is listed as "Wide_Paper", while
    // loadProfile still accepts the name with the slash.
    store.saveProfile(QStringLiteral("Wide/Paper"), PrintOptions::proformaDefaults());
    // Flushes to the file, so the second QSettings below reads what was written.
    settings.sync();

    // The registry's "\\Software\\Brantok\\TVX\\1.00\\Print\\ProformaPrint" is this settings group.
    EXPECT_EQ(settings.value(QStringLiteral("1.00/Print/ProformaPrint/HeaderText")).toString(),
              changed.headerText);

    QSettings reread(dir.filePath(QStringLiteral("tvx.ini")), QSettings::IniFormat);
    PrintOptionsStore again(reread, PrintOptionsStore::proformaComponent(), PrintOptions::proformaDefaults());
    EXPECT_EQ(again.load(), changed);
    EXPECT_EQ(again.profileNames(), QStringList({QStringLiteral("Proforma"), QStringLiteral("Wide_Paper")}));
    EXPECT_EQ(again.loadProfile(QStringLiteral("Wide/Paper")), PrintOptions::proformaDefaults());
    again.removeProfile(QStringLiteral("Proforma"));
    EXPECT_FALSE(again.hasProfile(QStringLiteral("Proforma")));
    EXPECT_EQ(again.loadProfile(QStringLiteral("Proforma")), changed)
        << "a missing profile gives the options in force";

    // The other component keeps its own options.
    PrintOptionsStore tariffs(reread, PrintOptionsStore::tariffsComponent(), PrintOptions::tariffsDefaults());
    // Both components share one file, yet the tariffs group still holds nothing and loads its
    // defaults.
    EXPECT_EQ(tariffs.load(), PrintOptions::tariffsDefaults());
}

TEST_F(PrintOptionsStoreTest, DamagedValuesFallBackToTheDefaults)
{
    // An out-of-range orientation, a non-numeric margin, a negative font size and zero copies:
    // load returns exactly the defaults, so none of them is taken.
    settings.setValue(QStringLiteral("1.00/Print/TariffsPrint/Orientation"), 7);
    settings.setValue(QStringLiteral("1.00/Print/TariffsPrint/MarginLeft"), QStringLiteral("wide"));
    settings.setValue(QStringLiteral("1.00/Print/TariffsPrint/HeaderFont/Size"), -3);
    settings.setValue(QStringLiteral("1.00/Print/TariffsPrint/Copies"), 0);
    PrintOptionsStore store(settings, PrintOptionsStore::tariffsComponent(), PrintOptions::tariffsDefaults());
    EXPECT_EQ(store.load(), PrintOptions::tariffsDefaults());
}

TEST(PageNumberText, ReplacesBothMarksInAnyCase)
{
    // %cp is replaced by the current page and %np by the page count, in any letter case.
    EXPECT_EQ(expandPageNumberText(QStringLiteral("page %cp of %np"), 3, 3), QStringLiteral("page 3 of 3"));
    EXPECT_EQ(expandPageNumberText(QStringLiteral("%CP/%Np"), 2, 10), QStringLiteral("2/10"));
    // True only when the text contains %np, in any case.
    EXPECT_TRUE(needsPageCount(QStringLiteral("of %NP")));
    EXPECT_FALSE(needsPageCount(QStringLiteral("page %cp")));
}

} // namespace
} // namespace tarvex::proforma
