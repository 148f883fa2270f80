// Page objects under the mouse, driven through the page window's view with mouse messages and the
// virtual clock: hover and pressed states with their sounds and the page window told (9008, 9009),
// buttons disabled by the command states, the scroll commands of buttons on the nearest text frame
// with the auto-repeat of a held button, scrollers whose thumb follows the frame and drags it, and
// the cursor objects ask for.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media_test_support.h"
#include "page/view/cursor_set.h"
#include "page/media/object_sounds.h"
#include "page/model/page.h"
#include "page/page_parts.h"
#include "page/layout/scroller_geometry.h"
#include "page/media/sound_player.h"
#include "page/view/text_object_printing.h"
#include "page_window_support.h"
#include "pixmill/pixmill.h"
#include "store/records/document_tables.h"
#include "winplat/module.h"
#include "../store/store_parts_in_force.h"
#include "page_parts_in_force.h"

namespace {

using lect32::ObjectKind;
using lect32::ObjectState;
using lect32::PageObject;
using lect32::Slot;
using page_test::Bytes;
using page_test::join;
using page_test::slot;
using page_window_test::At;
using page_window_test::Row;
using page_window_test::Target;
using page_window_test::Text;

// What the page's text frame was asked, and the scroll it reports.
struct FrameLog {
    // Each ScrollByCode code, in call order.
    std::vector<int> codes;
    // Each position passed to ScrollTo.
    std::vector<int32_t> scrolledTo;
    // Each point LeftButtonDown received, in the frame's own coordinates.
    std::vector<POINT> presses;
    // The text height GetScroll reports; tests set it, together with visible and position, to
    // place the frame.
    int32_t total = 1000;
    int32_t visible = 200;
    // Kept between 0 and total - visible by move().
    int32_t position = 0;
};

// The frame the view gets for each text frame object, through the factory set in SetUp. It logs
// every call into one shared FrameLog and moves a position within the log's numbers.
class FakeFrame final : public lect32::ObjectTextFrame {
public:
    explicit FakeFrame(FrameLog& log) : log_(log) {}
    void ScrollByCode(int code) override {
        log_.codes.push_back(code);
        // Line steps of 10, page steps of the visible height, the ends.
        const int32_t steps[] = {-10, 10, -log_.visible, log_.visible, -log_.total, log_.total};
        // Codes 0 to 5 are line up, line down, page up, page down, top and bottom; any other code
        // is logged but moves nothing.
        if (code >= 0 && code < 6) move(log_.position + steps[code]);
    }
    void GetScroll(int32_t& total, int32_t& visible, int32_t& position) override {
        total = log_.total;
        visible = log_.visible;
        position = log_.position;
    }
    int ScrollState() override {
        // Bit 2 is set while at the top and bit 4 at or past the last position; both are set when
        // the text is no taller than the frame.
        return (log_.position == 0 ? 2 : 0) | (log_.position >= log_.total - log_.visible ? 4 : 0);
    }
    void ScrollTo(int32_t position) override {
        log_.scrolledTo.push_back(position);
        move(position);
    }
    void LeftButtonDown(POINT at) override { log_.presses.push_back(at); }

private:
    // The position is held between 0 and total - visible, and stays at 0 when the text is no
    // taller than the frame.
    void move(int32_t to) { log_.position = std::clamp<int32_t>(to, 0, std::max(log_.total - log_.visible, 0)); }
    FrameLog& log_;
};

Bytes Link(const lect32::LinkTarget& target) {
    std::array<uint8_t, lect32::LinkTarget::kMaxEncoded> out{};
    // Encode writes at most kMaxEncoded bytes and returns how many it wrote; only those go into
    // slot 1.
    const size_t length = target.Encode(out, false);
    return slot(1, Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)));
}

// A button record whose pictures are all missing: the states paint nothing but still count.
Bytes NoPictures(int16_t disabledPicture = -1) {
    page_test::Fields f;
    // Three state pictures and then the disabled picture, which is -1 unless one is given.
    for (const int p : {-1, -1, -1, int{disabledPicture}}) f.u16(p);
    for (int n = 0; n < 4; ++n) f.u16(-1);
    // Four more -1 entries, then the bytes 1 and 0, all in slot 2.
    f.u8(1).u8(0);
    return slot(2, f.bytes);
}

