/*
 * Tests SettingsModel, which holds the settings window's values by control name. create fills in
 * defaults and repairs bad stored values, and accept writes the values through QSettings. Single
 * values are stored as text under "1.00/FmSettings/Values/<control>" and name lists under
 * "1.00/MRU/...". Each test clears the application's settings store before and after it, and gives
 * create a temporary data folder for its default tariffs file. The typed keys in settings::keys
 * name the same controls, so both ways of access must store and read the same values.
 */
#include "settings/SettingsModel.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tarvex::settings::FontSetting;
using tarvex::settings::NameList;
using tarvex::settings::ProformaTemplates;
using tarvex::settings::SettingsModel;

namespace {

using tarvex::testtext::s;

// Every test starts from an empty store.
class SettingsModelTest : public ::testing::Test
{
protected:
    // The store is cleared after the test as well, so no test leaves its values behind.
    void SetUp() override { store().clear(); }
    void TearDown() override { store().clear(); }

    static QSettings& store()
    {
        // One QSettings instance serves all the helpers; sync() is called on each use so it picks
        // up what the models wrote through their own instances.
        static QSettings settings;
        settings.sync();
        return settings;
    }
    static QVariant stored(const char* key)
    {
        QSettings settings;
        // A fresh QSettings on each call reads what accept has just written to the store.
        return settings.value(s(key));
    }

    // Each test gets a new temporary folder as the data path for create.
    QTemporaryDir data;
};

} // namespace

TEST_F(SettingsModelTest, FirstStartGivesTheDefaults)
{
    SettingsModel model;
    // create returns the tariffs path; with nothing stored it is Default.trf in the data folder.
    const QString path = model.create(data.path());

    EXPECT_EQ(path, data.path() + s("/Default.trf"));
    EXPECT_EQ(model.text(s("efTariffsPath")), path);
    // Drop-down values are read back as item texts; the export item keeps its inner spaces.
    EXPECT_EQ(model.itemText(s("cbxDADefExport")), s("PDF,    Portable Doc.Format"));
    EXPECT_EQ(model.itemText(s("cbxFontExport")), s("Arial (Helvetica)"));
    EXPECT_EQ(model.itemText(s("cbxFontSizeExport")), s("10"));
    EXPECT_EQ(model.itemText(s("cbxDAUniqId")), s("GT.LOA.TC.TYPE"));
    EXPECT_EQ(model.number(s("sefMinAutoSave")), 5);
    EXPECT_EQ(model.text(s("efCurrName")), s("Euro"));

    struct Box
    {
        const char* name;
        bool checked;
    };
    // In each header/footer radio pair exactly one button is checked by default.
    const Box boxes[] = {
        {"cbfTSAutoSave", true},      {"cbfSaveColWidths", true},  {"cbfAutoSizeColWidths", false},
        {"cbfPrintINTR", true},       {"cbfPrintNOTE", true},      {"cbfExplicitFormula", true},
        {"cbfSectAsTitle", false},    {"cbfSectRightAlign", true}, {"cbfSectPrintZero", false},
        {"cbfTSPrintLogo", false},    {"rbfTSLogoHdr", true},      {"rbfTSLogoFtr", false},
        {"cbfTSPrintBW", true},       {"cbfDAPrintLogo", false},   {"rbfDALogoHdr", true},
        {"cbfExportOnFinish", false}, {"cbfPrintChart", false},
    };
    for (const Box& box : boxes)
        EXPECT_EQ(model.isChecked(s(box.name)), box.checked) << box.name;

    // The introduction font defaults to a default-constructed FontSetting, while the section font
    // is bold.
    EXPECT_EQ(model.font(s("IntrFontDlg")), FontSetting{});
    EXPECT_TRUE(model.font(s("SectFontDlg")).bold);

    // By default the introduction has seven lines ending with a blank one. The item template has
    // two lines: a bullet (U+2022) line and an indented "calculated by" line. The section template
    // is one line of placeholders, the note is empty, and the ending has four lines starting with
    // a blank.
    const ProformaTemplates& t = model.templates();
    EXPECT_EQ(t.introduction.size(), 7);
    EXPECT_EQ(t.introduction.last(), QString());
    EXPECT_EQ(t.item.size(), 2);
    EXPECT_TRUE(t.item.first().startsWith(QChar(0x2022)));
    EXPECT_TRUE(t.item.last().startsWith(s("         calculated by:")));
    EXPECT_EQ(t.section, QStringList{s(">>  <<SECTION_NAME>>  =  <<SECTION_TOTAL>>")});
    EXPECT_TRUE(t.note.isEmpty());
    EXPECT_EQ(t.ending, (QStringList{QString(), s("Looking forward for a good cooperation,"),
                                     s("Best regards,"), s("<<USER_NAME>> - <<AGENCY_NAME>>")}));
}

