// Regions: shapes against pictures worked out pixel by pixel from their definitions, every combine
// mode against a boolean model, the canonical band form, hit tests, and the calls' refusals.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gdi/region.h"
#include "region_model.h"
#include "winplat/base.h"
#include "winplat/draw.h"
#include "winplat/owners.h"
#include "winplat/region.h"
#include "winplat/testing.h"
#include "winplat/text.h"

namespace {

using regiontest::inEllipse;
using regiontest::inPolygon;
using regiontest::PixelSet;
using regiontest::pixelsOf;
using winplat::OwnedRegion;
using winplat::gdi::DeviceRect;
using winplat::gdi::Region;

// The canonical form region.h promises: bands in order and apart, rectangles of a band sorted and
// apart, touching bands with different spans, no empty rectangle, the box around everything.
::testing::AssertionResult canonical(const Region& region) {
    // The checks below compare each rectangle with the one before it, so they hold only because
    // the order of rects() is the order being checked.
    const auto rects = region.rects();
    DeviceRect box{};
    for (size_t i = 0; i < rects.size(); ++i) {
        const DeviceRect& r = rects[i];
        if (r.empty()) return ::testing::AssertionFailure() << "empty rectangle " << i;
        // The box starts as the first rectangle and grows by union. An empty region leaves it all
        // zeros, and it must then equal bounds() of that empty region.
        box = i == 0 ? r
                     : DeviceRect{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                                  std::max(box.bottom, r.bottom)};
        if (i == 0) continue;
        const DeviceRect& p = rects[i - 1];
        // A shared top means a shared band. Its rectangles must end on the same row, and each must
        // start strictly right of the last one's right edge. For example {0,0,4,2} followed by
        // {4,0,6,2} fails, since touching rectangles belong merged.
        if (p.top == r.top) {
            if (p.bottom != r.bottom) return ::testing::AssertionFailure() << "ragged band at " << i;
            if (p.right >= r.left) return ::testing::AssertionFailure() << "touching or unsorted at " << i;
        } else if (r.top < p.bottom) {
            return ::testing::AssertionFailure() << "overlapping bands at " << i;
        }
    }
    // Touching bands must differ in their spans.
    size_t first = 0;
    // The previous band's spans and bottom. INT32_MIN as the start ensures the first band can
    // never count as touching a previous one.
    std::vector<std::pair<int, int>> previous;
    int previousBottom = INT32_MIN;
    while (first < rects.size()) {
        size_t end = first;
        std::vector<std::pair<int, int>> spans;
        // Gathers the rectangles sharing the first one's top. The pass above has already shown
        // they sit next to each other in the list.
        for (; end < rects.size() && rects[end].top == rects[first].top; ++end)
            spans.emplace_back(rects[end].left, rects[end].right);
        // A band starting exactly where the last one ended, with the same spans, should have been
        // a single taller band. For example {0,0,4,2} then {0,2,4,5} fails.
        if (rects[first].top == previousBottom && spans == previous)
            return ::testing::AssertionFailure() << "mergeable bands at row " << rects[first].top;
        previous = spans;
        previousBottom = rects[first].bottom;
        first = end;
    }
    if (!(box == region.bounds())) return ::testing::AssertionFailure() << "wrong bounds";
    // The kind follows from the count: no rectangles gives NULLREGION, one gives SIMPLEREGION and
    // more give COMPLEXREGION.
    const int kind = rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
    if (region.kind() != kind) return ::testing::AssertionFailure() << "wrong kind";
    return ::testing::AssertionSuccess();
}

// Samples contains() over the window so a region can be compared with a model built the same way,
// pixel for pixel.
PixelSet pixelsOf(const Region& region, int left, int top, int width, int height) {
    return PixelSet::of(left, top, width, height, [&](int x, int y) { return region.contains(x, y); });
}

// --- Ellipses -------------------------------------------------------------------------------------

struct Box {
    // Corners exactly as passed to CreateEllipticRgn, which may be given either way round.
    int left, top, right, bottom;
};

// Prints a parameter as its four coordinates in the test's name and failures.
void PrintTo(const Box& b, std::ostream* out) {
    *out << b.left << "," << b.top << "," << b.right << "," << b.bottom;
}

class Ellipses : public ::testing::TestWithParam<Box> {};

// The region comes from the API call with the corners as given. The model normalises the corners
// and asks inEllipse about every pixel in a window around the box.
TEST_P(Ellipses, CoverThePixelsWhoseCentresLieInside) {
    const Box b = GetParam();
    OwnedRegion region(CreateEllipticRgn(b.left, b.top, b.right, b.bottom));
    ASSERT_TRUE(region);
    // A window a few pixels larger than the box, so nothing outside it sneaks in.
    const int l = std::min(b.left, b.right) - 2, t = std::min(b.top, b.bottom) - 2;
    const int w = std::abs(b.right - b.left) + 4, h = std::abs(b.bottom - b.top) + 4;
    const PixelSet expected = PixelSet::of(l, t, w, h, [&](int x, int y) {
        return inEllipse(std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right),
                         std::max(b.top, b.bottom), x, y);
    });
    EXPECT_EQ(pixelsOf(region.get(), l, t, w, h), expected) << expected.picture();
    // The canonical form is checked on Region::ellipse directly, with normalised corners, as the
    // handle gives no access to the rectangles.
    EXPECT_TRUE(canonical(Region::ellipse(DeviceRect{std::min(b.left, b.right), std::min(b.top, b.bottom),
                                                     std::max(b.left, b.right), std::max(b.top, b.bottom)})));
}