// The page window receives 9008 with wParam 1 to start the hover timer and 0 to stop it, and 9009
// with the object's index.
constexpr UINT kHoverTimerSwitch = 9008;
constexpr UINT kButtonState = 9009;
// Sent to the page window once for each object command run.
constexpr UINT kStateChanged = 9016;

class ObjectInputTest : public page_window_test::PageWindowFixture {
protected:
    void SetUp() override {
        PageWindowFixture::SetUp();
        // Every text frame the view creates gets a FakeFrame logging into frame_.
        frames_ = [this](HWND) { return std::make_unique<FakeFrame>(frame_); };
        // The page shows a line of text, so points away from the objects land on text.
        Show({{Text("text above the objects")}});
        pageWindow_ = window_;
        // Logging starts here, so told() sees every message the page window gets from now on.
        harness_.logMessages(pageWindow_);
    }
    void TearDown() override {
        // The sounds, the tables of sound file names and folders, and the embedded temp files live
        // in the parts in force, so each test clears them on its way out.
        page_.sounds.Close();
        lect32::StorePartsInForce().soundFileNames.Clear();
        lect32::StorePartsInForce().soundFileNames.folders().Clear();
        lect32::DeleteTempFiles(lect32::PagePartsInForce().embeddedFiles);
        PageWindowFixture::TearDown();
    }
    lect32::RichTextObject& view() { return lect32::PageWindowOf(window_)->View(); }
    lect32::Page& page() { return view().GetPage(); }
    // An object with its slots; its index.
    uint16_t add(PageObject o, const Bytes& slots = {}) {
        // InsertObject gives -1 when it fails, which the EXPECT reports.
        const int i = page().InsertObject(o, slots);
        EXPECT_GE(i, 0);
        return static_cast<uint16_t>(i);
    }
    // 100×80 at (0, 100), to the left of every button, which the tests place from x 150.
    uint16_t frameObject() { return add(page_test::object(0, 100, 100, 80, ObjectKind::TextFrame)); }
    uint16_t button(int16_t x, int command, bool active = true, const Bytes& more = NoPictures()) {
        PageObject o = page_test::object(x, 100, 40, 20, ObjectKind::Button);
        o.active = active ? 1 : 0;
        // Slot 1 holds the link to Target(4, command), and the extra slots follow it.
        return add(o, join({Link(Target(4, static_cast<uint16_t>(command))), more}));
    }
    // A point inside object i, in the view's client coordinates.
    POINT inside(uint16_t i, int dx = 5, int dy = 5) {
        // WindowRect maps the object's page rectangle into the view's client coordinates.
        const RECT r = page().WindowRect(page().Object(i));
        return POINT{r.left + dx, r.top + dy};
    }
    // At packs the point into the lParam, as mouse messages carry it.
    void send(UINT message, POINT at, WPARAM keys = 0) { SendMessageA(view().Window(), message, keys, At(at.x, at.y)); }
    // The pointer there, as the hover timer reads it.
    POINT screen(POINT at) {
        // The hover timer reads the real pointer, whose position is in screen coordinates.
        ClientToScreen(view().Window(), &at);
        return at;
    }
    std::vector<std::pair<UINT, WPARAM>> told(std::initializer_list<UINT> which = {kHoverTimerSwitch, kButtonState}) {
        // Keeps only the page window's messages with the listed ids, with their wParam, in order.
        std::vector<std::pair<UINT, WPARAM>> out;
        for (const auto& m : harness_.messages(pageWindow_)) {
            if (std::find(which.begin(), which.end(), m.message) != which.end()) out.emplace_back(m.message, m.wParam);
        }
        return out;
    }

    FrameLog frame_;
    HWND pageWindow_ = nullptr;
};

