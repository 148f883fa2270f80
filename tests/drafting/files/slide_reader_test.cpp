// The slide reader over slides built here byte by byte (both header kinds): the scale that keeps
// the aspect ratio, each record kind, filled polygons and their pieces, the refusals and the
// status word, the properties put back and the undo of the whole slide.
#include "files/slide_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/deletion_and_undo.h"
#include "drawing/layer_table.h"
#include "drawing/selection_edits.h"
#include "support/temp_folder.h"
#include "winplat/paths.h"

namespace linework {
namespace {

using namespace entity_field;

// Builds a slide's bytes in memory by chained appends. New or Old writes a header and the record
// helpers append records. Nothing checks their order or completeness, so the tests can also build
// damaged or cut files.
class Slide {
public:
    // The new header: the aspect ratio as an integer x 1e-7, then the fill and test words.
    static Slide New(uint16_t x, uint16_t y, int32_t aspect, uint16_t testWord = 0x1234) {
        Slide s;
        // The new header comes to 31 bytes: 17 of signature, two single bytes, the 16-bit x and y
        // extents, the 32-bit aspect and two 16-bit words. The aspect 10000000 goes out as 80 96
        // 98 00.
        s.Signature().U8(0x56).U8(2).U16(x).U16(y).I32(aspect).U16(2).U16(testWord);
        return s;
    }
    // The old header: the aspect ratio as a double, then three bytes.
    static Slide Old(uint16_t x, uint16_t y, double aspect) {
        Slide s;
        s.Signature().U8(0x56).U8(1).U16(x).U16(y);
        const uint64_t bits = std::bit_cast<uint64_t>(aspect);
        // The double's bit pattern goes out low byte first, like every other field. With the three
        // trailing bytes this header is 34 bytes long.
        for (int i = 0; i < 8; ++i) s.U8(static_cast<uint8_t>(bits >> (8 * i)));
        return s.U8(0).U8(0).U8(0);
    }
    Slide& U8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Little-endian: 0x1234 is written as 34 12. I16, I32 and every record helper build on this.
    Slide& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
    Slide& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
    // The low 16 bits go first. The cast to uint32_t keeps the shift of a negative value from
    // depending on its sign.
    Slide& I32(int32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16)); }
    // A plain vector is eight bytes: four signed 16-bit coordinates, start then end.
    Slide& Vector(int16_t x0, int16_t y0, int16_t x1, int16_t y1) { return I16(x0).I16(y0).I16(x1).I16(y1); }
    // Three bytes with the marker 0xFE second, where it is the high byte of the first
    // little-endian word. dx and dy are signed single bytes around it.
    Slide& CommonEndpoint(int8_t dx, int8_t dy) { return U8(static_cast<uint8_t>(dx)).U8(0xFE).U8(static_cast<uint8_t>(dy)); }
    // Five bytes with the marker 0xFB second. Around it come the start offset's dx and dy, then
    // the end offset's dx and dy, each a signed byte relative to the last point.
    Slide& Offset(int8_t dx0, int8_t dy0, int8_t dx1, int8_t dy1) {
        return U8(static_cast<uint8_t>(dx0)).U8(0xFB).U8(static_cast<uint8_t>(dy0)).U8(static_cast<uint8_t>(dx1)).U8(
            static_cast<uint8_t>(dy1));
    }
    // Six bytes. U16(0xFD00) writes 00 then FD, so the marker is again the first word's high byte.
    // The x and y words follow, and a y of -1 goes out as FF FF.
    Slide& Fill(int16_t x, int16_t y) { return U16(0xFD00).I16(x).I16(y); }
    // Two bytes: the colour number, then 0xFF as its marker.
    Slide& Colour(uint8_t c) { return U8(c).U8(0xFF); }
    // Two bytes, 00 FC. The tests show that anything appended after them is never read.
    Slide& End() { return U16(0xFC00); }

    // Public so that a test can patch a byte or truncate the slide after building it.
    std::vector<uint8_t> bytes;

private:
    Slide& Signature() {
        // The explicit length 17 keeps the trailing NUL. A view of the bare literal would stop at
        // it and give only 16 bytes.
        for (char c : std::string_view("AutoCAD Slide\r\n\x1a\0", 17)) U8(static_cast<uint8_t>(c));
        return *this;
    }
};

std::string Number(double value) {
    std::ostringstream out;
    // Rounding to thousandths makes 16/3 print as 5.333. Anything within 1e-9 of zero prints as 0,
    // so a -0 or a tiny error never shows up in an expected string.
    out << (std::abs(value) < 1e-9 ? 0.0 : std::round(value * 1000) / 1000);
    return out.str();
}

