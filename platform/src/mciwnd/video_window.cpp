// The media window ("MCIWndClass"): one MCI device opened on a file, its commands taken as window
// messages, a poll timer that follows the device (pictures of a video decoded up to its position,
// a repeated play started over at its end, the parent told of new modes and positions), and the
// painting of the picture area and the play bar.
#include "mciwnd/video_window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "mci/device_view.h"
#include "mci/media_backend.h"
#include "user/builtin_classes.h"
#include "winplat/window_state.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/mciwnd.h"
#include "winplat/refusal.h"

namespace winplat::mci {
namespace {

constexpr winplat::Refuser refuse("winplat: media window");
// The timer's id: WM_TIMER polls only for this id, startTimer sets it and close kills it.
constexpr UINT_PTR kPollTimer = 1;
// The bounds startTimer clamps its poll period between.
constexpr UINT kSlowestPollMs = 50;
constexpr UINT kFastestPollMs = 10;
// Sizes in pixels that buttonRect and trackRect lay the play bar out with.
constexpr int kButtonWidth = 24;
constexpr int kTrackInset = 8;
// Only the low 16 bits of GWL_STYLE hold the window's own MCIWNDF flags. styles() and changeStyles
// look at these bits alone and leave the window styles above them untouched.
constexpr DWORD kStyleBits = 0xFFFF;
// MCIWNDF_NOTIFYMEDIA with or without its ANSI bit (MCIWNDF_NOTIFYALL carries it without).
constexpr DWORD kNotifyMediaBit = 0x0800;

// Any other value, including MCI_MODE_NOT_READY and the 0 a failed status gives, is named "not
// ready".
const char* modeName(DWORD mode) {
    switch (mode) {
        case MCI_MODE_STOP:
            return "stopped";
        case MCI_MODE_PLAY:
            return "playing";
        case MCI_MODE_RECORD:
            return "recording";
        case MCI_MODE_SEEK:
            return "seeking";
        case MCI_MODE_PAUSE:
            return "paused";
        case MCI_MODE_OPEN:
            return "open";
        default:
            return "not ready";
    }
}

// Copies 'text' into a caller's buffer of 'length' bytes, cut to fit.
void copyOut(const std::string& text, WPARAM length, LPARAM buffer) {
    // A null buffer or a length of 0 writes nothing. Otherwise at most length-1 characters and a
    // terminator are written: "12345" with a length of 4 gives "123".
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || length == 0) return;
    const size_t n = std::min<size_t>(text.size(), length - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

std::string baseName(const std::string& path) {
    // Cuts after the last backslash, slash or colon: "C:\media\clip.avi" gives "clip.avi", and
    // "C:clip.avi" gives "clip.avi".
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The state of one media window, reached through user::windowState. It holds the open device, its
// media info, the picture source, and the last mode and position seen, which followDevice compares
// against to notify the parent only on change.
class MediaWindow {
  public:
    explicit MediaWindow(HWND window) : window_(window) {}

    std::optional<LRESULT> handle(UINT message, WPARAM wParam, LPARAM lParam);
    uint64_t picturesDecoded() const { return pictures_ ? pictures_->decoded() : 0; }

  private:
    DWORD styles() const { return static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)) & kStyleBits; }
    // True only when every bit of 'flags' is set; showCaption tests MCIWNDF_SHOWALL with styles()
    // directly, so that any one of its bits is enough there.
    bool has(DWORD flags) const { return (styles() & flags) == flags; }
    bool hasBar() const { return !has(MCIWNDF_NOPLAYBAR); }

    LRESULT open(const char* file);
    void close();
    LRESULT play(DWORD flags, DWORD from, DWORD to);
    LRESULT seek(LPARAM position);
    LRESULT simple(UINT command);
    LRESULT changeStyles(DWORD mask, DWORD values);
    MCIERROR send(UINT command, DWORD flags, void* parameters);
    DWORD status(DWORD item);
    // Without a device no status is sent; a failed status gives 0, which modeName also calls "not
    // ready".
    DWORD mode() { return device_ ? status(MCI_STATUS_MODE) : MCI_MODE_NOT_READY; }
    void poll();
    void followDevice();
    void fitToMedia(bool tell = true);
    void startTimer();
    void tellParent(UINT message, LPARAM lParam);
    void showCaption();
    RECT pictureArea() const;
    RECT barArea() const;
    RECT buttonRect() const;
    RECT trackRect() const;
    void paint();
    void paintOn(HDC dc);
    void paintPicture(HDC dc, const RECT& area);
    void paintBar(HDC dc);
    void click(POINT at);

    HWND window_;
    // 0 while no file is open; each command path checks this before it talks to a device.
    MCIDEVICEID device_ = 0;
    std::string file_;
    MediaInfo info_;
    std::unique_ptr<PictureSource> pictures_;
    // Set by MCIWNDM_SETREPEAT; poll starts a play over when it reaches the end.
    bool repeat_ = false;
    // What followDevice last saw; the caption and the play bar draw from these values, not from
    // fresh status calls.
    DWORD lastMode_ = MCI_MODE_NOT_READY;
    DWORD lastPosition_ = 0;
    // Kept until the next failure: a command that succeeds does not clear it.
    MCIERROR lastError_ = 0;
};

// Every command after open goes through here, so a failure is always recorded in lastError_ and,
// with MCIWNDF_NOTIFYERROR, reported to the parent.
MCIERROR MediaWindow::send(UINT command, DWORD flags, void* parameters) {
    if (!device_)
        return lastError_ = MCIERR_INVALID_DEVICE_ID,
               refuse(MCIERROR{MCIERR_INVALID_DEVICE_ID}, "no file is open");
    const MCIERROR error = mciSendCommandA(device_, command, flags, reinterpret_cast<DWORD_PTR>(parameters));
    if (error) {
        lastError_ = error;
        if (has(MCIWNDF_NOTIFYERROR)) tellParent(MCIWNDM_NOTIFYERROR, static_cast<LPARAM>(error));
    }
    return error;
}

// A failed status gives 0, the same as a real zero: with both position and length at 0, play
// treats the device as standing at the end.
DWORD MediaWindow::status(DWORD item) {
    MCI_STATUS_PARMS parms{};
    parms.dwItem = item;
    if (mciSendCommandA(device_, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&parms))) return 0;
    return static_cast<DWORD>(parms.dwReturn);
}

// A top-level window has no parent, so its notifications go nowhere; wParam always carries this
// window's handle.
void MediaWindow::tellParent(UINT message, LPARAM lParam) {
    if (HWND parent = GetParent(window_))
        SendMessageA(parent, message, reinterpret_cast<WPARAM>(window_), lParam);
}

// The device in use is closed before the new open is tried, so a failed open leaves the window
// with no file at all.
LRESULT MediaWindow::open(const char* file) {
    if (!file || !*file) return refuse(LRESULT{MCIERR_MISSING_PARAMETER}, "no file to open");
    close();
    MCI_OPEN_PARMSA parms{};
    parms.lpstrElementName = file;
    const MCIERROR error =
        mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&parms));
    if (error) {
        lastError_ = error;
        if (has(MCIWNDF_NOTIFYERROR)) tellParent(MCIWNDM_NOTIFYERROR, static_cast<LPARAM>(error));
        return static_cast<LRESULT>(error);
    }
    device_ = parms.wDeviceID;
    file_ = file;
    // When viewDevice gives no view, the info stays empty and there are no pictures, so the window
    // takes the bar-only size.
    const std::optional<DeviceView> view = viewDevice(device_);
    info_ = view ? view->info : MediaInfo{};
    pictures_ = view ? mediaBackend().openPictures(view->hostPath, info_) : nullptr;
    // This order matters: fitToMedia and startTimer read info_, and followDevice comes last so the
    // first picture is decoded and the parent learns the new mode.
    fitToMedia();
    startTimer();
    followDevice();
    // file_.c_str() stays valid through the call because SendMessageA does not return before the
    // parent has handled the message.
    if (has(kNotifyMediaBit)) tellParent(MCIWNDM_NOTIFYMEDIA, reinterpret_cast<LPARAM>(file_.c_str()));
    InvalidateRect(window_, nullptr, TRUE);
    return 0;
}

