// Device contexts: kinds and their capabilities, state, objects, SaveDC, clipping, palettes on
// 8-bit screens, and the drawing recorder.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "canvas.h"
#include "winplat/base.h"
#include "winplat/draw.h"
#include "winplat/drawdib.h"
#include "winplat/gdi.h"
#include "winplat/testing.h"

namespace {

using namespace drawtest;
namespace wt = winplat::testing;

// Pairs a label for SCOPED_TRACE with a factory for one kind of DC and the values expected from
// GetDeviceCaps, in the order of kCapsIndices.
struct CapsCase {
    const char* name;
    // Returns a new DC owned by the test; PerKind releases it if ReleaseDC accepts it, otherwise
    // deletes it.
    HDC (*make)();
    // TECHNOLOGY, HORZRES, VERTRES, BITSPIXEL, PLANES, LOGPIXELSX, LOGPIXELSY, HORZSIZE, VERTSIZE,
    // NUMCOLORS, SIZEPALETTE, RC_PALETTE set, PHYSICALWIDTH, PHYSICALHEIGHT, PHYSICALOFFSETX, -Y
    std::vector<int> expected;
};

// The order must match each CapsCase's expected vector; the RASTERCAPS slot is compared only as
// its RC_PALETTE bit, so the other raster flags can differ per device without breaking the table.
const int kCapsIndices[] = {TECHNOLOGY,    HORZRES,        VERTRES,         BITSPIXEL,
                            PLANES,        LOGPIXELSX,     LOGPIXELSY,      HORZSIZE,
                            VERTSIZE,      NUMCOLORS,      SIZEPALETTE,     RASTERCAPS,
                            PHYSICALWIDTH, PHYSICALHEIGHT, PHYSICALOFFSETX, PHYSICALOFFSETY};

// Millimetres worked out by hand: 1024 px at 96 dpi = 270.9 mm, 2480 px at 300 dpi = 210.0 mm.
const CapsCase kCaps[] = {
    {"the screen",
     [] { return GetDC(nullptr); },
     {DT_RASDISPLAY, 1024, 768, 32, 1, 96, 96, 271, 203, -1, 0, 0, 0, 0, 0, 0}},
    {"an 8-bit display",
     [] { return wt::createDisplayDc(640, 480, 8); },
     {DT_RASDISPLAY, 640, 480, 8, 1, 96, 96, 169, 127, 256, 256, 1, 0, 0, 0, 0}},
    {"a 16-bit display",
     [] { return wt::createDisplayDc(800, 600, 16); },
     {DT_RASDISPLAY, 800, 600, 16, 1, 96, 96, 212, 159, -1, 0, 0, 0, 0, 0, 0}},
    {"an A4 printer page",
     [] { return wt::createPrinterDc(2480, 3508, 300); },
     {DT_RASPRINTER, 2480, 3508, 24, 1, 300, 300, 210, 297, -1, 0, 0, 2480, 3508, 0, 0}},
    {"a memory DC",
     [] { return CreateCompatibleDC(nullptr); },
     {DT_RASDISPLAY, 1024, 768, 32, 1, 96, 96, 271, 203, -1, 0, 0, 0, 0, 0, 0}},
    {"a memory DC of a printer",
     [] {
         // The printer DC is deleted before the memory DC is returned, yet the expected row still
         // reports DT_RASPRINTER and 600 dpi: the memory DC keeps the printer's capabilities. Its
         // sizes round to the nearest millimetre: 1200 px / 600 dpi = 50.8 mm gives 51, and 600 px
         // gives 25.4 mm, so 25.
         HDC printer = wt::createPrinterDc(1200, 600, 600);
         HDC memory = CreateCompatibleDC(printer);
         DeleteDC(printer);
         return memory;
     },
     {DT_RASPRINTER, 1200, 600, 24, 1, 600, 600, 51, 25, -1, 0, 0, 1200, 600, 0, 0}},
    {"a metafile",
     [] { return wt::createMetafileDc(); },
     {DT_METAFILE, 1024, 768, 32, 1, 96, 96, 271, 203, -1, 0, 0, 0, 0, 0, 0}},
};

TEST(DeviceCaps, PerKind) {
    for (const CapsCase& c : kCaps) {
        SCOPED_TRACE(c.name);
        HDC dc = c.make();
        ASSERT_TRUE(dc);
        std::vector<int> got;
        for (int index : kCapsIndices) {
            const int value = GetDeviceCaps(dc, index);
            // Reduces RASTERCAPS to 1 or 0 for RC_PALETTE. In the table, only the 8-bit display
            // has it set.
            got.push_back(index == RASTERCAPS ? (value & RC_PALETTE ? 1 : 0) : value);
        }
        EXPECT_EQ(got, c.expected);
        const int raster = GetDeviceCaps(dc, RASTERCAPS);
        // Every kind, metafile included, must report all four blit capabilities.
        EXPECT_EQ(raster & (RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DIBTODEV),
                  RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DIBTODEV);
        // ReleaseDC returns 0 for DCs not got from GetDC, as DcKinds checks, so only screen DCs
        // are released and all others are deleted.
        if (!ReleaseDC(nullptr, dc)) DeleteDC(dc);
    }
    // A null DC answers 0 rather than a default device's value.
    EXPECT_EQ(GetDeviceCaps(nullptr, TECHNOLOGY), 0);
}

TEST(DcKinds, ScreenDcsShareTheScreen) {
    HDC first = GetDC(nullptr);
    HDC second = GetDC(nullptr);
    ASSERT_TRUE(first && second);
    // The screen is shared by every screen DC, so the pixel is read first and written back at the
    // end. That keeps other tests from seeing the test colour.
    const COLORREF old = GetPixel(first, 5, 7);
    EXPECT_EQ(SetPixel(first, 5, 7, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(second, 5, 7), RGB(1, 2, 3));
    SetPixel(second, 5, 7, old);
    // The guard lives to the end of the test, so it also covers the releases below it.
    winplat::testing::ScopedDebugAsserts off(false);  // window DCs are not supported yet
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(uintptr_t{0x1234})), nullptr) << "windows come later";
    EXPECT_EQ(ReleaseDC(nullptr, first), 1);
    // A released screen DC is no longer valid: reading from it yields CLR_INVALID, not the
    // screen's pixel.
    EXPECT_EQ(GetPixel(first, 0, 0), CLR_INVALID) << "released";
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, memory), 0) << "not from GetDC";
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(ReleaseDC(nullptr, second), 1);
}