// Sizes from one pixel up, one- and two-pixel-thin shapes, negative corners, reversed corners and
// a zero width, which must come out empty.
INSTANTIATE_TEST_SUITE_P(Sizes, Ellipses,
                         ::testing::Values(Box{0, 0, 1, 1}, Box{0, 0, 2, 2}, Box{0, 0, 3, 3}, Box{0, 0, 4, 4},
                                           Box{0, 0, 5, 5}, Box{3, 2, 10, 6}, Box{0, 0, 16, 16},
                                           Box{-7, -3, 13, 10}, Box{0, 0, 1, 9}, Box{0, 0, 9, 1},
                                           Box{0, 0, 2, 30}, Box{0, 0, 31, 2}, Box{0, 0, 40, 25},
                                           Box{10, 8, 2, 1} /* corners given the other way round */,
                                           Box{0, 0, 0, 5} /* no width: empty */));

TEST(Ellipse, SmallBoxesAsPictures) {
    // Hand-checked: a 4 x 4 box loses its corner pixels (their centres are 1.5 from the middle on
    // both axes, 2 * 1.5^2 > 2^2); a 6 x 3 box keeps the middle row whole.
    OwnedRegion four(CreateEllipticRgn(0, 0, 4, 4));
    EXPECT_EQ(pixelsOf(four.get(), 0, 0, 4, 4).picture(), ".##.\n####\n####\n.##.\n");
    OwnedRegion flat(CreateEllipticRgn(0, 0, 6, 3));
    // Tracing the 6 x 3 box: the centre is (3, 1.5) and the radii are 3 and 1.5. Pixel (0,0) has
    // its centre at (0.5, 0.5), giving (2.5/3)^2 + (1/1.5)^2 ≈ 1.14, so it is out. Pixel (1,0)
    // gives 0.25 + 0.44 ≈ 0.69, so it is in. On the middle row only the x term is left, at most
    // about 0.69, so the whole row stays.
    EXPECT_EQ(pixelsOf(flat.get(), 0, 0, 6, 3).picture(), ".####.\n######\n.####.\n");
}

// Runs of rows of equal width must merge into bands, so 3000 rows come to far fewer rectangles.
// The first and last rows are inside, and row 3000 is the exclusive bottom.
TEST(Ellipse, ATallThinEllipseIsAFewBandsNotOnePerRow) {
    const Region region = Region::ellipse(DeviceRect{0, 0, 3, 3000});
    EXPECT_TRUE(canonical(region));
    EXPECT_LT(region.rects().size(), 200u);
    EXPECT_TRUE(region.contains(1, 0));
    EXPECT_TRUE(region.contains(1, 2999));
    EXPECT_FALSE(region.contains(1, 3000));
}

// --- Polygons -------------------------------------------------------------------------------------

struct PolygonCase {
    // A readable name for the failure output and the outline's vertices, in order.
    const char* name;
    std::vector<POINT> points;
};

void PrintTo(const PolygonCase& c, std::ostream* out) {
    *out << c.name;
}

// Includes self-crossing outlines (bow tie, pentagram), outlines that wind twice, repeated and
// collinear points, and two shapes with no inside, which must come out empty.
const PolygonCase kPolygons[] = {
    {"square", {{1, 1}, {6, 1}, {6, 5}, {1, 5}}},
    {"triangle", {{0, 0}, {9, 3}, {2, 8}}},
    {"thin sliver", {{0, 0}, {20, 1}, {0, 2}}},
    {"concave arrow", {{0, 4}, {6, 0}, {6, 3}, {12, 3}, {12, 5}, {6, 5}, {6, 8}}},
    {"pentagram", {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}}},
    {"bow tie", {{0, 0}, {10, 8}, {10, 0}, {0, 8}}},
    {"two loops the same way round", {{0, 0}, {8, 0}, {8, 8}, {2, 8}, {2, 2}, {10, 2}, {10, 10}, {0, 10}}},
    {"collinear and repeated points", {{0, 0}, {4, 0}, {4, 0}, {8, 0}, {8, 6}, {4, 3}, {0, 6}}},
    {"negative coordinates", {{-5, -4}, {3, -6}, {1, 5}}},
    {"steep edges", {{0, 0}, {1, 13}, {3, 13}, {2, 0}}},
    {"a line has no inside", {{0, 0}, {5, 5}, {10, 10}}},
    {"two points", {{0, 0}, {5, 5}}},
};

class Polygons : public ::testing::TestWithParam<PolygonCase> {};

// Compares the API's region with the ray-cast model over the points' bounding box plus two pixels
// each way, for one fill mode, and then checks Region::polygon for the canonical form.
void expectPolygon(const std::vector<POINT>& points, int mode) {
    int l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (const POINT& p : points) {
        l = std::min<int>(l, p.x);
        t = std::min<int>(t, p.y);
        r = std::max<int>(r, p.x);
        b = std::max<int>(b, p.y);
    }
    // The API takes the count as an int, hence the cast.
    OwnedRegion region(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), mode));
    ASSERT_TRUE(region);
    const PixelSet expected = PixelSet::of(l - 2, t - 2, r - l + 4, b - t + 4, [&](int x, int y) {
        return inPolygon(points, mode, x, y);
    });
    EXPECT_EQ(pixelsOf(region.get(), l - 2, t - 2, r - l + 4, b - t + 4), expected)
        << (mode == WINDING ? "WINDING\n" : "ALTERNATE\n") << expected.picture();
    EXPECT_TRUE(canonical(Region::polygon(points, mode)));
}

TEST_P(Polygons, CoverThePixelsInsideByEitherFillMode) {
    expectPolygon(GetParam().points, ALTERNATE);
    expectPolygon(GetParam().points, WINDING);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Polygons, ::testing::ValuesIn(kPolygons));

