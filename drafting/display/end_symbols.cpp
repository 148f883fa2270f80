/*
 * Reads and writes line style records of 20 bytes (flags, vertex symbol, row symbol, four floats),
 * kept one per code in a single block, and draws polylines in those styles. Drawing runs in a
 * per-call state: vertex symbols first, then for each segment its offset lines (mitred to the next
 * segment, or filled as a band), its centre line, end symbols and a row of symbols, with gaps cut
 * around the row when a gap length is set. Dash patterns run on across segments and gaps, and the
 * pen's line type is restored at the end.
 */
#include "display/end_symbols.h"

#include <bit>
#include <cmath>

#include "drawing/angles.h"
#include "drawing/geometry.h"
#include "drawing/number_input.h"
#include "winplat/byte_reader.h"
#include "winplat/debug.h"

namespace linework {
namespace {

namespace ef = end_symbol_flag;

// The float's bits are taken as one 32-bit read.
float ReadFloat(winplat::ByteReader& in) { return std::bit_cast<float>(in.u32()); }

// Lowest byte first: 0x0102 in 2 bytes gives 02 01.
void PutLittleEndian(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A default style, returned for codes out of range and for records that fail to read.
const EndSymbolDef kNoStyle{};

// Shifts z by (oy, -ox). With (ox, oy) the segment direction scaled to a distance d, this is a
// quarter turn clockwise: for direction (1, 0) and d = 2 the point moves 2 down, to the right of
// travel.
Point Offset(Point z, double ox, double oy) { return {z.x + oy, z.y - ox}; }
Point Minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point Plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

}  // namespace

// All fields are read first and the reader's state is checked once, so a short input fails with
// the size message. Infinite or NaN values are rejected as well.
std::optional<EndSymbolDef> ReadEndSymbolDef(std::span<const uint8_t> bytes, std::string& why) {
    winplat::ByteReader in(bytes);
    EndSymbolDef def;
    def.styleFlags = in.u16();
    def.vertexSymbol = in.u8();
    def.lineSymbol = in.u8();
    def.symbolSpacing = ReadFloat(in);
    def.parallelDistance = ReadFloat(in);
    def.symbolSize = ReadFloat(in);
    def.gapLength = ReadFloat(in);
    if (!in.ok()) {
        why = "a line style needs 20 bytes, " + std::to_string(bytes.size()) + " are there";
        return std::nullopt;
    }
    for (float value : {def.symbolSpacing, def.parallelDistance, def.symbolSize, def.gapLength}) {
        if (!std::isfinite(value)) {
            why = "a line style holds a number that is not finite";
            return std::nullopt;
        }
    }
    return def;
}

// The same layout ReadEndSymbolDef reads: flags at 0, the two symbols at 2 and 3, the floats at 4,
// 8, 12 and 16.
std::array<uint8_t, kEndSymbolRecordSize> WriteEndSymbolDef(const EndSymbolDef& def) {
    std::array<uint8_t, kEndSymbolRecordSize> out{};
    PutLittleEndian(&out[0], def.styleFlags, 2);
    out[2] = def.vertexSymbol;
    out[3] = def.lineSymbol;
    PutLittleEndian(&out[4], std::bit_cast<uint32_t>(def.symbolSpacing), 4);
    PutLittleEndian(&out[8], std::bit_cast<uint32_t>(def.parallelDistance), 4);
    PutLittleEndian(&out[12], std::bit_cast<uint32_t>(def.symbolSize), 4);
    PutLittleEndian(&out[16], std::bit_cast<uint32_t>(def.gapLength), 4);
    return out;
}

// Code 1 is the record at offset 0. An unreadable record also yields the empty style, and its
// reason is dropped.
EndSymbolDef EndSymbolTable::Of(int code) const {
    if (code < 1 || code > kEndSymbolCodes) return kNoStyle;
    const std::span<const uint8_t> record =
        std::span<const uint8_t>(*block_).subspan(static_cast<size_t>(code - 1) * kEndSymbolRecordSize, kEndSymbolRecordSize);
    std::string why;
    return ReadEndSymbolDef(record, why).value_or(kNoStyle);
}

bool EndSymbolTable::Set(int code, const EndSymbolDef& def, std::string& why) {
    if (code < 1 || code > kEndSymbolCodes) {
        why = "line style " + std::to_string(code) + " is not one of 1..255";
        return false;
    }
    const std::array<uint8_t, kEndSymbolRecordSize> record = WriteEndSymbolDef(def);
    std::copy(record.begin(), record.end(), block_->begin() + static_cast<std::ptrdiff_t>((code - 1) * kEndSymbolRecordSize));
    return true;
}

// Every record is checked before anything is copied, so a failure leaves the table as it was. The
// reason is prefixed with the 1-based code.
bool EndSymbolTable::Read(std::span<const uint8_t> block, std::string& why) {
    if (block.size() != kEndSymbolBlockSize) {
        why = "the line styles take 5100 bytes, " + std::to_string(block.size()) + " are there";
        return false;
    }
    for (size_t i = 0; i < kEndSymbolCodes; ++i) {
        if (!ReadEndSymbolDef(block.subspan(i * kEndSymbolRecordSize, kEndSymbolRecordSize), why)) {
            why = "line style " + std::to_string(i + 1) + ": " + why;
            return false;
        }
    }
    std::copy(block.begin(), block.end(), block_->begin());
    return true;
}

// The working state of one polyline: its derived values, the segment at hand, both sides'
// offset segments and the three dash patterns that run on across the polyline.
struct EndSymbolDrawer::Call {
    // One offset side: (ox, oy) is its offset, start and end bound the current offset segment,
    // firstStart is kept to close a closed polyline, gapOffset is where it stops before a gap, and
    // joined records whether end was mitred to the next segment.
    struct Side {
        bool on = false;
        double ox = 0, oy = 0;
        Point start, end, firstStart, gapOffset;
        bool joined = false;
        EntityPainter::DashRun dashes;
        Point At(Point z) const { return Offset(z, ox, oy); }
    };

