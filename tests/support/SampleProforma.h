#pragma once

#include "proforma/Proforma.h"

namespace tarvex::test {

// A hand-made proforma as the default templates compose it for a small call: introduction, items of two
// sections, their sub-totals, the grand total and the ending (bullets, indents, an accented name).
proforma::Proforma sampleProforma();

// A proforma of `count` numbered lines ("Line 001 ..."), the kinds cycling through items and sections,
// for page-break checks: every line is told apart by its number.
proforma::Proforma numberedProforma(int count);

} // namespace tarvex::test
