/*
 * Builds the shared inputs for the proforma tests. sampleSource fills a source by hand: every slot
 * is first named and set to 0.00, and then a few slots get records and totals. shortTemplates
 * gives one-line templates so that a composed proforma stays short. render flattens a proforma
 * into "kind|text" strings, so a test can compare two whole documents with one equality.
 */
#include "ComposerFixture.h"

namespace tarvex::proforma::test {

namespace {

// Turns plain UTF-8 literals into a tariff record, passing them in this order: code, name,
// formula, charge base, value, remark. The remark defaults to empty, so most records need only
// five arguments.
calc::TSecItem record(const char* code, const char* name, const char* formula, const char* chargeBase,
                      const char* value, const char* remark = "")
{
    return calc::TSecItem{QString::fromUtf8(code),       QString::fromUtf8(name),  QString::fromUtf8(formula),
                          QString::fromUtf8(chargeBase), QString::fromUtf8(value), QString::fromUtf8(remark)};
}

} // namespace

ProformaSource sampleSource()
{
    ProformaSource s;
    s.subjectOperation = QStringLiteral("calling the port");
    s.subjectName = QStringLiteral("Constantza");
    s.callPeriod = QStringLiteral("01.03.2027 - 04.03.2027");
    s.vesselName = QStringLiteral("Aegean Star");
    s.cargoName = QStringLiteral("crude oil");
    s.vesselType = QStringLiteral("Tanker <mer>");
    s.bowThruster = true;
    s.days = 4;
    s.daysM1 = 3;
    s.gt = 1000;
    s.nt = 500;
    s.loa = 120.5;
    s.beam = 20;
    s.hp = 3000;
    s.tcl = 1000;
    s.tcd = 250;
    s.tc = 1250;
    s.ctrsl = 10;
    s.ctrsd = 5;
    s.ctrs = 15;
    s.userName = QStringLiteral("A. Popescu");
    s.agencyName = QStringLiteral("Tomis Agency");
    s.profileName = QStringLiteral("1000.120.1250.Tanker");

    // Holds eleven names, one for each slot. The loop below reads this array by slot index up to
    // calc::SlotCount, so it needs at least that many entries.
    const char* names[] = {"Port Access", "Quay",  "Basin",         "Pilotage",       "Pilotage", "Tugs",
                           "Tugs",        "Naval", "Special Cases", "Port Utilities", "Agency"};
    // Names every slot and sets it to 0.00, so the slots the sample leaves alone still carry a
    // name and a total.
    for (int slot = 0; slot < calc::SlotCount; ++slot) {
        s.slots.at(static_cast<std::size_t>(slot)).name = QString::fromUtf8(names[slot]);
        s.slots.at(static_cast<std::size_t>(slot)).total = QStringLiteral("0.00");
    }
    s.slots[0].records = {record("PA10", "Port dues", "GT*0.15", "Euro/gtu, 100", "150.00")};
    s.slots[0].total = QStringLiteral("150.00");
    // The quay keeps a record whose value is 0.00 and a slot total of 0.00. This gives tests a
    // section that has records but nothing paid.
    s.slots[1].records = {record("Q10", "Quay dues", "0*DAYS", "Euro/day", "0.00")};
    s.slots[3].records = {record("P10", "Pilot in", "GT*0.1", "Euro/gtu", "100.00")};
    s.slots[4].records = {record("P11", "Pilot out", "GT*0.1", "Euro/gtu", "100.00")};
    // Pilotage spans slots 3 and 4, in and out at 100.00 each. Both slots carry the combined
    // 200.00 as their total, and the grand total counts it once: 150.00 + 200.00 + 50.00 = 400.00.
    s.slots[3].total = s.slots[4].total = QStringLiteral("200.00");
    // The second agency record has no tariff code, and its 1.00 is not included in the slot's
    // 50.00 total.
    s.slots[10].records = {record("A10", "Agency", "50", "Euro", "50.00"),
                           record("", "no code", "1", "Euro", "1.00")};
    s.slots[10].total = QStringLiteral("50.00");
    s.grandTotal = QStringLiteral("400.00");
    return s;
}

ProformaOptions shortTemplates()
{
    ProformaOptions o;
    o.templates.introduction = {QStringLiteral("Intro <<VESSEL_NAME>>")};
    o.templates.item = {QStringLiteral("<<TARIFF_CODE>>")};
    o.templates.section = {QStringLiteral("<<SECTION_NAME>> <<SECTION_TOTAL>>")};
    o.templates.note = {QStringLiteral("Note")};
    o.templates.ending = {QStringLiteral("End <<USER_NAME>>")};
    return o;
}

// Puts each line's kind code before its text, so a comparison catches a changed kind as well as
// changed text.
QStringList render(const Proforma& proforma)
{
    QStringList lines;
    for (const ProformaLine& line : proforma.lines())
        lines.append(QString(lineKindCode(line.kind)) + QLatin1Char('|') + line.text);
    return lines;
}

} // namespace tarvex::proforma::test
