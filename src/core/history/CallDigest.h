#pragma once

#include "FinalLine.h"
#include "IssuedProforma.h"

#include <QString>

#include <vector>

class QSqlDatabase;

namespace tarvex::history {

// What the accuracy reads of an issued proforma, kept in a narrow row of its own (`call_digest`) so that
// counting thousands of calls never reads a stored estimate: the names the filters match (the vessel type
// and the principal are inside the estimate), the grand total as issued, whether the final D/A is closed
// and, once it is, its lines summed per section.
struct CallDigest
{
    // One section of a closed final D/A: quoted the proforma amounts of its lines, final the entered
    // amounts and, for the lines left without one, their proforma amounts (as the variance report sums).
    struct Section
    {
        int slot = 0;
        qint64 quotedCents = 0;
        qint64 finalCents = 0;
        int lines = 0;
        int linesWithFinal = 0;

        bool operator==(const Section&) const = default;
    };

    QString issuedAt; // as the store writes it
    QString operatorName;
    QString vessel;
    QString vesselType; // as recorded, group tag included
    QString principal;  // the principal's name; empty for none
    QString tariffsPath;
    qint64 quotedCents = 0;
    QString currency;
    bool closed = false;
    std::vector<Section> sections; // in the order of the final D/A's first line of each

    // The digest of a proforma being recorded (no final lines yet).
    static CallDigest ofIssued(const IssuedProforma& issued);
    // The final lines summed per section, in the order each section's first line comes.
    static std::vector<Section> sectionsOf(const std::vector<FinalLine>& lines);
    // The sections as one text, "slot quoted final lines withFinal" a section, ";" between, and back; a
    // text that does not read gives false.
    static QString sectionsText(const std::vector<Section>& sections);
    static bool sectionsFromText(const QString& text, std::vector<Section>* sections);
};

// Writing the digests, inside the caller's transaction. False with `error` (the driver's text) on a
// failed statement.
class CallDigests final
{
public:
    static bool insert(const QSqlDatabase& database, qint64 id, const CallDigest& digest, QString* error);
    // Marks the final D/A closed and keeps its lines summed per section.
    static bool close(const QSqlDatabase& database, qint64 id, QString* error);
    // Writes the digest of every issued proforma that has none yet, from its stored estimate and final
    // lines (a store brought forward from before the digests).
    static bool fillMissing(const QSqlDatabase& database, QString* error);
};

} // namespace tarvex::history
