// The shell's drawing routines on small canvases of the headless desktop: which pixels the frame,
// edge and line routines set (GDI's exclusive ends), where a blit places its bitmap and what the
// mask pass leaves, centring in the work area, rectangle conversions, the off-screen surface and
// the path helper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "shell/draw_routines.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"
#include "winplat_harness/harness.h"

namespace {

// Four colours distinct enough that a pixel read back tells which routine's line set it, or that
// nothing touched it.
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kLight = RGB(255, 0, 0);
constexpr COLORREF kDark = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A memory DC on a bitmap of one colour, to draw on and read back.
class Canvas {
public:
    // Members are built in declaration order, so the screen DC exists before the memory DC and
    // bitmap made compatible with it. The bitmap follows the screen, not the memory DC, because a
    // new memory DC holds a one-pixel monochrome bitmap and a bitmap compatible with that would be
    // monochrome too.
    Canvas(int width, int height, COLORREF paper = kPaper)
        : width_(width),
          height_(height),
          screen_(nullptr),
          dc_(CreateCompatibleDC(screen_.get())),
          bitmap_(CreateCompatibleBitmap(screen_.get(), width, height)),
          selection_(dc_.get(), bitmap_.get()) {
        // Every pixel starts as the paper colour, so expectPixels can treat anything else as
        // drawn.
        lect32::FillWithColour(dc_.get(), RECT{0, 0, width, height}, paper);
    }
    HDC get() const { return dc_.get(); }
    COLORREF at(int x, int y) const { return GetPixel(dc_.get(), x, y); }
    // Every pixel against what 'expected' says it should be; the first few differences reported.
    void expectPixels(const std::function<COLORREF(int x, int y)>& expected, const std::string& what) const {
        // Every difference is counted, but only the first four raise a failure; one is enough to
        // fail the test, and the rest would only flood the output.
        int wrong = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (at(x, y) == expected(x, y)) continue;
                if (++wrong <= 4) ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex << at(x, y);
            }
        }
    }

private:
    int width_;
    int height_;
    // These are destroyed in reverse order, so selection_ ends before the bitmap and memory DC it
    // refers to, and the borrowed screen DC is given back last.
    winplat::BorrowedDc screen_;
    winplat::MemoryDc dc_;
    winplat::OwnedBitmap bitmap_;
    winplat::Selection selection_;
};

// A bitmap of width x height pixels compatible with the screen, filled with one colour.
winplat::OwnedBitmap SolidBitmap(int width, int height, COLORREF colour) {
    // The DC and selection are locals that end at return, selected first, so the returned bitmap
    // outlives both.
    const winplat::BorrowedDc screen(nullptr);
    winplat::OwnedBitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
    const winplat::MemoryDc dc(CreateCompatibleDC(screen.get()));
    const winplat::Selection selected(dc.get(), bitmap.get());
    lect32::FillWithColour(dc.get(), RECT{0, 0, width, height}, colour);
    return bitmap;
}

// Inclusive at both ends, matching how the expected pixel ranges below are written.
bool Between(int v, int low, int high) { return v >= low && v <= high; }

TEST(DrawRoutinesTest, AFrameLeavesTheEndPointsOfItsLinesOut) {
    winplat::test::Harness harness;
    const Canvas canvas(12, 12);
    // The arguments are left 2, top 3, right 9, bottom 8; lines stop one short of their end point,
    // so x 9 and y 8 stay paper.
    lect32::DrawFrame3D(canvas.get(), 2, 3, 9, 8, kLight, kDark);
    // Light: top row y 3 from x 2 to 8, left column x 2 from y 3 to 7. Dark over it: right column
    // x 8 from y 7 up to 3, bottom row y 7 from x 8 back to 2.
    canvas.expectPixels(
        [](int x, int y) {
            // Dark is tested first because the dark lines are drawn over the light ones, so the
            // shared corners (8, 3) and (2, 7) end up dark.
            if ((x == 8 && Between(y, 3, 7)) || (y == 7 && Between(x, 2, 8))) return kDark;
            if ((y == 3 && Between(x, 2, 8)) || (x == 2 && Between(y, 3, 7))) return kLight;
            return kPaper;
        },
        "raised frame");
}

