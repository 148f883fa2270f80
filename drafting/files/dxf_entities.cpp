// The DXF import's entity handlers: each reads its entity's groups up to the code-0 group that
// begins the next item, adds what the entity becomes and leaves that group to the dispatch. The
// drawing is flattened to x and y: third coordinates, thicknesses and extrusions are read over.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "drawing/angles.h"
#include "drawing/entity_builders.h"
#include "drawing/layer_table.h"
#include "files/dxf_run.h"

namespace linework::dxf {
namespace {

using namespace entity_field;

constexpr double kDegrees = 0.017453292519943295;
constexpr double kFullTurn = 6.283185307179586;
constexpr uint8_t kSolidFill = 0xF0;
constexpr int32_t kMarkerSize = 554;        // double
constexpr int32_t kPatternScale = 555;      // double
constexpr int32_t kMarkerStyle = 638;       // integer
constexpr int32_t kFixedArcSegments = 694;  // integer
constexpr int kEllipseSegments = 64;
constexpr int kMaxArcSegments = 252;
constexpr int32_t kFormatCodeOption = 14;   // bits 8-15 of the import options
constexpr size_t kMaxAttributeBytes = 256;

// The MTEXT attachment point (1..9) as a justification byte.
constexpr std::array<uint8_t, 10> kAttachment{0, 0x0C, 0x0D, 0x0E, 0x08, 0x09, 0x0A, 0x00, 0x01, 0x02};

// Vertices kept for polylines: indexes 0..255, one record's worth.
using Vertices = std::array<Point, kMaxPolylineVertices>;

bool Same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

}  // namespace

bool Run::AddPolylineRecord(std::span<const Point> vertices, uint8_t style, float auxiliary) {
    return AddEntity(MakePolyline(vertices, {}, values_.endSymbol, style, auxiliary));
}

bool Run::AddArcRecord(Point centre, Point start, Point end) {
    return AddEntity(MakeArc(centre, start, end, {}, values_.lineType));
}

// LINE, 3DLINE and POINT ---------------------------------------------------------------------------

bool Run::LineOrPoint(std::string_view keyword) {
    std::array<Point, 2> ends{};
    while (ReadGroupOrFail() && group_.code != 0) {
        switch (group_.code) {
            case 10: ends[0].x = group_.real; break;
            case 20: ends[0].y = group_.real; break;
            case 11: ends[1].x = group_.real; break;
            case 21: ends[1].y = group_.real; break;
        }
    }
    if (ended_) return false;
    if (keyword == "POINT") {
        const auto style = static_cast<uint8_t>(c_.variables.Integer(kMarkerStyle));
        return AddPolylineRecord(std::span<const Point>(ends.data(), 1), style,
                                 static_cast<float>(c_.variables.Double(kMarkerSize)));
    }
    return AddPolylineRecord(ends, values_.lineType);
}

// SOLID, TRACE and 3DFACE ----------------------------------------------------------------------

// A SOLID's corners cross (1, 2, 3, 4 run as a Z), so corners 3 and 4 change places to make an
// outline; a 3DFACE's run round. A fourth corner equal to the third makes a triangle.
bool Run::SolidOrFace(std::string_view keyword) {
    std::array<Point, 4> corners{};
    while (ReadGroupOrFail() && group_.code != 0) {
        if (group_.code >= 10 && group_.code <= 13) corners[static_cast<size_t>(group_.code - 10)].x = group_.real;
        if (group_.code >= 20 && group_.code <= 23) corners[static_cast<size_t>(group_.code - 20)].y = group_.real;
    }
    if (ended_) return false;
    const bool face = keyword == "3DFACE";
    std::array<Point, 4> v = face ? corners : std::array<Point, 4>{corners[0], corners[1], corners[3], corners[2]};
    const size_t count = Same(v[3], v[2]) ? 3 : 4;
    if (face) return AddPolylineRecord(std::span<const Point>(v.data(), count), values_.lineType);
    return AddPolylineRecord(std::span<const Point>(v.data(), count), static_cast<uint8_t>(kSolidFill | values_.lineType),
                             static_cast<float>(c_.variables.Double(kPatternScale)));
}

// POLYLINE, its VERTEX entities and SEQEND ---------------------------------------------------------

// A bulged segment as an arc: the centre lies on the chord's perpendicular bisector, k = cot of
// twice the bulge's arctangent times the half chord from its middle. A negative bulge turns
// clockwise, so its arc is stored from the segment's end back to its start.
bool Run::AddBulgeArc(Point from, Point to, double bulge) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double k = std::tan(std::numbers::pi / 2 - 2 * std::atan(bulge));
    const Point centre{(from.x + to.x - k * dy) / 2, (from.y + to.y + k * dx) / 2};
    return bulge < 0 ? AddArcRecord(centre, to, from) : AddArcRecord(centre, from, to);
}

