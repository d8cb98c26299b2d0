#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Number texts, written as the program and its scripts write them. A value is first taken to its 15
// significant decimal digits, as the program has always shown numbers; rounding to fewer digits then takes
// halves away from zero, so 2.675 and 12.345 give 2.68 and 12.35 at two decimals although their binary
// values are slightly less. The decimal point is "." unless a caller passes the machine's separator.
namespace tarvex::NumberText {

// Fixed notation with `decimals` decimals (0..20) and, when `thousands` is not null, that separator between
// groups of three digits: fixed(12.5, 2) is "12.50", the pattern "0.00" of the program's number texts. A
// value that rounds to zero is written without a sign; a value that is no number (NaN, infinite) as 0.
QString fixed(double value, int decimals, QChar decimal = u'.', QChar thousands = QChar());

// The general form (FloatToStr): up to 15 significant digits, no trailing zeros, plain notation from
// 0.00001 up to 15 digits before the point, otherwise scientific ("1E20", "1.5E-6"); "NAN", "INF", "-INF".
QString general(double value, QChar decimal = u'.');

// A number pattern (FormatFloat): "0" a digit always written, "#" a digit written when significant, the
// first "." the decimal point, "," anywhere groups the whole part by thousands, "E+" "E-" "e+" "e-" followed
// by "0"s scientific notation with at least that many exponent digits; text in single or double quotes and
// any other character written as it is, before or after the number; up to three sections separated by ";"
// for positive, negative and zero values. The sign is the value's own, even when it rounds to zero
// ("-0.00"). An empty pattern gives the general form.
QString formatFloat(QStringView pattern, double value, QChar decimal = u'.', QChar thousands = u',');

} // namespace tarvex::NumberText
