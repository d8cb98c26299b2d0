#pragma once

#include "HistoryStore.h"

#include "principals/Principal.h"
#include "principals/PrincipalTsv.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvex::history {

// The principals and their agreed rules, kept in the history's store (the SQLite file, or the PostgreSQL
// database all offices share). Every change is one transaction, with no other change of the principals in
// between, so two changes at once both count. Every query is parameterised.
class PrincipalStore final
{
public:
    explicit PrincipalStore(HistoryStore& store) : m_store(store) {}

    // Every principal with its rules, by name (letter case ignored).
    Result<void> list(std::vector<principals::Principal>* principals) const;
    // The principal of that name (letter case ignored); `found` stays empty when there is none.
    Result<void> find(const QString& name, std::optional<principals::Principal>* found) const;
    // The principal of that name, or an error naming it ("No principal named ...").
    Result<void> load(const QString& name, principals::Principal* principal) const;

    // Writes a principal whole (fields and rules). `previousName` names the stored one it replaces; empty,
    // the principal is a new one. A name another principal has is refused.
    Result<void> save(const principals::Principal& principal, const QString& previousName = {});
    Result<void> rename(const QString& from, const QString& to);
    Result<void> remove(const QString& name);

    // Imports principals read from a TSV file in one transaction. Merged: a new principal is added; a stored
    // one takes the fields the file gives, and each of the file's rules replaces its rule of the same scope
    // and validity or is added. `replaceAll`: every stored principal is removed first. Nothing is written
    // when any write fails.
    Result<void> import(const std::vector<principals::ImportedPrincipal>& principals, bool replaceAll);

private:
    Result<void> begin();
    // Inside a transaction: every principal as stored.
    bool readAll(std::vector<principals::Principal>* principals, QString* error) const;
    bool readRules(qint64 id, QList<principals::AgreedRule>* rules, QString* error) const;
    // Inside a transaction: the stored row of `name`, 0 when none.
    bool idOf(const QString& name, qint64* id, QString* error) const;
    bool write(const principals::Principal& principal, qint64 id, QString* error);
    bool erase(qint64 id, QString* error);

    HistoryStore& m_store;
};

} // namespace tarvex::history
