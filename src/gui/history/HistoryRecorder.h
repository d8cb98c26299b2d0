#pragma once

#include "history/HistoryConnection.h"
#include "history/HistoryStore.h"
#include "history/IssuedProforma.h"

#include <QString>

#include <optional>

namespace tarvex {
class UserPrompt;
}
namespace tarvex::wizard {
class EstimateModel;
} // namespace tarvex::wizard
namespace tarvex::settings {
class SettingsModel;
}
namespace tarvex::tariffs {
class TariffsBook;
}

namespace tarvex::gui {

// Records in the history each proforma the windows print, export or export on Finish, once per issue: the
// same proforma (the same estimate, sheet, tariffs and second currency) issued again in the same call, be it
// printed, exported again or finished, is not recorded again. A failure to record is told to the operator
// and changes nothing else: the proforma has already been printed or written.
class HistoryRecorder final
{
public:
    // Everything given must outlive the recorder.
    HistoryRecorder(const wizard::EstimateModel& model, const settings::SettingsModel& settings,
                    const tariffs::TariffsBook& book, UserPrompt& prompt, QString dataFolder);
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // The store to record in; the settings' connection unless set (tests).
    void setConnection(const history::HistoryConnection& connection);

    // A new call begins: its first issue is recorded whatever the last call issued.
    void newCall() { m_lastIssue.clear(); }

    // Records `sheet`; the id of the record (an earlier one for the same issue), or nothing after telling
    // why it was not recorded.
    std::optional<qint64> record(const proforma::Proforma& sheet, history::IssueMethod method);
    // The record of `sheet` made now, from the estimate as it stands, to be stored later with store();
    // nothing after telling why it cannot be made.
    std::optional<history::IssuedProforma> prepare(const proforma::Proforma& sheet,
                                                   history::IssueMethod method);
    // Stores a prepared record unless it is the issue last recorded; its id, or nothing after telling why it
    // was not recorded.
    std::optional<qint64> store(history::IssuedProforma& issued);

private:
    void tellNotRecorded(const QString& why);

    const wizard::EstimateModel& m_model;
    const settings::SettingsModel& m_settings;
    const tariffs::TariffsBook& m_book;
    UserPrompt& m_prompt;
    QString m_dataFolder;
    std::optional<history::HistoryConnection> m_connection;
    history::HistoryStore m_store;
    QByteArray m_lastIssue; // what the last record issued (issueKey), with its id
    qint64 m_lastId = 0;
};

} // namespace tarvex::gui
