/*
 * Makes the window styles of media windows. It also finds a media file's natural client size by
 * making a hidden media window on the file, reading its client rectangle and destroying the window
 * at once.
 */
#include "page/media/media_window.h"

#include "winplat/files.h"
#include "winplat/mciwnd.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: media window");
constexpr int kDefaultSize = 10;

}  // namespace

DWORD MediaWindowStyle(bool showControls, bool visible) {
    DWORD style = WS_CHILD | MCIWNDF_NOMENU;
    if (!showControls) style |= MCIWNDF_NOPLAYBAR;
    if (visible) style |= WS_VISIBLE;
    return style;
}

int MeasureMedia(HWND parent, const char* file, bool showControls, int& width, int& height) {
    // The outputs are set before any check, so a missing file still leaves 10 x 10 behind.
    width = height = kDefaultSize;
    if (!file || GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES)
        return refuse(0, "no media file to measure");
    HWND window =
        MCIWndCreateA(parent, nullptr, MediaWindowStyle(showControls, false) | WS_CLIPCHILDREN, file);
    if (!window) return refuse(0, "the media window cannot be made");
    RECT client{};
    GetClientRect(window, &client);
    DestroyWindow(window);
    width = client.right - client.left;
    height = client.bottom - client.top;
    return 1;
}

}  // namespace lect32