TEST_F(ObjectInputTest, AButtonWithoutHotSpotListIsHotSpot255Everywhere) {
    const uint16_t plain = button(150, 109);
    int16_t id = -1;
    // A button with no slot 3 reports 255 at any point inside it.
    EXPECT_TRUE(page().HotSpotAt(plain, 151, 101, id));
    EXPECT_EQ(id, 255);
    // A list of one rectangle (2, 2)-(10, 10): only points in it count.
    const Bytes list = page_test::Fields().u8(0).u16(1).u16(2).u16(2).u16(10).u16(10).u8(0).u8(0).u8(0)
                           .raw(Bytes(7, 0)).u16(-1).u16(0).bytes;
    // The list holds one rectangle, (2, 2)-(10, 10), with a third byte of 0; the next test sets
    // that byte to 1 and puts a link in the seven bytes that follow.
    const uint16_t spotted = button(200, 109, true, join({NoPictures(), slot(3, list)}));
    // (203, 103) is (3, 3) inside the button at (200, 100), within the rectangle; (201, 101) is
    // (1, 1), outside it, so id is left as it was.
    EXPECT_TRUE(page().HotSpotAt(spotted, 203, 103, id));
    EXPECT_EQ(id, 0);
    id = -1;
    EXPECT_FALSE(page().HotSpotAt(spotted, 201, 101, id));
    EXPECT_EQ(id, -1);
}

TEST_F(ObjectInputTest, AHotSpotsLinkIsTheObjectsLinkAtItsPoint) {
    std::array<uint8_t, lect32::LinkTarget::kMaxEncoded> target{};
    // The encoded link must fit the seven bytes the list keeps for it.
    ASSERT_LE(Target(4, 111).Encode(target, false), 7u);
    // One rectangle (2, 2)-(10, 10) linked to command 111; the object's own link is 109.
    const Bytes list = page_test::Fields().u8(0).u16(1).u16(2).u16(2).u16(10).u16(10).u8(0).u8(0).u8(1)
                           .raw(Bytes(target.begin(), target.begin() + 7)).u16(-1).u16(0).bytes;
    const uint16_t b = button(200, 109, true, join({NoPictures(), slot(3, list)}));
    lect32::LinkTarget link;
    ASSERT_TRUE(page().GetObjectLink(b, 203, 103, link, false));
    EXPECT_EQ(link.a, 111) << "the hot spot's";
    EXPECT_FALSE(page().GetObjectLink(b, 201, 101, link, false)) << "beside the hot spot there is no link";
    // With x 0x7FFF the object's own link comes back, whatever the hot spots.
    ASSERT_TRUE(page().GetObjectLink(b, 0x7FFF, 0, link, false));
    EXPECT_EQ(link.a, 109) << "no point: the object's own";
}

TEST_F(ObjectInputTest, OnlyTheCurrentObjectsHandlesReachPastItsEdges) {
    const uint16_t b = button(150, 109);
    const RECT r = page().WindowRect(page().Object(b));
    // The press is four pixels left of an object that is not current, so it hovers nothing and
    // runs no line-down command.
    send(WM_LBUTTONDOWN, POINT{r.left - 4, r.top}, MK_LBUTTON);
    send(WM_LBUTTONUP, POINT{r.left - 4, r.top});
    EXPECT_EQ(page().InputState().hovered, -1) << "4 pixels left of an object that is not current";
    EXPECT_TRUE(frame_.codes.empty());
    page().SetCurrentObject(static_cast<int16_t>(b));
    // PagePoint turns view coordinates back into page coordinates for HitTestObject.
    const POINT p = page().PagePoint(r.left - 3, r.top);
    int part = 0;
    EXPECT_EQ(page().HitTestObject(p.x, p.y, part), b);
    EXPECT_EQ(part, 2) << "the same column is the current object's top-left handle";
    const POINT q = page().PagePoint(r.left - 4, r.top);
    EXPECT_EQ(page().HitTestObject(q.x, q.y, part), -1) << "past the handle's reach";
}

