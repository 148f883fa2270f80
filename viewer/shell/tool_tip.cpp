// The tool tip's timer and its questions to the watched windows.
#include "shell/tool_tip.h"

#include <algorithm>
#include <string>
#include <vector>

#include "shell/main_chrome.h"
#include "shell/shell_parts.h"
#include "shell/tool_tip_window.h"
#include "winplat/byte_reader.h"
#include "winplat/controls.h"
#include "winplat/owners.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: tool tip");
constexpr uint32_t kFirstRequestAfter = 299;  // ms counted before the first question (7th tick)
constexpr int kTipOffset = 8;

ToolTipState& Tip() { return ShellPartsInForce().toolTip; }

bool Watched(const ToolTipState& tip, HWND window) {
    return window && std::find(tip.watched.begin(), tip.watched.end(), window) != tip.watched.end();
}

// The chrome set of the main window the tips run for (the timer's owner): the tip window is kept
// there, beside that main window's bars.
MainChrome* TipChrome(const ToolTipState& tip = Tip()) { return ChromeOfWindow(tip.timerOwner); }

HWND TipWindowShown(const ToolTipState& tip = Tip()) {
    const MainChrome* chrome = TipChrome(tip);
    return chrome ? chrome->toolTip : nullptr;
}

bool TipVisible() {
    const HWND tip = TipWindowShown();
    return tip && IsWindowVisible(tip);
}

// Takes the tip away: the window stays for the next tip, hidden.
void RemoveTip(ToolTipState& state = Tip()) {
    if (const HWND tip = TipWindowShown(state)) ShowWindow(tip, SW_HIDE);
    state.current = nullptr;
    state.currentKey = 0;
}

void StopTimer() {
    if (Tip().timerRunning && Tip().timerOwner) KillTimer(Tip().timerOwner, kToolTipTimer);
    Tip().timerRunning = false;
}

struct TipBlock {
    uint16_t key = 0;
    std::string text;
    bool ok = false;
};

// The answer block, read within its size: the key, then the text up to its zero or the end.
TipBlock ReadBlock(HGLOBAL block) {
    TipBlock read;
    const size_t size = GlobalSize(block);
    winplat::GlobalPin pin(block);
    if (!pin || size < 2) return read;
    winplat::ByteReader reader(pin.data(), size);
    read.key = reader.u16();
    const std::span<const uint8_t> rest = reader.view(reader.remaining());
    const auto end = std::find(rest.begin(), rest.end(), uint8_t{0});
    read.text.assign(rest.begin(), end);
    read.ok = reader.ok();
    return read;
}

HWND TipWindow(HWND owner) {
    MainChrome* chrome = TipChrome();
    if (!chrome) return nullptr;
    if (!chrome->toolTip) chrome->toolTip = MakeTipWindow(owner);
    return chrome->toolTip;
}

void TakeAnswer(HWND window, LRESULT answer, POINT cursor) {
    if (answer == 0) return RemoveTip();
    if (answer == kTipStillRight) return;
    // The answer block is ours to free once read.
    const winplat::GlobalBlock block(reinterpret_cast<HGLOBAL>(answer));
    const TipBlock read = ReadBlock(block.get());
    if (!read.ok) return refuse.log("the tip answer is no readable block");
    if (read.key != Tip().currentKey || window != Tip().current || !TipVisible()) {
        RemoveTip();
        const HWND owner = GetParent(window) ? GetParent(window) : window;
        if (const HWND tipWindow = TipWindow(owner)) {
            ShowTipWindow(tipWindow, {cursor.x + kTipOffset, cursor.y + kTipOffset}, read.text.c_str());
        } else {
            refuse.log("the tip window cannot be made");
        }
    }
    Tip().currentKey = read.key;
}

// The watched window (or its child) under the cursor.
HWND WindowUnder(POINT cursor) {
    const HWND top = WindowFromPoint(cursor);
    if (!top) return nullptr;
    POINT inside = cursor;
    ScreenToClient(top, &inside);
    const HWND child = ChildWindowFromPoint(top, inside);
    return child ? child : top;
}

void Ask(HWND window, POINT cursor) {
    POINT inside = cursor;
    ScreenToClient(window, &inside);
    const WPARAM key = window == Tip().current ? Tip().currentKey : 0;
    const LRESULT answer = SendMessageA(window, kTipRequestMessage, key, MAKELPARAM(inside.x, inside.y));
    TakeAnswer(window, answer, cursor);
    Tip().lastCursor = cursor;
    Tip().current = window;
}

}  // namespace

HWND CreateToolTip(HWND main) {
    Tip().watched.clear();
    Tip().timerOwner = main;
    const HWND window = TipWindow(main);
    if (!window) refuse.log("the tip window cannot be made yet");
    return window;
}

void ReleaseToolTip() {
    ToolTipHide();
    if (MainChrome* chrome = TipChrome()) {
        if (chrome->toolTip) DestroyWindow(chrome->toolTip);
        chrome->toolTip = nullptr;
    }
    Tip() = ToolTipState{};
}

void ToolTipWatchWindow(HWND window) { ToolTipWatchWindow(Tip(), window); }

void ToolTipWatchWindow(ToolTipState& tip, HWND window) {
    if (window && !Watched(tip, window)) tip.watched.push_back(window);
}

void ToolTipForgetWindow(HWND window) { ToolTipForgetWindow(Tip(), window); }

void ToolTipForgetWindow(ToolTipState& tip, HWND window) {
    auto& watched = tip.watched;
    watched.erase(std::remove(watched.begin(), watched.end(), window), watched.end());
    if (window && tip.current == window) RemoveTip(tip);
}

LRESULT ToolTipMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == kTipSuspendMessage) ToolTipSuspend(wParam != 0);
    if (message == kTipStartMessage) ToolTipStartTimer();
    return 0;
}

void ToolTipSuspend(bool resume) {
    if (resume) {
        if (Tip().suspended > 0) --Tip().suspended;
        return;
    }
    if (Tip().suspended++ == 0) ToolTipHide();
}

void ToolTipStartTimer() { ToolTipStartTimer(Tip()); }

void ToolTipStartTimer(ToolTipState& tip) {
    if (tip.suspended || tip.timerRunning || !tip.timerOwner) return;
    if (!SetTimer(tip.timerOwner, kToolTipTimer, kToolTipPeriod, nullptr)) return refuse.log("no timer for the tips");
    tip.timerRunning = true;
    tip.elapsed = 0;
}

void ToolTipHide() {
    StopTimer();
    RemoveTip();
    Tip().elapsed = 0;
    Tip().force = false;
}

void ToolTipTimer(HWND) {
    if (Tip().suspended) return;
    if (Tip().elapsed <= kFirstRequestAfter) {
        Tip().elapsed += kToolTipPeriod;
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    if (TipVisible()) {
        const bool unmoved = cursor.x == Tip().lastCursor.x && cursor.y == Tip().lastCursor.y;
        if (!Tip().force && unmoved) return;
        Tip().force = false;
    } else {
        Tip().currentKey = 0;
    }
    const HWND window = WindowUnder(cursor);
    if (window && window == TipWindowShown()) return RemoveTip();
    if (Watched(Tip(), window) && GetActiveWindow() == Tip().timerOwner) return Ask(window, cursor);
    ToolTipHide();
}

bool ToolTipShown() { return TipVisible(); }

}  // namespace lect32
