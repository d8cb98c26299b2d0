/*
 * Builds fixed proformas for tests by appending text lines of given kinds in call order.
 * sampleProforma gives a short call: introduction lines, then two groups of items, each closed by
 * a sub-total section line and a separator. These are followed by a grand total, a note and the
 * ending. numberedProforma gives a long, uniform list whose length the caller chooses.
 */
#include "SampleProforma.h"

namespace tarvex::test {

using proforma::LineKind;

proforma::Proforma sampleProforma()
{
    proforma::Proforma p;
    p.vesselName = QStringLiteral("Aegean Star");
    p.profileName = QStringLiteral("31250.00.190.00.0.00.B.Carrier");
    // The lambda decodes UTF-8 literals, so the bullet and accented characters arrive intact.
    const auto add = [&p](LineKind kind, const char* text) { p.append(kind, QString::fromUtf8(text)); };
    add(LineKind::Introduction,
        "Please find herein the d/a proforma for the vessel Aegean Star calling the port "
        "Constantza,");
    add(LineKind::Introduction, "given basis 3 days and the following particulars:");
    add(LineKind::Introduction,
        "- type: B.Carrier (merchant), GT=31250.00, NT=18400.00, LOA=190.00, B=32.20;");
    add(LineKind::Introduction, "- has bow-thruster - no, has stern-thruster - no,");
    add(LineKind::Introduction,
        "- cargo name: Wheat, cargo (tons) to operate: loading 0.00, disch. 52000.00");
    add(LineKind::Introduction, "- containers units to operate: 0: (load 0, disch. 0).");
    // Empty lines of a kind stand as blank lines between parts of the text.
    add(LineKind::Introduction, "");
    add(LineKind::Item, "\u2022 Port dues & light dues = 8125.00 Euro");
    add(LineKind::Item, "         calculated by: 0.26*31250.00 GT Euro/gtu");
    add(LineKind::Item, "\u2022 Canal <Sulina> access = 0.00 Euro");
    add(LineKind::Item, "         calculated by: 0.00 Euro/gtu, not less than 100 Euro");
    add(LineKind::Section, ">>  Port Access  =  8125.00 Euro");
    p.appendSeparator();
    add(LineKind::Item, "\u2022 Quay dues (Agenţia Română) = 3000.00 Euro");
    add(LineKind::Item, "         calculated by: 0.032*3 days*31250.00 GT Euro/gtu/day");
    add(LineKind::Section, ">>  Quay  =  3000.00 Euro");
    p.appendSeparator();
    // The figures agree: 8125.00 + 0.00 gives the first sub-total of 8125.00, and 8125.00 +
    // 3000.00 gives this 11125.00.
    add(LineKind::Section, ">>  Grand Total  =  11125.00 Euro");
    p.appendSeparator();
    add(LineKind::Note, "Rates in force on the day of arrival apply.");
    add(LineKind::Ending, "");
    add(LineKind::Ending, "Looking forward for a good cooperation,");
    add(LineKind::Ending, "Best regards,");
    add(LineKind::Ending, "Ion Popescu - Tomis Shipping Agency");
    return p;
}

proforma::Proforma numberedProforma(int count)
{
    proforma::Proforma p;
    p.vesselName = QStringLiteral("Danube Pioneer");
    p.profileName = QStringLiteral("Danube Pioneer");
    // A count of 0 or less yields a proforma with its names set but no lines.
    for (int i = 1; i <= count; ++i) {
        const LineKind kind = i % 5 == 0 ? LineKind::Section : LineKind::Item;
        p.append(kind, QStringLiteral("Line %1 fee").arg(i, 3, 10, QLatin1Char('0')));
    }
    return p;
}

} // namespace tarvex::test
