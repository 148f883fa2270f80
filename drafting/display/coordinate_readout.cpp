/*
 * Builds the status-bar coordinate text from a ReadoutState and ReadoutSettings. FormatReadout
 * picks the selection text, a scale factor, or a polar or Cartesian readout. Polar and Cartesian
 * join a prefix character, lengths from FormatLength, separators and the angle name taken from
 * unitTexts.
 */
#include "display/coordinate_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "drawing/angles.h"

namespace linework {

namespace {

// Width and decimals go to "%*.*f": Fixed(3.14159, 6, 2) gives "  3.14"; text beyond the buffer is
// cut off.
std::string Fixed(double value, int width, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    return text;
}

void AppendPrefix(std::string& text, int prefix) {
    // Codes outside 32..255 add nothing, so 0 gives no prefix.
    if (prefix >= 32 && prefix <= 255) text += static_cast<char>(prefix);
}

std::string Polar(const ReadoutSettings& s, Point vector, int prefix) {
    std::string text;
    AppendPrefix(text, prefix);
    text += FormatLength(std::hypot(vector.x, vector.y), s);
    text += s.PolarSeparator();
    text += FormatReadoutNumber(s.angleFormat, RadiansToUserAngle(s.angleUnit, DirectionAngle(vector.x, vector.y)));
    if (!s.unitNames) text += s.CoordinateSeparator();
    text += s.AngleName();
    return text;
}

std::string Cartesian(const ReadoutSettings& s, Point vector, int prefix) {
    double x = s.flipX ? -vector.x : vector.x;
    double y = s.flipY ? -vector.y : vector.y;
    // Flips act before the swap: (2, 3) with flipX and swap starts "3.0,-2.0," with the default
    // texts.
    if (s.swap) std::swap(x, y);
    std::string text;
    AppendPrefix(text, prefix);
    text += FormatLength(x, s);
    text += s.CoordinateSeparator();
    text += FormatLength(y, s);
    text += s.CoordinateSeparator();
    text += s.AngleName();
    return text;
}

}  // namespace

const char* AngleUnitName(int angleUnit) {
    switch (angleUnit) {
        case 0: return "st";
        case 1: return "gr";
        default: return "rad";
    }
}

const std::string& ReadoutSettings::AngleName() const {
    return unitTexts[static_cast<size_t>(angleUnit == 0 ? 2 : angleUnit == 1 ? 3 : 4)];
}

std::string FormatReadoutNumber(int formatWord, double value) {
    if (formatWord < 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.15g", value);
        return text;
    }
    // Word 0x0503 prints width 5 with 3 decimals; the default 3 has width 0, so 45 degrees reads
    // "45.000".
    return Fixed(value, (formatWord >> 8) & 0xFF, formatWord & 0xFF);
}

std::string FormatLength(double value, const ReadoutSettings& s) {
    const int decimals = std::clamp(s.lengthDecimals, 0, 15);
    if (s.subUnits == 0 || !std::isfinite(value)) return Fixed(value, 0, decimals);
    const double whole = std::trunc(value);
    // With subUnits 100 and 1 decimal, -1.25 gives whole -1 and fraction 25. It reads "-1m25.0cm"
    // with unit names or "-1:25.0" without them.
    const double fraction = std::fabs(value - whole) * s.subUnits;
    // The sign stands before the whole part, also when that part is 0.
    std::string text = (value < 0 ? "-" : "") + Fixed(std::fabs(whole), 0, 0);
    if (s.unitNames) {
        text += s.MajorUnit();
        text += Fixed(fraction, 0, decimals);
        text += s.MinorUnit();
    } else {
        text += ':';
        text += Fixed(fraction, 0, decimals);
    }
    return text;
}

std::string FormatReadout(const ReadoutState& state, const ReadoutSettings& s) {
    // The selection text wins over everything, even a switched-off display; a scale drag shows its
    // factor only without a rubber band.
    if (state.selecting && s.selectionReadout) return state.selectionText;
    if (state.scaleDrag && !state.rubberBandShown && s.selectionReadout) return FormatReadoutNumber(-1, state.scaleFactor);
    if (!s.display) return {};
    const bool polar = s.alwaysPolar || (state.rubberBandShown && s.polarWhileDragging);
    // Only with a rubber band does polar measure from the reference point; polar without one
    // measures the cursor, or its vector from the user origin.
    if (state.rubberBandShown && polar) {
        return Polar(s, {state.cursor.x - state.reference.x, state.cursor.y - state.reference.y}, s.polarPrefix);
    }
    Point vector = state.cursor;
    int prefix = s.absolutePrefix;
    if (s.relative) {
        vector = {state.cursor.x - state.userOrigin.x, state.cursor.y - state.userOrigin.y};
        prefix = s.relativePrefix;
    }
    if (polar) return Polar(s, vector, prefix);
    return Cartesian(s, vector, prefix);
}

}  // namespace linework