TEST(DcKinds, DeviceSurfacesBelongToTheirDc) {
    HDC display = wt::createDisplayDc(8, 8, 24);
    ASSERT_TRUE(display);
    // The display's backing bitmap is made with the DC and deleted with it, so DeleteObject must
    // refuse it while the DC lives.
    HBITMAP surface = wt::surfaceOf(display);
    ASSERT_TRUE(surface);
    EXPECT_FALSE(DeleteObject(surface)) << "the DC owns it";
    HDC memory = CreateCompatibleDC(nullptr);
    // Both selections fail by returning null, the same as a failed SelectObject anywhere; the
    // display keeps its own surface, checked next.
    EXPECT_EQ(SelectObject(memory, surface), nullptr) << "a device's surface goes into no other DC";
    Canvas canvas(2, 2, 24);
    EXPECT_EQ(SelectObject(display, canvas.bitmap()), nullptr) << "a display DC takes no bitmap";
    EXPECT_EQ(GetCurrentObject(display, OBJ_BITMAP), surface);

    BITMAP info{};
    // GetObjectA returns the number of bytes it wrote, which is the whole BITMAP.
    ASSERT_EQ(GetObjectA(surface, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmBitsPixel, 24);
    HDC printer = wt::createPrinterDc(3, 2, 150);
    EXPECT_EQ(GetPixel(printer, 2, 1), RGB(255, 255, 255)) << "blank paper";
    EXPECT_TRUE(DeleteDC(display));
    // Once its DC is deleted, the surface handle no longer answers GetObjectA.
    EXPECT_EQ(GetObjectA(surface, sizeof info, &info), 0) << "gone with its DC";
    EXPECT_TRUE(DeleteDC(printer));
    DeleteDC(memory);
    // A depth of 7 bits and a resolution of 0 dpi are both refused outright.
    EXPECT_EQ(wt::createDisplayDc(8, 8, 7), nullptr);
    EXPECT_EQ(wt::createPrinterDc(8, 8, 0), nullptr);
}

TEST(Objects, FreshDcsHoldTheStockObjects) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    DeleteDC(dc);

    // The two stock names give the same handle.
    EXPECT_EQ(GetStockObject(NULL_BRUSH), GetStockObject(HOLLOW_BRUSH));
    winplat::testing::ScopedDebugAsserts off(false);  // an unknown stock object
    EXPECT_EQ(GetStockObject(9), nullptr) << "no stock object there yet";
    // With a count of 0 and no buffer, GetPaletteEntries returns how many entries the palette has:
    // 20 for the default palette.
    EXPECT_EQ(GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 0, nullptr), 20u);
    PALETTEENTRY last{};
    // Index 19 is the last of those 20 entries.
    GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 19, 1, &last);
    EXPECT_EQ(RGB(last.peRed, last.peGreen, last.peBlue), RGB(255, 255, 255));
}

