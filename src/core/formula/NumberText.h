#pragma once

#include <QString>
#include <QStringView>

namespace tarvex::NumberText {

// Number texts of the program: always "." as the decimal point, whatever the machine's settings. Values are
// first written to 15 significant digits, as the program has always shown them; rounding to fewer digits
// then takes halves away from zero (2.675 -> "2.68", -0.125 -> "-0.13"). A value that rounds to zero is
// written without a sign.

// Fixed notation with `decimals` decimals (0..20): fixed(12.5, 2) is "12.50", the pattern "0.00".
QString fixed(double value, int decimals);

// The general form: up to 15 significant digits, no trailing zeros, plain notation from 0.00001 up to 15
// digits before the point, otherwise scientific ("1E20", "1.5E-6").
QString general(double value);

// Formats with a number pattern: "0" a digit always written, "#" a digit written when significant, "." the
// decimal point, "," anywhere before the point groups thousands with ","; other characters before or
// after the placeholders are written as they are ("0.00 EUR"). An empty pattern gives the general form.
QString withMask(double value, QStringView mask);

} // namespace tarvex::NumberText