    EntityPainter& painter;
    TextRenderer& text;
    const EndSymbolDef def;
    const PolylineView& polyline;
    const bool explode;

    int n = 0;
    bool closed = false, symbolsOn = false, gapMode = false, parallels = false, band = false;
    int endFlags = 0;
    double spacing = 0, width = 0;
    int parallelType = 0;
    int entryLineType = 1;
    uint8_t entryStyle = 0;

    int i = 0;
    Point p0, p1;
    double length = 0, dx = 0, dy = 0, angle = 0;
    bool firstDrawn = true;
    std::array<Side, 2> sides;
    EntityPainter::DashRun centre;
    int alternation = 0;
    Point gapEnd;

    Call(EntityPainter& painter, TextRenderer& text, const EndSymbolDef& def, const PolylineView& polyline, bool explode)
        : painter(painter), text(text), def(def), polyline(polyline), explode(explode) {
        n = polyline.SegmentCount();
        Point first = polyline.Vertex(0), last = polyline.Vertex(n);
        // Closed needs at least three segments and a last vertex exactly equal to the first.
        closed = n >= 3 && first.x == last.x && first.y == last.y;
        symbolsOn = def.lineSymbol >= 32 && def.symbolSize != 0;
        // A spacing between -1 and 0 gives no end flags; it acts as no spacing at all.
        spacing = def.symbolSpacing > -1 && def.symbolSpacing < 0 ? 0.0 : def.symbolSpacing;
        // A spacing of -1 or less encodes end flags, and only when symbols are on: -3 gives 3, bit
        // 1 for a symbol at the start and bit 2 for one at the end. Bit 4 puts them at every
        // segment.
        endFlags = symbolsOn && spacing < 0 ? SafeTrunc(std::fabs(spacing)) : 0;
        // Gaps are cut only when a positive gap is shorter than the spacing.
        gapMode = spacing > def.gapLength && def.gapLength > 0;
        parallels = (def.styleFlags & (ef::kRight | ef::kLeft)) != 0;
        width = std::fabs(def.parallelDistance);
        // A negative parallel distance fills the area between the sides instead of drawing lines.
        band = parallels && def.parallelDistance < 0;
        parallelType = LineTypeToPenStyle((def.styleFlags & ef::kParallelLineType) >> 4);
        sides[0].on = (def.styleFlags & ef::kRight) != 0;
        sides[1].on = (def.styleFlags & ef::kLeft) != 0;
        // The pen's line type and the explode style on entry are restored by RestoreLineTypes.
        entryLineType = painter.CurrentLineType();
        entryStyle = painter.ExplodeStyle();
    }

