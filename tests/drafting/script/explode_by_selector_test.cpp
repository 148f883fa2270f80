// "sel 1; explode" in the batch runner puts into the drawing exactly the pieces that the drawing
// routines make of each kind in their explode mode (what --dump-exploded shows: texts, dimensions,
// hatches, line styles, point markers), with the exploded entity's layer, colour and width; an arc and a plain polyline become the polyline of the arc and
// one line per segment, along the same points; the kinds an explode leaves whole stay whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "support/stroke_fonts.h"

namespace linework::test {
namespace {

// The output of lkbatch run over the fonts' folder with these typed lines and the option.
std::string RunBatch(const std::vector<std::string>& lines, const std::string& option) {
    std::string command = std::string(LKBATCH_PATH) + " --dir '" + LINEWORK_FONTS_DIR + "'";
    for (const std::string& line : lines) command += " --line '" + line + "'";
    command += " " + option + " 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
        pclose(pipe);
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The pieces --dump-exploded shows under the one entity of the drawing, oldest first.
std::vector<std::string> DumpedPieces(const std::string& dump) {
    std::vector<std::string> pieces;
    for (const std::string& line : Lines(dump)) {
        if (line.starts_with("  ")) pieces.insert(pieces.begin(), line.substr(2));
    }
    return pieces;
}

struct Exploded {
    std::vector<std::string> added;  // the entities that are not erased, as the drawing lists them
    int erased = 0;
};

Exploded AfterExplode(const std::string& dump) {
    Exploded result;
    for (const std::string& line : Lines(dump)) {
        if (line.find(" flags=0x08 ") != std::string::npos) {
            ++result.erased;
        } else if (std::isalpha(static_cast<unsigned char>(line[0]))) {
            result.added.push_back(line);
        }
    }
    return result;
}

// The points of entity dumps in order, the shared end of two lines in a row taken once; and the
// head fields each dump starts with.
std::vector<std::string> Chain(const std::vector<std::string>& dumps) {
    static const std::regex point(R"(\(-?[0-9.e+-]+,-?[0-9.e+-]+\))");
    std::vector<std::string> points;
    for (const std::string& dump : dumps) {
        for (auto it = std::sregex_iterator(dump.begin(), dump.end(), point); it != std::sregex_iterator(); ++it) {
            if (points.empty() || points.back() != it->str()) points.push_back(it->str());
        }
    }
    return points;
}

std::string Head(const std::string& dump) {
    static const std::regex head(R"(layer=[0-9]+ colour=[0-9]+ width=[0-9]+)");
    std::smatch match;
    return std::regex_search(dump, match, head) ? match.str() : "";
}

enum class Expect {
    SamePieces,          // the same entities
    OnePolylineAlong,    // one polyline through the points of the pieces
    LinesAlong,          // as many lines as pieces, through the same points
    Whole,               // nothing added, nothing erased
};

struct Case {
    const char* what;
    std::vector<std::string> lines;
    Expect expect;
};

// Every entity is made on layer 3 in colour 2 and width 4.
const std::string kProperties = "sv 702 3; sv 703 2; sv 704 4";
const std::string kLinearDimension = "svxy 0 0; 21# = 0; 22# = 0; 23# = 0; 24# = -12; 25# = 100; 26# = -12; 27# = 100";
const std::string kAngularDimension = "svxy 0 0; 21# = 20; 23# = 40; 26# = 40; 28# = 20; 29# = 30; 30# = 30";
// Style 1: parallels on both sides 1.5 off, with caps; style 2: an arrow ('>' of the symbol font)
// of size 2 at both ends.
const std::string kWalls = "udsl 1 set 396 0 0 1 1.5 0 0";
const std::string kArrows = "udsl 2 set 0 0 62 -3 0 2 0";

const Case kCases[] = {
    {"a text: its stroke polylines", {kProperties, "text 10 20 9 7.2 0 0 \"Ab\""}, Expect::SamePieces},
    {"a linear dimension: lines, ticks and its text",
     {kProperties, kLinearDimension, "28# = 0; 29# = 50; 30# = -12; 31# = 100; dim 0"}, Expect::SamePieces},
    {"an angular dimension: its arc, lines and text",
     {kProperties, kAngularDimension, "31# = 1.5707963267948966; dim 12"}, Expect::SamePieces},
    {"a hatch with its outline: the closing edge and the hatch lines",
     {kProperties, "sv 708 3; sv 1322 2.5; hatch 0 0 10 0 10 10 0 10"}, Expect::SamePieces},
    {"a hatch without its outline: the hatch lines alone",
     {kProperties, "sv 708 4; sv 1322 3; hatch 0 0 12 0 6 9"}, Expect::SamePieces},
    {"a solid fill: its closed outline keeping the fill", {kProperties, "sv 708 30; hatch 0 0 5 0 5 5"},
     Expect::SamePieces},
    {"a polyline in a style of parallels: lines and caps", {kProperties, kWalls, "sv 705 1; pline 0 0 10 0 10 10"},
     Expect::SamePieces},
    {"a polyline in a style of end symbols: the line and the arrows' strokes",
     {kProperties, kArrows, "sv 705 2; pline 0 0 20 0 20 5"}, Expect::SamePieces},
    {"a hatch in a line style: each hatch line in the style",
     {kProperties, kWalls, "sv 705 1; sv 708 2; sv 1322 4; hatch 0 0 10 0 10 10 0 10"}, Expect::SamePieces},
    {"a point: its marker strokes (dot, squares, crosses)", {kProperties, "sv 707 31; sv 1321 2; point 5 5"},
     Expect::SamePieces},
    {"an arc: the polyline of its flattening", {kProperties, "arc 0 0 10 0 -10 0"}, Expect::OnePolylineAlong},
    {"a polyline: a line per segment", {kProperties, "pline 0 0 4 0 4 4 9 1"}, Expect::LinesAlong},
    {"a line stays whole", {kProperties, "line 0 0 4 4"}, Expect::Whole},
    {"an attribute definition stays whole", {kProperties, "atrdef 0 0 2 1.6 0 0 0"}, Expect::Whole},
};

TEST(ExplodeBySelector, GivesWhatTheDrawingRoutinesExplodeEachKindInto) {
    if (!BuiltFontsPresent()) GTEST_SKIP() << BuiltFontsWhy();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> pieces = DumpedPieces(RunBatch(c.lines, "--dump-exploded"));
        std::vector<std::string> lines = c.lines;
        lines.push_back("sel 1; explode");
        const std::string dump = RunBatch(lines, "--dump-entities");
        ASSERT_EQ(dump.find("error"), std::string::npos) << dump;
        const Exploded exploded = AfterExplode(dump);
        if (c.expect == Expect::Whole) {
            EXPECT_EQ(exploded.erased, 0);
            EXPECT_EQ(exploded.added.size(), 1u) << dump;
            continue;
        }
        ASSERT_FALSE(pieces.empty()) << "the drawing routines make pieces of it";
        EXPECT_EQ(exploded.erased, 1) << dump;
        if (c.expect == Expect::SamePieces) {
            EXPECT_EQ(exploded.added, pieces);
        } else {
            EXPECT_EQ(exploded.added.size(), c.expect == Expect::OnePolylineAlong ? 1u : pieces.size());
            EXPECT_EQ(Chain(exploded.added), Chain(pieces));
        }
        for (const std::string& piece : exploded.added) EXPECT_EQ(Head(piece), "layer=3 colour=2 width=4") << piece;
    }
}

// One explode of a text, a dimension and a hatch is one undo step: "u" frees every piece and
// brings the three back.
TEST(ExplodeBySelector, OneUndoTakesBackTheWholeExplode) {
    if (!BuiltFontsPresent()) GTEST_SKIP() << BuiltFontsWhy();
    const std::vector<std::string> made = {kProperties, "text 10 20 9 7.2 0 0 \"Ab\"", kLinearDimension,
                                           "28# = 0; 29# = 50; 30# = -12; 31# = 100; dim 0",
                                           "sv 708 3; hatch 0 0 10 0 10 10 0 10"};
    const std::string before = RunBatch(made, "--dump-entities");
    std::vector<std::string> lines = made;
    lines.push_back("sel 1; explode");
    const Exploded exploded = AfterExplode(RunBatch(lines, "--dump-entities"));
    EXPECT_EQ(exploded.erased, 3);
    EXPECT_GT(exploded.added.size(), 3u) << "pieces of all three";
    lines.push_back("u");
    const std::string undone = RunBatch(lines, "--dump-entities");
    EXPECT_EQ(undone, before);
}

}  // namespace
}  // namespace linework::test
