/*
 * Checks the settings layer against a QSettings store. RegistryIni turns backslash key paths into
 * slash-separated groups below the program's own prefix and stores every value as text.
 * WindowPlacement saves and loads a window's bounds and show state under a window key. RecentTexts
 * keeps a combo box's recent-text list under a key built from a list key and the box name. Each
 * test writes through these classes and then reads the raw QSettings value at the derived group
 * path, so the expected strings fix the stored form as well as the round trip. Each test uses its
 * own window or box name, so no test sees another's keys.
 */
#include "settings/WindowPlacement.h"
#include "settings/RecentTexts.h"
#include "settings/RegistryIni.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace tarvex::settings;

TEST(RegistryIni, KeyNamesBecomeGroupsBelowTheProgram)
{
    // The program's prefix is stripped and the remaining backslashes become slashes, so a window
    // key lands below the version group, e.g. 1.00/FmMain.
    EXPECT_EQ(RegistryIni::groupOf(QStringLiteral("\\Software\\Brantok\\TVX\\1.00\\FmMain")),
              QStringLiteral("1.00/FmMain"));
    // The prefix matches in any letter case, and a trailing backslash leaves no empty last group.
    EXPECT_EQ(RegistryIni::groupOf(QStringLiteral("software\\brantok\\tvx\\1.00\\Columns\\Tariffs\\")),
              QStringLiteral("1.00/Columns/Tariffs"));
    // A path outside the program's prefix is kept whole with only its separators changed, and an
    // empty path gives an empty group.
    EXPECT_EQ(RegistryIni::groupOf(QStringLiteral("\\Other\\Key")), QStringLiteral("Other/Key"));
    EXPECT_EQ(RegistryIni::groupOf(QString()), QString());
    // windowKey builds the full backslash path that groupOf turns back into 1.00/FmTariffs.
    EXPECT_EQ(RegistryIni::windowKey(QStringLiteral("FmTariffs")),
              QStringLiteral("\\Software\\Brantok\\TVX\\1.00\\FmTariffs"));
}

TEST(RegistryIni, ValuesAreTextAndReadsFallBackToTheCurrentValue)
{
    RegistryIni ini(QStringLiteral("\\Software\\Brantok\\TVX\\1.00\\FmValues"));
    // A key never written counts as absent, and each read returns the caller's default, here 7.
    EXPECT_FALSE(ini.keyExists());
    EXPECT_EQ(ini.readInteger(QStringLiteral("Values"), QStringLiteral("sefDays"), 7), 7);
    ini.writeBool(QStringLiteral("Values"), QStringLiteral("cbfOn"), true);
    ini.writeInteger(QStringLiteral("Values"), QStringLiteral("sefDays"), -12);
    ini.writeString(QStringLiteral("Values"), QStringLiteral("efBad"), QStringLiteral("12x"));
    // The writes are checked only after flush, and keyExists turns true once values are stored
    // under the key.
    ASSERT_TRUE(ini.flush());
    EXPECT_TRUE(ini.keyExists());

    QSettings raw;
    // Values sit under group/section/name as text: a true bool becomes "1" and an integer its
    // decimal text, sign included.
    EXPECT_EQ(raw.value(QStringLiteral("1.00/FmValues/Values/cbfOn")).toString(), QStringLiteral("1"));
    EXPECT_EQ(raw.value(QStringLiteral("1.00/FmValues/Values/sefDays")).toString(), QStringLiteral("-12"));

    EXPECT_TRUE(ini.readBool(QStringLiteral("Values"), QStringLiteral("cbfOn"), false));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Values"), QStringLiteral("sefDays"), 7), -12);
    // A text that is not a whole number gives back the default. For bools this is shown by reading
    // "12x" once with true and once with false as the default.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Values"), QStringLiteral("efBad"), 7), 7);
    EXPECT_TRUE(ini.readBool(QStringLiteral("Values"), QStringLiteral("efBad"), true));
    EXPECT_FALSE(ini.readBool(QStringLiteral("Values"), QStringLiteral("efBad"), false));
}

TEST(WindowPlacement, MaximizedWindowKeepsItsFormerNormalBounds)
{
    const QString key = RegistryIni::windowKey(QStringLiteral("FmMaximized"));
    const WindowPlacement normal{QRect(10, 20, 300, 200), WindowShowState::Normal};
    // The maximized save comes after a normal one, yet load returns the normal bounds with the
    // maximized state, so saving a maximized window keeps the stored bounds.
    ASSERT_TRUE(WindowPlacement::save(key, normal));
    ASSERT_TRUE(WindowPlacement::save(key, {QRect(0, 0, 1920, 1080), WindowShowState::Maximized}));

    const auto back = WindowPlacement::load(key, {QRect(1, 2, 3, 4), WindowShowState::Normal});
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->bounds, normal.bounds);
    EXPECT_EQ(back->state, WindowShowState::Maximized);
    // The state is stored as an upper-case word.
    EXPECT_EQ(QSettings().value(QStringLiteral("1.00/FmMaximized/Position/WindowState")).toString(),
              QStringLiteral("MAXIMIZED"));
}