    // Can only be true while exploding into a target that has run out of memory.
    bool Failed() const { return explode && painter.ExplodeTarget() && painter.ExplodeTarget()->memoryError; }

    // Sets the pen's line type and the line type the exploded pieces take; 0 changes nothing.
    void ApplyLineType(int lineType) {
        if (lineType == 0) return;
        painter.SetLineType(lineType);
        // The low three bits of the explode style hold the line type and the rest are kept: 0x2A
        // with type 1 gives 0x29.
        SetExplodeStyle(static_cast<uint8_t>((entryStyle & ~7) | lineType));
    }
    void RestoreLineTypes() {
        painter.SetLineType(entryLineType);
        SetExplodeStyle(entryStyle);
    }
    void SetExplodeStyle(uint8_t style) {
        painter.SetExplodeTarget(painter.ExplodeTarget(), painter.ExplodeHead(), style);
    }

    // Each run carries its own dash state, so a pattern continues across segments and gaps instead
    // of restarting.
    void Piece(EntityPainter::DashRun& run, Point a, Point b) {
        painter.SetDashes(run);
        painter.DrawWorldSegment(explode, a.x, a.y, b.x, b.y);
        run = painter.Dashes();
    }

    // DrawLineSymbol.
    bool Symbol(uint8_t code, Point at, double turned) {
        if (def.styleFlags & ef::kSolidSymbols) ApplyLineType(line_type::kSolid);
        // The symbol's strokes start a fresh pattern and do not take on the line's dash phase.
        painter.RestartPattern();
        const char character = static_cast<char>(code);
        TextRequest request;
        request.explode = explode;
        request.font = kSymbolFont;
        request.text = std::string_view(&character, 1);
        request.justification = 1;
        request.verticalAlignment = 2;
        request.at = at;
        request.height = request.width = def.symbolSize;
        request.angle = turned;
        text.DrawVectorText(painter, request);
        RestoreLineTypes();
        return !Failed();
    }

    // A closed four-cornered piece filled solid: added when exploding, else drawn at once.
    bool Band(Point a, Point b, Point c, Point d) {
        const Point corners[4] = {a, b, c, d};
        // Keeps the line-type bits of the current explode style.
        const uint8_t style = static_cast<uint8_t>((painter.ExplodeStyle() & 7) | (30 << 3));
        if (explode) {
            if (Drawing* target = painter.ExplodeTarget(); target && !target->memoryError) {
                PushEntity(*target, MakePolyline(corners, painter.ExplodeHead(), 0, style));
            }
            return !Failed();
        }
        EntityRecord piece = MakePolyline(corners, {polyline.Layer(), polyline.Colour(), polyline.Width()}, 0, style);
        // Drawn at once through the hatch renderer with this polyline's layer, colour and width.
        // If the piece cannot be built, nothing is drawn.
        if (piece) painter.Hatch().DrawHatchedPolyline(painter, false, PolylineView(piece));
        return true;
    }

    // A side that is off puts the band's edge on the centre line.
    Point SideOr(int side, Point Side::*field, Point otherwise) const {
        return sides[static_cast<size_t>(side)].on ? sides[static_cast<size_t>(side)].*field : otherwise;
    }

    // DrawSegmentLines: the segment from p0 (or the last gap's end) to p1.
    bool SegmentLines() {
        // The band's corners go right start, right end, left end, left start, so its outline does
        // not cross itself.
        if (band) {
            return Band(SideOr(0, &Side::start, p0), SideOr(0, &Side::end, p1), SideOr(1, &Side::end, p1),
                        SideOr(1, &Side::start, p0));
        }
        Piece(centre, p0, p1);
        if (Failed()) return false;
        if (!parallels) return true;
        ApplyLineType(parallelType);
        for (Side& side : sides) {
            if (side.on && !Failed()) Piece(side.dashes, side.start, side.end);
        }
        RestoreLineTypes();
        return !Failed();
    }

    bool Cap(Point from, Point to) {
        ApplyLineType(parallelType);
        painter.RestartPattern();
        painter.DrawWorldSegment(explode, from.x, from.y, to.x, to.y);
        RestoreLineTypes();
        return !Failed();
    }