TEST_F(SettingsModelTest, AcceptedValuesAreStoredAsTextsAndComeBack)
{
    // The stored tariffs path must name an existing file, since a path to a missing file is
    // replaced by the default.
    QFile existing(data.filePath(s("Port.trf")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    {
        SettingsModel model;
        model.create(data.path());
        model.setValue(s("efTariffsPath"), existing.fileName());
        model.setValue(s("cbfTSAutoSave"), false);
        model.setValue(s("sefMinAutoSave"), 12);
        // Checking the footer radio button unchecks the header button, which is stored as "0".
        model.setValue(s("rbfTSLogoFtr"), true);
        // Drop-downs are stored by item index, check boxes as "1" or "0", and numbers in decimal.
        model.setValue(s("cbxDADefExport"), 3);
        // A memo's text, separated by CRLF, comes back as template lines.
        model.setValue(s("mmNOTE"), s("line one\r\nline two"));
        FontSetting f;
        f.name = s("Times New Roman");
        f.size = 12;
        f.italic = true;
        model.setFont(s("NoteFontDlg"), f);
        // The model is destroyed after accept, so only the store carries the values into the
        // second model.
        EXPECT_TRUE(model.accept().ok());
    }
    EXPECT_EQ(stored("1.00/FmSettings/Values/cbfTSAutoSave"), s("0"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/sefMinAutoSave"), s("12"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/rbfTSLogoHdr"), s("0"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/cbxDADefExport"), s("3"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/NoteFontDlg_Name"), s("Times New Roman"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/NoteFontDlg_Italic"), s("1"));

    SettingsModel again;
    // The stored file exists, so create returns it instead of the default.
    EXPECT_EQ(again.create(data.path()), existing.fileName());
    EXPECT_FALSE(again.isChecked(s("cbfTSAutoSave")));
    EXPECT_EQ(again.number(s("sefMinAutoSave")), 12);
    EXPECT_TRUE(again.isChecked(s("rbfTSLogoFtr")));
    EXPECT_FALSE(again.isChecked(s("rbfTSLogoHdr")));
    EXPECT_EQ(again.itemIndex(s("cbxDADefExport")), 3);
    EXPECT_EQ(again.templates().note, (QStringList{s("line one"), s("line two")}));
    EXPECT_EQ(again.font(s("NoteFontDlg")).size, 12);
    EXPECT_TRUE(again.font(s("NoteFontDlg")).italic);
}

TEST_F(SettingsModelTest, StartUpRepairsMissingOrOutOfRangeValues)
{
    // Each stored value is either out of range or not readable at all.
    store().setValue(s("1.00/FmSettings/Values/efTariffsPath"), data.filePath(s("gone.trf")));
    store().setValue(s("1.00/FmSettings/Values/sefMinAutoSave"), s("99"));
    store().setValue(s("1.00/FmSettings/Values/cbxDADefExport"), s("-1"));
    store().setValue(s("1.00/FmSettings/Values/cbxFontExport"), s("7"));
    store().setValue(s("1.00/FmSettings/Values/cbxFontSizeExport"), s("5"));
    store().setValue(s("1.00/FmSettings/Values/cbfPrintNOTE"), s("garbage"));
    store().sync();

    SettingsModel model;
    // gone.trf does not exist, so create falls back to Default.trf.
    EXPECT_EQ(model.create(data.path()), data.path() + s("/Default.trf"));
    // 99 is clamped to the upper limit 15 instead of being reset. An export index of -1 becomes 1,
    // font index 7 and size index 5 go back to their default texts, and "garbage" reads as
    // checked.
    EXPECT_EQ(model.number(s("sefMinAutoSave")), 15);
    EXPECT_EQ(model.itemIndex(s("cbxDADefExport")), 1);
    EXPECT_EQ(model.itemText(s("cbxFontExport")), s("Arial (Helvetica)"));
    EXPECT_EQ(model.itemText(s("cbxFontSizeExport")), s("10"));
    EXPECT_TRUE(model.isChecked(s("cbfPrintNOTE")));
    // An unknown control name is refused with false.
    EXPECT_FALSE(model.setValue(s("noSuchControl"), 1));
    // 0 is not refused but raised to the lower limit, 1.
    model.setValue(s("sefMinAutoSave"), 0);
    EXPECT_EQ(model.number(s("sefMinAutoSave")), 1);

    // The limits the window and the command line refuse values by.
    EXPECT_EQ(SettingsModel::limitsText(s("sefMinAutoSave")), s("a whole number from 1 to 15"));
    // The range 1 to 15 includes both ends.
    for (const auto& [value, within] : {std::pair{0, false}, {1, true}, {15, true}, {16, false}})
        EXPECT_EQ(SettingsModel::withinLimits(s("sefMinAutoSave"), value), within) << value;
    // A control without limits accepts any number and has an empty limits text.
    EXPECT_TRUE(SettingsModel::withinLimits(s("efCurrName"), 99));
    EXPECT_TRUE(SettingsModel::limitsText(s("efCurrName")).isEmpty());
}

TEST_F(SettingsModelTest, EmptyTemplatesBringBackEveryDefaultButTwoBoxes)
{
    {
        SettingsModel model;
        model.create(data.path());
        for (const char* memo : {"mmINTR", "mmITEM", "mmSECT"})
            model.setValue(s(memo), QString());
        model.setValue(s("mmNOTE"), s("a note"));
        model.setValue(s("cbfPrintSECT"), false);
        model.setValue(s("cbfExplicitFormula"), false);
        model.setValue(s("cbfSectPrintZero"), true);
        FontSetting courier;
        courier.name = s("Courier New");
        courier.size = 8;
        courier.italic = true;
        model.setFont(s("IntrFontDlg"), courier);
        EXPECT_TRUE(model.accept().ok());
        // The accepted templates stay empty in this model; they are restored only by the next
        // create.
        EXPECT_TRUE(model.templates().introduction.isEmpty());
    }
    SettingsModel model;
    model.create(data.path());
    // After the next create, the introduction is its default again, and the note is back to its
    // empty default even though "a note" was accepted. cbfPrintSECT is checked again, while the
    // other two boxes keep their accepted states. The introduction font gets its default name and
    // size back but stays italic.
    EXPECT_EQ(model.text(s("mmINTR")), ProformaTemplates::defaultIntroduction());
    EXPECT_EQ(model.text(s("mmNOTE")), QString());
    EXPECT_TRUE(model.isChecked(s("cbfPrintSECT")));
    EXPECT_FALSE(model.isChecked(s("cbfExplicitFormula")));
    EXPECT_TRUE(model.isChecked(s("cbfSectPrintZero")));
    const FontSetting intro = model.font(s("IntrFontDlg"));
    EXPECT_EQ(intro.name, s("Arial"));
    EXPECT_EQ(intro.size, 10);
    EXPECT_TRUE(intro.italic); // the style stays
    EXPECT_EQ(model.templates().introduction.size(), 7);
}

TEST_F(SettingsModelTest, TemplateCopiesChangeOnlyOnAccept)
{
    SettingsModel model;
    model.create(data.path());
    // setValue changes only the value; templates() changes on accept, going from four ending lines
    // to just "Bye".
    model.setValue(s("mmENDG"), s("Bye"));
    EXPECT_EQ(model.templates().ending.size(), 4);
    EXPECT_TRUE(model.accept().ok());
    EXPECT_EQ(model.templates().ending, QStringList{s("Bye")});
}

TEST_F(SettingsModelTest, NameListsAreSortedUniqueAndKeptByText)
{
    SettingsModel model;
    model.create(data.path());
    // Each name is set as the list's text and accepted; the list keeps the names sorted and stores
    // the repeated "mike" once.
    for (const char* name : {"mike", "anna", "zoe", "mike"}) {
        NameList texts = model.nameList(s("cbxCrtUser"));
        texts.text = s(name);
        model.setNameList(s("cbxCrtUser"), texts);
        EXPECT_TRUE(model.accept().ok());
    }
    NameList texts = model.nameList(s("cbxCrtUser"));
    EXPECT_EQ(texts.items, (QStringList{s("anna"), s("mike"), s("zoe")}));
    // The selected item follows the last accepted text, "mike", which is at index 1 in the sorted
    // list.
    EXPECT_EQ(texts.selectedItem(), s("mike"));
    // The list is stored as ItemCount, items numbered from 0, and ItemIndex.
    EXPECT_EQ(stored("1.00/MRU/CrtUser/cbxCrtUser/ItemCount"), s("3"));
    EXPECT_EQ(stored("1.00/MRU/CrtUser/cbxCrtUser/2"), s("zoe"));
    EXPECT_EQ(stored("1.00/MRU/CrtUser/cbxCrtUser/ItemIndex"), s("1"));

    SettingsModel again;
    again.create(data.path());
    EXPECT_EQ(again.nameList(s("cbxCrtUser")).selectedItem(), s("mike"));
    // A name list that was never filled starts empty.
    EXPECT_TRUE(again.nameList(s("cbxCrtWorkpt")).items.isEmpty());

    // No accept is needed: clearing writes a count of 0 and removes the item keys at once.
    again.clearNameList(s("cbxCrtUser"));
    EXPECT_EQ(stored("1.00/MRU/CrtUser/cbxCrtUser/ItemCount"), s("0"));
    EXPECT_FALSE(stored("1.00/MRU/CrtUser/cbxCrtUser/0").isValid());
}

// A store that cannot be written is said so, with its path and the reason; the values stay in force.
TEST_F(SettingsModelTest, AFailedStoreIsReportedWithItsPath)
{
    SettingsModel model;
    model.create(data.path());
    // A successful accept gives an empty message.
    EXPECT_EQ(model.accept().message(), QString());

    // A folder in the place of the settings file: no rename can replace it, not even root's.
    const QString file = QSettings().fileName();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    model.setValue(s("sefMinAutoSave"), 9);
    const tarvex::Result<void> stored = model.accept();
    const QString problem = stored.message();
    // The folder is removed before the checks, so a failed expectation leaves nothing behind for
    // later tests.
    QDir(file).removeRecursively();

    EXPECT_FALSE(stored.ok());
    // The message starts with the quoted store path and a colon, and the reason follows.
    EXPECT_TRUE(problem.startsWith(s("The settings could not be saved in \"%1\": ").arg(file)))
        << problem.toStdString();
    // The value stays in the model after the failed write.
    EXPECT_EQ(model.number(s("sefMinAutoSave")), 9);
}

// The typed keys name the stored values as before: a value set through a key is stored under the control's
// name in the same text form ("1"/"0", decimal numbers, the list index), and read back through the key.
TEST_F(SettingsModelTest, TypedKeysKeepTheStoredNamesAndForms)
{
    namespace keys = tarvex::settings::keys;
    using Kind = SettingsModel::Kind;
    const struct
    {
        const char* name;
        Kind kind;
    } declared[] = {{keys::TariffsPath.name, Kind::Edit},
                    {keys::TariffsAutoSave.name, Kind::CheckBox},
                    {keys::MinutesAutoSave.name, Kind::SpinEdit},
                    {keys::UniqueIdPattern.name, Kind::DropDownList},
                    {keys::Operators.name, Kind::NameList},
                    {keys::IntroductionTemplate.name, Kind::Memo},
                    {keys::SectionFont.name, Kind::FontDialog},
                    {keys::ProformaLogoFooter.name, Kind::RadioButton},
                    {keys::ExportFontSize.name, Kind::DropDownList},
                    {keys::PrintChart.name, Kind::CheckBox}};
    // Each typed key's name must lead to a definition of the expected kind.
    for (const auto& d : declared) {
        const SettingsModel::Definition* definition = SettingsModel::definition(s(d.name));
        // definition() returns null for a name it does not know.
        ASSERT_NE(definition, nullptr) << d.name;
        EXPECT_EQ(definition->kind, d.kind) << d.name;
    }

    SettingsModel model;
    model.create(data.path());
    model.set(keys::TariffsAutoSave, false);
    model.set(keys::MinutesAutoSave, 12);
    model.set(keys::CurrencyName, s("Dollar"));
    // The index 4 is stored as "4" and reads back as the item text "12".
    model.setItemIndex(keys::ExportFontSize, 4);
    // ProformaLogoFooter is stored under rbfDALogoFtr, and setting it stores its header partner as
    // "0".
    model.set(keys::ProformaLogoFooter, true);
    tarvex::settings::FontSetting font;
    font.name = s("Courier New");
    font.size = 9;
    model.setFont(keys::NoteFont, font);
    ASSERT_TRUE(model.accept().ok());

    EXPECT_EQ(stored("1.00/FmSettings/Values/cbfTSAutoSave").toString(), s("0"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/sefMinAutoSave").toString(), s("12"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/efCurrName").toString(), s("Dollar"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/cbxFontSizeExport").toString(), s("4"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/rbfDALogoFtr").toString(), s("1"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/rbfDALogoHdr").toString(), s("0"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/NoteFontDlg_Name").toString(), s("Courier New"));
    EXPECT_EQ(stored("1.00/FmSettings/Values/NoteFontDlg_Size").toString(), s("9"));

    SettingsModel again;
    again.create(data.path());
    EXPECT_FALSE(again.isChecked(keys::TariffsAutoSave));
    EXPECT_EQ(again.number(keys::MinutesAutoSave), 12);
    EXPECT_EQ(again.text(keys::CurrencyName), s("Dollar"));
    EXPECT_EQ(again.itemText(keys::ExportFontSize), s("12"));
    EXPECT_TRUE(again.isChecked(keys::ProformaLogoFooter));
    EXPECT_FALSE(again.isChecked(keys::ProformaLogoHeader));
    // The whole font, fields left at their defaults included, compares equal after the round trip.
    EXPECT_EQ(again.font(keys::NoteFont), font);
}
