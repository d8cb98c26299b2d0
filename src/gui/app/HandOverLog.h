#pragma once

#include <QLoggingCategory>

// What the single-instance hand-over and the parameter processing did, for whoever runs the program with
// QT_LOGGING_RULES="tarvex.handover.info=true" (off by default).
Q_DECLARE_LOGGING_CATEGORY(lcHandOver)
