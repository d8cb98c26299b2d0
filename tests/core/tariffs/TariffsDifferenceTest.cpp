/*
 * Tests TariffsDifference::between, which compares an older and a newer TariffsContent (rows per
 * section plus scripts keyed by code) and reports added, removed and changed rows and the line
 * changes of scripts. It also covers the JSON form of that report and LineDifference on plain
 * texts. Each case starts from base(), applies one change, and flattens the report into strings
 * such as "0:PA11:Tariff" or "TM40:-3,+3", so whole lists compare in one assertion. Every case is
 * also checked in reverse, where added and removed swap places.
 */
#include "tariffs/TariffsDifference.h"
#include "TestText.h"
#include "tariffs/LineDifference.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvex::tariffs;

namespace {

using tarvex::testtext::s;

// Builds a row with a grid row number and fixed operations and charge base; only the code,
// validity and tariff vary between calls.
TariffsContent::Row row(int gridRow, const char* code, const char* validity, const char* tariff)
{
    TariffRowCells cells;
    cells.code = s(code);
    cells.validity = s(validity);
    cells.operations = s("Port dues");
    cells.tariff = s(tariff);
    cells.chargeBase = s("Euro/gtu");
    return {gridRow, cells};
}

// Two sections and a script: the tariffs every case starts from.
TariffsContent base()
{
    // Section 0 holds three different codes; section 1 holds two Q10 rows that differ only in
    // validity and tariff, which tests how rows sharing a code are matched.
    TariffsContent c;
    c.sections[0] = {row(1, "PA10", "", "0.26"), row(2, "PA11", "", "0.18"), row(3, "xPAR10", "", "25%appd")};
    c.sections[1] = {row(1, "Q10", "01.01.2026 - 31.12.2026", "0.032*DAYS"),
                     row(2, "Q10", "01.01.2027 - 31.12.2027", "0.034*DAYS")};
    // Four CRLF-ended lines; the final CRLF does not start a fifth line, as the "script removed"
    // case shows.
    c.scripts.insert(s("TM40"), s("begin\r\n  x := 1;\r\n  y := 2;\r\nend.\r\n"));
    return c;
}

// Each field holds the expected flattened strings in the report's order, in the formats shown
// beside them.
struct Expected
{
    QStringList added; // "section:code"
    QStringList removed;
    QStringList changed; // "section:code:field,field"
    QStringList scripts; // "code:-line,+line"
};

struct Case
{
    const char* name;
    std::function<void(TariffsContent&)> change;
    Expected expected;
};

QStringList listOf(const TariffsDifference& d, TariffsDifference::RowChange::Kind kind)
{
    QStringList out;
    for (const TariffsDifference::RowChange* c : d.ofKind(kind)) {
        // Section index and code joined by ':'; changed rows add their field titles joined by ','.
        QString item = QString::number(c->section) + QLatin1Char(':') + c->code;
        if (kind == TariffsDifference::RowChange::Kind::Changed) {
            QStringList fields;
            for (const auto& f : c->fields)
                fields << f.field;
            // Field titles may contain commas themselves, so "Charge base, Not less,Remark" stands
            // for the two fields "Charge base, Not less" and "Remark".
            item += QLatin1Char(':') + fields.join(QLatin1Char(','));
        }
        out << item;
    }
    return out;
}

QStringList scriptsOf(const TariffsDifference& d)
{
    QStringList out;
    for (const auto& script : d.scripts) {
        QStringList lines;
        for (const LineChange& l : script.lines)
            lines << QLatin1Char(l.kind == LineChange::Kind::Removed ? '-' : '+') + QString::number(l.line);
        out << script.code + QLatin1Char(':') + lines.join(QLatin1Char(','));
    }
    return out;
}

} // namespace