// The pentagram's centre (10, 11) is inside the outline twice. ALTERNATE counts crossings by
// parity, so two leaves a hole, while WINDING counts any nonzero sum. The tip near (10, 3) is
// wound once, so it is in either way.
TEST(Polygon, FillModesDifferWhereTheOutlineWindsTwice) {
    const std::vector<POINT> star = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    OwnedRegion alternate(CreatePolygonRgn(star.data(), 5, ALTERNATE));
    OwnedRegion winding(CreatePolygonRgn(star.data(), 5, WINDING));
    EXPECT_FALSE(PtInRegion(alternate.get(), 10, 11)) << "the middle of the star is a hole";
    EXPECT_TRUE(PtInRegion(winding.get(), 10, 11));
    EXPECT_TRUE(PtInRegion(alternate.get(), 10, 3)) << "a point of the star";
}

TEST(Polygon, EdgesFollowTheTopLeftRule) {
    // The diagonal from (0, 0) to (4, 4) passes through the centre of every pixel (y, y). In the
    // lower triangle it is a right edge, so those pixels stay out and row y is [0, y); in the
    // upper one it is a left edge, so they are in and row y is [y, 4). The bottom edge is out.
    const POINT lower[] = {{0, 0}, {4, 4}, {0, 4}};
    const POINT upper[] = {{0, 0}, {4, 0}, {4, 4}};
    OwnedRegion below(CreatePolygonRgn(lower, 3, ALTERNATE));
    OwnedRegion above(CreatePolygonRgn(upper, 3, WINDING));
    EXPECT_EQ(pixelsOf(below.get(), 0, 0, 5, 5).picture(), ".....\n#....\n##...\n###..\n.....\n");
    EXPECT_EQ(pixelsOf(above.get(), 0, 0, 5, 5).picture(), "####.\n.###.\n..##.\n...#.\n.....\n");
    // The destination starts empty and CombineRgn overwrites it. For each row y the halves [0, y)
    // and [y, 4) join into [0, 4), so the union is the single rectangle (0,0)-(4,4) and the kind
    // is SIMPLEREGION.
    OwnedRegion both(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(CombineRgn(both.get(), below.get(), above.get(), RGN_OR), SIMPLEREGION)
        << "the two halves share no pixel and leave none out";
}

// A fixed seed makes the 60 shapes, each of 3 to 9 vertices in [-3, 24], the same on every run.
// The trace names the shape that failed.
TEST(Polygon, RandomShapesMatchTheRayCastInBothModes) {
    std::mt19937 random(20240521);
    std::uniform_int_distribution<int> coordinate(-3, 24);
    std::uniform_int_distribution<int> count(3, 9);
    for (int shape = 0; shape < 60; ++shape) {
        std::vector<POINT> points(static_cast<size_t>(count(random)));
        for (POINT& p : points) p = POINT{coordinate(random), coordinate(random)};
        SCOPED_TRACE("shape " + std::to_string(shape));
        expectPolygon(points, ALTERNATE);
        expectPolygon(points, WINDING);
    }
}

// The region of a polygon worked out one row at a time, each edge's crossing of the row's centre
// line found by a division of its own: the plain scan the banded one must agree with, rectangle
// for rectangle, on shapes too large for a picture.
Region rowByRowPolygon(const std::vector<POINT>& points, int mode) {
    // The reference scan makes one band per row, spanning from the topmost vertex to the bottom
    // one (exclusive).
    winplat::gdi::RegionBuilder builder;
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (const POINT& p : points) top = std::min<int64_t>(top, p.y), bottom = std::max<int64_t>(bottom, p.y);
    std::vector<winplat::gdi::Span> spans;
    for (int64_t y = top; y < bottom; ++y) {
        std::vector<std::pair<int64_t, int>> crossings;
        for (size_t i = 0; i < points.size(); ++i) {
            POINT a = points[i], b = points[(i + 1) % points.size()];
            int direction = 1;
            // Orders the edge top to bottom and records its sense: +1 for an edge drawn downwards
            // and -1 for one drawn upwards, the values WINDING sums.
            if (a.y > b.y) std::swap(a, b), direction = -1;
            // The half-open test [a.y, b.y) means a vertex shared by two edges is counted once,
            // and a horizontal edge (a.y == b.y) is never counted, so dy below is always positive.
            if (!(a.y <= y && y < b.y)) continue;
            const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
            // The crossing of the row's centre line y + 0.5 is X = a.x + (y + 0.5 - a.y) * dx /
            // dy. Doubling everything keeps it in integers, and taking dy off gives n / d = X -
            // 0.5. With 64-bit products, coordinates near 2^27 cannot overflow.
            const int64_t n = 2 * int64_t{a.x} * dy + (2 * y + 1 - 2 * int64_t{a.y}) * dx - dy;
            const int64_t d = 2 * dy;
            // Ceiling division: (n + d - 1) / d for n >= 0, and truncation toward zero, which is
            // the ceiling, for a negative n. The column is the first pixel whose centre is at or
            // right of X. For example edge (0,0)-(4,4) on row 1 gives n = 8, d = 8 and column 1,
            // whose centre 1.5 lies on the edge.
            const int64_t column = n >= 0 ? (n + d - 1) / d : -((-n) / d);
            crossings.emplace_back(column, direction);
        }
        // Equal columns are summed together below, so only the order by column matters.
        std::sort(crossings.begin(), crossings.end());
        spans.clear();
        int count = 0;
        bool inside = false;
        int64_t start = 0;
        for (size_t i = 0; i < crossings.size();) {
            const int64_t column = crossings[i].first;
            for (; i < crossings.size() && crossings[i].first == column; ++i)
                count += mode == WINDING ? crossings[i].second : 1;
            // WINDING is inside while the sum is nonzero, ALTERNATE while the count is odd.
            const bool now = mode == WINDING ? count != 0 : (count & 1) != 0;
            if (now && !inside) start = column;
            // Closes the span [start, column). The columns of successive groups strictly increase,
            // so no span is empty.
            if (!now && inside) spans.push_back({static_cast<int>(start), static_cast<int>(column)});
            inside = now;
        }
        // Every row is added, empty ones included. Whatever finish() makes of them is what the
        // banded scan must equal.
        builder.addBand(static_cast<int>(y), static_cast<int>(y + 1), spans);
    }
    return builder.finish();
}

// Both fill modes. The message gives the two rectangle counts, since the regions can be far too
// large to draw.
void expectAsRowByRow(const std::vector<POINT>& points) {
    for (int mode : {ALTERNATE, WINDING}) {
        const Region banded = Region::polygon(points, mode);
        const Region plain = rowByRowPolygon(points, mode);
        EXPECT_TRUE(banded == plain) << (mode == WINDING ? "WINDING" : "ALTERNATE") << ": "
                                     << banded.rects().size() << " rectangles against " << plain.rects().size();
        EXPECT_TRUE(canonical(banded));
    }
}

// One short of 2^27, the coordinate limit tested under Bounds, so these shapes span almost the
// whole range.
constexpr int kFar = (1 << 27) - 1;

// Each case stresses one path of the banded scan: long steep edges that change column rarely,
// crossings inside a band, near-horizontal edges a million columns long, coordinates at the limit,
// and zero height.
const PolygonCase kBandedPolygons[] = {
    {"steep edges leaning right and left", {{0, 0}, {3, 5000}, {9, 5000}, {12, 0}}},
    {"steep edges leaning the other way", {{12, 0}, {9, 5000}, {3, 5000}, {0, 5000}, {0, 0}}},
    {"vertical edges and collinear points", {{0, 0}, {0, 300}, {0, 600}, {40, 600}, {40, 0}}},
    {"almost flat sliver a long way across", {{0, 0}, {1000000, 1}, {0, 2}}},
    {"edges of one column every few rows", {{0, 0}, {7, 50}, {-3, 400}, {20, 401}, {21, 90}}},
    {"edges crossing inside a steep band", {{0, 0}, {10, 3000}, {10, 0}, {0, 3000}}},
    {"bow tie across the coordinate range", {{-kFar, 0}, {kFar, 300}, {kFar, 0}, {-kFar, 300}}},
    {"shallow edges of the whole range", {{-kFar, -2}, {kFar, 3}, {0, 9}}},
    {"steep edges far out", {{kFar - 4, -kFar}, {kFar, -kFar + 9000}, {kFar - 9, -kFar + 9000}}},
    {"zero height", {{0, 5}, {10, 5}, {20, 5}}},
    {"pentagram winding twice", {{1000, 0}, {1600, 1900}, {0, 700}, {2000, 700}, {400, 1900}}},
    {"two loops the same way round, scaled",
     {{0, 0}, {800, 0}, {800, 800}, {200, 800}, {200, 200}, {1000, 200}, {1000, 1000}, {0, 1000}}},
    {"edges starting and ending on the same rows", {{0, 0}, {50, 100}, {0, 200}, {60, 300}, {100, 0}}},
};

TEST(BandedPolygon, EdgeCasesAreTheRowByRowScansRectangles) {
    for (const PolygonCase& c : kBandedPolygons) {
        SCOPED_TRACE(c.name);
        expectAsRowByRow(c.points);
    }
}

// Many teeth starting on one row join the scan in an order far from their columns'.
TEST(BandedPolygon, ACombOfManyTeethIsTheRowByRowScans) {
    std::vector<POINT> comb = {{0, 200}};
    for (int tooth = 0; tooth < 60; ++tooth) {
        // 37 and 60 share no factor, so x takes every multiple of 10 from 0 to 590 once, in
        // scrambled order. It sets each notch's depth (150 - x % 90, from 70 to 150) and shifts
        // its column by 0 to 6, so every notch stays between the tooth tops on row 0 at tooth * 10
        // + 2 and tooth * 10 + 12.
        const int x = (tooth * 37) % 60 * 10;  // a stair of teeth in a scrambled order is still a polygon
        comb.push_back({tooth * 10 + 2, 0});
        comb.push_back({tooth * 10 + 5 + x % 7, 150 - x % 90});
    }
    comb.push_back({600, 200});
    expectAsRowByRow(comb);
}

// Widths cycle through 4, 256 and 16384 (shape % 3) and heights through 8, 64 and 512 (shape / 3 %
// 3), giving all nine mixes of steep and shallow edges.
TEST(BandedPolygon, RandomShapesOfEveryLeanAreTheRowByRowScans) {
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> count(3, 40);
    for (int shape = 0; shape < 150; ++shape) {
        // Wide, tall or both, so that edges are steep, shallow and every lean between.
        const int width = 1 << (shape % 3 * 6 + 2), height = 1 << (shape / 3 % 3 * 3 + 3);
        std::uniform_int_distribution<int> x(-width, width), y(-height, height);
        std::vector<POINT> points(static_cast<size_t>(count(random)));
        for (POINT& p : points) p = POINT{x(random), y(random)};
        SCOPED_TRACE("shape " + std::to_string(shape));
        expectAsRowByRow(points);
    }
}

// A tall polygon of steep edges is a band wherever none of its edges moves a column, not a band
// per row; rows asked for out of the middle of the scan are those of the whole scan.
TEST(BandedPolygon, ASteepTallPolygonIsAFewBands) {
    // The left edge, from (0,0) to (2,90000), changes column where its crossing passes 0.5 and
    // 1.5, near rows 22500 and 67500. The right edge, from (5,90000) to (4,0), passes 4.5 near row
    // 45000. That gives four runs of unchanged spans.
    const std::vector<POINT> sliver = {{0, 0}, {2, 90000}, {5, 90000}, {4, 0}};
    winplat::gdi::PolygonScan scan(sliver, ALTERNATE);
    std::vector<winplat::gdi::Span> spans;
    int bands = 0;
    // band fills the spans of row y and returns the row where they stop holding, so the loop steps
    // one band at a time. The assertion stops an endless loop if a band were ever empty.
    for (int y = scan.top(); y < scan.bottom(); ++bands) {
        const int end = scan.band(y, spans);
        ASSERT_GT(end, y);
        y = end;
    }
    // The left edge moves two columns, the right one one: at most four bands.
    EXPECT_LE(bands, 4);
    EXPECT_GE(bands, 2);
    const Region plain = rowByRowPolygon(sliver, ALTERNATE);
    winplat::gdi::PolygonScan skipping(sliver, ALTERNATE);
    // A fresh scan is asked for rows around each column change and for row -5 above the shape,
    // where no rectangle of the plain scan lies and the spans must come back empty.
    for (int y : {-5, 0, 1, 22499, 22500, 22501, 44999, 45000, 67499, 67500, 89999}) {
        skipping.band(y, spans);
        std::vector<winplat::gdi::Span> expected;
        for (const DeviceRect& r : plain.rects())
            if (r.top <= y && y < r.bottom) expected.push_back({r.left, r.right});
        EXPECT_EQ(spans, expected) << "row " << y;
    }
}

// --- Round rectangles -----------------------------------------------------------------------------

TEST(RoundRect, CornersAreQuartersOfTheCornerEllipse) {
    // A 10 x 8 box with a 4 x 4 corner ellipse: each corner loses the one pixel the 4 x 4 ellipse
    // loses there; with the corner ellipse as large as the box it is that ellipse.
    OwnedRegion region(CreateRoundRectRgn(0, 0, 10, 8, 4, 4));
    EXPECT_EQ(pixelsOf(region.get(), 0, 0, 10, 8).picture(),
              ".########.\n##########\n##########\n##########\n##########\n##########\n##########\n.########.\n");
    // A corner ellipse as large as the 11 x 8 box makes the rounded rectangle that box's ellipse.
    OwnedRegion whole(CreateRoundRectRgn(2, 1, 13, 9, 11, 8));
    OwnedRegion ellipse(CreateEllipticRgn(2, 1, 13, 9));
    EXPECT_TRUE(EqualRgn(whole.get(), ellipse.get()));
    // Zero corners leave a plain rectangle, one rectangle, hence SIMPLEREGION.
    OwnedRegion square(CreateRoundRectRgn(0, 0, 5, 5, 0, 0));
    RECT box{};
    EXPECT_EQ(GetRgnBox(square.get(), &box), SIMPLEREGION) << "no rounding leaves the rectangle";
}

// An ellipse or rounded rectangle built one row at a time from its row insets: what the runs of
// equal rows, the upper half mirrored, must come to, rectangle for rectangle.
template <class Inset>
Region rowByRowInsets(const DeviceRect& box, Inset inset) {
    // Each row keeps the box minus inset columns at both ends. The width > 0 test makes a
    // zero-width box empty without calling inset.
    winplat::gdi::RegionBuilder builder;
    const int64_t width = box.right - box.left, height = box.bottom - box.top;
    for (int64_t row = 0; row < height && width > 0; ++row) {
        const int64_t cut = inset(width, height, row);
        // A cut of half the width or more leaves nothing. For example width 7 with cut 4 gives 8
        // >= 7 and the row is skipped, while cut 3 leaves the one pixel [3, 4).
        if (2 * cut >= width) continue;
        const winplat::gdi::Span span{static_cast<int>(box.left + cut), static_cast<int>(box.right - cut)};
        builder.addBand(static_cast<int>(box.top + row), static_cast<int>(box.top + row + 1), {&span, 1});
    }
    return builder.finish();
}

// The boxes run from one pixel to 65535 rows and reach near ±2^27. Corners are zero, equal to the
// box or larger than it, as in 20001 rows on a 3 x 20000 box.
TEST(RoundedShapes, RunsOfRowsAreTheRowByRowShapes) {
    constexpr int kFar = (1 << 27) - 1;
    struct Case {
        DeviceRect box;
        int cornerWidth, cornerHeight;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, 1, 1},          {{0, 0, 2, 2}, 2, 2},        {{0, 0, 3, 3}, 3, 3},
        {{0, 0, 1, 2}, 1, 2},          {{0, 0, 7, 1}, 7, 1},        {{0, 0, 5, 6}, 2, 6},
        {{0, 0, 40, 41}, 40, 41},      {{0, 0, 41, 40}, 13, 39},    {{0, 0, 3, 20000}, 3, 20001},
        {{0, 0, 20000, 3}, 0, 3},      {{0, 0, 999, 12345}, 500, 9}, {{0, 0, 12345, 998}, 12345, 998},
        {{kFar - 9000, -kFar, kFar, -kFar + 7001}, 8999, 40},
        {{-kFar, 5, kFar, 4100}, 2 * kFar, 4095},
        {{0, 0, 64, 65535}, 64, 65535}, {{-3, -1, 65533, 65534}, 300, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.box.left << "," << c.box.top << "," << c.box.right << ","
                                          << c.box.bottom << " corner " << c.cornerWidth << "x" << c.cornerHeight);
        // Both shapes must equal the row-by-row build from the same inset functions and be
        // canonical.
        const Region ellipse = Region::ellipse(c.box);
        EXPECT_TRUE(ellipse == rowByRowInsets(c.box, winplat::gdi::ellipseRowInset)) << "ellipse";
        EXPECT_TRUE(canonical(ellipse));
        const Region rounded = Region::roundRect(c.box, c.cornerWidth, c.cornerHeight);
        EXPECT_TRUE(rounded == rowByRowInsets(c.box, [&](int64_t w, int64_t h, int64_t row) {
                        return winplat::gdi::roundRectRowInset(w, h, c.cornerWidth, c.cornerHeight, row);
                    }))
            << "rounded rectangle";
        EXPECT_TRUE(canonical(rounded));
    }
}