bool Run::PolylineEntry(std::string_view) {
    Vertices vertex{};
    Point first{0, 0};
    int v = -1;
    bool closed = false, mesh = false, advance = true;
    double bulge = 0, pendingBulge = 0;
    auto add = [&](int last, uint8_t style) {
        return AddPolylineRecord(std::span<const Point>(vertex.data(), static_cast<size_t>(last) + 1), style);
    };
    // What a code-0 value does to the vertices (the bulge's arc, a full record, the next index).
    auto advanceStep = [&](bool isVertex) {
        if (bulge != 0 && v > 0) {
            if (v > 1 && !add(v - 1, values_.lineType)) return false;
            if (!AddBulgeArc(vertex[static_cast<size_t>(v - 1)], vertex[static_cast<size_t>(v)], bulge)) return false;
            vertex[0] = vertex[static_cast<size_t>(v)];
            v = 0;
            bulge = 0;
        }
        if (pendingBulge != 0) {
            bulge = pendingBulge;
            pendingBulge = 0;
        }
        if (isVertex) {
            if (v == kMaxPolylineVertices - 1) {
                if (!add(v, values_.lineType)) return false;
                vertex[0] = vertex[static_cast<size_t>(v)];
                v = 0;
            }
            ++v;
        }
        return true;
    };
    for (;;) {
        if (!ReadGroupOrFail()) return false;
        const int code = group_.code;
        if (code == 10 && v >= 0) vertex[static_cast<size_t>(v)].x = group_.real;
        if (code == 20 && v >= 0) vertex[static_cast<size_t>(v)].y = group_.real;
        if ((code == 10 || code == 20) && v == 0) first = vertex[0];
        if (code == 42) pendingBulge = group_.real;
        if (code == 70 && (group_.integer & 1)) closed = true;
        if (code >= 71 && code <= 74 && group_.integer != 0) advance = false, mesh = true;
        if (code != 0) continue;
        const bool end = group_.value == "SEQEND";
        for (;;) {
            if (advance && !advanceStep(!end && group_.value == "VERTEX")) return false;
            if (!end) break;
            if (!advance) --v, advance = true;
            if (v <= 0 && !closed) return true;
            if (closed) {
                if (v == kMaxPolylineVertices - 1) {
                    if (!add(v, values_.lineType)) return false;
                    vertex[0] = vertex[static_cast<size_t>(v)];
                    v = 0;
                }
                vertex[static_cast<size_t>(++v)] = first;
            }
            if (bulge != 0 && closed) {
                // The closing segment is bulged: run the step again to make it an arc.
                closed = false;
                continue;
            }
            if (v <= 0) return true;
            if (!mesh) return add(v, values_.lineType);
            // A mesh is drawn as one filled outline: the even vertices in order, then the odd
            // ones backwards.
            Vertices outline{};
            size_t n = 0;
            for (int i = 0; i <= v; i += 2) outline[n++] = vertex[static_cast<size_t>(i)];
            for (int i = v - (v % 2 == 1 ? 0 : 1); i >= 1; i -= 2) outline[n++] = vertex[static_cast<size_t>(i)];
            std::copy_n(outline.begin(), n, vertex.begin());
            return add(v, static_cast<uint8_t>(kSolidFill | values_.lineType));
        }
        if (v < 0) v = 0;
        advance = true;
    }
}

// LWPOLYLINE ------------------------------------------------------------------------------------

