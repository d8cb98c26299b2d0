#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Text helpers of the estimate: numbers in the program's fixed form ("0.00", "." as decimal point), words,
// the variable replacement of formulas, and dates in the machine's short date format.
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

// A date written in the machine's short date format (its order of day, month and year, its separator), read
// as DateFormat reads it: a year of one or two digits falls in 1980 to 2079. Nothing when the text is not
// such a date.
std::optional<QDate> readShortDate(const QString& text);
QString writeShortDate(const QDate& date);

// A period "date - date": the texts before and after the first " - ". Both dates or nothing.
struct Period
{
    QDate first;
    QDate last;
};
std::optional<Period> readPeriod(const QString& text);
// The two parts of a period text, split at its first " - " (the second empty when there is none).
std::pair<QString, QString> periodParts(const QString& text);

} // namespace tarvex::calc::text
