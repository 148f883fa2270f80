// Video and sound objects on a page: their media windows made when they are prepared, started at
// once when their record says so, stopped, and followed by the animation tick (a repeated play
// starts over at its end). The media commands of buttons and hot spots reach the nearest window
// through Page::RunObjectCommand (text_frame_commands.cpp).
#include <string>

#include "page/media/embedded_files.h"
#include "page/media/mci_device.h"
#include "page/media/media_window.h"
#include "page/model/page.h"
#include "page/media/sound_player.h"
#include "page/media/temp_files.h"
#include "store/system/store_parts.h"
#include "winplat/mciwnd.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: media object");
constexpr UINT kMediaStarted = 9007;
constexpr UINT kMediaChanged = 9016;
constexpr UINT_PTR kPollTimer = 500;
constexpr size_t kModeBuffer = 256;

DWORD modeOf(HWND window) {
    char text[kModeBuffer] = "";
    return static_cast<DWORD>(
        SendMessageA(window, MCIWNDM_GETMODEA, sizeof text, reinterpret_cast<LPARAM>(text)));
}

}  // namespace

int Page::PrepareMediaObject(uint16_t i, bool sizeToMedia) {
    if (!objects_.Contains(i) || !objects_[i].IsMedia()) return 0;
    objects_[i].prepared = 1;
    changed_ = true;
    return preparation().CreateMediaWindow(*this, i, sizeToMedia) ? 1 : 0;
}

int Page::CreateMediaWindow(uint16_t i, bool sizeToMedia) {
    if (!objects_.Contains(i) || !objects_[i].IsMedia()) return refuse(0, "not a video or sound object");
    if (!owner_) return refuse(0, "the page has no window to put a media window on");
    const int list = objects_[i].Is(ObjectKind::Sound) ? kSoundFiles : kVideoFiles;
    std::string file;
    bool extracted = false;
    if (!services_.store) return refuse(0, "the page has no store parts to find media files in");
    if (!ResolveMediaFile(*services_.store, services_.embeddedFiles, list, objects_[i].picture, 0, file, nullptr, &extracted)) {
        return refuse(0, "the media object stays without window: its file cannot be had");
    }
    if (extracted && services_.tempFiles) {
        if (objects_[i].tempFile >= 0) DeleteTempFile(*services_.tempFiles, objects_[i].tempFile);
        objects_[i].tempFile = AddTempFile(*services_.tempFiles, file.c_str());
    }
    const MediaRecord media = GetMedia(i);
    HWND window =
        MCIWndCreateA(owner_, nullptr, MediaWindowStyle(media.showControls != 0, sizeToMedia), file.c_str());
    if (window && !SendMessageA(window, MCIWNDM_GETDEVICEID, 0, 0)) {
        DestroyWindow(window);
        window = nullptr;
    }
    if (!window) return refuse(0, "the media object stays without window: " + file + " does not open");
    if (sizeToMedia) {
        RECT client{};
        GetClientRect(window, &client);
        PageObject& o = objects_[i];
        o.width = static_cast<int16_t>(client.right + o.spacingLeft + o.spacingRight + 2 * o.borderWidth);
        o.height = static_cast<int16_t>(client.bottom + o.spacingTop + o.spacingBottom + 2 * o.borderWidth);
    }
    objects_[i].SetWindow(window);
    moveWindowTo(i, true);
    ShowWindow(window, SW_SHOWNA);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    RefreshBelowWindow(i);
    return 1;
}

// Paper takes a media window's picture, not its play: a page shown or painted while a document
// prints starts nothing, and the reader's sounds are not closed for it.
bool Page::printingMedia() const {
    return paint_.print.printing || (services_.store && services_.store->printing.printing);
}

void Page::StartMedia() {
    bool started = false;
    for (uint16_t i = 0; i < GetCount(); ++i) {
        if (!objects_[i].window || !GetMedia(i).playAtOnce) continue;
        if (!started && services_.sounds) services_.sounds->Close();
        started = true;
        SendMessageA(objects_[i].Window(), MCI_PLAY, 0, 0);
    }
    if (started) notifyParent(kMediaStarted, 0, 0);
    notifyParent(kMediaChanged, 0, 0);
}

void Page::StopMedia() {
    if (timerRunning_) {
        timerRunning_ = false;
        if (owner_) KillTimer(owner_, kPollTimer);
    }
    for (uint16_t i = 0; i < GetCount(); ++i) {
        if (objects_[i].window) SendMessageA(objects_[i].Window(), MCI_STOP, 0, 0);
    }
    notifyParent(kMediaChanged, 0, 0);
}

// A stopped window that plays at once and repeats starts over when it stopped at its end; one
// stopped anywhere else was stopped on purpose and repeats no more. Windows that do not repeat
// leave the sound player to look at its own devices.
bool Page::mediaTick() {
    bool running = false;
    for (uint16_t i = 0; i < GetCount(); ++i) {
        if (!objects_[i].window) continue;
        const HWND window = objects_[i].Window();
        if (modeOf(window) != MCI_MODE_STOP) {
            running = true;
            continue;
        }
        MediaRecord media = GetMedia(i);
        if (!(media.playAtOnce && media.repeat)) {
            if (services_.sounds) services_.sounds->Resume();
            continue;
        }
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
    if (mediaTick()) return;
    timerRunning_ = false;
    if (owner_) KillTimer(owner_, kPollTimer);
    notifyParent(kMediaChanged, 0, 0);
}

}  // namespace lect32