// A polyline as "colour/style: points".
std::string Describe(const EntityRecord& record) {
    std::string text = std::to_string(record.Byte(kColour)) + "/" + std::to_string(record.Byte(kStyle)) + ":";
    // kLastVertex holds the index of the last vertex, so the loop is inclusive. Vertex i has its x
    // double at kVertices + 16 i and its y 8 bytes further on.
    for (int i = 0; i <= record.Byte(kLastVertex); ++i) {
        const size_t at = kVertices + 16 * static_cast<size_t>(i);
        text += " (" + Number(record.Double(at)) + "," + Number(record.Double(at + 8)) + ")";
    }
    return text;
}

// Keeps each shown error's message number and drops its text, so a test can check that exactly one
// refusal message appeared.
struct MessageSpy : DrawingMessages {
    std::vector<int> errors;
    void ShowError(int message, std::string_view) override { errors.push_back(message); }
};

using Entities = std::vector<std::string>;

class SlideReader : public ::testing::Test {
protected:
    void SetUp() override { ResetDrawingSettings(variables_); }
    // Returns the reader's status word, which is 0 for every whole slide in these tests.
    int32_t Load(const Slide& slide) { return LoadSlideBytes(context_, messages_, slide.bytes); }
    Entities Added() {
        Entities out;
        for (EntityHandle at = drawing_.head; at != 0; at = drawing_[at].Next()) {
            // Inserting each description at the front reverses the walk from head. The expected
            // lists below therefore read in the order of the slide's records.
            if (drawing_[at].Kind() == EntityKind::Polyline) out.insert(out.begin(), Describe(drawing_[at]));
        }
        return out;
    }

    Drawing drawing_;
    SystemVariableImage variables_;
    UndoRecorder undo_;
    MessageSpy messages_;
    // Declared last because members initialise in declaration order. This way drawing_, variables_
    // and undo_ exist before context_ is built from them.
    AdderContext context_{.drawing = drawing_, .variables = variables_, .undo = undo_, .programFolder = "C:\\LK\\", .textLine = {}, .drawMode = 0};
};