TEST_F(ObjectInputTest, HoverAndPressShowStatesPlaySoundsAndTellThePageWindow) {
    winplat::testing::VirtualMedia media;
    vazazi_test::ScratchFolder folder;
    const int16_t hoverSound = media_test::sound(folder, "najeti.wav", 300);
    const int16_t pressSound = media_test::sound(folder, "stisk.wav", 300);
    // The document's object sounds: none for hover, and pressSound for a press.
    page_.objectSounds = [=] { return lect32::ObjectSounds{-1, pressSound}; };
    frameObject();
    PageObject o = page_test::object(150, 100, 40, 20, ObjectKind::Button);
    o.active = 1;
    // Picture index 7 is what the 9009 message carries in its lParam.
    o.picture = 7;
    o.reserved31 = hoverSound;  // its own hover sound; the press sound is the document's
    const uint16_t b = add(o, join({Link(Target(4, 3)), NoPictures()}));
    // Drops the messages from inserting the objects, so told() sees only those the mouse causes.
    harness_.clearLog();

    send(WM_MOUSEMOVE, inside(b));
    EXPECT_EQ(page().InputState().state, ObjectState::Hover);
    EXPECT_EQ(page().InputState().hotspot, 255);
    send(WM_MOUSEMOVE, inside(b, 6, 6));
    // The first move sends one 9009 with the button's index and one 9008 with 1.
    EXPECT_EQ(told(), (std::vector<std::pair<UINT, WPARAM>>{{kButtonState, b}, {kHoverTimerSwitch, 1}}))
        << "a move that changes nothing tells nothing";
    const auto states = harness_.messages(pageWindow_);
    const auto buttonState = std::find_if(states.begin(), states.end(), [](const auto& m) { return m.message == kButtonState; });
    ASSERT_NE(buttonState, states.end());
    EXPECT_EQ(buttonState->lParam, 7) << "the button's picture index";
    const auto timers = harness_.timers();
    EXPECT_NE(std::find_if(timers.begin(), timers.end(),
                           [&](const auto& t) { return t.window == pageWindow_ && t.id == lect32::PageWindow::kObjectTimer; }),
              timers.end())
        << "9008 started the hover timer";

    // A press on the hovered button makes it pressed and plays the press sound, but its link waits
    // for the release.
    send(WM_LBUTTONDOWN, inside(b), MK_LBUTTON);
    EXPECT_EQ(page().InputState().state, ObjectState::Pressed);
    EXPECT_TRUE(page_window_test::requests.empty()) << "a button's link runs when the press is completed";
    send(WM_LBUTTONUP, inside(b));
    EXPECT_EQ(page().InputState().state, ObjectState::Hover) << "back to hover when let go";
    // The release runs the link Target(4, 3) as request 7010 with 3 and 0.
    EXPECT_EQ(page_window_test::requests, (std::vector<page_window_test::Request>{{7010, 3, 0}}));
    // (2, 2) lies on the text, away from every object, so the hover ends and 9008 with 0 stops the
    // timer.
    send(WM_MOUSEMOVE, POINT{2, 2});
    EXPECT_EQ(page().InputState().hovered, -1);
    EXPECT_EQ(told().back(), (std::pair<UINT, WPARAM>{kHoverTimerSwitch, 0}));

    const std::vector<std::string> log = media.log();
    EXPECT_EQ(media_test::count(log, "open"), 2) << "the hover sound, then the press sound";
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "open najeti.wav 300");
    EXPECT_NE(std::find(log.begin(), log.end(), "open stisk.wav 300"), log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), "open najeti.wav 300"), 1)
        << "no hover sound again on letting go of a pressed object";

    // A press that began on the text and ends over the button is no press of the button.
    send(WM_LBUTTONDOWN, POINT{2, 2}, MK_LBUTTON);
    // The press started on the text, so its release over the button adds no request.
    send(WM_LBUTTONUP, inside(b));
    EXPECT_EQ(page_window_test::requests.size(), 1u);
}

TEST_F(ObjectInputTest, AHeldScrollButtonRepeatsFromTheFourthHoverTick) {
    frameObject();
    const uint16_t b = button(150, 109);
    // The real pointer is placed on the button, and the left button is pressed through the
    // platform and pumped, so the press reaches the view as messages.
    const POINT at = screen(inside(b));
    harness_.mouseMove(at.x, at.y);
    winplat::testing::mouseButton(winplat::host::MouseButton::Left, true);
    harness_.pump();
    ASSERT_EQ(frame_.codes, std::vector<int>{1}) << "the command runs at the press";
    // The counts after each hover tick: ticks 1 to 3 add nothing, and from tick 4 each tick adds
    // one more line down.
    const size_t expected[] = {1, 1, 1, 2, 3, 4};
    for (size_t tick = 0; tick < std::size(expected); ++tick) {
        harness_.advance(lect32::PageWindow::kObjectPeriodMs);
        EXPECT_EQ(frame_.codes.size(), expected[tick]) << "after hover tick " << tick + 1;
    }
    winplat::testing::mouseButton(winplat::host::MouseButton::Left, false);
    harness_.pump();
    const size_t released = frame_.codes.size();
    // Five more periods pass after the release.
    harness_.advance(5 * lect32::PageWindow::kObjectPeriodMs);
    EXPECT_EQ(frame_.codes.size(), released) << "nothing repeats once the button is let go";
    EXPECT_EQ(frame_.codes, std::vector<int>(released, 1)) << "line down each time";
}