TEST(DrawRoutinesTest, AnEtchedEdgeIsTwoLinesOnOneSide) {
    winplat::test::Harness harness;
    constexpr COLORREF kFirst = RGB(10, 20, 30);
    constexpr COLORREF kSecond = RGB(200, 100, 0);
    struct Case {
        int side;
        std::function<COLORREF(int, int)> expected;
    };
    // The rectangle (2, 2)-(8, 8); lines end one short of their end point.
    const auto row = [](int y1, int y2) {
        // The first colour goes on row y1 and the second on row y2, across x 2 to 7, since a line
        // to x 8 leaves 8 out.
        return [=](int x, int y) { return !Between(x, 2, 7) ? kPaper : y == y1 ? kFirst : y == y2 ? kSecond : kPaper; };
    };
    const auto column = [](int x1, int x2) {
        return [=](int x, int y) { return !Between(y, 2, 7) ? kPaper : x == x1 ? kFirst : x == x2 ? kSecond : kPaper; };
    };
    const auto nothing = [](int, int) { return kPaper; };
    // Side 1 gives rows 2 and 3, side 2 rows 7 and 8, side 3 columns 7 and 8, side 4 columns 2 and
    // 3; 0, 5 and -1 fall outside 1 to 4 and draw nothing.
    const Case cases[] = {{1, row(2, 3)},    {2, row(7, 8)}, {3, column(7, 8)}, {4, column(2, 3)},
                          {0, nothing},      {5, nothing},   {-1, nothing}};
    for (const Case& c : cases) {
        // A fresh canvas for each case, so lines from one side cannot count toward the next case's
        // check.
        const Canvas canvas(11, 11);
        lect32::DrawEtchedEdge(canvas.get(), 2, 2, 8, 8, kFirst, kSecond, c.side);
        canvas.expectPixels(c.expected, "side " + std::to_string(c.side));
    }
}

TEST(DrawRoutinesTest, ALinePairRepeatsTheLineMoved) {
    winplat::test::Harness harness;
    const Canvas canvas(8, 8);
    // The line (1, 1) to (5, 1) in light, then the same line moved by (1, 2) in dark: (2, 3) to
    // (6, 3), each leaving its last pixel out.
    lect32::DrawLinePair(canvas.get(), 1, 1, 5, 1, 1, 2, kLight, kDark);
    canvas.expectPixels(
        [](int x, int y) {
            if (y == 1 && Between(x, 1, 4)) return kLight;
            if (y == 3 && Between(x, 2, 5)) return kDark;
            return kPaper;
        },
        "line pair");
}

