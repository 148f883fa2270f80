// Numbers as the program writes them: in dimensions, in the status readouts and in scripts.
#ifndef LINEWORK_DRAWING_NUMBER_TEXT_H
#define LINEWORK_DRAWING_NUMBER_TEXT_H

#include <cstdint>
#include <string>

namespace linework {

// The general text of a number: 15 significant digits, "." as the decimal point, exponents as
// "1E15" and "1E-5".
std::string FormatFloatDot(double value);
// A negative format word gives FormatFloatDot; 0 or more the fixed form, at least bits 8-15 wide,
// with the decimals of bits 0-7 (word 2: two decimals).
std::string FormatMeasurement(int32_t format, double value);

}  // namespace linework

#endif
