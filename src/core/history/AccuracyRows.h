#pragma once

#include "EstimateAccuracy.h"
#include "HistoryConnection.h"

class QSqlDatabase;

namespace tarvex::history {

// The accuracy's reading of the store: one parameterised statement over the call digests of the period
// (never the stored estimates); the name filters are matched row by row (letter case of every alphabet, as
// the list does).
class AccuracyRows final
{
public:
    // False with `error` (the driver's text) when the statement fails or a digest does not read.
    static bool select(const QSqlDatabase& database, const AccuracyFilter& filter, AccuracyInput* input,
                       QString* error);
};

} // namespace tarvex::history