TEST(TariffsDifference, FindsEachKindOfChange)
{
    const Case cases[] = {
        {"nothing changed", [](TariffsContent&) {}, {}},
        {"reordered only",
         [](TariffsContent& c) {
             // Rows moved around within a section, with nothing else changed, give an empty
             // report, so position and grid row are not compared.
             std::swap(c.sections[0][0], c.sections[0][2]);
             std::swap(c.sections[1][0], c.sections[1][1]);
         },
         {}},
        {"row added",
         [](TariffsContent& c) { c.sections[0].push_back(row(4, "PA12", "", "0.05")); },
         {{s("0:PA12")}, {}, {}, {}}},
        {"row removed",
         [](TariffsContent& c) { c.sections[0].erase(c.sections[0].begin() + 1); },
         {{}, {s("0:PA11")}, {}, {}}},
        {"rate changed",
         [](TariffsContent& c) { c.sections[0][0].cells.tariff = s("0.286"); },
         {{}, {}, {s("0:PA10:Tariff")}, {}}},
        {"two fields changed",
         [](TariffsContent& c) {
             // Two fields of one row give one Changed entry that lists both.
             c.sections[0][1].cells.chargeBase = s("Euro/gtu, 110");
             c.sections[0][1].cells.remark = s("AC");
         },
         {{}, {}, {s("0:PA11:Charge base, Not less,Remark")}, {}}},
        {"validity changed",
         [](TariffsContent& c) { c.sections[1][1].cells.validity = s("01.01.2027 - 30.06.2027"); },
         {{}, {}, {s("1:Q10:Validity")}, {}}},
        {"validity and rate changed, rows of one code swapped",
         [](TariffsContent& c) {
             c.sections[1][0].cells.validity = s("01.01.2026 - 30.06.2026");
             c.sections[1][0].cells.tariff = s("0.033*DAYS");
             // Both Q10 rows are still matched to each other after the swap, so this gives one
             // Changed entry for Q10 and no added or removed rows.
             std::swap(c.sections[1][0], c.sections[1][1]);
         },
         {{}, {}, {s("1:Q10:Validity,Tariff")}, {}}},
        {"row moved to another section",
         [](TariffsContent& c) {
             // Sections are compared separately: a row moved to section 1 counts as added there
             // and removed from section 0.
             c.sections[1].push_back(c.sections[0][2]);
             c.sections[0].pop_back();
         },
         {{s("1:xPAR10")}, {s("0:xPAR10")}, {}, {}}},
        {"script line changed",
         [](TariffsContent& c) { c.scripts[s("TM40")] = s("begin\r\n  x := 1;\r\n  y := 3;\r\nend.\r\n"); },
         {{}, {}, {}, {s("TM40:-3,+3")}}},
        {"script line added, line ends differ only elsewhere",
         [](TariffsContent& c) {
             c.scripts[s("TM40")] = s("begin\n  x := 1;\n  z := 0;\n  y := 2;\nend.\n");
         },
         {{}, {}, {}, {s("TM40:+3")}}},
        {"script added",
         [](TariffsContent& c) { c.scripts.insert(s("PU30"), s("begin\nend.")); },
         {{}, {}, {}, {s("PU30:+1,+2")}}},
        {"script removed",
         [](TariffsContent& c) { c.scripts.remove(s("TM40")); },
         {{}, {}, {}, {s("TM40:-1,-2,-3,-4")}}},
    };
    const TariffsContent older = base();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TariffsContent newer = base();
        c.change(newer);
        const TariffsDifference d = TariffsDifference::between(older, newer);
        using Kind = TariffsDifference::RowChange::Kind;
        EXPECT_EQ(listOf(d, Kind::Added), c.expected.added);
        EXPECT_EQ(listOf(d, Kind::Removed), c.expected.removed);
        EXPECT_EQ(listOf(d, Kind::Changed), c.expected.changed);
        EXPECT_EQ(scriptsOf(d), c.expected.scripts);
        // isEmpty must be true exactly when all four expected lists are empty.
        const bool same = c.expected.added.isEmpty() && c.expected.removed.isEmpty() &&
                          c.expected.changed.isEmpty() && c.expected.scripts.isEmpty();
        EXPECT_EQ(d.isEmpty(), same);
        // The other way round, what was added was removed.
        const TariffsDifference back = TariffsDifference::between(newer, older);
        EXPECT_EQ(listOf(back, Kind::Added), c.expected.removed);
        EXPECT_EQ(listOf(back, Kind::Removed), c.expected.added);
    }
}