void MediaWindow::close() {
    if (!device_) return;
    // The timer is killed first, so no tick polls a device after it has been closed.
    KillTimer(window_, kPollTimer);
    mciSendCommandA(device_, MCI_CLOSE, 0, 0);
    device_ = 0;
    pictures_.reset();
    info_ = MediaInfo{};
    file_.clear();
    if (has(kNotifyMediaBit)) tellParent(MCIWNDM_NOTIFYMEDIA, reinterpret_cast<LPARAM>(""));
    // Runs after device_ is cleared, so followDevice records not ready at position 0 and tells the
    // parent of the change.
    followDevice();
    InvalidateRect(window_, nullptr, TRUE);
}

// A play from where the device stands; one standing at the end starts from the beginning.
LRESULT MediaWindow::play(DWORD flags, DWORD from, DWORD to) {
    // A device at 10000 of 10000 ms plays from 0. A play given only MCI_TO starts over in the same
    // way.
    if (!(flags & MCI_FROM) && device_ && status(MCI_STATUS_POSITION) >= status(MCI_STATUS_LENGTH)) {
        flags |= MCI_FROM;
        from = 0;
    }
    // The fields are callback, from and to; the device reads from and to only when 'flags' carries
    // MCI_FROM or MCI_TO.
    MCI_PLAY_PARMS parms{0, from, to};
    const MCIERROR error = send(MCI_PLAY, flags, &parms);
    followDevice();
    return static_cast<LRESULT>(error);
}

