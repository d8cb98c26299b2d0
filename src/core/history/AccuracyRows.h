#pragma once

#include "EstimateAccuracy.h"
#include "HistoryConnection.h"

class QSqlDatabase;

namespace tarvex::history {

// The accuracy's reading of the store: two parameterised statements, the issued proformas of the period
// with their state (and vessel type), then the final lines of the closed ones summed per section; the name
// filters are matched row by row (letter case of every alphabet, as the list does).
class AccuracyRows final
{
public:
    // False with `error` (the driver's text) when a statement fails. The vessel types are read only
    // `withVesselType` or for a vessel type filter (they are inside the stored estimates).
    static bool select(const QSqlDatabase& database, HistoryConnection::Driver driver, const AccuracyFilter& filter,
                       bool withVesselType, AccuracyInput* input, QString* error);
};

} // namespace tarvex::history