TEST_F(SlideReader, ScalesKeepTheAspectRatio) {
    struct Case {
        const char* name;
        Slide slide;
        std::string expected;
    };
    const Case cases[] = {
        // 640 x 480 at aspect 1: r = 4/3, y grows by it, x stays.
        {"new 640x480", Slide::New(640, 480, 10000000), "0/0: (480,480) (3,4)"},
        // The old header's double: r = 640 / (480 x 0.75) = 16/9.
        {"old 640x480 at 0.75", Slide::Old(640, 480, 0.75), "0/0: (480,640) (3,5.333)"},
        // r below 1: x grows by 1/r, y stays.
        {"new 480x640", Slide::New(480, 640, 10000000), "0/0: (640,360) (4,3)"},
        // Exactly 1: both stay.
        {"new 500x500", Slide::New(500, 500, 10000000), "0/0: (480,360) (3,3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the drawing is reset between cases; variables_ and undo_ carry over from one case
        // to the next.
        drawing_ = Drawing();
        Slide slide = c.slide;
        // Every case scales the same vector (480,360)-(3,3). For 480x640, r is 0.75, so x grows by
        // 4/3: 480 becomes 640 and 3 becomes 4.
        slide.Vector(480, 360, 3, 3).End();
        EXPECT_EQ(Load(slide), 0);
        EXPECT_EQ(Added(), Entities{c.expected});
    }
}

TEST_F(SlideReader, EachRecordKindAddsItsVectorFromTheLastPoint) {
    Slide slide = Slide::New(100, 100, 10000000);
    slide.Vector(10, 10, 20, 20)
        .CommonEndpoint(5, -3)   // a plain vector's last point is its start: from (10,10)
        .CommonEndpoint(-1, 1)   // and a common-endpoint vector's is its end
        .Offset(2, 2, -4, 6)     // from last + (2,2) to last + (-4,6); the last point moves by (2,2)
        .CommonEndpoint(1, 0)
        .Colour(5)
        .Vector(0, 0, 1, 0)
        .End()
        .Vector(9, 9, 9, 9);  // after the end record: never read
    // The colour record changes only what follows it: the five vectors before it keep colour 0,
    // and the last one gets 5.
    EXPECT_EQ(Load(slide), 0);
    EXPECT_EQ(Added(), (Entities{"0/0: (10,10) (20,20)", "0/0: (10,10) (15,7)", "0/0: (15,7) (14,8)",
                                 "0/0: (16,10) (10,14)", "0/0: (16,10) (17,10)", "5/0: (0,0) (1,0)"}));
}

TEST_F(SlideReader, FillsBetweenNegativeYRecordsArePatternedPolylines) {
    Slide slide = Slide::New(100, 100, 10000000);
    slide.Fill(7, 7)  // outside a polygon: not a vertex
        .Fill(0, -1).Fill(0, 0).Fill(10, 0).Fill(10, 10).Fill(0, -1)
        .Fill(0, -1).Fill(0, -1)  // an empty polygon adds nothing
        .End();
    EXPECT_EQ(Load(slide), 0);
    // The three vertices give one polyline of style 240, with no vertex repeating (0,0) at its
    // end. The stray fill and the empty pair add nothing.
    EXPECT_EQ(Added(), (Entities{"0/240: (0,0) (10,0) (10,10)"}));
}

TEST_F(SlideReader, ALongPolygonGoesInPiecesFannedFromItsFirstVertex) {
    for (int count : {255, 256, 300}) {
        SCOPED_TRACE(count);
        drawing_ = Drawing();
        Slide slide = Slide::New(1000, 1000, 10000000);
        slide.Fill(0, -1);
        // A vertex's x is its index, so the x of a piece's last vertex tells how far that piece
        // reaches.
        for (int i = 0; i < count; ++i) slide.Fill(static_cast<int16_t>(i), static_cast<int16_t>(i % 2));
        slide.Fill(0, -1).End();
        ASSERT_EQ(Load(slide), 0);
        std::vector<int> lasts;
        int covered = 0;
        for (EntityHandle at = drawing_.head; at != 0; at = drawing_[at].Next()) {
            const EntityRecord& piece = drawing_[at];
            lasts.insert(lasts.begin(), piece.Byte(kLastVertex));
            EXPECT_EQ(piece.Double(kVertices), 0.0) << "every piece starts at the first vertex";
            covered = std::max(covered, static_cast<int>(piece.Double(kVertices + 16 * piece.Byte(kLastVertex))));
        }
        EXPECT_EQ(covered, count - 1) << "the last vertex is in a piece";
        for (int last : lasts) EXPECT_LE(last, 254) << "at most 255 vertices a piece";
        // Two pieces of at most 255 vertices each, sharing the first vertex, can cover up to 509
        // vertices. So 256 and 300 each take exactly two.
        EXPECT_EQ(lasts.size(), count <= 255 ? 1u : 2u);
    }
}

TEST_F(SlideReader, WhatIsNotASlideChangesNothing) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    Slide other = Slide::New(640, 480, 10000000);
    // Only the first byte changes, so the signature match alone fails; the rest is a valid header.
    other.bytes[0] = 'B';
    // The default 0x1234 goes out as 34 12. 0x3412 puts 12 34 in that place, the test word's bytes
    // in the other order.
    Slide swapped = Slide::New(640, 480, 10000000, 0x3412);
    Slide flat = Slide::New(640, 0, 10000000);
    Slide zeroAspect = Slide::New(640, 480, 0);
    Slide negative = Slide::Old(640, 480, -1.0);
    Slide nan = Slide::Old(640, 480, std::nan(""));
    Slide cut = Slide::New(640, 480, 10000000);
    // 30 bytes is one short of the 31-byte new header.
    cut.bytes.resize(30);
    const Case cases[] = {{"another signature", other.bytes}, {"other byte order", swapped.bytes},
                          {"y extent 0", flat.bytes},          {"aspect 0", zeroAspect.bytes},
                          {"negative aspect", negative.bytes}, {"aspect NaN", nan.bytes},
                          {"header cut short", cut.bytes},     {"empty", {}}};
    // Set before the loop and checked after it: no refusal may change the current colour.
    CurrentProperties(variables_).Set(CurrentProperties::Colour, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.errors.clear();
        std::vector<uint8_t> bytes = c.bytes;
        // A vector after a whole header, never read.
        if (bytes.size() >= 31) bytes.insert(bytes.end(), 8, 1);
        EXPECT_EQ(LoadSlideBytes(context_, messages_, bytes), 99);
        EXPECT_EQ(variables_.Integer(8), 99);
        EXPECT_EQ(messages_.errors, std::vector<int>{123});
        EXPECT_EQ(drawing_.head, 0u);
        EXPECT_EQ(undo_.LastOperation(), 0);
    }
    EXPECT_EQ(CurrentProperties(variables_).Get(CurrentProperties::Colour), 4);
}

TEST_F(SlideReader, ARecordCutShortStopsWithWhatCameBefore) {
    for (size_t cut : {1u, 3u, 5u, 7u}) {
        SCOPED_TRACE(cut);
        drawing_ = Drawing();
        Slide slide = Slide::New(100, 100, 10000000);
        slide.Vector(1, 1, 2, 2);
        Slide tail;
        tail.Vector(3, 3, 4, 4);
        // Only the first cut bytes of a second 8-byte vector follow, so the file ends inside a
        // record. The first vector stays, and the status is 100 instead of 0.
        slide.bytes.insert(slide.bytes.end(), tail.bytes.begin(), tail.bytes.begin() + static_cast<long>(cut));
        EXPECT_EQ(Load(slide), 100);
        EXPECT_EQ(Added(), Entities{"0/0: (1,1) (2,2)"});
    }
    // The file ending between records without an end record is whole.
    drawing_ = Drawing();
    Slide whole = Slide::New(100, 100, 10000000);
    EXPECT_EQ(Load(whole.Vector(1, 1, 2, 2)), 0);
}

