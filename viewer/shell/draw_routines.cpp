/*
 * Bitmap blitting with placement flags and an optional mask, window and rectangle geometry, a size
 * picker and a path helper. BlitBitmap places the bitmap on each axis through BlitPlaceAlong. It
 * then copies the bitmap through BlitCopy, which gives each copy its own memory device. The masked
 * path runs the AND pass before ORing the bitmap. CenterWindow centres on the work area or on a
 * reference window, clamps to the work area, and converts to parent coordinates for a child
 * window.
 */
#include "shell/draw_routines.h"

#include <optional>

#include "winplat/gdi.h"
#include "winplat/owners.h"

namespace lect32 {
namespace {

// Where a bitmap of 'extent' pixels starts along one axis: at the point, ending at it, centred
// between it and the limit, or at 0 without a flag for the axis.
int BlitPlaceAlong(int at, int extent, int limit, unsigned flags, unsigned atFlag, unsigned endFlag, unsigned centreFlag) {
    // The flags are tested in this order, so at-point wins over end-at and centring when an axis
    // has several. Centring example: at 10, extent 40, limit 110 gives 10 + (110 - 10 - 40) / 2 =
    // 40.
    if (flags & atFlag) return at;
    if (flags & endFlag) return at - extent;
    if (flags & centreFlag) return at + (limit - at - extent) / 2;
    return 0;
}

// One bitmap copied onto the device through a memory device of its own.
void BlitCopy(HDC dc, int x, int y, SIZE size, HBITMAP bitmap, DWORD rop) {
    winplat::MemoryDc source(CreateCompatibleDC(dc));
    if (!source) return;
    winplat::Selection selected(source.get(), bitmap);
    BitBlt(dc, x, y, size.cx, size.cy, source.get(), 0, 0, rop);
}

// The mask's 0 bits black and its 1 bits white, so that AND clears where the bitmap will show.
void BlitAndMask(HDC dc, int x, int y, SIZE size, HBITMAP mask) {
    // A monochrome source bitmap's 0 bits take the text colour and its 1 bits the background
    // colour, so these two settings give the mask its black and white; both are restored after the
    // copy.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    BlitCopy(dc, x, y, size, mask, SRCAND);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

RECT DesktopWorkArea() {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace

void DrawLinePair(HDC dc, int x1, int y1, int x2, int y2, int dx, int dy, COLORREF first, COLORREF second) {
    DrawLinePair(dc, POINT{x1, y1}, POINT{x2, y2}, dx, dy, first, second);
}

bool BlitBitmap(HWND window, HDC dc, int x, int y, int dx, int dy, unsigned flags, HBITMAP bitmap, HBITMAP mask,
                DWORD rop, int rightLimit, int bottomLimit) {
    if (!bitmap) return false;
    if ((flags & kBlitMasked) && !mask) return false;
    if (!dc && !window) return false;
    std::optional<winplat::BorrowedDc> borrowed;  // the window's device, released at the end
    if (!dc) {
        borrowed.emplace(window);
        dc = borrowed->get();
    }
    if (!dc) return false;
    SIZE size{};
    // The result is not checked: for a bitmap whose extent cannot be read, the size stays 0 by 0
    // and the copies draw nothing.
    GetBitmapExtent(bitmap, 1, &size);
    const int left = BlitPlaceAlong(x, size.cx, rightLimit, flags, kBlitAtX, kBlitEndAtX, kBlitCentreX) + dx;
    const int top = BlitPlaceAlong(y, size.cy, bottomLimit, flags, kBlitAtY, kBlitEndAtY, kBlitCentreY) + dy;
    if (flags & kBlitMasked) {
        BlitAndMask(dc, left, top, size, mask);
        // SRCPAINT ORs the bitmap over what the AND pass left; 'rop' is used only on the unmasked
        // path.
        BlitCopy(dc, left, top, size, bitmap, SRCPAINT);
    } else {
        BlitCopy(dc, left, top, size, bitmap, rop);
    }
    return true;
}

int GetBitmapExtent(HBITMAP bitmap, int which, SIZE* size) {
    if (!bitmap) return 0;
    BITMAP info{};
    if (GetObjectA(bitmap, sizeof(info), &info) == 0) return 0;
    if (size) *size = SIZE{info.bmWidth, info.bmHeight};
    return which == 1 ? info.bmWidth : info.bmHeight;
}

void ScreenRectToClient(HWND window, RECT& rect) {
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
}

void ClientRectToScreen(HWND window, RECT& rect) {
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
}

void CenterWindow(HWND window, bool repaint, HWND reference, bool keepInWorkArea) {
    RECT own{};
    GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    RECT around = DesktopWorkArea();
    // The reference window's rectangle replaces the area to centre on, but the clamp below still
    // uses the work area.
    if (reference) GetWindowRect(reference, &around);
    int x = (around.left + around.right - width) / 2;
    int y = (around.top + around.bottom - height) / 2;
    if (keepInWorkArea) {
        const RECT area = DesktopWorkArea();
        // Right and bottom are pulled in before left and top are pushed out, so a window wider
        // than the work area ends at area.left.
        if (x + width > area.right) x = area.right - width;
        if (y + height > area.bottom) y = area.bottom - height;
        if (x < area.left) x = area.left;
        if (y < area.top) y = area.top;
    }
    const HWND parent = GetParent(window);
    if (parent && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) {
        POINT corner{x, y};
        ScreenToClient(parent, &corner);
        x = corner.x;
        y = corner.y;
    }
    MoveWindowIfChanged(window, x, y, width, height, repaint);
}

int PickNearestSize(int width, int height, std::span<const int> sizes) {
    const int limit = width < height ? width : height;
    int best = 0;
    int bestSize = -1;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Example: width 40, height 30, sizes {16, 32, 24}: the limit is 30, so 16 is taken, then
        // 24 at index 2, and 32 is too big. The strict comparison keeps the lower index on a tie.
        if (sizes[i] <= limit && sizes[i] > bestSize) {
            best = static_cast<int>(i);
            bestSize = sizes[i];
        }
    }
    return best;
}

void AppendBackslash(std::string& path) {
    if (path.empty() || path.back() != '\\') path.push_back('\\');
}

}  // namespace lect32