TEST(Objects, StockBrushColours) {
    Canvas canvas(6, 1, 24);
    // Each stock brush paints its own one-pixel column: brush i fills column i. Column 5 is left
    // free for the null brush below.
    const std::pair<int, Rgb> brushes[] = {{WHITE_BRUSH, 0xFFFFFF},
                                           {LTGRAY_BRUSH, 0xC0C0C0},
                                           {GRAY_BRUSH, 0x808080},
                                           {DKGRAY_BRUSH, 0x404040},
                                           {BLACK_BRUSH, 0x000000}};
    for (size_t i = 0; i < std::size(brushes); ++i) {
        const RECT r{static_cast<LONG>(i), 0, static_cast<LONG>(i + 1), 1};
        FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(brushes[i].first)));
        EXPECT_EQ(canvas.at(static_cast<int>(i), 0), brushes[i].second) << i;
    }
    // Column 5 is given a colour no stock brush has, so a null-brush fill that painted anything
    // would show.
    canvas.set(5, 0, 0x123456);
    const RECT last{5, 0, 6, 1};
    FillRect(canvas.dc(), &last, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(canvas.at(5, 0), 0x123456u) << "the null brush paints nothing";
}

// Whether a pen or brush is selected is asked of the live DCs: a DC deleted before others no
// longer holds anything, and the DCs made after it still hold theirs.
TEST(Objects, OnlyLiveDcsHoldTheirSelections) {
    HBRUSH brush = CreateSolidBrush(RGB(7, 8, 9));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(7, 8, 9));
    std::vector<HDC> dcs;
    // dcs[1] is never given a selection; it stays alive throughout, so the check at 176 runs while
    // DCs made both before and after dcs[0] are still live.
    for (int i = 0; i < 3; ++i) dcs.push_back(CreateCompatibleDC(nullptr));
    SelectObject(dcs[2], brush);
    SelectObject(dcs[0], pen);
    ASSERT_TRUE(DeleteDC(dcs[0]));
    // Only dcs[2] still holds the brush; deleting dcs[0] released nothing that dcs[2] owns.
    EXPECT_FALSE(DeleteObject(brush)) << "the last DC made still holds it after the first went";
    EXPECT_TRUE(DeleteObject(pen)) << "the deleted DC held it";
    ASSERT_TRUE(DeleteDC(dcs[2]));
    EXPECT_TRUE(DeleteObject(brush)) << "no live DC holds it";
    ASSERT_TRUE(DeleteDC(dcs[1]));
}