TEST_F(ObjectInputTest, LeavingTheObjectEndsItsStateAtTheNextTick) {
    const uint16_t b = button(150, 109);
    const POINT at = screen(inside(b));
    harness_.mouseMove(at.x, at.y);
    ASSERT_EQ(page().InputState().hovered, b);
    // The pointer leaves without a move reaching the view (another window took it).
    SetCursorPos(0, 0);
    // The hover tick reads the pointer, finds it off the object and ends the hover.
    harness_.advance(lect32::PageWindow::kObjectPeriodMs);
    EXPECT_EQ(page().InputState().hovered, -1);
    EXPECT_EQ(told().back(), (std::pair<UINT, WPARAM>{kHoverTimerSwitch, 0}));
}

TEST_F(ObjectInputTest, CommandStatesDisableButtonsByTheirCommand) {
    frameObject();
    // A page button for command 3 with disabled picture 5, which follows states[3].
    const uint16_t history = button(150, 3, true, NoPictures(5));  // a page button
    const uint16_t noDisabledPicture = button(200, 3);
    const uint16_t up = button(250, 108, true, NoPictures(5));
    const uint16_t down = button(300, 109, true, NoPictures(5));
    const uint16_t inactive = button(350, 3, false, NoPictures(5));
    // Set before the update, which clears it because this object takes no mouse.
    page().Lock(inactive)->disabled = 1;
    page().Unlock();
    // Every page button starts enabled, and entry 3 is then turned off.
    lect32::PageButtonStates states = lect32::kAllPageButtonsEnabled;
    states[3] = 0;
    page().UpdateCommandStates(states.data());
    auto disabled = [&](uint16_t i) { return page().Object(i).disabled != 0; };
    EXPECT_TRUE(disabled(history));
    EXPECT_FALSE(disabled(noDisabledPicture)) << "a button without a disabled picture stays";
    // The frame at position 0 sets bit 2 of ScrollState, so line up (108) has nowhere to go.
    EXPECT_TRUE(disabled(up)) << "the frame is at its top";
    EXPECT_FALSE(disabled(down));
    EXPECT_FALSE(disabled(inactive)) << "an object that takes no mouse is never disabled";
    page().UpdateCommandStates(nullptr);
    EXPECT_TRUE(disabled(history)) << "without state bytes a page button keeps its state";
    states[3] = 1;
    // Position 800 is the last one, so ScrollState now sets bit 4.
    frame_.position = frame_.total - frame_.visible;
    page().UpdateCommandStates(states.data());
    EXPECT_FALSE(disabled(history));
    EXPECT_FALSE(disabled(up));
    EXPECT_TRUE(disabled(down)) << "the frame is at its bottom";
}

