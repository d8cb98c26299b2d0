#pragma once

#include <QString>
#include <QStringView>

namespace tarvex {

// Replaces every occurrence of `name` in `formula` (letter case ignored, word boundaries not: "nt" inside
// "int" is replaced too) by `value` written as "0.00" with "." as the decimal point (12.5 -> "12.50").
// Callers replace a longer name before any shorter one it contains ("daysm1" before "days"). An empty name
// replaces nothing. Answers whether anything was replaced.
bool ReplaceVariable(QString& formula, QStringView name, double value);

} // namespace tarvex
