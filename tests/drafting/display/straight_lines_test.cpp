// The painter writing thin solid lines straight into its bitmap must leave the pixels the canvas
// would: each case paints one scene on two bitmaps alike, once straight and once through the
// canvas alone, and compares every byte; a counting canvas shows which lines still went through it.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <vector>

#include "display/entity_painter.h"
#include "display/lettering.h"
#include "drawing/entity_builders.h"
#include "drawing/layer_table.h"
#include "drawing/view_transform.h"
#include "winforms/bitmap.h"
#include "winforms/canvas.h"
#include "support/stroke_fonts.h"

namespace linework {
namespace {

constexpr int kWidth = 641, kHeight = 481;

// A canvas over a bitmap's DC that counts the lines handed to it.
struct CountingCanvas : winforms::Canvas {
    explicit CountingCanvas(HDC dc) : Canvas(dc) {}
    int polylines = 0;
    void Polyline(std::span<const POINT> points) override {
        ++polylines;
        Canvas::Polyline(points);
    }
};

struct Painting {
    SystemVariableImage image;
    LayerTable layers{image};
    LayerScaleRanges ranges;
    ViewState view{image};
    DisplaySettings settings;
    PlaceholderRenderers placeholders;
    winforms::Bitmap bitmap;
    CountingCanvas canvas;
    EntityPainter painter;