// --- Combining ------------------------------------------------------------------------------------

// A region of a few random rectangles in a 40 x 40 window, with its model.
std::pair<Region, PixelSet> randomRegion(std::mt19937& random) {
    // One to six rectangles with corners in [0, 36] and sides of 1 to 12, so all lie in [0, 48).
    // The model window from -2, 52 wide, holds them with room to spare.
    std::uniform_int_distribution<int> corner(0, 36);
    std::uniform_int_distribution<int> size(1, 12);
    std::uniform_int_distribution<int> rects(1, 6);
    Region region;
    PixelSet model(-2, -2, 52, 52);
    for (int n = rects(random); n > 0; --n) {
        const int l = corner(random), t = corner(random);
        const DeviceRect r{l, t, l + size(random), t + size(random)};
        // Built up as a union from a default-constructed Region, while the model gets the same
        // pixels set.
        region = Region::combine(region, Region(r), winplat::gdi::RegionOp::Or);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) model.set(x, y, true);
    }
    return {region, model};
}

// keeps is the per-pixel truth table of each mode; for Copy the second region plays no part.
struct OpCase {
    const char* name;
    winplat::gdi::RegionOp op;
    bool (*keeps)(bool, bool);
};

const OpCase kOps[] = {
    {"and", winplat::gdi::RegionOp::And, [](bool a, bool b) { return a && b; }},
    {"or", winplat::gdi::RegionOp::Or, [](bool a, bool b) { return a || b; }},
    {"xor", winplat::gdi::RegionOp::Xor, [](bool a, bool b) { return a != b; }},
    {"diff", winplat::gdi::RegionOp::Diff, [](bool a, bool b) { return a && !b; }},
    {"copy", winplat::gdi::RegionOp::Copy, [](bool a, bool) { return a; }},
};

