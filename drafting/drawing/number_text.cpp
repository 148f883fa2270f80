/*
 * Formats doubles as text: a general 15-digit form with a compact exponent, or a fixed form whose
 * width and decimals come from a format word.
 */
#include "drawing/number_text.h"

#include <cstdio>

namespace linework {

std::string FormatFloatDot(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15G", value);
    std::string out = text;
    // "1E+15" -> "1E15", "1E-05" -> "1E-5".
    size_t e = out.find('E');
    if (e != std::string::npos) {
        std::string mantissa = out.substr(0, e);
        bool negative = out[e + 1] == '-';
        // Skips the exponent's sign and leading zeros, keeping "0" when nothing else remains.
        size_t digits = out.find_first_not_of("+-0", e + 1);
        out = mantissa + "E" + (negative ? "-" : "") + (digits == std::string::npos ? "0" : out.substr(digits));
    }
    return out;
}

std::string FormatMeasurement(int32_t format, double value) {
    if (format < 0) return FormatFloatDot(value);
    char text[400];
    // Format 0x0803 with value 2.5: width 8, 3 decimals, giving "   2.500".
    std::snprintf(text, sizeof text, "%*.*f", (format >> 8) & 0xFF, format & 0xFF, value);
    return text;
}

}  // namespace linework