LRESULT MediaWindow::seek(LPARAM position) {
    MCI_SEEK_PARMS parms{0, static_cast<DWORD>(position)};
    // MCI_WAIT makes the seek finish before poll reads the position.
    DWORD flags = MCI_WAIT;
    // MCIWND_START and MCIWND_END are recognised as values and sent as seeks to either end; any
    // other value is taken as a position.
    if (position == MCIWND_START)
        flags |= MCI_SEEK_TO_START;
    else if (position == MCIWND_END)
        flags |= MCI_SEEK_TO_END;
    else
        flags |= MCI_TO;
    const MCIERROR error = send(MCI_SEEK, flags, &parms);
    // Polled at once so the picture, the bar and the parent follow the seek without waiting for
    // the timer.
    poll();
    return static_cast<LRESULT>(error);
}

LRESULT MediaWindow::simple(UINT command) {
    MCI_GENERIC_PARMS parms{};
    const MCIERROR error = send(command, 0, &parms);
    poll();
    return static_cast<LRESULT>(error);
}

LRESULT MediaWindow::changeStyles(DWORD mask, DWORD values) {
    // Only bits inside the mask and the low 16 bits change. For example, a mask of
    // MCIWNDF_NOPLAYBAR with values of 0 brings the bar back.
    mask &= kStyleBits;
    const auto whole = static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE));
    const DWORD changed = (whole & ~mask) | (values & mask);
    SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(changed));
    // Only showing or hiding the bar changes the window's size; other flags change only the
    // caption and the painting.
    if ((whole ^ changed) & MCIWNDF_NOPLAYBAR) fitToMedia();
    showCaption();
    InvalidateRect(window_, nullptr, TRUE);
    return 0;
}

// The window takes the size of what it shows: the video's pictures (a file without pictures, or
// no file, only the bar's width) over the play bar.
void MediaWindow::fitToMedia(bool tell) {
    if (has(MCIWNDF_NOAUTOSIZEWINDOW)) return;
    // A device without video, or with a zero size, gets kBarOnlyWidth and no picture height.
    const bool pictures = device_ && info_.video && info_.width > 0 && info_.height > 0;
    RECT rect{0, 0, pictures ? info_.width : kBarOnlyWidth,
              (pictures ? info_.height : 0) + (hasBar() ? kPlayBarHeight : 0)};
    const auto style = static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongA(window_, GWL_EXSTYLE));
    // Turns the wanted client size into the outer size, adding the border and caption the current
    // styles draw. For example, a 320x240 video with the bar wants a client area of 320 by
    // 240+kPlayBarHeight.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    SetWindowPos(window_, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // WM_CREATE passes false here, before the parent knows the window.
    if (tell && has(MCIWNDF_NOTIFYSIZE)) tellParent(MCIWNDM_NOTIFYSIZE, 0);
}

// Polled as often as a video shows pictures, at most every 10 ms; files without pictures every 50 ms.
void MediaWindow::startTimer() {
    UINT period = kSlowestPollMs;
    // The period is the length of one picture, clamped: 10000 ms over 250 pictures gives 40 ms,
    // and over 2000 pictures gives 5 ms, raised to 10. A frameCount of 0 never reaches the
    // division.
    if (info_.video && info_.frameCount) {
        period = std::clamp<UINT>(info_.lengthMs / info_.frameCount, kFastestPollMs, kSlowestPollMs);
    }
    // SetTimer with the same id replaces the period of an earlier timer.
    SetTimer(window_, kPollTimer, period, nullptr);
}

