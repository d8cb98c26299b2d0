#pragma once

#include "CommandCall.h"

#include "proforma/ExportFormat.h"
#include "proforma/SecondCurrency.h"

#include <QJsonObject>

#include <optional>

namespace tarvex::settings {
class SettingsModel;
}

namespace tarvex::cli {

// What one `tarvex-cli estimate` asks for, read from its options and checked before any work: the tariffs
// file, the call (a profile or a JSON description), the answers, the data folder, the settings for this
// run and the outputs.
class EstimateCall final : public CommandCall
{
public:
    explicit EstimateCall(CliContext& context);

    // Reads and checks the options and the inputs they name. Empty when the estimate goes on; otherwise the
    // exit code (after --help, or after printing why).
    std::optional<int> read(const QStringList& arguments);
    // Creates the settings of the data folder and sets those given with --set for this run; the exit code
    // after printing why one was refused.
    std::optional<int> applySettings(settings::SettingsModel& settings) const;

    QString tariffsPath;
    // The call: a description (`callPath` given) or a profile (`profilePath`, made absolute).
    QString callPath;
    QJsonObject call;
    QString profilePath;
    QStringList answers;
    QString dataFolder;
    proforma::ExportFormat format = proforma::ExportFormat::None;
    bool json = false;
    bool basis = false;
    bool record = false;
    QString outPath;
    std::optional<QString> profileToSave;
    std::optional<QString> principal;
    proforma::SecondCurrency second;

    // Whether the run opens the history (to record, or for a principal's rates).
    bool usesStore() const { return record || principal; }

private:
    std::optional<int> readOptions();
    std::optional<int> readInputs();
    std::optional<int> readDescription(const QString& path);
    std::optional<int> readProfile(const QString& given);

    QCommandLineOption m_tariffs;
    QCommandLineOption m_profile;
    QCommandLineOption m_call;
    QCommandLineOption m_data;
    QCommandLineOption m_set;
    QCommandLineOption m_answers;
    QCommandLineOption m_json;
    QCommandLineOption m_out;
    QCommandLineOption m_format;
    QCommandLineOption m_record;
    QCommandLineOption m_history;
    QCommandLineOption m_second;
    QCommandLineOption m_rate;
    QCommandLineOption m_saveProfile;
    QCommandLineOption m_basis;
    QCommandLineOption m_principal;
};

} // namespace tarvex::cli
