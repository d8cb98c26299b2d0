#pragma once

// QScintilla's headers declare their signals and slots with the keywords `signals` and `slots`, which this
// program's build switches off (QT_NO_KEYWORDS); they are lent for the include only.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