TEST_F(ObjectInputTest, CommandsRunOnTheNearestTextFrameAndTellThePageWindow) {
    const uint16_t frame = frameObject();
    const uint16_t b = button(150, 111);
    harness_.clearLog();
    // Commands 108 to 113 become codes 0 to 5, in order, on the frame nearest the button; each run
    // sends one 9016.
    for (int command = 108; command <= 113; ++command) page().RunObjectCommand(static_cast<int16_t>(b), command);
    EXPECT_EQ(frame_.codes, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(told({kStateChanged}).size(), 6u);
    // A link in the text runs from the link's own rectangle.
    RECT screenRect = page().WindowRect(page().Object(frame));
    // MapWindowPoints treats the RECT as two POINTs, giving SetLastLinkRect the frame's box in
    // screen coordinates.
    MapWindowPoints(view().Window(), nullptr, reinterpret_cast<POINT*>(&screenRect), 2);
    page().SetLastLinkRect(screenRect);
    // With no object (-1), the nearest frame is sought from the last link's rectangle, here the
    // frame's own.
    page().RunObjectCommand(-1, 109);
    EXPECT_EQ(frame_.codes.back(), 1);
    frame_.codes.clear();
    std::vector<uint16_t> printed;
    page_.textObjectPrinter = [&](lect32::Page&, uint16_t object) {
        printed.push_back(object);
        return true;
    };
    // Command 116 hands the nearest frame to textObjectPrinter; the printer is reset right after,
    // so no later call reaches this lambda.
    page().RunObjectCommand(static_cast<int16_t>(b), 116);
    page_.textObjectPrinter = {};
    EXPECT_EQ(printed, std::vector<uint16_t>{frame});
    EXPECT_TRUE(frame_.codes.empty()) << "printing scrolls nothing";
    EXPECT_TRUE(page().IsObjectCommandEnabled(static_cast<int16_t>(b), 101)) << "no media window near";
}

TEST_F(ObjectInputTest, AClickInATextFrameReachesItRelativeToItsBox) {
    const uint16_t frame = frameObject();
    // The frame receives (7, 9) relative to its box and becomes the current object.
    send(WM_LBUTTONDOWN, inside(frame, 7, 9), MK_LBUTTON);
    ASSERT_EQ(frame_.presses.size(), 1u);
    EXPECT_EQ(frame_.presses[0].x, 7);
    EXPECT_EQ(frame_.presses[0].y, 9);
    EXPECT_EQ(page().GetCurrentObject(), frame);
}

TEST_F(ObjectInputTest, TheCursorFollowsLinksEnlargementsAndDisabledButtons) {
    const uint16_t linked = button(150, 109);
    const uint16_t disabled = button(200, 109);
    page().Lock(disabled)->disabled = 1;
    page().Unlock();
    const uint16_t plain = add(page_test::object(250, 100, 40, 20));
    // The last field, 4, of this slot 2 is the target GetEnlargeTarget returns below.
    const uint16_t enlargeable = add(page_test::object(300, 100, 40, 20),
                                     slot(2, page_test::Fields().u8(0).u16(1000).u8(0).u8(2).u16(4).bytes));
    // The cursors are loaded from the module named lect32.exe.
    page_.cursors.Init(GetModuleHandleA("lect32.exe"), nullptr);
    const HCURSOR link = page_.cursors.Get(lect32::CursorSet::kLinkCursor);
    const HCURSOR normal = page_.cursors.Get(lect32::CursorSet::kNormalCursor);
    const HCURSOR zoom = page_.cursors.Get(lect32::CursorSet::kZoomCursor);
    ASSERT_NE(link, normal);
    ASSERT_NE(zoom, normal);
    const struct {
        uint16_t object;
        HCURSOR cursor;
    } cases[] = {{linked, link}, {disabled, normal}, {enlargeable, zoom}, {plain, normal}, {linked, link}};
    for (const auto& c : cases) {
        const POINT at = inside(c.object);
        // SetCursorAt returns true when an object chose the cursor; at (2, 2) it returns false.
        EXPECT_TRUE(page().SetCursorAt(at.x, at.y));
        EXPECT_EQ(GetCursor(), c.cursor) << "object " << c.object;
    }
    EXPECT_FALSE(page().SetCursorAt(2, 2)) << "no object: the view chooses";
    EXPECT_EQ(page().GetEnlargeTarget(enlargeable), 4);
    EXPECT_EQ(page().GetEnlargeTarget(plain), -1);
}

// Two readers' page windows side by side, each over its own cursor set: a link shows the link
// cursor of the set its window was handed, whichever reader's parts are in force.
TEST_F(ObjectInputTest, TwoPageWindowsEachShowTheCursorsOfTheirOwnSet) {
    const HINSTANCE reader = GetModuleHandleA("lect32.exe");
    // Constructing another PageParts puts its parts in force; neither window's cursor set is this
    // one.
    lect32::PageParts inForce{lect32::StorePartsInForce()};  // a third reader's parts, in force from here on
    page_.cursors.Init(reader, nullptr);
    // Replacing page_'s link cursor makes the two sets' link cursors differ.
    page_.cursors.Set(lect32::CursorSet::kLinkCursor, LoadCursorA(reader, "MAGNIFY_1"));
    lect32::CursorSet otherSet{lect32::StorePartsInForce().documentFileNames, lect32::StorePartsInForce().documentPath};
    otherSet.Init(reader, nullptr);
    // A copy of the first window's params, except for its own cursor set.
    lect32::PageWindowParams otherParams = params_;
    otherParams.page.cursors = &otherSet;
    // The LCNPAGE window class gets its params through the creation parameter.
    const HWND other = CreateWindowExA(0, "LCNPAGE", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                       nullptr, &otherParams);
    ASSERT_NE(other, nullptr);
    lect32::PageWindow& otherWindow = *lect32::PageWindowOf(other);
    // Sizing, showing page 1 and laying out give the other page a view to place objects in.
    otherWindow.OnSize(300, 200);
    ASSERT_TRUE(otherWindow.ShowPage(1, 0));
    otherWindow.View().Layout(nullptr);
    const uint16_t linked = button(150, 109);
    lect32::Page& otherPage = otherWindow.View().GetPage();
    // The same object and link on the other page, so the same point lands on a link in both
    // windows.
    ASSERT_GE(otherPage.InsertObject(page().Object(linked), join({Link(Target(4, 109)), NoPictures()})), 0);
    const HCURSOR own = page_.cursors.Get(lect32::CursorSet::kLinkCursor);
    const HCURSOR others = otherSet.Get(lect32::CursorSet::kLinkCursor);
    ASSERT_NE(own, others);
    ASSERT_NE(inForce.cursors.Get(lect32::CursorSet::kLinkCursor), own) << "the set in force shows neither";
    const POINT at = inside(linked);
    // Two rounds, alternating windows, check that a cursor set by one window does not carry over
    // to the other.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(page().SetCursorAt(at.x, at.y));
        EXPECT_EQ(GetCursor(), own) << "round " << round;
        EXPECT_TRUE(otherPage.SetCursorAt(at.x, at.y));
        EXPECT_EQ(GetCursor(), others) << "round " << round;
    }
    DestroyWindow(other);
}