TEST(Objects, SelectionAndDeletion) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
    // SelectObject returns the object it replaces; a fresh DC starts with the stock black pen and
    // white brush.
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_FALSE(DeleteObject(pen)) << "selected";
    EXPECT_FALSE(DeleteObject(brush)) << "selected";
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen)) << "already gone";
    // A deleted handle cannot be selected, and the DC keeps NULL_PEN.
    EXPECT_EQ(SelectObject(dc, pen), nullptr) << "a deleted pen";
    // DeleteObject reports success on a stock object but leaves it working and selected, as the
    // next line shows.
    EXPECT_TRUE(DeleteObject(GetStockObject(NULL_PEN))) << "stock objects ignore DeleteObject";
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(NULL_PEN));

    LOGPALETTE log{0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE palette = CreatePalette(&log);
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_FALSE(DeleteObject(palette)) << "selected";
    // Held by a saved level, an object stays undeletable until that level is gone.
    const int level = SaveDC(dc);
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    EXPECT_FALSE(DeleteObject(palette));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), palette);
    // Deleting the DC also drops its current selections, so both objects become deletable.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(palette)) << "free once the DC is gone";
    EXPECT_TRUE(DeleteObject(brush));
    winplat::testing::ScopedDebugAsserts off(false);  // an unknown pen style
    EXPECT_EQ(CreatePen(9, 1, 0), nullptr);
}

TEST(State, SaveAndRestoreLevels) {
    Canvas canvas(10, 10, 24);
    HDC dc = canvas.dc();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    SetTextColor(dc, RGB(1, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 3, 4, nullptr);
    // Levels count up from 1. Level 1 captures red text, TRANSPARENT mode and position (3,4);
    // everything changed after it belongs only to level 2.
    const int first = SaveDC(dc);
    EXPECT_EQ(first, 1);
    SetTextColor(dc, RGB(2, 0, 0));
    SetBkColor(dc, RGB(0, 2, 0));
    SetBkMode(dc, OPAQUE);
    SetStretchBltMode(dc, HALFTONE);
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, pen);
    IntersectClipRect(dc, 1, 1, 5, 5);
    MoveToEx(dc, 7, 8, nullptr);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(3, 0, 0));
    EXPECT_EQ(SaveDC(dc), 3);
    SetTextColor(dc, RGB(4, 0, 0));

    // -1 restores the latest level, 3, which was saved with text colour 3. Restoring a level also
    // removes it, so level 3 can no longer be named.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(3, 0, 0));
    EXPECT_FALSE(RestoreDC(dc, 3)) << "level 3 is gone";
    // Level 0 is never valid.
    EXPECT_FALSE(RestoreDC(dc, 0));
    // Level 2 was saved after the clip (1,1)-(5,5) was set, so that clip returns with it.
    EXPECT_TRUE(RestoreDC(dc, 2));
    EXPECT_EQ(GetTextColor(dc), RGB(2, 0, 0));
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 5);
    // Going back to level 1 undoes everything set afterwards: the background colour, stretch mode,
    // ROP2, pen and clip return to a fresh DC's defaults.
    EXPECT_TRUE(RestoreDC(dc, first));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10) << "the clip rectangle went with the level";
    POINT at{};
    // MoveToEx reports the previous position through its third argument, which shows the (3,4)
    // saved at level 1.
    MoveToEx(dc, 0, 0, &at);
    EXPECT_EQ(at.x, 3);
    EXPECT_EQ(at.y, 4);
    // Restoring level 1 emptied the stack, so a relative restore has nothing to go back to.
    EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing saved any more";
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(State, RestoreBringsBackTheSavedBitmap) {
    Canvas a(2, 2, 24);
    HBITMAP b = CreateCompatibleBitmap(a.dc(), 3, 3);
    const int level = SaveDC(a.dc());
    HGDIOBJ previous = SelectObject(a.dc(), b);
    EXPECT_EQ(previous, a.bitmap());
    EXPECT_TRUE(RestoreDC(a.dc(), level));
    EXPECT_EQ(GetCurrentObject(a.dc(), OBJ_BITMAP), a.bitmap());
    // RestoreDC reselected the canvas's own bitmap, which released b; otherwise DeleteObject would
    // refuse it.
    EXPECT_TRUE(DeleteObject(b)) << "no longer selected";
}