    // ComputeParallelSegment.
    bool ParallelSegment(int index) {
        Side& side = sides[static_cast<size_t>(index)];
        const double d = index == 0 ? width : -width;
        side.ox = dx * d / length;
        side.oy = dy * d / length;
        if (firstDrawn) {
            side.start = side.At(p0);
            // On a closed polyline the first start is mitred with the closing segment's offset
            // line, and firstStart is kept so the last segment ends there.
            if (closed) {
                Point c0 = polyline.Vertex(n - 1), c1 = polyline.Vertex(0);
                double closing = std::hypot(c1.x - c0.x, c1.y - c0.y);
                if (closing != 0) {
                    double cx = (c1.x - c0.x) * d / closing, cy = (c1.y - c0.y) * d / closing;
                    Point at;
                    if (IntersectLines(side.start, side.At(p1), Offset(c0, cx, cy), Offset(c1, cx, cy), 0, at)) {
                        side.start = at;
                    }
                }
                side.firstStart = side.start;
            } else if (!band && (def.styleFlags & ef::kStartCap) && !Cap(p0, side.start)) {
                return false;
            }
        } else {
            // A start mitred at the previous end continues from that point, which keeps the corner
            // closed.
            side.start = side.joined ? side.end : side.At(p0);
        }
        side.end = side.At(p1);
        side.joined = false;
        if (i < n) {
            Point r = polyline.Vertex(i + 1);
            double next = std::hypot(r.x - p1.x, r.y - p1.y);
            if (next != 0) {
                double rx = (r.x - p1.x) * d / next, ry = (r.y - p1.y) * d / next;
                Point at;
                // The end is moved to where this offset line meets the next segment's offset line.
                // When they do not meet, it stays at the plain offset of p1.
                side.joined = IntersectLines(side.start, side.end, Offset(p1, rx, ry), Offset(r, rx, ry), 0, at);
                if (side.joined) side.end = at;
            }
        } else if (closed) {
            side.end = side.firstStart;
        } else if (!band && (def.styleFlags & ef::kEndCap)) {
            return Cap(p1, side.end);
        }
        return true;
    }

    // The preferred count is the flag bits from bit 9 up.
    double Preferred() const { return (def.styleFlags & ef::kPreferredCount) >> 9; }

    // The row's count by the preferred number and the spacing; 0 for no row.
    double SpreadCount() const {
        double k = Preferred();
        double count = k;
        // The preferred count is kept only when it fits. For length 10 and spacing 3, a preferred
        // 2 (6 ≤ 10) gives 2, while a preferred 4 (12 > 10) or none gives trunc(10 / 3) = 3.
        if (!(k != 0 && k * spacing <= length) && spacing != 0) count = std::trunc(length / spacing);
        if (count < 0) count = 0;
        // Without exact spacing, a segment longer than both the symbol and the gap still gets one
        // symbol.
        if (count == 0 && !(def.styleFlags & ef::kExactSpacing) && length > def.symbolSize && length > def.gapLength) {
            count = 1;
        }
        return count;
    }

    // The row on whole multiples of the step in world coordinates: the first position in 'first'.
    double AlignedCount(Point step, Point& first) const {
        double count = 0;
        first = p0;
        // Per axis, g becomes the multiple of the step nearest the segment's start, and the count
        // is the steps that fit before the end less half a step. For x from 0.3 to 10 with step 2:
        // g = 0, count = trunc(9 / 2) = 4, and Row draws at 2, 4, 6 and 8.
        auto axis = [&](double s, double from, double to, double& g) {
            if (s == 0) return;
            if (from < 0) g -= std::fabs(s);
            g = std::trunc(g / s) * s;
            if (from > to) g -= s;
            if (std::fabs(g - from) >= std::fabs(s / 2)) g += s;
            // The larger of the two axes' counts is kept. An axis with no step leaves first at
            // p0's coordinate.
            count = std::max(count, std::trunc((to - s / 2 - g) / s));
        };
        axis(step.x, p0.x, p1.x, first.x);
        axis(step.y, p0.y, p1.y, first.y);
        return count;
    }

