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
// The tip is placed 8 pixels right of and below the cursor's screen point.
constexpr int kTipOffset = 8;

// The tips of the reader whose main window a window belongs to; null for none.
ToolTipState* TipOf(HWND window) {
    // This is null when the window is bound to no reader; each public function given a main window
    // then does nothing.
    ShellParts* shell = ShellPartsOfWindow(window);
    return shell ? &shell->toolTip : nullptr;
}

bool Watched(const ToolTipState& tip, HWND window) {
    // A null window never counts as watched, so when no window lies under the cursor, the timer
    // tick ends in ToolTipHide.
    return window && std::find(tip.watched.begin(), tip.watched.end(), window) != tip.watched.end();
}

// The chrome set of the main window the tips run for (the timer's owner): the tip window is kept
// there, beside that main window's bars.
MainChrome* TipChrome(const ToolTipState& tip) { return ChromeOfWindow(tip.timerOwner); }

HWND TipWindowShown(const ToolTipState& tip) {
    const MainChrome* chrome = TipChrome(tip);
    return chrome ? chrome->toolTip : nullptr;
}

// RemoveTip keeps the window but hides it, so a tip counts as shown only while its window exists
// and is visible.
bool TipVisible(const ToolTipState& state) {
    const HWND tip = TipWindowShown(state);
    return tip && IsWindowVisible(tip);
}

// Takes the tip away: the window stays for the next tip, hidden.
void RemoveTip(ToolTipState& state) {
    if (const HWND tip = TipWindowShown(state)) ShowWindow(tip, SW_HIDE);
    // Clearing the window and key makes the next block answer differ from them, so it is shown
    // afresh.
    state.current = nullptr;
    state.currentKey = 0;
}

void StopTimer(ToolTipState& tip) {
    if (tip.timerRunning && tip.timerOwner) KillTimer(tip.timerOwner, kToolTipTimer);
    // The flag is cleared even when no timer was killed, so ToolTipStartTimer can always start one
    // again.
    tip.timerRunning = false;
}

// ok is false when the block cannot be pinned, is shorter than the two key bytes, or the reader
// ran past its end.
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
    // A text with no zero runs to the block's end, so a block without a terminator still yields
    // its text.
    const auto end = std::find(rest.begin(), rest.end(), uint8_t{0});
    read.text.assign(rest.begin(), end);
    read.ok = reader.ok();
    return read;
}

HWND TipWindow(const ToolTipState& tip, HWND owner) {
    MainChrome* chrome = TipChrome(tip);
    if (!chrome) return nullptr;
    // The tip window is made on first need; if CreateToolTip could not make it, this tries again
    // with the watched window's owner.
    if (!chrome->toolTip) chrome->toolTip = MakeTipWindow(owner);
    return chrome->toolTip;
}

void TakeAnswer(ToolTipState& tip, HWND window, LRESULT answer, POINT cursor) {
    if (answer == 0) return RemoveTip(tip);
    if (answer == kTipStillRight) return;
    // The answer block is ours to free once read.
    const winplat::GlobalBlock block(reinterpret_cast<HGLOBAL>(answer));
    const TipBlock read = ReadBlock(block.get());
    if (!read.ok) return refuse.log("the tip answer is no readable block");
    // The shown tip is kept only for the same key, the same window and a visible tip. For example,
    // with key 12 showing over the tool bar, key 12 again changes nothing, while key 13 hides it
    // and shows the new text at the cursor plus 8.
    if (read.key != tip.currentKey || window != tip.current || !TipVisible(tip)) {
        RemoveTip(tip);
        // A top-level watched window owns the tip itself; a child hands its parent.
        const HWND owner = GetParent(window) ? GetParent(window) : window;
        if (const HWND tipWindow = TipWindow(tip, owner)) {
            ShowTipWindow(tipWindow, {cursor.x + kTipOffset, cursor.y + kTipOffset}, read.text.c_str());
        } else {
            refuse.log("the tip window cannot be made");
        }
    }
    // The key is stored even when unchanged, so the next question offers it and may get -1 back.
    tip.currentKey = read.key;
}

// The watched window (or its child) under the cursor.
HWND WindowUnder(POINT cursor) {
    const HWND top = WindowFromPoint(cursor);
    if (!top) return nullptr;
    POINT inside = cursor;
    ScreenToClient(top, &inside);
    // Only one level below the window WindowFromPoint finds is examined. A point inside that
    // window but on no child returns the window itself.
    const HWND child = ChildWindowFromPoint(top, inside);
    return child ? child : top;
}

