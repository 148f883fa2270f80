/*
 * Opens a video in a visible top-level MCI window, checks that a device opened on the file, and
 * starts playing. VideoWindow::Create keeps that window in a page object's record.
 */
#include "page/media/video_window.h"

#include <string>

#include "page/model/page.h"
#include "winplat/mciwnd.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: video window");
constexpr DWORD kStyle = WS_VISIBLE | WS_OVERLAPPEDWINDOW | MCIWNDF_NOMENU | MCIWNDF_SHOWNAME;

}  // namespace

HWND OpenVideoWindow(HWND owner, const char* file) {
    HWND window = MCIWndCreateA(owner, GetModuleHandleA(nullptr), kStyle, file);
    if (!window) return refuse(HWND{}, "the video window cannot be made");
    // A window without a device id means the file did not open. The window is destroyed so that no
    // empty window stays on screen.
    if (!SendMessageA(window, MCIWNDM_GETDEVICEID, 0, 0)) {
        DestroyWindow(window);
        return refuse(HWND{}, std::string("the video does not open: ") + file);
    }
    SendMessageA(window, MCI_PLAY, 0, 0);
    return window;
}

int VideoWindow::Create(Page& page, uint16_t index, const char* file) {
    PageObject record;
    if (!page.GetObjectChecked(index, record)) return refuse(0, "no such object");
    // The window is made without an owner.
    HWND window = OpenVideoWindow(nullptr, file);
    if (!window) return 0;
    record.SetWindow(window);
    page.SetObject(index, record);
    return 1;
}

}  // namespace lect32
