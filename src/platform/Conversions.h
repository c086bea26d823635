#pragma once

#include <QString>
#include <cstdint>

// Conversions of stored and typed texts, with the failures the handlers report.
namespace conv {

// An optionally signed decimal number with optional thousands separators, decimal point and
// exponent, blanks allowed around it. The empty text is not numeric.
bool isNumeric(const QString& text);

double toDouble(const QString& text);     // fails with "Type mismatch"
std::int16_t toInt16(const QString& text); // rounds halves to even; "Overflow" out of range
std::int32_t toInt32(const QString& text);
bool toBool(const QString& text); // "True"/"False" in any case, or a number (0 is False)

double roundHalfEven(double value);
std::int16_t roundToInt16(double value);
std::int32_t roundToInt32(double value);

QString boolText(bool value); // "True" / "False"

} // namespace conv
