#pragma once

#include "history/HistoryConnection.h"
#include "history/HistoryStore.h"
#include "history/IssuedProforma.h"

#include <QString>

#include <optional>

namespace tarvex {
class UserPrompt;
}
namespace tarvex::calc {
class EstimateModel;
}
namespace tarvex::settings {
class SettingsModel;
}
namespace tarvex::tariffs {
class TariffsBook;
}

namespace tarvex::gui {

// Records in the history each proforma the windows print, export or export on Finish. A failure to record
// is told to the operator and changes nothing else: the proforma has already been printed or written.
class HistoryRecorder final
{
public:
    // Everything given must outlive the recorder.
    HistoryRecorder(const calc::EstimateModel& model, const settings::SettingsModel& settings,
                    const tariffs::TariffsBook& book, UserPrompt& prompt, QString dataFolder);
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // The store to record in; the settings' connection unless set (tests).
    void setConnection(const history::HistoryConnection& connection);

    // Records `sheet`; the id of the record, or nothing after telling why it was not recorded.
    std::optional<qint64> record(const proforma::Proforma& sheet, history::IssueMethod method);
    // The record of `sheet` made now, from the estimate as it stands, to be stored later with store();
    // nothing after telling why it cannot be made.
    std::optional<history::IssuedProforma> prepare(const proforma::Proforma& sheet,
                                                   history::IssueMethod method);
    // Stores a prepared record; its id, or nothing after telling why it was not recorded.
    std::optional<qint64> store(history::IssuedProforma& issued);

private:
    void tellNotRecorded(const QString& why);

    const calc::EstimateModel& m_model;
    const settings::SettingsModel& m_settings;
    const tariffs::TariffsBook& m_book;
    UserPrompt& m_prompt;
    QString m_dataFolder;
    std::optional<history::HistoryConnection> m_connection;
    history::HistoryStore m_store;
};

} // namespace tarvex::gui
