#pragma once

#include <QString>

#include <optional>

// Text helpers of the estimate: numbers in the program's fixed form ("0.00", "." as decimal point), words,
// and the variable replacement of formulas. Dates and periods are common/DateFormat and common/Period.
namespace tarvex::calc::text {

// The pattern "0.00" with "." as decimal point (halves away from zero); a value that rounds to zero is
// written "0.00", never "-0.00" (tariffs::formatNumber).
QString fixed2(double value);
// fixed2, then the first ".00" removed: 1000 gives "1000", 12.5 gives "12.50".
QString captionNumber(double value);
// A decimal number with "." as decimal point, surrounding blanks ignored; nothing when the text is not one
// (tariffs::isNumber).
std::optional<double> parseNumber(const QString& text);
// parseNumber, 0 when the text is not a number (tariffs::readNumber).
double readNumber(const QString& text);
// A whole number (surrounding blanks ignored); nothing otherwise.
std::optional<int> parseWhole(const QString& text);

// Replaces every occurrence of `name` (letter case ignored, word boundaries ignored) by the value written
// with fixed2. Returns whether anything was replaced.
bool replaceVariable(QString& formula, const QString& name, double value);

} // namespace tarvex::calc::text