    Painting(winforms::PixelFormat format, bool straight, int patternScale, Lettering* lettering = nullptr)
        : bitmap(kWidth, kHeight, format), canvas(bitmap.DC()),
          painter(&canvas, view, layers, settings,
                  lettering ? lettering->With(placeholders) : KindRenderers::AllOf(placeholders)) {
        ResetDrawingSettings(image);
        settings.patternScale = patternScale;
        view.SetViewTransform({});
        view.UpdateViewTransform({1024, 768}, {kWidth, kHeight}, layers, ranges);
        painter.ViewChanged();
        if (straight) painter.DrawStraightInto(&bitmap);
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes;
        for (int y = 0; y < kHeight; ++y) {
            const auto row = bitmap.Row(y);
            bytes.insert(bytes.end(), row.begin(), row.end());
        }
        return bytes;
    }
};

// Lines, points and arcs from tiny (whose segments land on the same pixels) to larger than the
// window, of every colour, crossing the window's edges, some of them wide or of a line type.
std::vector<EntityRecord> Scene(bool wideAndTyped) {
    std::vector<EntityRecord> scene;
    std::mt19937 random(65);
    std::uniform_real_distribution<double> x(-60, 700), y(-60, 540), step(-90, 90), radius(0.2, 40);
    for (int i = 0; i < 300; ++i) {
        const double x1 = x(random), y1 = y(random);
        const Point ends[2] = {{x1, y1}, {x1 + step(random), y1 + step(random)}};
        const uint8_t type = wideAndTyped && i % 7 == 0 ? uint8_t(2 + i % 4) : uint8_t(0);
        const uint8_t width = wideAndTyped && i % 11 == 0 ? uint8_t(3) : uint8_t(0);
        scene.push_back(MakePolyline(ends, {.colour = uint8_t(1 + i % 15), .width = width}, 0, type));
    }
    for (int i = 0; i < 200; ++i) {
        const double cx = x(random), cy = y(random), r = i % 3 == 0 ? 0.2 + i % 4 : radius(random);
        const Point start{cx + r, cy};
        const Point end = i % 2 ? start : Point{cx, cy + r};
        const uint8_t type = wideAndTyped && i % 5 == 0 ? uint8_t(3) : uint8_t(0);
        scene.push_back(MakeArc({cx, cy}, start, end, {.colour = uint8_t(1 + i % 15)}, type));
    }
    scene.push_back(MakeArc({320, 240}, {1320, 240}, {1320, 240}, {.colour = 4}));  // round the window
    const Point point[1] = {{100, 100}};
    scene.push_back(MakePolyline(point, {.colour = 2}, 0, 0x1F, 6));
    return scene;
}

TEST(StraightLines, TheSamePixelsAsThroughTheCanvas) {
    struct Case {
        const char* name;
        winforms::PixelFormat format;
        bool wideAndTyped;
        int patternScale;
        int mode;
    };
    const Case cases[] = {
        {"thin solid, 24 bits", winforms::PixelFormat::Bits24, false, -1, 0},
        {"thin solid, 32 bits", winforms::PixelFormat::Bits32, false, -1, 0},
        {"erased", winforms::PixelFormat::Bits24, false, -1, 1},
        {"wide and patterned", winforms::PixelFormat::Bits24, true, -1, 0},
        {"system dashes", winforms::PixelFormat::Bits32, true, 0, 0},
        {"indexed", winforms::PixelFormat::Bits8, false, -1, 0},
    };
    for (const Case& c : cases) {
        Painting straight(c.format, true, c.patternScale), through(c.format, false, c.patternScale);
        for (const EntityRecord& entity : Scene(c.wideAndTyped)) {
            straight.painter.DrawEntityIfShown(entity, c.mode);
            through.painter.DrawEntityIfShown(entity, c.mode);
        }
        EXPECT_EQ(straight.Bytes(), through.Bytes()) << c.name;
        ASSERT_GT(through.canvas.polylines, 1000) << c.name;
        if (c.format == winforms::PixelFormat::Bits8) {
            EXPECT_EQ(straight.canvas.polylines, through.canvas.polylines) << c.name << ": all through the canvas";
        } else if (!c.wideAndTyped) {
            EXPECT_EQ(straight.canvas.polylines, 0) << c.name << ": every line written straight";
        } else {
            EXPECT_GT(straight.canvas.polylines, 0) << c.name << ": wide and dashed pens through the canvas";
            EXPECT_LT(straight.canvas.polylines, through.canvas.polylines / 2) << c.name;
        }
    }
}

// Texts in the stroke fonts, whole in the window and across its edges, at several sizes and angles:
// their strokes go straight as well, with the canvas's pixels.
TEST(StraightLines, TextStrokesLayTheCanvasPixels) {
    if (!test::BuiltFontsPresent()) GTEST_SKIP() << test::BuiltFontsWhy();
    Lettering lettering{test::BuiltFontsFolder()};
    std::vector<EntityRecord> texts;
    std::mt19937 random(75);
    std::uniform_real_distribution<double> x(-80, 700), y(-40, 520), size(4, 60), angle(-1, 1);
    for (int i = 0; i < 150; ++i) {
        const double h = size(random);
        texts.push_back(MakeText("P\xF8\xEDli\x9A \x9Elu\x9Do\xE8k\xFD k\xF9\xF2 1234", {x(random), y(random)},
                                 {.colour = uint8_t(1 + i % 15)}, h, 0.8 * h, i % 3 ? 0 : angle(random),
                                 static_cast<uint8_t>((i % 3) << 4)));
    }
    for (auto format : {winforms::PixelFormat::Bits24, winforms::PixelFormat::Bits32}) {
        Painting straight(format, true, -1, &lettering), through(format, false, -1, &lettering);
        for (const EntityRecord& text : texts) {
            straight.painter.DrawEntityIfShown(text, 0);
            through.painter.DrawEntityIfShown(text, 0);
        }
        EXPECT_EQ(straight.Bytes(), through.Bytes());
        ASSERT_GT(through.canvas.polylines, 1000);
        EXPECT_EQ(straight.canvas.polylines, 0) << "every stroke written straight";
    }
}

TEST(StraightLines, ARepeatedSegmentIsLeftOutOnlyWithinOneEntity) {
    // A line in colour 1, one in colour 2 over it, and the first again: the third must be drawn,
    // as the canvas would draw it, over the second.
    Painting straight(winforms::PixelFormat::Bits24, true, -1), through(winforms::PixelFormat::Bits24, false, -1);
    const Point ends[2] = {{10, 10}, {200, 50}};
    for (uint8_t colour : {1, 2, 1}) {
        const EntityRecord line = MakePolyline(ends, {.colour = colour});
        straight.painter.DrawEntityIfShown(line);
        through.painter.DrawEntityIfShown(line);
    }
    EXPECT_EQ(straight.Bytes(), through.Bytes());
    EXPECT_EQ(straight.bitmap.GetCanvas().Pixel(10, kHeight - 1 - 10), RGB(255, 0, 0));
}

}  // namespace
}  // namespace linework