TEST(TariffsDifference, JsonNamesSectionCodeAndFieldsOldAndNew)
{
    TariffsContent newer = base();
    newer.sections[0][0].cells.tariff = s("0.286");
    newer.sections[1][1].cells.validity = s("01.01.2027 - 30.06.2027");
    newer.sections[0].push_back(row(4, "PA12", "", "0.05"));
    newer.scripts[s("TM40")] = s("begin\r\n  x := 1;\r\n  y := 3;\r\nend.\r\n");
    // Four changes at once: a tariff, a validity, a new row and one script line.
    const QJsonObject json = TariffsDifference::between(base(), newer).toJson();

    const QJsonArray changed = json.value(s("changed")).toArray();
    // Section names replace indices here ("Port Access" for 0, "Quay" for 1), and the changed
    // entries are checked in section order.
    ASSERT_EQ(changed.size(), 2);
    const QJsonObject rate = changed.at(0).toObject();
    EXPECT_EQ(rate.value(s("section")).toString(), s("Port Access"));
    EXPECT_EQ(rate.value(s("code")).toString(), s("PA10"));
    // Each changed field is keyed by its title and carries its old and new value.
    const QJsonObject tariff = rate.value(s("fields")).toObject().value(s("Tariff")).toObject();
    EXPECT_EQ(tariff.value(s("old")).toString(), s("0.26"));
    EXPECT_EQ(tariff.value(s("new")).toString(), s("0.286"));
    const QJsonObject validity = changed.at(1).toObject();
    EXPECT_EQ(validity.value(s("section")).toString(), s("Quay"));
    EXPECT_EQ(
        validity.value(s("fields")).toObject().value(s("Validity")).toObject().value(s("new")).toString(),
        s("01.01.2027 - 30.06.2027"));

    const QJsonArray added = json.value(s("added")).toArray();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.at(0).toObject().value(s("code")).toString(), s("PA12"));
    // An added row carries all its cells, keyed by column title.
    EXPECT_EQ(added.at(0).toObject().value(s("cells")).toObject().value(s("Tariff")).toString(), s("0.05"));
    EXPECT_TRUE(json.value(s("removed")).toArray().isEmpty());

    const QJsonArray scripts = json.value(s("scripts")).toArray();
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_EQ(scripts.at(0).toObject().value(s("code")).toString(), s("TM40"));
    const QJsonArray lines = scripts.at(0).toObject().value(s("lines")).toArray();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).toObject().value(s("change")).toString(), s("removed"));
    // The removed line's text carries no line ending.
    EXPECT_EQ(lines.at(0).toObject().value(s("text")).toString(), s("  y := 2;"));
    EXPECT_EQ(lines.at(1).toObject().value(s("change")).toString(), s("added"));
    // The number of an added line counts in the newer text.
    EXPECT_EQ(lines.at(1).toObject().value(s("line")).toInt(), 3);
}

TEST(LineDifference, GivesTheShortestEditBetweenTwoTexts)
{
    const struct
    {
        const char* older;
        const char* newer;
        const char* expected; // changes as -N / +N
    } cases[] = {
        {"a\nb\nc", "a\nb\nc", ""},
        {"a\nb\nc", "a\nc", "-2"},
        {"a\nc", "a\nb\nc", "+2"},
        {"a\nb\nc\nd", "a\nx\nc\ny", "-2 +2 -4 +4"},
        {"", "a", "+1"},
        {"a\nb", "", "-1 -2"},
        {"x\na\nb", "a\nb\nx", "-1 +3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.older) + " -> " + c.newer);
        QStringList got;
        for (const LineChange& l : LineDifference::between(s(c.older), s(c.newer)))
            got << QLatin1Char(l.kind == LineChange::Kind::Removed ? '-' : '+') + QString::number(l.line);
        EXPECT_EQ(got.join(QLatin1Char(' ')), s(c.expected));
    }
}