    // How many row symbols the segment p0-p1 gets.
    double RowCount() const {
        double count = SpreadCount();
        if (count == 0 || !(def.styleFlags & ef::kWorldAligned)) return count;
        Point first;
        return AlignedCount({dx * spacing / length, dy * spacing / length}, first);
    }

    bool NoRow() {
        if (!gapMode) return true;
        // In gap mode the segment's lines have not been drawn yet, so with no row they are drawn
        // whole. Failures stop the polyline only when banding or exploding.
        return SegmentLines() || !(band || explode);
    }

    double RowAngle(double plain) {
        // The counter runs on across segments. Without kTurned every second symbol faces back;
        // with it, the third and fourth of every four do.
        if (!(def.styleFlags & ef::kAlternating)) return plain;
        ++alternation;
        bool reversed;
        if (!(def.styleFlags & ef::kTurned)) {
            reversed = alternation == 2;
            if (alternation == 2) alternation = 0;
        } else {
            reversed = alternation == 3 || alternation == 4;
            if (alternation == 4) alternation = 0;
        }
        return reversed ? angle + kPi : angle;
    }

    // One gap around the row position m, and the lines up to it.
    bool Gap(Point m, Point half) {
        if (!band) {
            // The centre line runs from the previous gap's end to half a gap before m.
            Piece(centre, gapEnd, Minus(m, half));
            if (Failed()) return false;
        }
        if (parallels) {
            if (band) {
                Point right = sides[0].on ? Minus(m, sides[0].gapOffset) : Minus(m, half);
                Point left = sides[1].on ? Minus(m, sides[1].gapOffset) : Minus(m, half);
                if (!Band(SideOr(0, &Side::start, gapEnd), right, left, SideOr(1, &Side::start, gapEnd))) return false;
            } else {
                ApplyLineType(parallelType);
                for (Side& side : sides) {
                    if (!side.on) continue;
                    // m minus gapOffset is this side's offset of the gap's start, so each parallel
                    // stops level with the gap.
                    Piece(side.dashes, side.start, Minus(m, side.gapOffset));
                    if (Failed()) return false;
                }
            }
        }
        gapEnd = Plus(m, half);
        for (Side& side : sides) {
            // The next pieces start at the gap's far end, on each side at its offset.
            if (parallels && side.on) side.start = side.At(gapEnd);
        }
        RestoreLineTypes();
        return true;
    }

    bool Row() {
        double count = SpreadCount();
        // Rows above the maximum are dropped, leaving the plain segment.
        if (count == 0 || count > kMaxRowSymbols) return NoRow();
        const uint16_t flags = def.styleFlags;
        const double plain = (flags & (ef::kTurned | ef::kAlternating)) ? angle : 0.0;
        Point half;
        if (gapMode) {
            half = {dx * 0.5 * def.gapLength / length, dy * 0.5 * def.gapLength / length};
            // Needs the current side offsets, which ParallelSegment has set for this segment
            // before Row runs.
            for (Side& side : sides) side.gapOffset = {half.x - side.oy, half.y + side.ox};
            gapEnd = p0;
        }
        Point at = p0, step;
        if (flags & ef::kWorldAligned) {
            step = {dx * spacing / length, dy * spacing / length};
            count = AlignedCount(step, at);
            if (count <= 0 || count > kMaxRowSymbols) return NoRow();
        } else if ((flags & ef::kExactSpacing) && count > 1) {
            // The count symbols, spaced exactly, are centred on the segment. For length 10, count
            // 3 and spacing 3, t·length is -1 and the symbols fall at 2, 5 and 8.
            double t = (length - (count + 1) * spacing) * 0.5 / length;
            at = {p0.x + t * dx, p0.y + t * dy};
            step = {dx * spacing / length, dy * spacing / length};
        } else {
            // Starting half a step back puts the symbols at the middles of count equal parts: for
            // length 10 and count 2, at 2.5 and 7.5.
            step = {dx / count, dy / count};
            at = {p0.x - step.x / 2, p0.y - step.y / 2};
        }
        do {
            at = Plus(at, step);
            if (gapMode && !Gap(at, half)) return false;
            if (symbolsOn && !Symbol(def.lineSymbol, at, RowAngle(plain))) return false;
            count -= 1;
        } while (count > 0);
        if (!gapMode) return true;
        // After the last gap, the rest of the segment's lines run from that gap's end to p1.
        p0 = gapEnd;
        return SegmentLines() || !(band || explode);
    }