void PrintTo(const OpCase& c, std::ostream* out) {
    *out << c.name;
}

class Combine : public ::testing::TestWithParam<OpCase> {};

// A fixed seed, and both regions of a trial drawn from one generator, so each of the 200 trials
// differs but every run repeats them. The first mismatch or non-canonical result stops the test.
TEST_P(Combine, MatchesTheBooleanModelAndStaysCanonical) {
    const OpCase& c = GetParam();
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        // Named one by one: clang 14 cannot capture structured bindings in a lambda.
        const auto first = randomRegion(random);
        const auto second = randomRegion(random);
        const Region& a = first.first;
        const Region& b = second.first;
        const PixelSet& modelA = first.second;
        const PixelSet& modelB = second.second;
        const Region result = Region::combine(a, b, c.op);
        const PixelSet expected = PixelSet::of(-2, -2, 52, 52, [&](int x, int y) {
            return c.keeps(modelA.at(x, y), modelB.at(x, y));
        });
        ASSERT_EQ(pixelsOf(result, -2, -2, 52, 52), expected) << "trial " << trial << "\n" << expected.picture();
        ASSERT_TRUE(canonical(result)) << "trial " << trial;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Combine, ::testing::ValuesIn(kOps), [](const auto& info) {
    return std::string(info.param.name);
});

