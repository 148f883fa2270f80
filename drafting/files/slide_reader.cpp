/*
 * Turns the bytes of a vector slide into drawing entities. ReadHeader checks the signature and
 * works out the ratio of x to y, then a SlideLoader walks the records one 16-bit word at a time.
 * Each vector becomes a two-point polyline and each filled polygon a patterned polyline. LoadSlide
 * finds and reads the file, and LoadSlideBytes does the rest. Both keep the status word at 2 while
 * they run and leave the final status in it; the walk position is reset to the list head before
 * any entity is added, and the undo operation is recorded afterwards.
 */
#include "files/slide_reader.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "drawing/deletion_and_undo.h"
#include "drawing/file_names.h"
#include "drawing/layer_table.h"
#include "drawing/saved_properties.h"
#include "files/whole_file.h"
#include "winplat/byte_reader.h"

namespace linework {
namespace {

using Property = CurrentProperties::Property;

constexpr int32_t kStatusWord = 8;
constexpr int32_t kStatusRunning = 2;
constexpr int32_t kStatusNotASlide = 99;
constexpr int32_t kStatusCutShort = 100;
constexpr int kMessageNotASlide = 123;
constexpr int32_t kAbortSwitch = 2;
constexpr uint8_t kUndoSlide = 24;
constexpr int32_t kSolidPattern = 30;
constexpr std::string_view kSignature{"AutoCAD Slide\r\n\x1a\0", 17};
// The new header's test word as a slide of the other byte order has it.
constexpr uint16_t kSwappedTestWord = 0x3412;
// A filled polygon longer than one polyline may hold is added in pieces.
constexpr size_t kMaxFillVertices = 255;

namespace record {
constexpr uint8_t kEnd = 0xFC;
constexpr uint8_t kColour = 0xFF;
constexpr uint8_t kCommonEndpoint = 0xFE;
constexpr uint8_t kOffsetVector = 0xFB;
constexpr uint8_t kSolidFill = 0xFD;
}  // namespace record

struct Header {
    bool ok = false;
    double ratio = 0;  // x extent / (y extent x aspect ratio)
};

Header ReadHeader(winplat::ByteReader& reader) {
    Header header;
    auto signature = reader.view(kSignature.size());
    if (signature.size() != kSignature.size() || std::memcmp(signature.data(), kSignature.data(), kSignature.size()) != 0)
        return header;
    reader.u8();  // type: not checked
    const bool oldHeader = reader.u8() == 1;
    const double xExtent = reader.u16();
    const double yExtent = reader.u16();
    double aspect = 0;
    if (oldHeader) {
        // The old header stores the aspect ratio as a raw double, here assembled from two
        // little-endian 32-bit words, low word first.
        aspect = std::bit_cast<double>(static_cast<uint64_t>(reader.u32()) | static_cast<uint64_t>(reader.u32()) << 32);
        reader.skip(3);
    } else {
        // The new header stores the aspect ratio as an integer in units of 1e-7, so 13333333 gives
        // 1.3333333.
        aspect = reader.i32() * 1e-7;
        reader.u16();  // hardware fill
        // A slide written in the other byte order reads its test word swapped, and such a slide is
        // refused.
        if (reader.u16() == kSwappedTestWord) return header;
    }
    // Example: extents 1000 by 750 with aspect 1.0 give a ratio of 1000 / 750 = 1.333.
    header.ratio = xExtent / (yExtent * aspect);
    // A zero or non-finite aspect or y extent makes the ratio infinite or NaN, so the header is
    // refused rather than scaling every point by it.
    header.ok = reader.ok() && std::isfinite(header.ratio) && header.ratio > 0;
    return header;
}

class SlideLoader {
public:
    // saved_ is declared before properties_, so it is built from the variables before the body
    // changes width, end symbol, line type and pattern.
    SlideLoader(AdderContext& context, double ratio)
        : c_(context), saved_(context.variables), properties_(context.variables) {
        // Only one axis is stretched. A ratio of 1.333 gives scales 1 and 1.333; a ratio of 0.5
        // gives scales 2 and 1.
        xScale_ = ratio >= 1 ? 1.0 : 1.0 / ratio;
        yScale_ = ratio >= 1 ? ratio : 1.0;
        properties_.Set(Property::Width, 0);
        properties_.Set(Property::EndSymbol, 0);
        properties_.Set(Property::LineType, 0);
        properties_.Set(Property::Pattern, kSolidPattern);
    }