TEST(State, ModesRefuseUnknownValues) {
    winplat::testing::ScopedDebugAsserts off(false);  // probes unknown modes
    HDC dc = CreateCompatibleDC(nullptr);
    // An unknown mode returns 0 and changes nothing: the next call still reports BLACKONWHITE as
    // the previous mode.
    EXPECT_EQ(SetBkMode(dc, 3), 0);
    EXPECT_EQ(SetStretchBltMode(dc, 5), 0);
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(dc, STRETCH_HALFTONE), COLORONCOLOR);
    EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
    DeleteDC(dc);
}

TEST(Clipping, IntersectAndBox) {
    Canvas canvas(20, 10, 24);
    HDC dc = canvas.dc();
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
              (std::vector<LONG>{0, 0, 20, 10}));
    // Each call intersects with the current clip: (-5,2,12,40) with the 20x10 surface gives
    // (0,2,12,10), and (4,0,30,5) then narrows it to (4,2,12,5).
    EXPECT_EQ(IntersectClipRect(dc, -5, 2, 12, 40), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
              (std::vector<LONG>{0, 2, 12, 10}));
    EXPECT_EQ(IntersectClipRect(dc, 4, 0, 30, 5), SIMPLEREGION);
    GetClipBox(dc, &box);
    EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
              (std::vector<LONG>{4, 2, 12, 5}));
    // A left edge of 13 lies past the current right edge of 12, so the clip becomes empty and
    // reports NULLREGION.
    EXPECT_EQ(IntersectClipRect(dc, 13, 0, 20, 10), NULLREGION);
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    canvas.fill(0x123456);
    PatBlt(dc, 0, 0, 20, 10, BLACKNESS);
    EXPECT_EQ(canvas.at(5, 3), 0x123456u) << "nothing is drawn through an empty clip";
    // A null box pointer is an error, not an empty result.
    EXPECT_EQ(GetClipBox(dc, nullptr), ERROR);
}

