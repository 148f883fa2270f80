// Video and sound objects on a page: their media windows made when they are prepared, started at
// once when their record says so, stopped, followed by the animation tick (a repeated play starts
// over at its end), and the media commands of buttons and hot spots sent to the nearest window.
#include <algorithm>
#include <string>

#include "page/embedded_files.h"
#include "page/mci_device.h"
#include "page/media_commands.h"
#include "page/media_window.h"
#include "page/page.h"
#include "page/sound_player.h"
#include "page/temp_files.h"
#include "winplat/mciwnd.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: media object");
constexpr UINT kMediaStarted = 9007;
constexpr UINT kMediaChanged = 9016;
constexpr UINT_PTR kPollTimer = 500;
constexpr size_t kModeBuffer = 256;

// The result of MCIWNDM_GETMODEA is the mode number; the text in the buffer is not used.
DWORD modeOf(HWND window) {
    char text[kModeBuffer] = "";
    return static_cast<DWORD>(
        SendMessageA(window, MCIWNDM_GETMODEA, sizeof text, reinterpret_cast<LPARAM>(text)));
}

}  // namespace

void ObjectPreparation::StartMedia(Page& page) {
    page.StartMedia();
}

void Page::notifyOwnerParent(UINT message) {
    if (owner_) SendMessageA(GetParent(owner_), message, 0, 0);
}

// The object is marked prepared and the page changed even when its window cannot be made.
int Page::PrepareMediaObject(uint16_t i, bool sizeToMedia) {
    if (!objects_.Contains(i) || !objects_[i].IsMedia()) return 0;
    objects_[i].prepared = 1;
    changed_ = true;
    return CreateMediaWindow(i, sizeToMedia);
}

int Page::CreateMediaWindow(uint16_t i, bool sizeToMedia) {
    if (!objects_.Contains(i) || !objects_[i].IsMedia()) return refuse(0, "not a video or sound object");
    if (!owner_) return refuse(0, "the page has no window to put a media window on");
    // Sound objects take their file from the sound list; every other media object takes it from
    // the video list.
    const int list = objects_[i].Is(ObjectKind::Sound) ? kSoundFiles : kVideoFiles;
    std::string file;
    bool extracted = false;
    if (!ResolveMediaFile(list, objects_[i].picture, 0, file, nullptr, &extracted)) {
        return refuse(0, "the media object stays without window: its file cannot be had");
    }
    // When the file was written out of the document, it becomes the object's temporary file. Any
    // earlier one is deleted first, so the object keeps only the newest.
    if (extracted) {
        if (objects_[i].tempFile >= 0) DeleteTempFile(objects_[i].tempFile);
        objects_[i].tempFile = AddTempFile(file.c_str());
    }
    const MediaRecord media = GetMedia(i);
    HWND window =
        MCIWndCreateA(owner_, nullptr, MediaWindowStyle(media.showControls != 0, sizeToMedia), file.c_str());
    // A window without a device id is destroyed, so a file that does not open leaves no window.
    if (window && !SendMessageA(window, MCIWNDM_GETDEVICEID, 0, 0)) {
        DestroyWindow(window);
        window = nullptr;
    }
    if (!window) return refuse(0, "the media object stays without window: " + file + " does not open");
    // The object grows to surround the client area. For example, a 320 x 240 client with spacing 4
    // on every side and border 1 gives 320+4+4+2 = 330 wide and 240+4+4+2 = 250 high.
    if (sizeToMedia) {
        RECT client{};
        GetClientRect(window, &client);
        PageObject& o = objects_[i];
        o.width = static_cast<int16_t>(client.right + o.spacingLeft + o.spacingRight + 2 * o.borderWidth);
        o.height = static_cast<int16_t>(client.bottom + o.spacingTop + o.spacingBottom + 2 * o.borderWidth);
    }
    objects_[i].SetWindow(window);
    // The window is moved to the object's place before it shows. SW_SHOWNA then shows it without
    // activating it.
    moveWindowTo(i, true);
    ShowWindow(window, SW_SHOWNA);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    RefreshBelowWindow(i);
    return 1;
}

void Page::StartMedia() {
    bool started = false;
    for (uint16_t i = 0; i < GetCount(); ++i) {
        if (!objects_[i].window || !GetMedia(i).playAtOnce) continue;
        // The sound player closes once, before the first window starts, so page sounds do not play
        // over the started media.
        if (!started) GetSoundPlayer().Close();
        started = true;
        SendMessageA(objects_[i].Window(), MCI_PLAY, 0, 0);
    }
    // kMediaStarted is sent only when some window started, while kMediaChanged is sent every time.
    if (started) notifyOwnerParent(kMediaStarted);
    notifyOwnerParent(kMediaChanged);
}