// A scroller: a picture object 100 high whose thumb picture is 20 high, following the frame.
class ScrollerFollowTest : public ObjectInputTest {
protected:
    uint16_t scroller(int command = 114, int16_t thumbHeight = 20) {
        // A 10-wide, 24-bit image whose height becomes the scroller's thumbLength.
        thumbImage_ = PXLCreateImage(10, thumbHeight, 24);
        char name[] = "thumb.gif";
        // The image goes into the page's cache under the name thumb.gif, and the object uses that
        // cache entry rather than a picture index.
        const uint16_t entry = page_.cache.AddPath(name);
        page_.cache.SetImage(entry, static_cast<uint32_t>(thumbImage_));
        PageObject o = page_test::object(150, 100, 10, 100);
        o.cacheIndex = static_cast<int16_t>(entry);
        // Links to command 114 by default; the stretched-thumb test passes 115.
        return add(o, Link(Target(4, static_cast<uint16_t>(command))));
    }
    PxlImageId thumbImage_ = 0;
};

TEST_F(ScrollerFollowTest, TheThumbStandsWhereTheFormulaPutsIt) {
    frameObject();
    const uint16_t s = scroller();
    const struct {
        int32_t total, visible, position;
        int16_t thumb;
    } cases[] = {
        {1000, 200, 0, 0},    {1000, 200, 400, 40}, {1000, 200, 401, 40}, {1000, 200, 405, 41},
        {1000, 200, 800, 80}, {1000, 200, 900, 80},  // past the end: held at track - thumb
        {200, 200, 0, 0},     {200, 200, 5, 0},      // nothing to scroll: no division by zero
        {1000, 200, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.visible << " " << c.position);
        frame_.total = c.total;
        frame_.visible = c.visible;
        frame_.position = c.position;
        // thumb = MulDiv(position, track - thumbLength, total - visible) = position × 80 / 800,
        // rounded. 405 gives 40.5 → 41 and 401 gives 40. 900 gives 90, held at 80. With total
        // equal to visible the thumb is 0.
        page().UpdateScrollers();
        const lect32::ScrollerRecord r = page().GetScroller(s);
        EXPECT_EQ(r.track, 100);
        EXPECT_EQ(r.thumbLength, 20);
        EXPECT_EQ(r.thumb, c.thumb);
        EXPECT_EQ(r.textHeight, c.total);
        EXPECT_EQ(r.scroll, c.position);
    }
    // UpdateScrollers marks the object as a scroller.
    EXPECT_EQ(page().Object(s).scroller, 1);
}