void Ask(ToolTipState& tip, HWND window, POINT cursor) {
    POINT inside = cursor;
    ScreenToClient(window, &inside);
    // A key is offered only to the window whose tip shows, so one window is never asked to confirm
    // another window's key.
    const WPARAM key = window == tip.current ? tip.currentKey : 0;
    const LRESULT answer = SendMessageA(window, kTipRequestMessage, key, MAKELPARAM(inside.x, inside.y));
    TakeAnswer(tip, window, answer, cursor);
    // These are updated after TakeAnswer, which must compare the answering window with the
    // previous one.
    tip.lastCursor = cursor;
    tip.current = window;
}

}  // namespace

HWND CreateToolTip(HWND main) {
    ToolTipState* tip = TipOf(main);
    if (!tip) return refuse(HWND{}, "the window is no reader's main window; it has no tips");
    tip->watched.clear();
    tip->timerOwner = main;
    const HWND window = TipWindow(*tip, main);
    if (!window) refuse.log("the tip window cannot be made yet");
    return window;
}

void ReleaseToolTip(ToolTipState& tip) {
    ToolTipHide(tip);
    if (MainChrome* chrome = TipChrome(tip)) {
        if (chrome->toolTip) DestroyWindow(chrome->toolTip);
        chrome->toolTip = nullptr;
    }
    tip = ToolTipState{};
}

void ToolTipWatchWindow(ToolTipState& tip, HWND window) {
    // The Watched check makes repeated adds of the same window no-ops.
    if (window && !Watched(tip, window)) tip.watched.push_back(window);
}


void ToolTipForgetWindow(ToolTipState& tip, HWND window) {
    auto& watched = tip.watched;
    watched.erase(std::remove(watched.begin(), watched.end(), window), watched.end());
    // Only the tip of the forgotten window goes; the timer keeps running for the others.
    if (window && tip.current == window) RemoveTip(tip);
}

LRESULT ToolTipMessage(HWND main, UINT message, WPARAM wParam, LPARAM) {
    ToolTipState* tip = TipOf(main);
    if (!tip) return 0;
    if (message == kTipSuspendMessage) ToolTipSuspend(*tip, wParam != 0);
    if (message == kTipStartMessage) ToolTipStartTimer(*tip);
    return 0;
}

void ToolTipSuspend(ToolTipState& tip, bool resume) {
    if (resume) {
        // A resume never takes the count below zero, and it does not restart the timer. The next
        // start message does.
        if (tip.suspended > 0) --tip.suspended;
        return;
    }
    if (tip.suspended++ == 0) ToolTipHide(tip);
}

void ToolTipStartTimer(ToolTipState& tip) {
    // A running timer keeps its elapsed count, so repeated start messages on mouse moves do not
    // delay the first question.
    if (tip.suspended || tip.timerRunning || !tip.timerOwner) return;
    if (!SetTimer(tip.timerOwner, kToolTipTimer, kToolTipPeriod, nullptr)) return refuse.log("no timer for the tips");
    tip.timerRunning = true;
    tip.elapsed = 0;
}

void ToolTipHide(ToolTipState& tip) {
    StopTimer(tip);
    RemoveTip(tip);
    tip.elapsed = 0;
    tip.force = false;
}

void ToolTipTimer(HWND main) {
    ToolTipState* found = TipOf(main);
    if (!found) return;
    ToolTipState& tip = *found;
    if (tip.suspended) return;
    // With 50 ms ticks, elapsed goes 0, 50, … 300 over the first six ticks. From then on, each
    // tick asks until ToolTipHide resets it.
    if (tip.elapsed <= kFirstRequestAfter) {
        tip.elapsed += kToolTipPeriod;
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    if (TipVisible(tip)) {
        const bool unmoved = cursor.x == tip.lastCursor.x && cursor.y == tip.lastCursor.y;
        // While a tip shows and the cursor has not moved, no question is sent; force buys exactly
        // one question regardless.
        if (!tip.force && unmoved) return;
        tip.force = false;
    } else {
        // With no tip visible, no key is offered, so the window answers with a fresh block rather
        // than -1.
        tip.currentKey = 0;
    }
    const HWND window = WindowUnder(cursor);
    // With the cursor on the tip itself, the tip goes but the timer runs on, so the next tick asks
    // about whatever lies below.
    if (window && window == TipWindowShown(tip)) return RemoveTip(tip);
    // Questions are only asked while the main window is the active one. Otherwise, or over an
    // unwatched window, the timer stops until the next start message.
    if (Watched(tip, window) && GetActiveWindow() == tip.timerOwner) return Ask(tip, window, cursor);
    ToolTipHide(tip);
}

bool ToolTipShown(const ToolTipState& tip) { return TipVisible(tip); }

}  // namespace lect32