TEST(DrawRoutinesTest, ABlitPlacesTheBitmapByItsFlags) {
    winplat::test::Harness harness;
    const winplat::OwnedBitmap bitmap = SolidBitmap(4, 3, kDark);
    struct Case {
        unsigned flags;
        int x, y, dx, dy, right, bottom;
        POINT at;
        const char* what;
    };
    using namespace lect32;
    // With the 4 x 3 bitmap, point (10, 5) and limits (30, 20): an end point gives 10 - 4 = 6 and
    // 5 - 3 = 2; centring gives (10 + 30 - 4) / 2 = 18 and (5 + 20 - 3) / 2 = 11; with limits 25
    // and 19 it gives 31 / 2 = 15 and 21 / 2 = 10. When several flags are set for one axis,
    // placing at the point wins, then ending at it, then centring.
    const Case cases[] = {
        {kBlitAtX | kBlitAtY, 10, 5, 0, 0, 0, 0, {10, 5}, "at the point"},
        {kBlitAtX | kBlitAtY, 10, 5, 1, 1, 0, 0, {11, 6}, "pressed: one down and right"},
        {kBlitEndAtX | kBlitEndAtY, 10, 5, 0, 0, 0, 0, {6, 2}, "ending at the point"},
        {kBlitCentreX | kBlitCentreY, 10, 5, 0, 0, 30, 20, {18, 11}, "centred up to the limits"},
        {kBlitCentreX | kBlitCentreY, 10, 5, 0, 0, 25, 19, {15, 10}, "centring rounds down"},
        {0, 10, 5, 0, 0, 30, 20, {0, 0}, "no flag: the left and top edge"},
        {kBlitAtX | kBlitEndAtX | kBlitCentreX | kBlitEndAtY | kBlitCentreY, 10, 5, 0, 0, 30, 20, {10, 2},
         "flag 1 before 2 and 0x20, 8 before 0x10"},
        {kBlitEndAtX | kBlitCentreX | kBlitCentreY, 10, 5, 0, 0, 30, 20, {6, 11}, "2 before 0x20"},
    };
    for (const Case& c : cases) {
        const Canvas canvas(40, 30);
        // No window and no mask. The last two arguments are the right and bottom limits, which
        // only the centring cases read.
        EXPECT_TRUE(BlitBitmap(nullptr, canvas.get(), c.x, c.y, c.dx, c.dy, c.flags, bitmap.get(), nullptr, SRCCOPY,
                               c.right, c.bottom));
        canvas.expectPixels(
            [&](int x, int y) { return Between(x, c.at.x, c.at.x + 3) && Between(y, c.at.y, c.at.y + 2) ? kDark : kPaper; },
            c.what);
    }
}

TEST(DrawRoutinesTest, ABlitRefusesWithoutWhatItNeeds) {
    winplat::test::Harness harness;
    const winplat::OwnedBitmap bitmap = SolidBitmap(4, 3, kDark);
    const Canvas canvas(10, 10);
    const auto untouched = [](int, int) { return kPaper; };
    // Each refusal returns false before drawing, and the single check at the end covers all three
    // calls.
    EXPECT_FALSE(lect32::BlitBitmap(nullptr, canvas.get(), 1, 1, 0, 0, lect32::kBlitAtX | lect32::kBlitAtY | lect32::kBlitMasked,
                                    bitmap.get(), nullptr, SRCCOPY, 0, 0))
        << "the mask pass without a mask";
    EXPECT_FALSE(lect32::BlitBitmap(nullptr, canvas.get(), 1, 1, 0, 0, lect32::kBlitAtX | lect32::kBlitAtY, nullptr, nullptr,
                                    SRCCOPY, 0, 0))
        << "no bitmap";
    EXPECT_FALSE(lect32::BlitBitmap(nullptr, nullptr, 1, 1, 0, 0, lect32::kBlitAtX, bitmap.get(), nullptr, SRCCOPY, 0, 0))
        << "neither a device nor a window";
    canvas.expectPixels(untouched, "nothing drawn by a refused blit");
}