bool Run::LightweightEntry(std::string_view) {
    Vertices vertex{};
    Point first{0, 0};
    int v = -1;
    bool closed = false;
    auto add = [&](int last) {
        return AddPolylineRecord(std::span<const Point>(vertex.data(), static_cast<size_t>(last) + 1), values_.lineType);
    };
    while (ReadGroupOrFail() && group_.code != 0) {
        if (group_.code == 10) {
            if (v == kMaxPolylineVertices - 1) {
                if (!add(v)) return false;
                vertex[0] = vertex[static_cast<size_t>(v)];
                v = 0;
            }
            vertex[static_cast<size_t>(++v)].x = group_.real;
            if (v == 0) first.x = group_.real;
        } else if (group_.code == 20 && v >= 0) {  // a y before the first x has no vertex
            vertex[static_cast<size_t>(v)].y = group_.real;
            if (v == 0) first.y = group_.real;
        } else if (group_.code == 70 && (group_.integer & 1)) {
            closed = true;
        }
    }
    if (ended_) return false;
    if (v <= 0) return true;
    if (closed) {
        if (v == kMaxPolylineVertices - 1) {
            if (!add(v)) return false;
            vertex[0] = vertex[static_cast<size_t>(v)];
            v = 0;
        }
        vertex[static_cast<size_t>(++v)] = first;
    }
    return add(v);
}

// ARC, CIRCLE and ELLIPSE ------------------------------------------------------------------------

bool Run::ArcCircleEllipse(std::string_view keyword) {
    const bool ellipse = keyword == "ELLIPSE";
    Point centre{0, 0}, axis{0, 0};
    double r = 0, ratio = 1, start = 0, end = 0;
    while (ReadGroupOrFail() && group_.code != 0) {
        switch (group_.code) {
            case 10: centre.x = group_.real; break;
            case 20: centre.y = group_.real; break;
            case 11: axis.x = group_.real; break;
            case 21: axis.y = group_.real; break;
            case 40: (ellipse ? ratio : r) = group_.real; break;
            case 41: start = group_.real; break;
            case 42: end = group_.real; break;
            case 50: start = group_.real * kDegrees; break;
            case 51: end = group_.real * kDegrees; break;
        }
    }
    if (ended_) return false;
    if (keyword == "CIRCLE") start = end = 0;
    if (std::abs(end - kFullTurn) <= 1e-6) end = 0;
    if (ellipse) r = std::hypot(axis.x, axis.y);
    const Point from{centre.x + r * std::cos(start), centre.y + r * std::sin(start)};
    const Point to{centre.x + r * std::cos(end), centre.y + r * std::sin(end)};
    if (!ellipse) return AddArcRecord(centre, from, to);
    // The ellipse as the arc flattened (64 segments a full turn unless a fixed count is set),
    // scaled by the axis ratio across and turned to the major axis, about the centre.
    double sweep = std::fmod(end - start, kFullTurn);
    if (sweep <= 0) sweep += kFullTurn;
    const int32_t fixed = c_.variables.Integer(kFixedArcSegments);
    const int full = fixed != 0 ? std::clamp(fixed, 1, kMaxArcSegments) : kEllipseSegments;
    const int count = std::clamp(static_cast<int>(std::lround(full * sweep / kFullTurn)), 1, kMaxArcSegments);
    const double turn = DirectionAngle(axis.x, axis.y);
    const double cs = std::cos(turn), sn = std::sin(turn);
    Vertices points{};
    for (int i = 0; i <= count; ++i) {
        const double a = start + sweep * i / count;
        const double x = r * std::cos(a), y = ratio * r * std::sin(a);
        points[static_cast<size_t>(i)] = {centre.x + x * cs - y * sn, centre.y + x * sn + y * cs};
    }
    if (Same(from, to)) points[static_cast<size_t>(count)] = points[0];  // a whole ellipse closes exactly
    return AddPolylineRecord(std::span<const Point>(points.data(), static_cast<size_t>(count) + 1),
                             static_cast<uint8_t>(values_.lineType & 7));
}

// TEXT, MTEXT, ATTDEF and ATTRIB ---------------------------------------------------------------------

// Format codes at the text's start are removed ("\A1;", "{\fArial|b0;...}"), then the first
// paragraph code "\P" becomes a blank. A code without its ";" ends the removal.
std::string Run::WithoutFormatCodes(std::string text) const {
    const int32_t level = (c_.variables.Integer(kDxfImportOptions) >> 8) & 0xFF;
    if (level < kFormatCodeOption) return text;
    while (!text.empty() && (text[0] == '\\' || (text.size() > 1 && text[0] == '{' && text[1] == '\\'))) {
        const size_t semicolon = text.find(';');
        if (semicolon == std::string::npos) break;
        if (text[0] == '{') text.pop_back();
        text.erase(0, std::min(semicolon + 1, text.size()));
    }
    if (const size_t paragraph = text.find("\\P"); paragraph != std::string::npos) text.replace(paragraph, 2, " ");
    return text;
}

