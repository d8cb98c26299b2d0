/*
 * Maps issue methods to and from their stored names through one table. Also rebuilds an issued
 * proforma's sheet from the lines kept in its estimate JSON, and hashes bytes as lower-case
 * SHA-256 hex.
 */
#include "IssuedProforma.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace tarvex::history {
namespace {

struct MethodName
{
    IssueMethod method;
    const char* name;
};
// Both directions read this one table, so a name written by issueMethodName reads back through
// issueMethodFromName to the same method.
constexpr MethodName methodNames[] = {
    {IssueMethod::Print, "print"},
    {IssueMethod::Export, "export"},
    {IssueMethod::Finish, "finish"},
    {IssueMethod::Cli, "cli"},
};

} // namespace

QString issueMethodName(IssueMethod method)
{
    for (const MethodName& m : methodNames) {
        if (m.method == method)
            return QLatin1String(m.name);
    }
    // A value missing from the table gives an empty name.
    return {};
}

bool issueMethodFromName(const QString& name, IssueMethod* method)
{
    for (const MethodName& m : methodNames) {
        // The match is exact and letter case counts: "Print" is not found, and method is left
        // unchanged.
        if (name == QLatin1String(m.name)) {
            *method = m.method;
            return true;
        }
    }
    return false;
}

proforma::Proforma IssuedProforma::sheet() const
{
    proforma::Proforma sheet;
    sheet.vesselName = vessel;
    sheet.profileName = profileName;
    const QJsonArray lines = estimate.value(QStringLiteral("proforma")).toArray();
    for (const QJsonValue& value : lines) {
        const QJsonObject line = value.toObject();
        // A line whose kind is missing or longer than one character stays an Introduction line.
        proforma::LineKind kind = proforma::LineKind::Introduction;
        const QString code = line.value(QStringLiteral("kind")).toString();
        if (code.size() == 1)
            proforma::lineKindFromCode(code.at(0), &kind);
        // Lines are appended in stored order; a line without "text" adds an empty one.
        sheet.append(kind, line.value(QStringLiteral("text")).toString());
    }
    return sheet;
}

QString sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace tarvex::history