// The ellipse and the star are each many rectangles. The window from (-1,-1), 33 x 25, holds both,
// so the model sees every pixel any mode can keep.
TEST(Combine, ShapesCombineAsTheirPixels) {
    const Region ellipse = Region::ellipse(DeviceRect{0, 0, 30, 20});
    const std::vector<POINT> star = {{15, 0}, {22, 22}, {2, 8}, {28, 8}, {8, 22}};
    const Region polygon = Region::polygon(star, ALTERNATE);
    for (const OpCase& c : kOps) {
        const Region result = Region::combine(ellipse, polygon, c.op);
        const PixelSet expected = PixelSet::of(-1, -1, 33, 25, [&](int x, int y) {
            return c.keeps(inEllipse(0, 0, 30, 20, x, y), inPolygon(star, ALTERNATE, x, y));
        });
        EXPECT_EQ(pixelsOf(result, -1, -1, 33, 25), expected) << c.name;
        EXPECT_TRUE(canonical(result)) << c.name;
    }
}

// Left [0,4) x [0,10) and right [4,10) x [0,6) join into rows 0 to 5 spanning [0,10) and rows 6 to
// 9 spanning [0,4): two rectangles, hence COMPLEXREGION. Adding the rest, [4,10) x [6,10), fills
// the square.
TEST(Combine, PiecesThatMakeARectangleAreOneRectangle) {
    OwnedRegion whole(CreateRectRgn(0, 0, 10, 10));
    OwnedRegion left(CreateRectRgn(0, 0, 4, 10));
    OwnedRegion right(CreateRectRgn(4, 0, 10, 6));
    OwnedRegion rest(CreateRectRgn(10, 10, 4, 6));  // corners the other way round
    OwnedRegion result(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(CombineRgn(result.get(), left.get(), right.get(), RGN_OR), COMPLEXREGION);
    EXPECT_EQ(CombineRgn(result.get(), result.get(), rest.get(), RGN_OR), SIMPLEREGION)
        << "the destination may be a source";
    EXPECT_TRUE(EqualRgn(result.get(), whole.get()));
    EXPECT_EQ(CombineRgn(result.get(), result.get(), whole.get(), RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(result.get(), whole.get(), nullptr, RGN_COPY), SIMPLEREGION) << "COPY takes one source";
    EXPECT_TRUE(EqualRgn(result.get(), whole.get()));
}

// --- Hit tests, boxes, offsets --------------------------------------------------------------------

TEST(HitTests, RightAndBottomEdgesAreOutside) {
    // The left column and top row are inside; the right column (6) and the bottom row (8) are not.
    OwnedRegion region(CreateRectRgn(2, 3, 6, 8));
    EXPECT_TRUE(PtInRegion(region.get(), 2, 3));
    EXPECT_TRUE(PtInRegion(region.get(), 5, 7));
    EXPECT_FALSE(PtInRegion(region.get(), 6, 7));
    EXPECT_FALSE(PtInRegion(region.get(), 5, 8));
    EXPECT_FALSE(PtInRegion(region.get(), 1, 3));
    EXPECT_FALSE(PtInRegion(region.get(), 2, 2));
}

struct RectHit {
    RECT rect;
    bool in;
};

TEST(HitTests, RectInRegionNeedsOneSharedPixel) {
    // A ring: [0, 10) squared without [3, 7) squared.
    OwnedRegion outer(CreateRectRgn(0, 0, 10, 10));
    OwnedRegion hole(CreateRectRgn(3, 3, 7, 7));
    ASSERT_EQ(CombineRgn(outer.get(), outer.get(), hole.get(), RGN_DIFF), COMPLEXREGION);
    // (3,3)-(7,7) is exactly the hole, so it shares no pixel. Widening it by one column or row
    // reaches the ring. (-5,-5)-(1,1) shares only pixel (0,0). The empty rectangle shares nothing.
    const RectHit cases[] = {
        {{3, 3, 7, 7}, false},   {{2, 3, 7, 7}, true},     {{3, 3, 8, 7}, true},  {{4, 4, 5, 5}, false},
        {{10, 0, 12, 5}, false}, {{9, 0, 12, 5}, true},    {{-5, -5, 0, 0}, false}, {{-5, -5, 1, 1}, true},
        {{7, 7, 3, 3}, false} /* given the other way round */, {{5, 5, 5, 9}, false} /* empty */,
    };
    for (const RectHit& c : cases) {
        EXPECT_EQ(RectInRegion(outer.get(), &c.rect) != FALSE, c.in)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    }
}

// GetRgnBox returns the kind and fills the bounds. SetRectRgn with reversed corners stores the
// normalised rectangle, and an empty one gives NULLREGION with a box of zeros.
TEST(Boxes, GetRgnBoxGivesTheBoundsAndTheKind) {
    OwnedRegion region(CreateEllipticRgn(4, 2, 12, 7));
    RECT box{};
    EXPECT_EQ(GetRgnBox(region.get(), &box), COMPLEXREGION);
    EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}), (std::vector<LONG>{4, 2, 12, 7}));
    ASSERT_TRUE(SetRectRgn(region.get(), 9, 9, 1, 3));
    EXPECT_EQ(GetRgnBox(region.get(), &box), SIMPLEREGION);
    EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}), (std::vector<LONG>{1, 3, 9, 9}));
    ASSERT_TRUE(SetRectRgn(region.get(), 5, 5, 5, 9));
    EXPECT_EQ(GetRgnBox(region.get(), &box), NULLREGION);
    EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}), (std::vector<LONG>{0, 0, 0, 0}));
}