bool Run::TextKinds(std::string_view keyword) {
    const bool mtext = keyword == "MTEXT", attribute = keyword == "ATTDEF" || keyword == "ATTRIB";
    TextGroups t;
    while (ReadGroupOrFail() && group_.code != 0) {
        const int32_t n = group_.integer;
        switch (group_.code) {
            case 1: t.text = group_.value; break;
            case 2: if (attribute) t.tag = group_.value; break;
            case 3: if (keyword == "ATTDEF") t.prompt = group_.value; break;
            case 10: t.at.x = group_.real; break;
            case 20: t.at.y = group_.real; break;
            case 11: (mtext ? t.xAxis : t.alignment).x = group_.real; break;
            case 21: (mtext ? t.xAxis : t.alignment).y = group_.real; break;
            case 40: t.height = group_.real; break;
            case 41: if (!mtext) t.widthFactor = group_.real; break;
            case 50: t.rotation = group_.real * kDegrees, t.rotationGiven = true; break;
            case 70:
                if (n & 2) t.flags = 0;
                if (n & 1) t.flags = static_cast<uint16_t>(t.flags + 0x80);
                break;
            case 71:
                if (mtext) t.justify = n >= 1 && n <= 9 ? kAttachment[static_cast<size_t>(n)] : 0;
                else t.generation = n;
                break;
            case 72:
                if (!mtext && n == 1) t.justify |= 1;
                if (!mtext && n == 2) t.justify |= 2;
                break;
            case 73:
            case 74:
                if (mtext || (group_.code == 73) != (keyword == "TEXT")) break;
                if (n == 2) t.justify |= 8;
                if (n == 3) t.justify |= 12;
                break;
            case 230: if (mtext && n == -1) t.generation |= 4; break;
        }
    }
    if (ended_) return false;
    return AddTextRecord(keyword, t);
}

bool Run::AddTextRecord(std::string_view keyword, TextGroups& t) {
    t.text = WithoutFormatCodes(t.text);
    if (keyword == "MTEXT") {
        // The x-axis direction turns the text when given; without it the rotation stands.
        if (t.xAxis.x != 0 || t.xAxis.y != 0 || !t.rotationGiven) t.rotation = DirectionAngle(t.xAxis.x, t.xAxis.y);
    } else if ((t.justify & 0x0F) != 0) {
        t.at = t.alignment;
    }
    const double width = t.widthFactor * ((t.generation & 2) ? -1 : 1) * t.height;
    const double height = (t.generation & 4) ? -t.height : t.height;
    if (keyword == "ATTRIB" && MatchAttribute(t.tag, t.text, t.at)) return true;
    const uint8_t justify = static_cast<uint8_t>(t.justify + 16 * values_.font);
    if (keyword != "ATTDEF") return AddEntity(MakeText(t.text, t.at, {}, height, width, t.rotation, justify));
    // Tag, value, prompt and flag word share 256 bytes: the prompt gives way first, then the
    // value, then the tag.
    for (std::string* part : {&t.prompt, &t.text, &t.tag}) {
        const size_t used = t.tag.size() + t.text.size() + t.prompt.size() + 3 + 2;
        if (used > kMaxAttributeBytes) part->resize(part->size() - std::min(part->size(), used - kMaxAttributeBytes));
    }
    EntityRecord record(EntityKind::AttributeDefinition, kText + t.tag.size() + t.text.size() + t.prompt.size() + 3 + 2);
    if (!record) return AddEntity(std::move(record));
    record.SetDouble(kTextX, t.at.x);
    record.SetDouble(kTextY, t.at.y);
    record.SetDouble(kTextHeight, height);
    record.SetDouble(kCharWidth, width);
    record.SetDouble(kTextAngle, t.rotation);
    record.SetByte(kJustifyAndFont, justify);
    size_t offset = kText;
    for (const std::string* part : {&t.tag, &t.text, &t.prompt}) {
        record.SetByte(offset++, static_cast<uint8_t>(part->size()));
        for (char ch : *part) record.SetByte(offset++, static_cast<uint8_t>(ch));
    }
    record.Store<uint16_t>(offset, t.flags);
    return AddEntity(std::move(record));
}

}  // namespace linework::dxf