    // The status the records leave: 0 at their end or the file's, 100 inside a record.
    int32_t Run(winplat::ByteReader& reader) {
        while (reader.remaining() >= 2) {
            // An abort or a memory error ends the run with status 0, the same as a completed
            // slide.
            if (c_.variables.Byte(kAbortSwitch) != 0 || c_.drawing.memoryError) return 0;
            const uint16_t word = reader.u16();
            // The record kind is the high byte; the short records carry a signed offset in the low
            // byte.
            const uint8_t kind = static_cast<uint8_t>(word >> 8);
            if (kind == record::kEnd) return 0;
            if (!Record(reader, kind, word)) return kStatusCutShort;
        }
        // A single leftover byte cannot hold a record word, so it counts as a file cut short.
        return reader.remaining() == 0 ? 0 : kStatusCutShort;
    }

private:
    bool Record(winplat::ByteReader& reader, uint8_t kind, uint16_t word) {
        const int8_t low = static_cast<int8_t>(word & 0xFF);
        switch (kind) {
            case record::kColour:
                properties_.Set(Property::Colour, static_cast<uint8_t>(low));
                return true;
            case record::kCommonEndpoint: {
                const int8_t dy = reader.i8();
                if (!reader.ok()) return false;
                // Example: with last_ at (10, 20), low -3 and dy 5, the vector runs from (10, 20)
                // to (7, 25), and (7, 25) becomes the new last point.
                const Point to{last_.x + low, last_.y + dy};
                Vector(last_, to);
                last_ = to;
                return true;
            }
            case record::kOffsetVector: {
                const int8_t dy0 = reader.i8(), dx1 = reader.i8(), dy1 = reader.i8();
                if (!reader.ok()) return false;
                // Both ends are offsets from the old last point; only the start becomes the new
                // last point.
                const Point from{last_.x + low, last_.y + dy0};
                Vector(from, {last_.x + dx1, last_.y + dy1});
                last_ = from;
                return true;
            }
            case record::kSolidFill: {
                const int16_t x = reader.i16(), y = reader.i16();
                if (!reader.ok()) return false;
                Fill(x, y);
                return true;
            }
        }
        // Any other high byte is a full vector: the whole word, read as signed 16 bits, is its
        // start x, and three more words follow.
        const int16_t y0 = reader.i16(), x1 = reader.i16(), y1 = reader.i16();
        if (!reader.ok()) return false;
        const Point from{static_cast<double>(static_cast<int16_t>(word)), static_cast<double>(y0)};
        Vector(from, {static_cast<double>(x1), static_cast<double>(y1)});
        // Short records that follow are relative to this start point, not to the end of the
        // vector.
        last_ = from;
        return true;
    }

    Point Scaled(Point p) const { return {p.x * xScale_, p.y * yScale_}; }

    void Vector(Point from, Point to) {
        const std::array<Point, 2> ends{Scaled(from), Scaled(to)};
        // Slide vectors are added unpatterned; Fill passes true so that its polylines take the
        // solid pattern set in the constructor.
        AddPolyline(c_, ends, false, true);
    }

    // A negative y opens a polygon or closes the open one; other records are its vertices. A
    // polygon too long for one polyline goes in pieces fanned from its first vertex, so that a
    // convex polygon is filled whole.
    void Fill(int16_t x, int16_t y) {
        if (y < 0) {
            // A polygon closed without any vertices adds nothing, and the toggle still flips.
            if (polygonOpen_ && !polygon_.empty()) AddPolyline(c_, polygon_, true, true);
            polygonOpen_ = !polygonOpen_;
            polygon_.clear();
            return;
        }
        // Vertices that arrive while no polygon is open are dropped.
        if (!polygonOpen_) return;
        if (polygon_.size() == kMaxFillVertices) {
            AddPolyline(c_, polygon_, true, true);
            // Example: 300 vertices give a first piece of vertices 1 to 255 and a second piece of
            // 1, 255 and 256 to 300, which is 47 vertices.
            polygon_ = {polygon_.front(), polygon_.back()};
        }
        polygon_.push_back(Scaled({static_cast<double>(x), static_cast<double>(y)}));
    }

    AdderContext& c_;
    SavedProperties saved_;
    CurrentProperties properties_;
    double xScale_ = 1;
    double yScale_ = 1;
    Point last_{0, 0};
    bool polygonOpen_ = false;
    std::vector<Point> polygon_;
};

}  // namespace

int32_t LoadSlideBytes(AdderContext& context, DrawingMessages& messages, std::span<const uint8_t> file,
                       std::string_view fileName) {
    context.variables.SetInteger(kStatusWord, kStatusRunning);
    winplat::ByteReader reader(file);
    const Header header = ReadHeader(reader);
    if (!header.ok) {
        // The message names the file only when a name was given.
        messages.ShowError(kMessageNotASlide, fileName.empty() ? std::string() : ShownFileName(fileName));
        context.variables.SetInteger(kStatusWord, kStatusNotASlide);
        return kStatusNotASlide;
    }
    // Pending deletes are committed before any entity is added, so the undo operation recorded
    // below is not mixed with them.
    CommitPendingDeletes(context);
    context.drawing.walkPosition = context.drawing.head;
    // The loader is a temporary, so its members are destroyed at the end of this statement, before
    // the undo operation and status are set.
    const int32_t status = SlideLoader(context, header.ratio).Run(reader);
    context.undo.SetUndoOperation(kUndoSlide);
    context.variables.SetInteger(kStatusWord, status);
    return status;
}

int32_t LoadSlide(AdderContext& context, DrawingMessages& messages, std::string_view fileName) {
    context.variables.SetInteger(kStatusWord, kStatusRunning);
    const std::string name = CompleteFileName(".SLD", fileName, context.programFolder);
    std::vector<uint8_t> bytes;
    // An empty completed name leaves this 2, which is the missing-file result.
    int32_t status = 2;
    if (name.empty() || !ReadWholeFile(name, bytes, status)) {
        context.variables.SetInteger(kStatusWord, status);
        return status;
    }
    return LoadSlideBytes(context, messages, bytes, name);
}

}  // namespace linework
