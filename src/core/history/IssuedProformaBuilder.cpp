/*
 * Gathers everything an issued-proforma record holds from a Source. That means the tariffs bytes
 * and their hash, the profile, and the operator, agency and currency from settings. It also takes
 * the vessel and period, the estimate JSON with its fee-basis report, the plain text and the grand
 * total in cents. The record is built in a local and copied to *issued only at the end, so a
 * failed read of the tariffs file leaves *issued untouched.
 */
#include "IssuedProformaBuilder.h"

#include "common/Clock.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/Money.h"
#include "proforma/EstimateJson.h"
#include "proforma/ProformaText.h"
#include "settings/SettingsModel.h"
#include "wizard/EstimateModel.h"
#include "wizard/EstimateReport.h"
#include "wizard/FeeBasisReport.h"

#include <QFileInfo>

namespace tarvex::history {

bool IssuedProformaBuilder::build(const Source& source, IssuedProforma* issued, QString* error)
{
    IssuedProforma p;
    // An unset second currency leaves the optional empty, so the record carries none.
    if (source.secondCurrency.isSet())
        p.secondCurrency = source.secondCurrency;
    p.tariffsCopy = source.tariffsBytes;
    if (p.tariffsCopy.isEmpty()) {
        // Bytes are read from the path only when the source passed none; the read is capped at
        // InputLimits::DatafileBytes.
        const auto data = InputFile::read(source.tariffsPath, InputLimits::DatafileBytes,
                                          QStringLiteral("a tariffs file"), error);
        if (!data)
            return false;
        p.tariffsCopy = *data;
    }
    // The hash is taken of the bytes kept, however they came, so tariffsSha256 matches
    // tariffsCopy.
    p.tariffsSha256 = sha256Hex(p.tariffsCopy);
    p.tariffsPath =
        source.tariffsPath.isEmpty() ? QString() : QFileInfo(source.tariffsPath).absoluteFilePath();
    p.profilePath = source.profilePath;
    // sheet, model and settings are dereferenced without checks and must be set; only prompt may
    // be null.
    p.profileName = source.sheet->profileName;
    p.issuedAt = Clock::nowUtc();
    p.operatorName = source.settings->nameList(settings::keys::Operators).selectedItem();
    p.agency = source.settings->nameList(settings::keys::Agencies).selectedItem();
    p.currency = source.settings->text(settings::keys::CurrencyName);
    p.vessel = source.model->vesselName;
    p.callPeriod = source.model->callPeriod;
    // The fee basis is added to the same estimate object after estimateJson has built it.
    p.estimate = proforma::estimateJson(*source.model, *source.sheet, source.prompt);
    // The record keeps how each line was reached; `history show` leaves it out unless asked.
    wizard::FeeBasisReport::addTo(p.estimate, *source.model);
    p.issuedText = proforma::ProformaText::plainText(*source.sheet);
    const QString grandTotal =
        wizard::EstimateReport::totals(*source.model).value(QStringLiteral("efr_GT")).toString();
    // A grand total that Money cannot read falls back to a default Money instead of failing the
    // record.
    p.grandTotalCents = Money::read(grandTotal).value_or(Money()).cents();
    p.method = source.method;
    *issued = p;
    return true;
}

} // namespace tarvex::history
