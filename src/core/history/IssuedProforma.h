#pragma once

#include "proforma/Proforma.h"
#include "proforma/SecondCurrency.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tarvex::history {

// How a proforma left the program; stored as its name ("print", "export", "finish", "cli").
enum class IssueMethod { Print, Export, Finish, Cli };
QString issueMethodName(IssueMethod method);
// The method of a stored name; false when the name is none of them.
bool issueMethodFromName(const QString& name, IssueMethod* method);

// One issued proforma as the history keeps it. Everything needed to show it again exactly as issued is
// held here: the composed sheet (inside the estimate JSON, under "proforma"), its plain text as issued, and
// the tariffs file's bytes it was computed from.
struct IssuedProforma
{
    enum class State { Open, Closed }; // Closed: its final D/A is closed and can no longer change

    qint64 id = 0;        // 0 until recorded
    QDateTime issuedAt;   // UTC, to the millisecond
    QString operatorName; // cbxCrtUser
    QString agency;       // cbxCrtWorkpt
    QString vessel;
    QString callPeriod;
    QString profileName;
    QString profilePath;
    QString tariffsPath;
    QString tariffsSha256; // lower-case hex of the bytes in tariffsCopy
    QByteArray tariffsCopy;
    // What `tarvex-cli estimate --json` prints for the call, "proforma" lines included.
    QJsonObject estimate;
    // The proforma's lines as the text export writes them, exactly as issued.
    QString issuedText;
    qint64 grandTotalCents = 0;
    QString currency; // the settings' currency name (efCurrName)
    // The second currency shown beside the tariffs' currency, with the rate locked at issue.
    std::optional<proforma::SecondCurrency> secondCurrency;
    IssueMethod method = IssueMethod::Cli;
    State state = State::Open;

    // The proforma sheet as issued, rebuilt from the stored lines: its exports are those of the day.
    proforma::Proforma sheet() const;
};

// SHA-256 of `bytes` as lower-case hex.
QString sha256Hex(const QByteArray& bytes);

} // namespace tarvex::history