// Offsetting must give exactly the ellipse built at the new place. An empty region accepts even a
// 2^30 offset, as it has no edge to push past the limit.
TEST(Offsets, MoveEveryPixel) {
    OwnedRegion region(CreateEllipticRgn(0, 0, 9, 7));
    OwnedRegion moved(CreateEllipticRgn(-3, 5, 6, 12));
    EXPECT_EQ(OffsetRgn(region.get(), -3, 5), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(region.get(), moved.get()));
    OwnedRegion empty(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(OffsetRgn(empty.get(), 1 << 30, 0), NULLREGION) << "an empty region goes nowhere";
}

// --- Bounds and refusals --------------------------------------------------------------------------

TEST(Bounds, CoordinatesStopAt2To27) {
    // The capture collects the library's debug output so the refusal's message can be checked
    // afterwards. ±2^27 itself is allowed and one more is not.
    winplat::testing::DebugCapture capture;
    constexpr int kEdge = 1 << 27;
    OwnedRegion edge(CreateRectRgn(-kEdge, 0, kEdge, 1));
    EXPECT_TRUE(edge);
    EXPECT_FALSE(OwnedRegion(CreateRectRgn(0, 0, kEdge + 1, 1)));
    EXPECT_FALSE(OwnedRegion(CreateRectRgn(-kEdge - 1, 0, 0, 1)));
    EXPECT_TRUE(capture.contains("coordinates beyond 2^27"));
    OwnedRegion small(CreateRectRgn(0, 0, 4, 4));
    // (0,0)-(4,4) moved by 2^27 - 4 ends exactly at 2^27, which is allowed; one more column would
    // pass it.
    EXPECT_EQ(OffsetRgn(small.get(), kEdge - 4, 0), SIMPLEREGION);
    EXPECT_EQ(OffsetRgn(small.get(), 1, 0), ERROR) << "its right edge would pass 2^27";
    RECT box{};
    GetRgnBox(small.get(), &box);
    EXPECT_EQ(box.right, kEdge) << "a refused offset leaves the region where it was";
}

// An ellipse exactly 2^20 rows tall is accepted and its last row is inside. The round rectangle
// from -1 to 2^20 has 2^20 + 1 rows, as does the polygon spanning 0 to 2^20 + 1, and both are
// refused.
TEST(Bounds, ScannedShapesStopAt2To20Rows) {
    winplat::testing::DebugCapture capture;
    constexpr int kRows = 1 << 20;
    OwnedRegion tallest(CreateEllipticRgn(0, 0, 1, kRows));
    EXPECT_TRUE(tallest);
    EXPECT_TRUE(PtInRegion(tallest.get(), 0, kRows - 1));
    EXPECT_FALSE(OwnedRegion(CreateEllipticRgn(0, 0, 1, kRows + 1)));
    EXPECT_FALSE(OwnedRegion(CreateRoundRectRgn(0, -1, 1, kRows, 1, 1)));
    const POINT tall[] = {{0, 0}, {1, kRows + 1}, {0, kRows + 1}};
    EXPECT_FALSE(OwnedRegion(CreatePolygonRgn(tall, 3, ALTERNATE)));
    const POINT fits[] = {{0, 0}, {1, kRows}, {0, kRows}};
    EXPECT_TRUE(OwnedRegion(CreatePolygonRgn(fits, 3, ALTERNATE)));
    EXPECT_TRUE(capture.contains("taller than 2^20 rows"));
}

// A deleted handle reports type 0 and cannot be deleted again, and a brush handle cast to a region
// must be refused too. The calls in the array run in the order listed when it is initialised.
TEST(Refusals, StaleAndMistypedHandlesSayWhy) {
    winplat::testing::DebugCapture capture;
    HRGN region = CreateRectRgn(0, 0, 5, 5);
    ASSERT_TRUE(region);
    EXPECT_EQ(GetObjectType(region), DWORD{OBJ_REGION});
    ASSERT_TRUE(DeleteObject(region));
    EXPECT_EQ(GetObjectType(region), 0u);
    EXPECT_FALSE(DeleteObject(region)) << "deleted twice";
    OwnedRegion live(CreateRectRgn(0, 0, 5, 5));
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const auto notARegion = reinterpret_cast<HRGN>(brush);
    RECT box{};
    struct Call {
        const char* name;
        bool refused;
    };
    const Call calls[] = {
        {"PtInRegion", PtInRegion(region, 1, 1) == FALSE},
        {"GetRgnBox", GetRgnBox(region, &box) == ERROR},
        {"OffsetRgn", OffsetRgn(notARegion, 1, 1) == ERROR},
        {"CombineRgn dest", CombineRgn(region, live.get(), live.get(), RGN_OR) == ERROR},
        {"CombineRgn source", CombineRgn(live.get(), live.get(), notARegion, RGN_AND) == ERROR},
        {"EqualRgn", EqualRgn(live.get(), region) == ERROR},
        {"SetRectRgn", SetRectRgn(notARegion, 0, 0, 1, 1) == FALSE},
    };
    for (const Call& c : calls) {
        EXPECT_TRUE(c.refused) << c.name;
    }
    // Read after the array, whose last call is the refused SetRectRgn on the brush handle.
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
    EXPECT_TRUE(capture.contains("not a live region handle"));
    EXPECT_EQ(GetObjectType(brush), DWORD{OBJ_BRUSH}) << "the brush was left alone";
    EXPECT_TRUE(PtInRegion(live.get(), 1, 1)) << "and so was the live region";
    DeleteObject(brush);
}

TEST(Refusals, UnknownModesAndMissingArguments) {
    // The modes passed below are outside the Win32 ranges (RGN_AND 1 to RGN_COPY 5, ALTERNATE 1
    // and WINDING 2), and null or negative arguments are passed too. Each must be refused with
    // ERROR, FALSE or a null handle.
    winplat::testing::ScopedDebugAsserts off(false);  // probes unsupported modes
    OwnedRegion a(CreateRectRgn(0, 0, 5, 5));
    EXPECT_EQ(CombineRgn(a.get(), a.get(), a.get(), 0), ERROR);
    EXPECT_EQ(CombineRgn(a.get(), a.get(), a.get(), 6), ERROR);
    const POINT points[] = {{0, 0}, {5, 0}, {0, 5}};
    EXPECT_FALSE(OwnedRegion(CreatePolygonRgn(points, 3, 3)));
    EXPECT_FALSE(OwnedRegion(CreatePolygonRgn(nullptr, 3, ALTERNATE)));
    EXPECT_FALSE(OwnedRegion(CreatePolygonRgn(points, -1, ALTERNATE)));
    EXPECT_FALSE(OwnedRegion(CreateRectRgnIndirect(nullptr)));
    EXPECT_EQ(GetRgnBox(a.get(), nullptr), ERROR);
    EXPECT_FALSE(RectInRegion(a.get(), nullptr));
}

// GetObjectType must tell a memory DC, a metafile DC and the screen DC apart, name stock pens,
// brushes and palettes, and name the font and bitmap a fresh memory DC holds. Each DC is released
// or deleted before the last check, which expects 0 for the deleted memory DC.
TEST(Objects, GetObjectTypeNamesEveryKind) {
    HDC memory = CreateCompatibleDC(nullptr);
    HDC metafile = winplat::testing::createMetafileDc();
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetObjectType(memory), DWORD{OBJ_MEMDC});
    EXPECT_EQ(GetObjectType(metafile), DWORD{OBJ_METADC});
    EXPECT_EQ(GetObjectType(screen), DWORD{OBJ_DC});
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), DWORD{OBJ_PEN});
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), DWORD{OBJ_BRUSH});
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), DWORD{OBJ_PAL});
    EXPECT_EQ(GetObjectType(GetCurrentObject(memory, OBJ_FONT)), DWORD{OBJ_FONT});
    EXPECT_EQ(GetObjectType(GetCurrentObject(memory, OBJ_BITMAP)), DWORD{OBJ_BITMAP});
    EXPECT_EQ(GetObjectType(nullptr), 0u);
    ReleaseDC(nullptr, screen);
    DeleteDC(metafile);
    DeleteDC(memory);
    EXPECT_EQ(GetObjectType(memory), 0u) << "a deleted DC";
}

}  // namespace