TEST(DrawRoutinesTest, TheMaskPassShowsTheBackgroundWhereTheMaskIsSet) {
    winplat::test::Harness harness;
    // Face: red, black, green, black. Mask: 0 where the face shows, 1 where the background does.
    winplat::OwnedBitmap face = SolidBitmap(4, 1, RGB(0, 0, 0));
    {
        const winplat::MemoryDc dc(CreateCompatibleDC(nullptr));
        const winplat::Selection selected(dc.get(), face.get());
        SetPixel(dc.get(), 0, 0, RGB(255, 0, 0));
        SetPixel(dc.get(), 2, 0, RGB(0, 255, 0));
    }
    // Monochrome bitmap rows are padded to a multiple of 16 bits, hence a second, unused byte.
    const BYTE maskBits[2] = {0x50, 0x00};  // 0101 in the top bits, rows padded to 16 bits
    const winplat::OwnedBitmap mask(CreateBitmap(4, 1, 1, 1, maskBits));
    // Magenta appears in neither the face nor the mask, so any magenta pixel inside the blit came
    // from the background.
    const Canvas canvas(6, 3, kMagenta);
    // A monochrome source is mapped through the destination's text and background colours, so
    // these odd values show whether the mask step puts them back.
    SetTextColor(canvas.get(), RGB(1, 2, 3));
    SetBkColor(canvas.get(), RGB(4, 5, 6));
    ASSERT_TRUE(lect32::BlitBitmap(nullptr, canvas.get(), 1, 1, 0, 0, lect32::kBlitAtX | lect32::kBlitAtY | lect32::kBlitMasked,
                                   face.get(), mask.get(), SRCCOPY, 0, 0));
    // Face pixels 1 and 3 are black. Reading magenta there proves the background shows through,
    // not the black that SRCCOPY would have copied.
    const COLORREF row[4] = {RGB(255, 0, 0), kMagenta, RGB(0, 255, 0), kMagenta};
    canvas.expectPixels([&](int x, int y) { return y == 1 && Between(x, 1, 4) ? row[x - 1] : kMagenta; },
                        "masked: the given copy operation is not used");
    EXPECT_EQ(GetTextColor(canvas.get()), RGB(1, 2, 3)) << "text colour restored after the mask step";
    EXPECT_EQ(GetBkColor(canvas.get()), RGB(4, 5, 6)) << "background colour restored";

    const Canvas plain(6, 3, kMagenta);
    ASSERT_TRUE(lect32::BlitBitmap(nullptr, plain.get(), 1, 1, 0, 0, lect32::kBlitAtX | lect32::kBlitAtY, face.get(), mask.get(),
                                   SRCCOPY, 0, 0));
    // Without the masked flag, the face is copied whole, black pixels included.
    const COLORREF copied[4] = {RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 255, 0), RGB(0, 0, 0)};
    plain.expectPixels([&](int x, int y) { return y == 1 && Between(x, 1, 4) ? copied[x - 1] : kMagenta; },
                       "without the flag the mask is ignored");
}

TEST(DrawRoutinesTest, ABlitWithoutADeviceDrawsOnTheWindow) {
    winplat::test::Harness harness;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "DrawRoutinesBlitWindow";
    RegisterClassA(&windowClass);
    // A popup has no frame, so its client origin is the screen point (100, 100).
    const HWND window = CreateWindowExA(0, "DrawRoutinesBlitWindow", "", WS_POPUP | WS_VISIBLE, 100, 100, 50, 40, nullptr,
                                        nullptr, nullptr, nullptr);
    // Pumps messages so the window is shown before its pixels are read from the screen.
    harness.pump();
    const winplat::OwnedBitmap bitmap = SolidBitmap(4, 3, kDark);
    EXPECT_TRUE(lect32::BlitBitmap(window, nullptr, 5, 6, 0, 0, lect32::kBlitAtX | lect32::kBlitAtY, bitmap.get(), nullptr,
                                   SRCCOPY, 0, 0));
    const winplat::BorrowedDc screen(nullptr);
    // The client point (5, 6) is the screen point (105, 106). The bitmap covers x 105 to 108 and y
    // 106 to 108, so x 109 is just past its right edge.
    EXPECT_EQ(GetPixel(screen.get(), 105, 106), kDark);
    EXPECT_EQ(GetPixel(screen.get(), 108, 108), kDark);
    EXPECT_NE(GetPixel(screen.get(), 109, 106), kDark);
    DestroyWindow(window);
}

TEST(DrawRoutinesTest, TheExtentOfABitmap) {
    winplat::test::Harness harness;
    const winplat::OwnedBitmap bitmap = SolidBitmap(7, 3, kDark);
    // Starts at -1, so the checks below prove the size was written.
    SIZE size{-1, -1};
    EXPECT_EQ(lect32::GetBitmapExtent(bitmap.get(), 1, &size), 7);
    EXPECT_EQ(size.cx, 7);
    EXPECT_EQ(size.cy, 3);
    EXPECT_EQ(lect32::GetBitmapExtent(bitmap.get(), 2), 3);
    // Only 1 selects the width; 0, 2 and any other value give the height. A null bitmap gives 0.
    EXPECT_EQ(lect32::GetBitmapExtent(bitmap.get(), 0), 3) << "anything but 1 asks for the height";
    EXPECT_EQ(lect32::GetBitmapExtent(nullptr, 1), 0);
}