// An 8-bit screen: realising a palette makes it the surface's colour table, and what is on the
// screen changes colour with it.
TEST(Palettes, RealisedOnAnEightBitDisplay) {
    HDC screen = wt::createDisplayDc(4, 2, 8);
    ASSERT_TRUE(screen);
    EXPECT_EQ(SetPixel(screen, 0, 0, RGB(0, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(SetPixel(screen, 1, 0, RGB(255, 255, 255)), RGB(255, 255, 255));
    dibtest::DibInfo info = dibtest::makeInfo(4, 2, 8);
    // With 4 one-byte pixels per row, bytes 4 and 5 start the second stored row; the assertions
    // read pixels (0,0) and (1,0) there.
    std::vector<uint8_t> bits(8 * 2);
    // GetDIBits also fills info.colors with the surface's colour table, which the palette checks
    // below read.
    ASSERT_EQ(GetDIBits(screen, wt::surfaceOf(screen), 0, 2, bits.data(), info.info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(bits[4], 0) << "black is index 0";
    EXPECT_EQ(bits[5], 255) << "white is index 255";
    EXPECT_EQ(dibtest::rgbOf(info.colors[9]), 0xA6CAF0u) << "the tenth system colour";

    // A second array placed directly after the header continues LOGPALETTE's one-entry array, so
    // CreatePalette sees three entries in a row.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[2];
    } log{{0x300, 3, {{10, 20, 30, 0}}}, {{40, 50, 60, 0}, {255, 0, 0, 0}}};
    HPALETTE palette = CreatePalette(&log.head);
    EXPECT_EQ(SelectPalette(screen, palette, FALSE), GetStockObject(DEFAULT_PALETTE));
    // RealizePalette returns 3: each of the three entries went into the surface's table.
    EXPECT_EQ(RealizePalette(screen), 3u);
    ASSERT_EQ(GetDIBits(screen, wt::surfaceOf(screen), 0, 2, bits.data(), info.info(), DIB_RGB_COLORS), 2);
    // Palette entry (10, 20, 30) is 0x0A, 0x14, 0x1E in hex, so the table entry reads 0x0A141E.
    EXPECT_EQ(dibtest::rgbOf(info.colors[0]), 0x0A141Eu);
    EXPECT_EQ(dibtest::rgbOf(info.colors[1]), 0x28323Cu);
    EXPECT_EQ(dibtest::rgbOf(info.colors[2]), 0xFF0000u);
    EXPECT_EQ(dibtest::rgbOf(info.colors[3]), 0x808000u) << "entries past the palette stay";
    // The pixel still holds index 0; only the colour at that index changed.
    EXPECT_EQ(GetPixel(screen, 0, 0), RGB(10, 20, 30)) << "index 0 now shows the palette's first colour";
    // SetPixel returns the colour it actually stored: (41, 49, 60) maps to the nearest entry, (40,
    // 50, 60).
    EXPECT_EQ(SetPixel(screen, 2, 0, RGB(41, 49, 60)), RGB(40, 50, 60));
    EXPECT_TRUE(UnrealizeObject(palette));
    EXPECT_FALSE(UnrealizeObject(GetStockObject(BLACK_PEN)));
    EXPECT_FALSE(DeleteObject(palette)) << "selected";
    // The stock palette has to be selected back first, or DeleteObject refuses the palette it
    // replaces.
    SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_TRUE(DeleteObject(palette));
    DeleteDC(screen);
}

TEST(Palettes, OtherDevicesRealiseNothing) {
    LOGPALETTE log{0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE palette = CreatePalette(&log);
    Canvas eightBitBitmap(2, 2, 8, {0x000000, 0xFFFFFF});
    HDC screen = GetDC(nullptr);
    HDC printer = wt::createPrinterDc(2, 2, 300);
    // The 32-bit screen, the 24-bit printer and an 8-bit DIB section all realise no entries. The
    // old palette is selected back each time, so the palette is free for the DeleteObject at the
    // end.
    for (HDC dc : {screen, printer, eightBitBitmap.dc()}) {
        HPALETTE old = SelectPalette(dc, palette, TRUE);
        EXPECT_EQ(RealizePalette(dc), 0u);
        SelectPalette(dc, old, TRUE);
    }
    RGBQUAD table[2]{};
    // Realising a palette left the DIB section's own two-entry table as it was.
    EXPECT_EQ(GetDIBColorTable(eightBitBitmap.dc(), 0, 2, table), 2u);
    EXPECT_EQ(dibtest::rgbOf(table[1]), 0xFFFFFFu) << "a DIB section's table is its own";
    ReleaseDC(nullptr, screen);
    DeleteDC(printer);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(Metafiles, DrawNothingAndRecordEverything) {
    HDC metafile = wt::createMetafileDc();
    ASSERT_TRUE(metafile);
    Canvas source(4, 4, 24);
    dibtest::DibInfo info = dibtest::makeInfo(4, 4, 24);
    std::vector<uint8_t> bits(dibtest::imageSizeOf(info));
    // The recorder is attached before any drawing, so it logs every call accepted on the metafile
    // DC. Each entry gives the destination, then the source after "<-", then the raster operation
    // by name, or in hex when the code has no name.
    wt::DrawingRecorder recorder(metafile);
    EXPECT_TRUE(BitBlt(metafile, 1, 2, 3, 4, source.dc(), 0, 1, SRCCOPY));
    EXPECT_TRUE(StretchBlt(metafile, 0, 0, 100, 100, source.dc(), 0, 0, 10, 10, SRCCOPY));
    EXPECT_TRUE(PatBlt(metafile, 0, 0, 5, 6, PATINVERT));
    // StretchDIBits returns the source height in scan lines: 4.
    EXPECT_EQ(
        StretchDIBits(metafile, 0, 0, 8, 8, 0, 0, 4, 4, bits.data(), info.info(), DIB_RGB_COLORS, SRCAND), 4);
    EXPECT_EQ(
        StretchDIBits(metafile, 0, 0, 8, 8, 0, 0, 4, 4, bits.data(), info.info(), DIB_RGB_COLORS, 0x00E20746),
        4);
    EXPECT_TRUE(Rectangle(metafile, 1, 1, 5, 5));
    const RECT r{0, 0, 2, 2};
    EXPECT_TRUE(FillRect(metafile, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    HDRAWDIB drawDib = DrawDibOpen();
    // DrawDibDraw is logged as one call with its destination and source rectangles, not as the
    // blit it may do inside.
    EXPECT_TRUE(DrawDibDraw(drawDib, metafile, 0, 0, 50, 50, &info.header, bits.data(), 0, 0, 30, 30, 0));
    DrawDibClose(drawDib);
    EXPECT_EQ(recorder.calls(), (std::vector<std::string>{
                                    "BitBlt 1 2 3 4 <- 0 1 SRCCOPY",
                                    "StretchBlt 0 0 100 100 <- 0 0 10 10 SRCCOPY",
                                    "PatBlt 0 0 5 6 PATINVERT",
                                    "StretchDIBits 0 0 8 8 <- 0 0 4 4 SRCAND",
                                    "StretchDIBits 0 0 8 8 <- 0 0 4 4 0x00E20746",
                                    "Rectangle 1 1 5 5",
                                    "FillRect 0 0 2 2",
                                    "DrawDibDraw 0 0 50 50 <- 0 0 30 30",
                                }));
    EXPECT_EQ(recorder.count("StretchDIBits"), 2u);
    // count matches whole call names, so "Stretch" matches neither StretchBlt nor StretchDIBits.
    EXPECT_EQ(recorder.count("Stretch"), 0u) << "whole names only";
    EXPECT_EQ(wt::surfaceOf(metafile), nullptr);
    EXPECT_EQ(GetPixel(metafile, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetCurrentObject(metafile, OBJ_BITMAP), nullptr);
    // A blit with no source DC fails and leaves the log at 8 entries.
    EXPECT_FALSE(BitBlt(metafile, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY)) << "refused calls are not recorded";
    EXPECT_EQ(recorder.calls().size(), 8u);
    DeleteDC(metafile);
    // The recorder keeps its log after its DC is deleted.
    EXPECT_EQ(recorder.calls().size(), 8u) << "still readable after the DC is gone";
}

TEST(Recorder, WatchesOneDcWhileItLives) {
    Canvas canvas(4, 4, 24);
    Canvas other(4, 4, 24);
    {
        wt::DrawingRecorder recorder(canvas.dc());
        // Calls on another DC are not logged, and the recorded DC still draws as usual.
        PatBlt(other.dc(), 0, 0, 1, 1, BLACKNESS);
        PatBlt(canvas.dc(), 0, 0, 4, 4, BLACKNESS);
        EXPECT_EQ(canvas.at(3, 3), 0u) << "a recorded DC still draws";
        EXPECT_EQ(recorder.calls(), std::vector<std::string>{"PatBlt 0 0 4 4 BLACKNESS"});
    }
    // The first recorder was destroyed at the closing brace, and a new one on the same DC starts
    // with an empty log.
    wt::DrawingRecorder fresh(canvas.dc());
    EXPECT_TRUE(fresh.calls().empty()) << "a new recorder starts empty";
    // Negative positions and extents are logged exactly as given, without being normalised.
    PatBlt(canvas.dc(), -1, -2, -3, -4, DSTINVERT);
    EXPECT_EQ(fresh.calls(), std::vector<std::string>{"PatBlt -1 -2 -3 -4 DSTINVERT"}) << "calls as made";
}

}  // namespace