void Page::StopMedia() {
    if (timerRunning_) {
        timerRunning_ = false;
        if (owner_) KillTimer(owner_, kPollTimer);
    }
    for (uint16_t i = 0; i < GetCount(); ++i) {
        if (objects_[i].window) SendMessageA(objects_[i].Window(), MCI_STOP, 0, 0);
    }
    notifyOwnerParent(kMediaChanged);
}

// A stopped window that plays at once and repeats starts over when it stopped at its end; one
// stopped anywhere else was stopped on purpose and repeats no more. Windows that do not repeat
// leave the sound player to look at its own devices.
bool Page::mediaTick() {
    bool running = false;
    for (uint16_t i = 0; i < GetCount(); ++i) {
        if (!objects_[i].window) continue;
        const HWND window = objects_[i].Window();
        // Any mode other than stopped, paused included, counts as running and keeps the poll
        // going.
        if (modeOf(window) != MCI_MODE_STOP) {
            running = true;
            continue;
        }
        MediaRecord media = GetMedia(i);
        if (!(media.playAtOnce && media.repeat)) {
            GetSoundPlayer().Resume();
            continue;
        }
        // A stop at the end position is a finished play, so the window plays again. A stop
        // anywhere else clears repeat in the record, and later ticks treat the window as not
        // repeating.
        if (SendMessageA(window, MCIWNDM_GETPOSITIONA, 0, 0) == SendMessageA(window, MCIWNDM_GETEND, 0, 0)) {
            SendMessageA(window, MCI_PLAY, 0, 0);
            running = true;
        } else {
            media.repeat = 0;
            SetMedia(i, media);
        }
    }
    return running;
}

void Page::PollMedia() {
    // While mediaTick finds something running, the poll timer stays. Otherwise the timer is killed
    // and the owner's parent hears of the change.
    if (mediaTick()) return;
    timerRunning_ = false;
    if (owner_) KillTimer(owner_, kPollTimer);
    notifyOwnerParent(kMediaChanged);
}

// For an object index the result is the object's own rectangle, with its bottom capped at
// INT32_MAX. For any other index it is the last link's screen rectangle, mapped to the owner's
// client area and then to page pixels.
RECT Page::commandReference(int16_t i) const {
    if (objects_.Contains(i)) {
        const PageObject& o = objects_[i];
        return {o.x, o.y, o.Right(), static_cast<LONG>(std::min<int64_t>(o.Bottom(), INT32_MAX))};
    }
    POINT corners[2] = {{lastLinkRect_.left, lastLinkRect_.top}, {lastLinkRect_.right, lastLinkRect_.bottom}};
    if (owner_) MapWindowPoints(nullptr, owner_, corners, 2);
    // Owner client coordinates back to page pixels (WindowRect's inverse).
    const LONG dx = area_.leftMargin + viewX_ - originX_;
    const LONG dy = area_.topMargin + viewY_ - originY_;
    return {corners[0].x - dx, corners[0].y - dy, corners[1].x - dx, corners[1].y - dy};
}

int Page::RunObjectCommand(int16_t i, int command) {
    if (!IsMediaCommand(command)) return refuse(0, "only the media commands 101-107 are run here");
    // The command goes to the media window of the object nearest the reference rectangle, not to
    // object i itself.
    const int16_t nearest = FindNearestObject(commandReference(i), i, false);
    if (nearest < 0 || !objects_[nearest].window)
        return refuse(0, "no media window near the command's object");
    const bool ran =
        RunMediaCommand(objects_[nearest].Window(), command, owner_ ? GetParent(owner_) : nullptr);
    notifyOwnerParent(kMediaChanged);
    return ran ? 1 : 0;
}

bool Page::IsObjectCommandEnabled(int16_t i, int command) {
    // Commands other than the media commands are never disabled here.
    if (!IsMediaCommand(command)) return true;
    const int16_t nearest = FindNearestObject(commandReference(i), i, false);
    if (nearest < 0 || !objects_[nearest].window) return true;  // a text frame, or nothing near
    return IsMediaCommandEnabled(objects_[nearest].Window(), command);
}

}  // namespace lect32