TEST(WindowPlacement, NeverWrittenKeyOrMissingValuesKeepTheCurrentPlacement)
{
    const WindowPlacement current{QRect(5, 6, 70, 80), WindowShowState::Normal};
    // load returns an empty optional when nothing is stored under the key or the key is empty, and
    // the caller keeps its current placement.
    EXPECT_FALSE(WindowPlacement::load(RegistryIni::windowKey(QStringLiteral("FmNever")), current));
    EXPECT_FALSE(WindowPlacement::load(QString(), current));

    // A key holding only a hand-written state: the bounds stay as they are.
    QSettings().setValue(QStringLiteral("1.00/FmHand/Position/WindowState"), QStringLiteral("maximized"));
    // Width holds text that is not a number, so load keeps the current bounds while still taking
    // the lower-case state.
    QSettings().setValue(QStringLiteral("1.00/FmHand/Position/Width"), QStringLiteral("wide"));
    const auto back = WindowPlacement::load(RegistryIni::windowKey(QStringLiteral("FmHand")), current);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->bounds, current.bounds);
    EXPECT_EQ(back->state, WindowShowState::Maximized);
}

TEST(WindowPlacement, StateTextsInAnyLetterCase)
{
    struct Case
    {
        const char* text;
        WindowShowState state;
    };
    // parseState trims blanks and ignores case, and an empty or unknown word falls back to Normal.
    const Case cases[] = {
        {"MAXIMIZED", WindowShowState::Maximized},
        {"maximized", WindowShowState::Maximized},
        {" Minimized ", WindowShowState::Minimized},
        {"Normal", WindowShowState::Normal},
        {"", WindowShowState::Normal},
        {"zoomed", WindowShowState::Normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::parseState(QString::fromUtf8(c.text)), c.state) << c.text;
}

TEST(RecentTexts, KeptUnderTheBoxKeyAndReplacedWhole)
{
    // boxKey appends the box name to the list key, giving the group 1.00/MRU/Find_list/cbxFind.
    const QString key = RecentTexts::boxKey(QStringLiteral("\\Software\\Brantok\\TVX\\1.00\\MRU\\Find_list"),
                                            QStringLiteral("cbxFind"));
    RecentTexts list;
    // Each text goes to the front and the list is cut to the given length. After pilot, Quay,
    // berth the list is berth, Quay, pilot; quay then goes in front and pilot falls off the end.
    // quay and Quay stay as two entries.
    for (const char* t : {"pilot", "Quay", "berth", "quay"})
        list.remember(QString::fromLatin1(t), 3);
    EXPECT_EQ(list.texts,
              (QStringList{QStringLiteral("quay"), QStringLiteral("berth"), QStringLiteral("Quay")}));
    list.itemIndex = 1;
    // Saved unsorted as ItemCount, one numbered value per text from 0, and ItemIndex, all written
    // as text.
    ASSERT_TRUE(RecentTexts::save(key, list, false));
    QSettings raw;
    EXPECT_EQ(raw.value(QStringLiteral("1.00/MRU/Find_list/cbxFind/ItemCount")).toString(),
              QStringLiteral("3"));
    EXPECT_EQ(raw.value(QStringLiteral("1.00/MRU/Find_list/cbxFind/0")).toString(), QStringLiteral("quay"));
    EXPECT_EQ(raw.value(QStringLiteral("1.00/MRU/Find_list/cbxFind/ItemIndex")).toString(),
              QStringLiteral("1"));

    // A sorted box sorts before writing; the chosen text stays chosen. A shorter list leaves nothing behind.
    RecentTexts shorter;
    shorter.texts = QStringList{QStringLiteral("tug"), QStringLiteral("anchor")};
    shorter.itemIndex = 0;
    // With sorting on, the texts are written as anchor, tug, and the chosen index moves from 0 to
    // 1 so it still points at tug. The old third entry at key 2 is removed.
    ASSERT_TRUE(RecentTexts::save(key, shorter, true));
    const RecentTexts back = RecentTexts::load(key);
    EXPECT_EQ(back.texts, (QStringList{QStringLiteral("anchor"), QStringLiteral("tug")}));
    EXPECT_EQ(back.itemIndex, 1);
    EXPECT_FALSE(raw.contains(QStringLiteral("1.00/MRU/Find_list/cbxFind/2")));

    // clear leaves ItemCount at 0 and removes the numbered entries, so load gives an empty list.
    ASSERT_TRUE(RecentTexts::clear(key));
    EXPECT_TRUE(RecentTexts::load(key).texts.isEmpty());
    EXPECT_EQ(raw.value(QStringLiteral("1.00/MRU/Find_list/cbxFind/ItemCount")).toString(),
              QStringLiteral("0"));
    EXPECT_FALSE(raw.contains(QStringLiteral("1.00/MRU/Find_list/cbxFind/0")));
}