class PlacedWindows : public ::testing::Test {
protected:
    // Runs before each test. Every test reuses the same class name, and its windows are created
    // through popup.
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "DrawRoutinesWindow";
        RegisterClassA(&windowClass);
    }
    HWND popup(int x, int y, int width, int height) {
        const HWND window = CreateWindowExA(0, "DrawRoutinesWindow", "", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                                            nullptr, nullptr, nullptr);
        // Each window is recorded, so TearDown destroys every one, even after a failed
        // expectation.
        windows_.push_back(window);
        return window;
    }
    RECT rectOf(HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
    void TearDown() override {
        for (HWND window : windows_) DestroyWindow(window);
    }
    // The harness is a member, so it exists for the whole test, around SetUp and TearDown.
    winplat::test::Harness harness;
    std::vector<HWND> windows_;
};

TEST_F(PlacedWindows, CentringKeepsTheRightBottomLeftAndTopEdgesInThatOrder) {
    struct Case {
        SIZE size;
        RECT reference;  // empty: the work area
        bool keep;
        POINT at;
        const char* what;
    };
    // The 1024 x 768 work area gives (1024 - 200) / 2 = 412 and (768 - 100) / 2 = 334. The
    // reference (900, 700)-(1024, 768) gives 900 + (124 - 200) / 2 = 862 and 700 + (68 - 100) / 2
    // = 684. Keeping it in moves the right edge back to 1024 - 200 = 824. A 2000-wide window first
    // moves to 1024 - 2000 = -976, then the left edge, checked later, pulls it to 0.
    const Case cases[] = {
        {{200, 100}, {}, true, {412, 334}, "on the 1024 x 768 work area"},
        {{201, 101}, {}, false, {411, 333}, "halves round toward zero"},
        {{200, 100}, {0, 0, 100, 100}, false, {-50, 0}, "on a small reference, left of the screen"},
        {{200, 100}, {0, 0, 100, 100}, true, {0, 0}, "... kept in"},
        {{200, 100}, {900, 700, 1024, 768}, true, {824, 668}, "right and bottom brought in"},
        {{200, 100}, {900, 700, 1024, 768}, false, {862, 684}, "... or left out"},
        {{2000, 1000}, {}, true, {0, 0}, "larger than the work area: the top left corner shows"},
    };
    for (const Case& c : cases) {
        // The window starts at (5, 5), so each expected position is one that centring had to move
        // it to.
        const HWND window = popup(5, 5, c.size.cx, c.size.cy);
        // An empty reference rectangle means no reference window, and then the work area is used.
        const HWND reference = c.reference.right > 0 ? popup(c.reference.left, c.reference.top, c.reference.right - c.reference.left,
                                                             c.reference.bottom - c.reference.top)
                                                     : nullptr;
        lect32::CenterWindow(window, false, reference, c.keep);
        const RECT placed = rectOf(window);
        EXPECT_EQ(placed.left, c.at.x) << c.what;
        EXPECT_EQ(placed.top, c.at.y) << c.what;
        // Only the width is checked; centring moves the window and never resizes it.
        EXPECT_EQ(placed.right - placed.left, c.size.cx) << c.what << ": the size is kept";
    }
}

TEST_F(PlacedWindows, RectanglesConvertBetweenTheScreenAndAClientArea) {
    // A frameless popup, so the client origin is (50, 60): 55 - 50 = 5, 70 - 60 = 10, and so on.
    // The second call returns the original rectangle.
    const HWND window = popup(50, 60, 200, 100);
    RECT rect{55, 70, 105, 90};
    lect32::ScreenRectToClient(window, rect);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 55);
    EXPECT_EQ(rect.bottom, 30);
    lect32::ClientRectToScreen(window, rect);
    EXPECT_EQ(rect.left, 55);
    EXPECT_EQ(rect.top, 70);
    EXPECT_EQ(rect.right, 105);
    EXPECT_EQ(rect.bottom, 90);
}

