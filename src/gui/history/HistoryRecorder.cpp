/*
 * Turns an issued proforma sheet into a history record and writes it to the history store,
 * skipping a repeat of the issue last stored. record is prepare followed by store; callers may
 * also prepare early and store later. store compares a SHA-256 key of the record's content with
 * the last one stored and returns the earlier id on a match. It opens the store on first use and
 * reports any failure through the prompt instead of returning an error.
 */
#include "HistoryRecorder.h"

#include "common/UserPrompt.h"
#include "history/IssuedProformaBuilder.h"
#include "tariffs/TariffsBook.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QSettings>

namespace tarvex::gui {

HistoryRecorder::HistoryRecorder(const wizard::EstimateModel& model, const settings::SettingsModel& settings,
                                 const tariffs::TariffsBook& book, UserPrompt& prompt, QString dataFolder)
    : m_model(model), m_settings(settings), m_book(book), m_prompt(prompt),
      m_dataFolder(std::move(dataFolder))
{}

void HistoryRecorder::setConnection(const history::HistoryConnection& connection)
{
    // Closing the store here makes the next store() reopen it with the new connection.
    m_store.close();
    m_connection = connection;
}

std::optional<qint64> HistoryRecorder::record(const proforma::Proforma& sheet, history::IssueMethod method)
{
    std::optional<history::IssuedProforma> issued = prepare(sheet, method);
    return issued ? store(*issued) : std::nullopt;
}

std::optional<history::IssuedProforma> HistoryRecorder::prepare(const proforma::Proforma& sheet,
                                                                history::IssueMethod method)
{
    history::IssuedProformaBuilder::Source source;
    source.model = &m_model;
    source.sheet = &sheet;
    source.settings = &m_settings;
    // The tariffs in use now, so the record shows what the amounts were computed from.
    source.tariffsPath = m_book.CurrentTariffsPath();
    source.method = method;
    source.secondCurrency = sheet.secondCurrency;
    history::IssuedProforma issued;
    QString error;
    // A build failure is told to the operator and nothing is returned.
    if (!history::IssuedProformaBuilder::build(source, &issued, &error)) {
        tellNotRecorded(error);
        return std::nullopt;
    }
    return issued;
}

namespace {

// What makes two records the same issue: the proforma sent and what it was computed from; not the moment,
// the way it left or the name its profile is saved under.
QByteArray issueKey(const history::IssuedProforma& issued)
{
    // The estimate's compact JSON starts the key, and the listed parts follow it.
    QByteArray key = QJsonDocument(issued.estimate).toJson(QJsonDocument::Compact);
    for (const QString& part :
         {issued.issuedText, issued.tariffsSha256, issued.tariffsPath, issued.currency, issued.operatorName,
          issued.agency, issued.secondCurrency ? issued.secondCurrency->code() : QString(),
          issued.secondCurrency ? issued.secondCurrency->rateText() : QString()})
        key += '\0' + part.toUtf8();
    return QCryptographicHash::hash(key, QCryptographicHash::Sha256);
}

} // namespace

std::optional<qint64> HistoryRecorder::store(history::IssuedProforma& issued)
{
    const QByteArray key = issueKey(issued);
    // A repeat of the last issue writes nothing; the caller's record just takes the earlier id.
    if (key == m_lastIssue) {
        issued.id = m_lastId;
        return m_lastId;
    }
    Result<void> result;
    // The store is opened only when a record is about to be written, from the set connection or
    // else from the settings and the data folder.
    if (!m_store.isOpen())
        result =
            m_store.open(m_connection ? *m_connection
                                      : history::HistoryConnection::fromSettings(QSettings(), m_dataFolder));
    if (result)
        result = m_store.record(issued);
    if (!result) {
        tellNotRecorded(result.message());
        return std::nullopt;
    }
    // The key is kept only after a successful write, so an issue that failed to record is tried
    // again when it is issued next.
    m_lastIssue = key;
    m_lastId = issued.id;
    return issued.id;
}

void HistoryRecorder::tellNotRecorded(const QString& why)
{
    m_prompt.inform(MessageKind::Warning,
                    QStringLiteral("The proforma is issued but could not be recorded in the history:\r\n") +
                        why);
}

} // namespace tarvex::gui
