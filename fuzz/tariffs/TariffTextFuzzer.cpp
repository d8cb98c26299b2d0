// Feeds arbitrary text to every reader of tariff cells and to the TSV import: none may crash, hang or read
// out of bounds, whatever a hand-edited tariffs file holds.
#include "common/ScriptedPrompt.h"
#include "tariffs/TariffText.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsInterchange.h"
#include "tariffs/ValidityPeriod.h"
#include "tariffs/VesselTypes.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

using namespace tarvex;
using namespace tarvex::tariffs;

// Each input goes through every tariff-cell reader, then is imported as TSV rows into a new book;
// the results are discarded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_tariff_text";
    static char* argv[] = {name, nullptr};
    // argc and argv are static because QCoreApplication needs them to stay valid while it lives,
    // and the application is made once for the whole fuzzing process.
    static QCoreApplication app(argc, argv);

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);

    for (int n = 0; n < 4; ++n)
        (void)nthWord(text, QStringLiteral(",;/"), n);
    (void)readNumber(text);
    (void)splitCode(text, QStringLiteral("PA"));
    (void)splitChargeBase(text);
    (void)readTonnageRange(text).passes(1000);
    (void)readLoaRange(text).passes(100);
    (void)tugsScenarios(text, Qt::CaseInsensitive);
    (void)vesselTypeNames(text);
    (void)VesselTypes::shownList(VesselTypes::taggedList({{text}}));
    (void)readValidity(text, DateFormat(QStringLiteral("dd.MM.yyyy"), QLatin1Char('.')));
    // Splitting the text lets one input drive both the stored text and the format: a 7-character
    // text gives 3 characters from left(3) and 4 from mid(3).
    const qsizetype half = text.size() / 2;
    (void)convertStoredDate(text.left(half), text.mid(half), QLatin1Char('.'),
                            DateFormat(QStringLiteral("M/d/yyyy"), QLatin1Char('/')));
    (void)DateFormat(text.left(half), QLatin1Char('/')).parse(text.mid(half));

    ScriptedPrompt prompt;
    TariffsBook book(prompt);
    // The bytes follow the expected header, so they are read as rows; the export runs only when
    // the import returns an empty result.
    if (TariffsInterchange::importTsv(book, TariffsInterchange::tsvHeader() + '\n' + bytes).isEmpty())
        (void)TariffsInterchange::exportTsv(book, QStringLiteral("dd.MM.yyyy"), QLatin1Char('.'));
    return 0;
}
