/*
 * Turns script steps into hardware input or screen snapshots and keeps them in time order. The
 * constructor folds every wait into the due time of the steps after it. A trailing wait is kept as
 * a step that gives no input, and the optional snapshot is slotted after the steps of its moment.
 * The host asks nextDue and calls playNext one step at a time; finishSnapshots writes any
 * snapshots left and drops the remaining input.
 */
#include "host/script_player.h"

#include <algorithm>

#include "base/call_refusal.h"
#include "gdi/paint.h"
#include "user/input_feed.h"
#include "winplat/handles.h"
#include "winplat/testing.h"

namespace winplat::host {
namespace {

using Kind = ScriptStep::Kind;

// The pointer moves first so each press and release lands on the point; times 2 sends two
// press-release pairs for a double click.
void click(POINT at, MouseButton button, int times) {
    user::hardwareMouseMove(at);
    for (int i = 0; i < times; ++i) {
        user::hardwareButton(button, true);
        user::hardwareButton(button, false);
    }
}

void drag(POINT from, POINT to) {
    user::hardwareMouseMove(from);
    user::hardwareButton(MouseButton::Left, true);
    user::hardwareMouseMove(to);
    user::hardwareButton(MouseButton::Left, false);
}

// Modifiers are released in reverse order: ctrl+shift+s gives ctrl, shift and s down, then s,
// shift and ctrl up.
void pressChord(const KeyChord& chord) {
    for (UINT modifier : chord.modifiers) user::hardwareKey(modifier, true);
    user::hardwareKey(chord.key, true);
    user::hardwareKey(chord.key, false);
    for (auto it = chord.modifiers.rbegin(); it != chord.modifiers.rend(); ++it) user::hardwareKey(*it, false);
}

}  // namespace

void playStep(const ScriptStep& step) {
    switch (step.kind) {
        // A wait gives no input; its time is already in the due times of later steps.
        case Kind::Wait: return;
        case Kind::Move: user::hardwareMouseMove(step.from); return;
        case Kind::Click: click(step.from, MouseButton::Left, 1); return;
        case Kind::DoubleClick: click(step.from, MouseButton::Left, 2); return;
        case Kind::RightClick: click(step.from, MouseButton::Right, 1); return;
        case Kind::Drag: drag(step.from, step.to); return;
        case Kind::Wheel: user::hardwareWheel(step.wheelDelta); return;
        case Kind::Key: pressChord(step.chord); return;
        case Kind::Type:
            // Each cp1250 byte is one character; the cast keeps bytes above 127 from turning
            // negative.
            for (char c : step.text) user::hardwareCharacter(static_cast<uint8_t>(c));
            return;
        case Kind::Snap: writeScreenSnapshot(step.text); return;
    }
}

bool writeScreenSnapshot(const std::string& path) {
    // A failed write is only logged, so the script goes on playing.
    const bool written = testing::writePng(makeHandle<HBITMAP>(gdi::screenBitmap()), path.c_str());
    if (!written) {
        const Refuser refuse("winplat: snapshot");
        refuse.log("cannot write the screen to " + path);
    }
    return written;
}

ScriptPlayer::ScriptPlayer(const std::vector<ScriptStep>& steps, const std::optional<SnapshotRequest>& snapshot,
                           uint64_t startMs) {
    // Start 100 with wait 500, click, wait 200, key gives the click due 600 and the key due 800.
    uint64_t at = startMs;
    for (const ScriptStep& step : steps) {
        if (step.kind == Kind::Wait) {
            at += step.waitMs;
            continue;
        }
        steps_.push_back({at, step});
    }
    // A script that ends on a wait lasts until that wait ends: the wait stays as the last step,
    // which gives no input, so the host's clock runs to it before the script counts as played.
    if (!steps.empty() && steps.back().kind == Kind::Wait) steps_.push_back({at, steps.back()});
    if (snapshot) {
        ScriptStep snap;
        snap.kind = Kind::Snap;
        snap.text = snapshot->path;
        const uint64_t due = startMs + snapshot->afterMs;
        // After the script's steps of the same moment: the snapshot shows what they did.
        const auto place = std::find_if(steps_.begin(), steps_.end(), [due](const Timed& t) { return t.due > due; });
        steps_.insert(place, {due, snap});
    }
}

std::optional<uint64_t> ScriptPlayer::nextDue() const {
    if (steps_.empty()) return std::nullopt;
    return steps_.front().due;
}

void ScriptPlayer::playNext() {
    if (steps_.empty()) return;
    // The step is copied before pop_front destroys the front entry.
    const ScriptStep step = steps_.front().step;
    steps_.pop_front();
    playStep(step);
}

void ScriptPlayer::finishSnapshots() {
    // Input steps left unplayed are dropped with the rest by clear.
    for (const Timed& timed : steps_) {
        if (timed.step.kind == Kind::Snap) writeScreenSnapshot(timed.step.text);
    }
    steps_.clear();
}

}  // namespace winplat::host