// A tick of the poll timer (and the end of every command): the pictures follow the device, and a
// repeated play that reached the end starts over.
void MediaWindow::poll() {
    // lastMode_ still holds the play mode from the tick before, so this catches a play that has
    // just run to its end. The return leaves followDevice to play.
    if (device_ && repeat_ && lastMode_ == MCI_MODE_PLAY && mode() == MCI_MODE_STOP &&
        status(MCI_STATUS_POSITION) >= status(MCI_STATUS_LENGTH)) {
        play(MCI_FROM, 0, 0);
        return;
    }
    followDevice();
}

void MediaWindow::followDevice() {
    const std::optional<DeviceView> view = device_ ? viewDevice(device_) : std::nullopt;
    // advanceTo reports true only when a new picture was converted; then only the picture area is
    // repainted, without erasing.
    if (view && pictures_ && pictures_->advanceTo(view->positionMs)) {
        const RECT area = pictureArea();
        InvalidateRect(window_, &area, FALSE);
    }
    const DWORD nowMode = view ? view->mode : MCI_MODE_NOT_READY;
    // The position comes from a fresh status call, not from the view; this is the value the parent
    // and the caption are given.
    const DWORD position = device_ ? status(MCI_STATUS_POSITION) : 0;
    const bool modeChanged = nowMode != lastMode_;
    const bool moved = position != lastPosition_;
    lastMode_ = nowMode;
    lastPosition_ = position;
    if (modeChanged && has(MCIWNDF_NOTIFYMODE)) tellParent(MCIWNDM_NOTIFYMODE, static_cast<LPARAM>(nowMode));
    if (moved && has(MCIWNDF_NOTIFYPOS)) tellParent(MCIWNDM_NOTIFYPOS, static_cast<LPARAM>(position));
    // The bar is repainted only when its play button or thumb can have changed.
    if (modeChanged || moved) {
        showCaption();
        if (hasBar()) {
            const RECT bar = barArea();
            InvalidateRect(window_, &bar, FALSE);
        }
    }
}

void MediaWindow::showCaption() {
    // With none of the show flags set, the caption is left as it is. With all of them set, the
    // caption reads like "clip.avi (playing) 1500".
    if (!(styles() & MCIWNDF_SHOWALL)) return;
    std::string caption;
    if (has(MCIWNDF_SHOWNAME)) caption = baseName(file_);
    if (has(MCIWNDF_SHOWMODE))
        caption += std::string(caption.empty() ? "" : " ") + "(" + modeName(lastMode_) + ")";
    if (has(MCIWNDF_SHOWPOS)) caption += (caption.empty() ? "" : " ") + std::to_string(lastPosition_);
    SetWindowTextA(window_, caption.c_str());
}

RECT MediaWindow::pictureArea() const {
    RECT client{};
    GetClientRect(window_, &client);
    // The max keeps the rectangle from turning upside down when the client area is shorter than
    // the bar.
    if (hasBar()) client.bottom = std::max(client.top, client.bottom - kPlayBarHeight);
    return client;
}

RECT MediaWindow::barArea() const {
    RECT client{};
    GetClientRect(window_, &client);
    client.top = std::max(client.top, client.bottom - kPlayBarHeight);
    return client;
}

RECT MediaWindow::buttonRect() const {
    const RECT bar = barArea();
    // Sits 2 pixels inside the bar's left, top and bottom edges.
    return {bar.left + 2, bar.top + 2, bar.left + 2 + kButtonWidth, bar.bottom - 2};
}

RECT MediaWindow::trackRect() const {
    const RECT bar = barArea();
    // The track starts after the button and two insets; its right edge is never left of its start,
    // so its width is never negative.
    return {bar.left + kButtonWidth + 2 * kTrackInset, bar.top + 2,
            std::max(bar.left + kButtonWidth + 2 * kTrackInset, bar.right - kTrackInset), bar.bottom - 2};
}

