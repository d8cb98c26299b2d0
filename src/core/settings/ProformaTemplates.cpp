/*
 * Supplies the default memo texts of the five proforma templates and turns a memo text into lines.
 * The defaults use "\r\n" breaks and placeholders in double angle brackets; linesOf normalises any
 * of the three break styles.
 */
#include "ProformaTemplates.h"

namespace tarvex::settings {

QStringList ProformaTemplates::linesOf(const QString& text)
{
    QString normalised = text;
    // "\r\n" is replaced before a lone '\r'; in the other order, a Windows break would become two
    // breaks and add an empty line.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normalised.isEmpty())
        return {};
    // Only one final break is dropped, so "a\n\n" gives ["a", ""].
    if (normalised.endsWith(QLatin1Char('\n')))
        normalised.chop(1);
    return normalised.split(QLatin1Char('\n'));
}

QString ProformaTemplates::defaultIntroduction()
{
    // The text ends in two breaks, so linesOf keeps one empty last line from it.
    return QStringLiteral(
        "Please find herein the d/a proforma for the vessel <<VESSEL_NAME>> <<TARIFFS_SUBJECTOP>> "
        "<<TARIFFS_SUBJECT>>,\r\n"
        "given basis <<DAYS>> days and the following particulars:\r\n"
        "- type: <<VESSEL_TYPE>>, GT=<<VESSEL_GT>>, NT=<<VESSEL_NT>>, LOA=<<VESSEL_LOA>>, "
        "B=<<VESSEL_BEAM>>;\r\n"
        "- has bow-thruster <<BOWTHRUSTER>>, has stern-thruster <<STERNTHRUSTER>>,\r\n"
        "- cargo name: <<VESSEL_CARGO>>, cargo (tons) to operate: loading <<CARGO_LOADED>>, disch. "
        "<<CARGO_DISCHARGED>>\r\n"
        "- containers units to operate: <<CONTAINERS_OPERATED>>: (load <<CONTAINERS_LOADED>>, disch. "
        "<<CONTAINERS_DISCHARGED>>).\r\n"
        "\r\n");
}

QString ProformaTemplates::defaultItem()
{
    return QString(QChar(0x2022)) +
           QStringLiteral(" <<TARIFF_NAME>> = <<TARIFF_VALUE>>\r\n"
                          "         calculated by: <<TARIFF_FORMULA>> <<TARIFF_CHARGEBASE>>\r\n");
}

QString ProformaTemplates::defaultSection()
{
    return QStringLiteral(">>  <<SECTION_NAME>>  =  <<SECTION_TOTAL>>\r\n");
}

QString ProformaTemplates::defaultNote()
{
    // An empty note gives no lines at all through linesOf.
    return {};
}

QString ProformaTemplates::defaultEnding()
{
    return QStringLiteral("\r\nLooking forward for a good cooperation,\r\nBest regards,\r\n"
                          "<<USER_NAME>> - <<AGENCY_NAME>>");
}

} // namespace tarvex::settings