TEST_F(SlideReader, TheAbortSwitchStopsReading) {
    // Byte variable 2 set to 1 is the switch this test stops on. The load still returns 0, but not
    // even the vector before End is added.
    variables_.SetByte(2, 1);
    Slide slide = Slide::New(100, 100, 10000000);
    EXPECT_EQ(Load(slide.Vector(1, 1, 2, 2).End()), 0);
    EXPECT_EQ(drawing_.head, 0u);
}

TEST_F(SlideReader, PropertiesAreTheUsersAgainAndOneUndoTakesTheSlideBack) {
    CurrentProperties properties(variables_);
    properties.Set(CurrentProperties::Layer, 3);
    properties.Set(CurrentProperties::Colour, 4);
    properties.Set(CurrentProperties::Width, 5);
    properties.Set(CurrentProperties::EndSymbol, 6);
    properties.Set(CurrentProperties::LineType, 2);
    properties.Set(CurrentProperties::Pattern, 7);
    const std::array<Point, 2> before{Point{0, 0}, Point{1, 1}};
    // This entity is drawn with the user's properties before the slide, so the undo below can be
    // seen to remove only the slide.
    AddPolyline(context_, before, false, true);
    Slide slide = Slide::New(100, 100, 10000000);
    // The slide sets colour 9 and also adds a filled polygon, so both kinds of slide entity go
    // through the property changes.
    EXPECT_EQ(Load(slide.Colour(9).Vector(1, 1, 2, 2).Fill(0, -1).Fill(0, 0).Fill(1, 0).Fill(1, 1).Fill(0, -1).End()), 0);
    // The walk from head runs newest first. Head is therefore the fill's polyline, and the entity
    // after it is the slide's vector.
    const EntityRecord& vector = drawing_[drawing_[drawing_.head].Next()];
    EXPECT_EQ(vector.Byte(kLayer), 3) << "the user's layer";
    // Width and end symbol are 0 on the slide's entity, although the user's values are 5 and 6.
    EXPECT_EQ(vector.Byte(kWidth), 0);
    EXPECT_EQ(vector.Byte(kEndSymbol), 0);
    EXPECT_EQ(properties.Get(CurrentProperties::Colour), 4);
    EXPECT_EQ(properties.Get(CurrentProperties::Width), 5);
    EXPECT_EQ(properties.Get(CurrentProperties::EndSymbol), 6);
    EXPECT_EQ(properties.Get(CurrentProperties::LineType), 2);
    EXPECT_EQ(properties.Get(CurrentProperties::Pattern), 7);
    EXPECT_EQ(UndoOperationName(undo_.LastOperation()), "lslide");
    // One undo removes the whole slide. Pending deletes are committed before looking, and the
    // earlier polyline is left, shown as 4/2 from the colour and line type set above.
    ASSERT_TRUE(UndoLastOperation(context_, NoSelectionEdits()));
    CommitPendingDeletes(context_);
    EXPECT_EQ(Added(), Entities{"4/2: (0,0) (1,1)"});
}

TEST_F(SlideReader, TheFileIsFoundWithItsDefaultExtension) {
    test::TempFolder folder("linework_slide");
    // The slide is looked for under programFolder, which is given in Windows form and ends in a
    // backslash.
    context_.programFolder = winplat::files::toWindows(folder.path()) + "\\";
    // A name with no such file gives status 2 and adds nothing; the one entity checked at the end
    // comes from the later load.
    EXPECT_EQ(LoadSlide(context_, messages_, "MISSING"), 2);
    EXPECT_EQ(variables_.Integer(8), 2);
    Slide slide = Slide::New(100, 100, 10000000);
    slide.Vector(1, 2, 3, 4).End();
    // Written as PICTURE.SLD; the load below names it without an extension.
    std::ofstream(folder.path() + "/PICTURE.SLD", std::ios::binary)
        .write(reinterpret_cast<const char*>(slide.bytes.data()), static_cast<std::streamsize>(slide.bytes.size()));
    EXPECT_EQ(LoadSlide(context_, messages_, "PICTURE"), 0);
    EXPECT_EQ(Added(), Entities{"0/0: (1,2) (3,4)"});
}

}  // namespace
}  // namespace linework
