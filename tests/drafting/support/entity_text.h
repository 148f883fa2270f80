// Entities as short texts for import tests: the kind, layer/colour/width and the kind's own style
// byte, then the points (to three decimals) and, for texts, size, angle and string.
#ifndef TESTS_DRAFTING_SUPPORT_ENTITY_TEXT_H
#define TESTS_DRAFTING_SUPPORT_ENTITY_TEXT_H

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/drawing.h"

namespace linework::test {

// Rounds to three decimals through the stream's default format, so 1.23456 gives "1.235"; anything
// under 1e-9 in size prints as "0", which avoids "-0" and floating-point noise in expected texts.
inline std::string Rounded(double value) {
    std::ostringstream out;
    out << (std::abs(value) < 1e-9 ? 0.0 : std::round(value * 1000) / 1000);
    return out.str();
}

// A point is two doubles: x at the offset and y eight bytes after it.
inline std::string PointAt(const EntityRecord& record, size_t offset) {
    return "(" + Rounded(record.Double(offset)) + "," + Rounded(record.Double(offset + 8)) + ")";
}

inline std::string EntityText(const EntityRecord& record) {
    using namespace entity_field;
    // Layer, colour and width bytes joined by '/', the part shared by every kind.
    const std::string head = std::to_string(record.Byte(kLayer)) + "/" + std::to_string(record.Byte(kColour)) + "/" +
                             std::to_string(record.Byte(kWidth));
    switch (record.Kind()) {
        case EntityKind::Polyline: {
            // Index of the last vertex: 0 names a point, 1 a line and more a polyline; the loop
            // includes it, so last + 1 vertices are printed, each 16 bytes after the one before
            // it.
            const int last = record.Byte(kLastVertex);
            std::string text = (last == 0 ? "point " : last == 1 ? "line " : "polyline ") + head + "/" +
                               std::to_string(record.Byte(kStyle)) + ":";
            for (int i = 0; i <= last; ++i) text += " " + PointAt(record, kVertices + 16 * static_cast<size_t>(i));
            return text;
        }
        case EntityKind::Arc:
            // Arcs show their line-type byte and their centre, start and end points.
            return "arc " + head + "/" + std::to_string(record.Byte(kArcLineType)) + ": " + PointAt(record, kCentre) + " " +
                   PointAt(record, kArcStart) + " " + PointAt(record, kArcEnd);
        case EntityKind::Text:
            // Texts show their justify-and-font byte, position, height, character width and angle,
            // then the string in quotes.
            return "text " + head + "/" + std::to_string(record.Byte(kJustifyAndFont)) + ": " + PointAt(record, kTextX) +
                   " h" + Rounded(record.Double(kTextHeight)) + " w" + Rounded(record.Double(kCharWidth)) + " a" +
                   Rounded(record.Double(kTextAngle)) + " \"" + std::string(record.ShortString(kText)) + "\"";
        default:
            return "other";
    }
}

// The list from 'head', oldest (last in the list) first.
inline std::vector<std::string> ListText(const Drawing& drawing, EntityHandle head) {
    std::vector<std::string> out;
    // Follows Next from head and inserts each text at the front, so the last entity of the chain
    // comes first in the result.
    for (EntityHandle at = head; at != 0; at = drawing[at].Next()) out.insert(out.begin(), EntityText(drawing[at]));
    return out;
}

}  // namespace linework::test

#endif