TEST_F(ScrollerFollowTest, DraggingTheThumbScrollsTheFrame) {
    frameObject();
    const uint16_t s = scroller();
    page().UpdateScrollers();
    // With the thumb at 0 and 20 long it covers the object's y 0 to 19, so (2, 5) is on it.
    const POINT on = inside(s, 2, 5);  // on the thumb at the track's top
    send(WM_LBUTTONDOWN, on, MK_LBUTTON);
    EXPECT_TRUE(page().ThumbDragging());
    send(WM_MOUSEMOVE, POINT{on.x, on.y + 10}, MK_LBUTTON);
    EXPECT_EQ(page().GetScroller(s).thumb, 10);
    ASSERT_EQ(frame_.scrolledTo, std::vector<int32_t>{100}) << "MulDiv(10, 1000 - 200, 100 - 20)";
    send(WM_MOUSEMOVE, POINT{on.x, on.y + 500}, MK_LBUTTON);
    EXPECT_EQ(page().GetScroller(s).thumb, 80) << "held at the end of the track";
    EXPECT_EQ(frame_.scrolledTo.back(), 800);
    send(WM_LBUTTONUP, POINT{on.x, on.y + 500});
    EXPECT_FALSE(page().ThumbDragging());
    // The release also gives up the mouse capture taken for the drag.
    EXPECT_NE(harness_.capture(), view().Window());
    // A press below the thumb pages down, above it pages up.
    frame_.codes.clear();
    // The thumb now covers y 80 to 99, so y 2 is above it: page up, code 2.
    send(WM_LBUTTONDOWN, inside(s, 2, 2), MK_LBUTTON);
    send(WM_LBUTTONUP, inside(s, 2, 2));
    EXPECT_EQ(frame_.codes, std::vector<int>{2});
}

TEST_F(ScrollerFollowTest, AThumbAsLongAsItsTrackCannotBeDragged) {
    frameObject();
    // A 100-high thumb in a 100-high track leaves no room to move.
    const uint16_t s = scroller(114, 100);
    page().UpdateScrollers();
    ASSERT_EQ(page().GetScroller(s).thumbLength, page().GetScroller(s).track);
    const POINT on = inside(s, 2, 50);
    send(WM_LBUTTONDOWN, on, MK_LBUTTON);
    send(WM_MOUSEMOVE, POINT{on.x, on.y + 10}, MK_LBUTTON);
    send(WM_LBUTTONUP, POINT{on.x, on.y + 10});
    // The drag never started, so the thumb stays at 0 and the frame is never scrolled.
    EXPECT_EQ(page().GetScroller(s).thumb, 0);
    EXPECT_TRUE(frame_.scrolledTo.empty());
}

TEST_F(ScrollerFollowTest, AStretchedThumbIsMadeOnceTheFrameHasText) {
    frameObject();
    const uint16_t s = scroller(115);
    // With no text height there is nothing to size the thumb by.
    frame_.total = 0;
    frame_.visible = 200;
    page().UpdateScrollers();
    EXPECT_EQ(page().GetScroller(s).thumbLength, 20) << "no text yet: the picture's own";
    frame_.total = 400;
    page().UpdateScrollers();
    const lect32::ScrollerRecord r = page().GetScroller(s);
    EXPECT_EQ(r.thumbLength, 50) << "MulDiv(100, 200, 400)";
    const int16_t entry = page().Object(s).cacheIndex;
    char path[lect32::FileNameTable::kPathBuffer] = "";
    page_.cache.GetPath(entry, path);
    // The stretched image is stored under a name carrying the object's index, in place of
    // thumb.gif in the same cache entry.
    EXPECT_NE(std::string(path).find("scroller" + std::to_string(s) + ".gif"), std::string::npos) << path;
    const auto stretched = static_cast<PxlImageId>(page_.cache.GetImage(entry));
    EXPECT_EQ(PXLHeight(stretched), 50);
    EXPECT_EQ(PXLWidth(stretched), 10);
    frame_.total = 100;  // shorter than the frame: the thumb is never shorter than its picture
    frame_.position = 0;
    page().UpdateScrollers();
    EXPECT_EQ(page().GetScroller(s).thumbLength, 50) << "made once, when the text came";
}

}  // namespace