TEST_F(PlacedWindows, ASurfaceTakesItsSizeAndIsEmptyAfterRelease) {
    const HWND window = popup(0, 0, 70, 30);
    const winplat::BorrowedDc screen(nullptr);
    lect32::OffscreenSurface surface;
    // With no DC to be compatible with, Create returns null and the surface stays empty.
    EXPECT_EQ(surface.Create(nullptr, 10, 10), nullptr) << "nothing to be compatible with";
    EXPECT_EQ(surface.Dc(), nullptr);
    EXPECT_EQ(surface.Width(), 0);
    // CreateForWindow takes its size from the window, 70 x 30.
    ASSERT_NE(surface.CreateForWindow(screen.get(), window), nullptr);
    EXPECT_EQ(surface.Width(), 70);
    EXPECT_EQ(surface.Height(), 30);
    ASSERT_NE(surface.Create(screen.get(), 12, 9), nullptr) << "a second creation replaces the first";
    EXPECT_EQ(surface.Width(), 12);
    lect32::FillWithColour(surface.Dc(), RECT{0, 0, 12, 9}, kDark);
    // The far corner (11, 8) reads back dark, so the replacing bitmap really is 12 x 9.
    EXPECT_EQ(GetPixel(surface.Dc(), 11, 8), kDark);
    surface.Release();
    EXPECT_EQ(surface.Dc(), nullptr);
    EXPECT_EQ(surface.Width(), 0);
    EXPECT_EQ(surface.Height(), 0);
}

TEST(DrawRoutinesTest, ABackslashEndsAPathOnce) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A backslash is added only when the path does not already end in one: the empty path becomes
    // a lone backslash, and two trailing backslashes are left as they are.
    const Case cases[] = {{"", "\\"}, {"C:", "C:\\"}, {"C:\\", "C:\\"}, {"C:\\a\\b", "C:\\a\\b\\"}, {"a\\\\", "a\\\\"}};
    for (const Case& c : cases) {
        std::string path = c.in;
        lect32::AppendBackslash(path);
        EXPECT_EQ(path, c.out) << c.in;
    }
}

}  // namespace

namespace {

TEST(DrawRoutinesTest, GreysGoToTheScaleOf240AndBack) {
    struct Case {
        int grey;
        int luminance;
    };
    // luminance = (2 x grey x 240 + 255) / 510; back: (luminance x 255 + 120) / 240.
    const Case cases[] = {{0, 0}, {1, 1}, {64, 60}, {127, 120}, {128, 120}, {192, 181}, {254, 239}, {255, 240}};
    for (const Case& c : cases) {
        const COLORREF grey = RGB(c.grey, c.grey, c.grey);
        const lect32::Hls hls = lect32::ToHls(grey);
        EXPECT_EQ(hls.luminance, c.luminance) << c.grey;
        EXPECT_EQ(hls.saturation, 0) << c.grey;
        // A grey has no saturation, and its hue reads 160.
        EXPECT_EQ(hls.hue, 160) << c.grey;
    }
    for (int grey = 0; grey <= 255; ++grey) {
        const COLORREF back = lect32::FromHls(lect32::ToHls(RGB(grey, grey, grey)));
        EXPECT_LE(std::abs(static_cast<int>(GetRValue(back)) - grey), 1) << grey << " comes back within the scale's step";
        // Red equals blue, so a grey comes back as a grey.
        EXPECT_EQ(GetRValue(back), GetBValue(back));
    }
    // The adjusted luminance is clamped to the scale, 0 to 240: 240 maps back to 255 and 120 to
    // 128.
    EXPECT_EQ(lect32::AdjustLuminance(RGB(192, 192, 192), 59), RGB(255, 255, 255)) << "181 + 59 = 240";
    EXPECT_EQ(lect32::AdjustLuminance(RGB(192, 192, 192), -61), RGB(128, 128, 128)) << "181 - 61 = 120";
    EXPECT_EQ(lect32::AdjustLuminance(RGB(64, 64, 64), -61), RGB(0, 0, 0)) << "60 - 61 held at 0";
}

}  // namespace