void MediaWindow::paintPicture(HDC dc, const RECT& area) {
    // An empty area, such as a bar-only window's, is not painted.
    if (area.right <= area.left || area.bottom <= area.top) return;
    const Picture* picture = pictures_ ? &pictures_->current() : nullptr;
    // No picture source, or no picture converted yet, paints black.
    if (!picture || picture->pixels.empty()) {
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture->width;
    // The 32-bit rows match the pixels the picture source converts to, with the blue byte first.
    info.bmiHeader.biHeight = -picture->height;  // rows top first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The picture is stretched or shrunk to the area, whatever the window's size.
    StretchDIBits(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0, 0,
                  picture->width, picture->height, picture->pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

// The bar: a play button (a square to stop while playing) and the track with the position's thumb.
void MediaWindow::paintBar(HDC dc) {
    const RECT bar = barArea();
    FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
    RECT button = buttonRect();
    DrawEdge(dc, &button, EDGE_RAISED, BF_RECT);
    const HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
    if (lastMode_ == MCI_MODE_PLAY) {
        const RECT square{cx - 4, cy - 4, cx + 4, cy + 4};
        FillRect(dc, &square, ink);
    } else {
        const POINT triangle[] = {{cx - 3, cy - 5}, {cx + 4, cy}, {cx - 3, cy + 5}};
        const HGDIOBJ oldBrush = SelectObject(dc, ink);
        const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        Polygon(dc, triangle, 3);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
    const RECT track = trackRect();
    const int mid = (track.top + track.bottom) / 2;
    const RECT line{track.left, mid - 1, track.right, mid + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    const DWORD length = device_ ? status(MCI_STATUS_LENGTH) : 0;
    const int span = track.right - track.left;
    // The thumb's position is span*position/length, computed in 64 bits: a span of 200 at 2500 of
    // 10000 ms puts it 50 pixels in. Positions past the end stay at the right edge.
    const int x = track.left +
                  (length ? static_cast<int>(int64_t{span} * std::min(lastPosition_, length) / length) : 0);
    RECT thumb{x - 3, track.top + 2, x + 3, track.bottom - 2};
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

void MediaWindow::paintOn(HDC dc) {
    paintPicture(dc, pictureArea());
    if (hasBar()) paintBar(dc);
}

void MediaWindow::paint() {
    PAINTSTRUCT ps{};
    // BeginPaint also validates the update region; without a DC nothing is painted.
    HDC dc = BeginPaint(window_, &ps);
    if (!dc) return;
    paintOn(dc);
    EndPaint(window_, &ps);
}

// The button plays or stops; the track moves the device to the place clicked.
void MediaWindow::click(POINT at) {
    if (!hasBar() || !device_) return;
    const RECT button = buttonRect();
    const RECT track = trackRect();
    if (PtInRect(&button, at)) {
        if (mode() == MCI_MODE_PLAY)
            simple(MCI_STOP);
        else
            play(0, 0, 0);
    } else if (PtInRect(&track, at) && track.right > track.left) {
        // The click's offset becomes a position in the same proportion: 100 pixels into a
        // 200-pixel track over 10000 ms seeks to 5000.
        const int64_t along = std::clamp<int64_t>(at.x - track.left, 0, track.right - track.left);
        seek(static_cast<LPARAM>(along * status(MCI_STATUS_LENGTH) / (track.right - track.left)));
    }
}

std::optional<LRESULT> MediaWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            fitToMedia(false);
            return 0;  // the parent does not know the window yet
        case WM_PAINT:
            paint();
            return 0;
        case WM_PRINTCLIENT:
            // What the window shows, on another device (a page printed with its media).
            if (wParam) paintOn(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the painting covers the window
        case WM_TIMER:
            if (wParam == kPollTimer) poll();
            return 0;
        case WM_LBUTTONDOWN:
            // The casts keep coordinates left of or above the client area negative.
            click({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_DESTROY:
            close();
            // The device is closed, and the nullopt leaves the message to whatever handles
            // messages that handle does not take.
            return std::nullopt;
        case MCIWNDM_OPENA:
            return open(reinterpret_cast<const char*>(lParam));
        // MCI command numbers arrive as messages and are sent to the device as those same
        // commands.
        case MCI_CLOSE:
            close();
            return 0;
        case MCI_PLAY:
            return play(0, 0, 0);
        case MCIWNDM_PLAYFROM:
            // lParam is the position to play from; the MCIWNDM_PLAYTO case below uses it as the
            // end.
            return play(MCI_FROM, static_cast<DWORD>(lParam), 0);
        case MCIWNDM_PLAYTO:
            return play(MCI_TO, 0, static_cast<DWORD>(lParam));
        case MCI_STOP:
        case MCI_PAUSE:
        case MCI_RESUME:
            return simple(message);
        case MCI_SEEK:
            return seek(lParam);
        case MCIWNDM_GETDEVICEID:
            return static_cast<LRESULT>(device_);
        case MCIWNDM_GETSTART:
            // A device's content always starts at 0 here.
            return 0;
        case MCIWNDM_GETLENGTH:
        case MCIWNDM_GETEND:
            return device_ ? static_cast<LRESULT>(status(MCI_STATUS_LENGTH)) : 0;
        case MCIWNDM_GETPOSITIONA: {
            const DWORD position = device_ ? status(MCI_STATUS_POSITION) : 0;
            copyOut(std::to_string(position), wParam, lParam);
            // The position is both the result and, as text, copied into the caller's buffer.
            return static_cast<LRESULT>(position);
        }
        case MCIWNDM_GETMODEA: {
            const DWORD now = mode();
            copyOut(modeName(now), wParam, lParam);
            return static_cast<LRESULT>(now);
        }
        case MCIWNDM_SETREPEAT:
            repeat_ = lParam != 0;
            return 0;
        case MCIWNDM_GETREPEAT:
            return repeat_ ? TRUE : FALSE;
        case MCIWNDM_GETFILENAMEA:
            copyOut(file_, wParam, lParam);
            // An empty name is copied when no file is open, along with the error.
            return device_ ? 0 : LRESULT{MCIERR_INVALID_DEVICE_ID};
        case MCIWNDM_GETERRORA:
            copyOut(lastError_ ? "MCI error " + std::to_string(lastError_) : std::string(), wParam, lParam);
            return static_cast<LRESULT>(lastError_);
        case MCIWNDM_CHANGESTYLES:
            return changeStyles(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
        case MCIWNDM_GETSTYLES:
            return static_cast<LRESULT>(styles());
        case MCIWNDM_CAN_PLAY:
            return device_ ? TRUE : FALSE;
        case MCIWNDM_CAN_WINDOW:
            return device_ && info_.video ? TRUE : FALSE;
        case MCIWNDM_CAN_RECORD:
        case MCIWNDM_CAN_SAVE:
        case MCIWNDM_CAN_EJECT:
            return FALSE;
        default:
            return std::nullopt;
    }
}

LRESULT CALLBACK mediaWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::procedureWithState<MediaWindow>(window, message, wParam, lParam);
}

void registerMediaWindowClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // CS_GLOBALCLASS lets windows be created with this class from any module of the process.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = mediaWindowProcedure;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = MCIWND_WINDOW_CLASS;
    RegisterClassExA(&wc);
}

}  // namespace

// The number of pictures this window's source has decoded; 0 for a window without this state or
// without pictures.
uint64_t videoWindowPictures(HWND window) {
    const std::shared_ptr<MediaWindow> state = user::windowState<MediaWindow>(window);
    return state ? state->picturesDecoded() : 0;
}

}  // namespace winplat::mci

WINPLAT_BUILTIN_CLASS(media_window, MCIWND_WINDOW_CLASS, winplat::mci::registerMediaWindowClass);

HWND MCIWndCreateA(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file) {
    // When the high word, which holds the window styles, is empty, a window with a parent becomes
    // a visible bordered child and one without becomes a visible overlapped window.
    if (!(style & 0xFFFF0000))
        style |= parent ? (WS_CHILD | WS_BORDER | WS_VISIBLE) : (WS_OVERLAPPED | WS_VISIBLE);
    const bool child = (style & WS_CHILD) != 0;
    // A child starts at its parent's corner, and a top-level window at the default position.
    const int at = child ? 0 : CW_USEDEFAULT;
    // Made hidden and shown once it has the size of its file.
    HWND window =
        CreateWindowExA(0, MCIWND_WINDOW_CLASS, "", style & ~WS_VISIBLE, at, at, winplat::mci::kBarOnlyWidth,
                        winplat::mci::kPlayBarHeight, parent, nullptr, instance, nullptr);
    if (!window) return nullptr;
    // The file is opened while the window is hidden, so open's fitToMedia sizes the window before
    // it is shown.
    if (file && *file) SendMessageA(window, MCIWNDM_OPENA, 0, reinterpret_cast<LPARAM>(file));
    // A child is shown without being activated.
    if (style & WS_VISIBLE) ShowWindow(window, child ? SW_SHOWNA : SW_SHOW);
    return window;
}