    bool EndSymbols() {
        // The start symbol faces back along the segment and the end symbol faces forward.
        if ((endFlags & 1) && (i == 1 || (endFlags & 4)) && !Symbol(def.lineSymbol, p0, angle + kPi)) return false;
        if ((endFlags & 2) && (i == n || (endFlags & 4)) && !Symbol(def.lineSymbol, p1, angle)) return false;
        return true;
    }

    bool Segment() {
        length = std::hypot(p1.x - p0.x, p1.y - p0.y);
        // A zero-length segment is skipped whole: no offsets change, and the next segment still
        // counts as the first if no earlier one was drawn.
        if (length == 0) return true;
        dx = p1.x - p0.x;
        dy = p1.y - p0.y;
        for (int side = 0; side < 2 && parallels; ++side) {
            if (sides[static_cast<size_t>(side)].on && !ParallelSegment(side)) return false;
            if (!band && Failed()) return false;
        }
        firstDrawn = false;
        if (endFlags != 0 || (!gapMode && spacing > def.gapLength)) {
            if (!SegmentLines() && (band || explode)) return false;
        }
        angle = DirectionAngle(dx, dy);
        if (!EndSymbols()) return false;
        // End flags and rows exclude each other; without gaps or symbols there is no row.
        if (endFlags != 0 || (!gapMode && !symbolsOn)) return true;
        return Row();
    }

    bool VertexSymbols() {
        if (def.vertexSymbol < 32 || def.symbolSize == 0) return true;
        // A closed polyline skips its last vertex, which is the first one again.
        for (int v = 0; v <= (closed ? n - 1 : n); ++v) {
            if (!Symbol(def.vertexSymbol, polyline.Vertex(v), 0)) return false;
        }
        return true;
    }

    // Explode refuses a polyline whose rows would ask for more symbols than are ever drawn.
    bool RowsWithinBounds() {
        // Runs before anything is drawn, so an explode is refused whole rather than left half
        // done. It reuses the state that Run later overwrites.
        if (endFlags != 0 || (!gapMode && !symbolsOn) || (def.styleFlags & ef::kVertexSymbolsOnly)) return true;
        for (i = 1; i <= n; ++i) {
            p0 = polyline.Vertex(i - 1);
            p1 = polyline.Vertex(i);
            length = std::hypot(p1.x - p0.x, p1.y - p0.y);
            dx = p1.x - p0.x;
            dy = p1.y - p0.y;
            if (length != 0 && RowCount() > kMaxRowSymbols) return false;
        }
        return true;
    }

    void Run() {
        if (!VertexSymbols() || (def.styleFlags & ef::kVertexSymbolsOnly)) return;
        for (i = 1; i <= n; ++i) {
            p0 = polyline.Vertex(i - 1);
            p1 = polyline.Vertex(i);
            if (!Segment()) return;
        }
    }
};

void EndSymbolDrawer::DrawEndSymbolPolyline(EntityPainter& painter, bool explode, const PolylineView& polyline) {
    refusal_.clear();
    const DisplayModes& modes = painter.modes;
    // Style drawing is skipped when hatching is hidden on screen, and in the drag overlay unless
    // hatch lines are wanted there.
    if ((!modes.showHatching && !explode) || ((modes.dragDrawing || modes.keepPen) && !modes.hatchWhileDragging)) {
        painter.DrawPolyline(polyline);
        return;
    }
    Call call(painter, text_, table_.Of(polyline.EndSymbol()), polyline, explode);
    if (explode && !call.RowsWithinBounds()) {
        // refusal_ is cleared on each call and holds the reason only after a refused explode.
        refusal_ = "Linework: a polyline of line style " + std::to_string(polyline.EndSymbol()) +
                   " is not exploded: a segment would take more than " + std::to_string(int(kMaxRowSymbols)) +
                   " symbols\n";
        OutputDebugStringA(refusal_.c_str());
        return;
    }
    call.Run();
    // Run can stop early on a failure, so the line types are restored here on every path that
    // drew.
    call.RestoreLineTypes();
}

}  // namespace linework
