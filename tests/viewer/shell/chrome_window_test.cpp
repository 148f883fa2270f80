// The chrome windows' common base on the headless desktop: a small window whose hooks write what
// they hear, driven by messages and by the mouse. Each message reaches its hook with its point
// (negative ones too) and keys, a press the hook takes holds the mouse until the release or its
// loss, and a window destroyed inside its own hook keeps its object until the hook returns.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chrome_test_support.h"
#include "page/media/window_class.h"
#include "shell/chrome_window.h"
#include "winplat/controls.h"
#include "winplat/draw.h"
#include "winplat/module.h"
#include "winplat/owners.h"
#include "winplat/region.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"

namespace {

using winplat::host::MouseButton;
using winplat::testing::mouseButton;
using winplat::testing::mouseMove;

// A message number of the window class's own, past WM_USER; OnMessage answers it with wParam +
// lParam, so sending 11 and 22 gets 33 back.
constexpr UINT kOwnMessage = WM_USER + 5;
// The colour OnPaint fills with; the paint tests look for it in the window's image to tell the
// hook's drawing from the white put there beforehand.
constexpr COLORREF kPainted = RGB(200, 30, 40);

// One log shared by every HookedWindow and every test; the fixture clears it in MakeWindow, Take
// and TearDown, so each test reads only what its own steps caused.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Formats a point as "x y", so a hook's point can be compared as text, negative values included.
std::string PointText(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// A ChromeWindow whose hooks write what they get to Heard() and answer as the public flags below
// tell them, so a test steers a window and then reads its log.
class HookedWindow : public lect32::ChromeWindow {
public:
    static constexpr const char* kClassName = "ChromeWindowTest";

    explicit HookedWindow(HWND window) : ChromeWindow(window) {}
    // "gone" marks when the object itself is freed, so tests can check it comes after "destroy"
    // and after a hook that destroyed its own window.
    ~HookedWindow() override { Heard().push_back("gone"); }

    bool takePress = false;
    bool destroyInPress = false;
    bool destroyInRelease = false;
    bool setsCursor = false;
    bool excludesLeftHalf = false;
    bool takeKeys = true;
    bool hearsFocus = false;
    bool takeWheel = true;
    // The answer to WM_GETDLGCODE; the message table expects exactly these two flags back.
    UINT dialogKeys = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // The capture as OnRelease saw it, kept so a test can tell whether the mouse was already freed
    // before the hook ran.
    HWND captureInRelease = nullptr;
    bool readyToPaint = true;
    // Read at WM_CREATE, before a test can reach the object.
    static inline bool refuseParts = false;
    bool inBands = false;
    std::vector<RECT> clipBoxes;  // of the device each paint drew on
    // A zero width means no resize; otherwise ReadyToPaint resizes the window to this size before
    // the paint.
    SIZE resizeBeforePaint{};
    // Counts ReadyToPaint calls, so a test can see the check ran once per paint even when it
    // declined.
    int readyCalls = 0;
    std::vector<POINT> cursorPoints;
    // The client rectangle each OnPaint was given, in call order.
    std::vector<RECT> paintedClients;

protected:
    void OnCreate() override { Heard().push_back("create"); }
    void OnDestroy() override { Heard().push_back("destroy"); }
    bool MakeParts() override { return !refuseParts; }
    // Logs the size WM_SIZE brought, so a resize made during creation or during a paint shows up
    // as a "relayout" line.
    void OnRelayout(int width, int height) override {
        Heard().push_back("relayout " + std::to_string(width) + " " + std::to_string(height));
    }
    bool ReadyToPaint() override {
        ++readyCalls;
        // Resizing here sends WM_SIZE before the paint proceeds, which is why the resize test
        // expects "relayout 120 60" and a painted client of 120 x 60.
        if (resizeBeforePaint.cx > 0)
            SetWindowPos(window, nullptr, 0, 0, resizeBeforePaint.cx, resizeBeforePaint.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return readyToPaint;
    }
    void OnPaint(HDC dc, const RECT& client) override {
        paintedClients.push_back(client);
        RECT clip{};
        // The clip box shows which device the hook drew on: the update rectangle when painting in
        // bands, the whole client area through a surface.
        GetClipBox(dc, &clip);
        clipBoxes.push_back(clip);
        const winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(kPainted));
        // In bands: the left half only; the right half is the children's.
        const RECT area = inBands ? RECT{client.left, client.top, client.right / 2, client.bottom} : client;
        FillRect(dc, &area, brush.get());
    }
    bool PaintsInBands() const override { return inBands; }
    void ExcludeFromCopy(HDC screen) override {
        RECT client{};
        GetClientRect(window, &client);
        // ExcludeClipRect's right edge is exclusive, so with a 200-wide client the columns 0 to 99
        // are spared from the copy and column 100 onwards is copied.
        if (excludesLeftHalf) ExcludeClipRect(screen, 0, 0, client.right / 2, client.bottom);
    }
    // The press log carries point, keys and a " double" suffix, so one line tells a double click
    // from a single one.
    bool OnPress(POINT point, UINT keys, bool doubleClick) override {
        Heard().push_back("press " + PointText(point) + " keys " + std::to_string(keys) + (doubleClick ? " double" : ""));
        if (destroyInPress) {
            DestroyWindow(window);
            // The object outlives its window until this hook returns.
            Heard().push_back("press still here, holding " + std::to_string(HoldsPress()));
        }
        // Returning true takes the press, and the base class then holds the mouse; false leaves
        // the mouse free.
        return takePress;
    }
    void OnMove(POINT point, UINT keys) override {
        Heard().push_back("move " + PointText(point) + " keys " + std::to_string(keys));
    }
    void OnRelease(POINT point, UINT keys) override {
        // Read before anything else in the hook, so it records the capture exactly as the base
        // class left it on entry.
        captureInRelease = GetCapture();
        Heard().push_back("release " + PointText(point) + " keys " + std::to_string(keys));
        if (destroyInRelease) {
            DestroyWindow(window);
            // Still able to write after DestroyWindow, showing the object lives until the hook
            // returns.
            Heard().push_back("release still here");
        }
    }
    void OnCaptureLost() override { Heard().push_back("lost"); }
    bool OnCursor(POINT point) override {
        cursorPoints.push_back(point);
        // Sets the cross only when asked; when the hook declines, the cursor test expects the
        // arrow instead.
        if (setsCursor) SetCursor(LoadCursorA(nullptr, IDC_CROSS));
        return setsCursor;
    }
    bool OnKey(UINT key) override {
        Heard().push_back("key " + std::to_string(key));
        // The answer decides whether the key counts as taken; in the wheel test, keys are taken or
        // not together with the wheel.
        return takeKeys;
    }
    // Only when asked: the window destroyed with the focus also hears it go.
    void OnFocus(bool gained) override {
        if (hearsFocus) Heard().push_back(gained ? "focus came" : "focus went");
    }
    void OnTimer(UINT_PTR id) override { Heard().push_back("timer " + std::to_string(id)); }
    void OnScroll(int bar, int code, int position) override {
        // Anything other than the two scroll bars is logged as "scroll? ", so a wrong bar shows up
        // in the text.
        Heard().push_back(std::string(bar == SB_VERT ? "vscroll " : bar == SB_HORZ ? "hscroll " : "scroll? ") +
                          std::to_string(code) + " " + std::to_string(position));
    }
    bool OnWheel(int delta) override {
        Heard().push_back("wheel " + std::to_string(delta));
        return takeWheel;
    }
    void OnRightPress(POINT point, UINT keys) override {
        Heard().push_back("right " + PointText(point) + " keys " + std::to_string(keys));
    }
    UINT DialogKeys() override { return dialogKeys; }
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // WM_SETTEXT is only logged and falls through as nullopt, so the default handling still
        // stores the text.
        if (message == WM_SETTEXT) Heard().push_back("message settext");
        // Every other message gets nullopt, leaving it to the base class.
        if (message != kOwnMessage) return std::nullopt;
        Heard().push_back("message " + std::to_string(wParam) + " " + std::to_string(lParam));
        return static_cast<LRESULT>(wParam + lParam);
    }
};

class ChromeWindowTest : public ::testing::Test {
protected:
    // The window's screen position; being a WS_POPUP with no border, its client origin is this
    // same point, so PressAt and ReleaseAt just add it to client points.
    static constexpr POINT kOrigin{100, 120};

    void SetUp() override {
        // The class must be registered before Make, since both windows are created from it by
        // name.
        ASSERT_TRUE(lect32::RegisterClassOnce(lect32::ChromeWindowClass<HookedWindow>(GetModuleHandleA(nullptr))));
        // A second window of the same class, away from the first, that can take the capture or
        // receive a rebound object.
        other_ = Make(500, 500, 50, 50);
        MakeWindow();
    }

    static HWND Make(int x, int y, int width, int height) {
        const HWND made = CreateWindowExA(0, HookedWindow::kClassName, "", WS_POPUP | WS_VISIBLE, x, y, width, height,
                                          nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(made, nullptr);
        return made;
    }

    // The window under test, 200 x 100 at kOrigin; what it heard so far forgotten.
    void MakeWindow() {
        // The window is created last, and its creation messages are pumped and then forgotten, so
        // each test starts from an empty log.
        window_ = Make(kOrigin.x, kOrigin.y, 200, 100);
        harness_.pump();
        Heard().clear();
    }

    void TearDown() override {
        // Frees a capture a test left behind before the windows go, so the next test's presses
        // start free.
        if (GetCapture()) ReleaseCapture();
        for (HWND w : {window_, other_}) {
            // IsWindow skips windows a test already destroyed, such as those destroyed inside
            // their own hooks.
            if (IsWindow(w)) DestroyWindow(w);
        }
        Heard().clear();
    }

    HookedWindow& Hooks() const {
        // The object bound to window_; tests reach its flags and records through this reference.
        const auto state = lect32::StateOf<HookedWindow>(window_);
        EXPECT_NE(state, nullptr);
        return *state;
    }

    // What the hooks heard since the last call, the cursor's moves without a button left out.
    static std::vector<std::string> Take() {
        std::vector<std::string> heard;
        for (const std::string& h : Heard()) {
            // Only lines starting "move" that contain "keys 0" are dropped, so a move with a
            // button down, such as "move -5 -7 keys 1", is kept.
            if (h.rfind("move", 0) != 0 || h.find("keys 0") == std::string::npos) heard.push_back(h);
        }
        Heard().clear();
        return heard;
    }

    // Moves the mouse there first, so the press lands at that client point; the move it causes has
    // no button down and is left out by Take.
    void PressAt(int x, int y) {
        mouseMove(kOrigin.x + x, kOrigin.y + y);
        mouseButton(MouseButton::Left, true);
        harness_.pump();
    }

    // The move here still has the button down, which is why logs show a "move ... keys 1" just
    // before each release.
    void ReleaseAt(int x, int y) {
        mouseMove(kOrigin.x + x, kOrigin.y + y);
        mouseButton(MouseButton::Left, false);
        harness_.pump();
    }

    winplat::test::Harness harness_;
    HWND window_ = nullptr;
    HWND other_ = nullptr;
};

TEST_F(ChromeWindowTest, EachMessageReachesItsHookWithItsPointAndKeys) {
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
        std::vector<std::string> heard;
    };
    // Each case sends one message and checks the answer and the log. For example
    // MK_LBUTTON|MK_SHIFT is 1 + 4 = 5; MAKELPARAM(-3, -4) comes back as -3 -4, so the halves are
    // read as signed; WM_SIZE's 65535 stays 65535, so sizes are read unsigned; a thumb position of
    // 0xFFFE comes back as -2.
    const std::vector<Case> cases = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, -4), 0, {"press -3 -4 keys 5"}},
        {WM_LBUTTONDBLCLK, MK_LBUTTON | MK_CONTROL, MAKELPARAM(7, 9), 0, {"press 7 9 keys 9 double"}},
        {WM_MOUSEMOVE, MK_CONTROL, MAKELPARAM(-32768, 32767), 0, {"move -32768 32767 keys 8"}},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, -1), 0, {"move 0 -1 keys 1"}},
        {WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(12, -1), 0, {"release 12 -1 keys 4"}},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 20), 0, {"relayout 300 20"}},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(65535, 0), 0, {"relayout 65535 0"}},
        {kOwnMessage, 11, 22, 33, {"message 11 22"}},
        {WM_ERASEBKGND, 0, 0, 1, {}},
        {WM_CAPTURECHANGED, 0, 0, 0, {}},
        {WM_KEYDOWN, VK_DOWN, 1, 0, {"key 40"}},
        {WM_SETFOCUS, 0, 0, 0, {"focus came"}},
        {WM_KILLFOCUS, 0, 0, 0, {"focus went"}},
        {WM_TIMER, 7, 0, 0, {"timer 7"}},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0xFFFE), 0, 0, {"vscroll 5 -2"}},
        {WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0, 0, {"vscroll 1 0"}},
        {WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 300), 0, 0, {"hscroll 4 300"}},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-120)), MAKELPARAM(150, 160), 0, {"wheel -120"}},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0, 0, {"wheel 240"}},
        {RegisterWindowMessageA("MSWHEEL_ROLLMSG"), static_cast<WPARAM>(-360), 0, 0, {"wheel -360"}},
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(-2, 5), 0, {"right -2 5 keys 10"}},
        {WM_GETDLGCODE, VK_TAB, 0, DLGC_WANTARROWS | DLGC_WANTCHARS, {}},
    };
    // Set before the loop so the focus cases are heard; the other hooks log regardless.
    Hooks().hearsFocus = true;
    for (const Case& c : cases) {
        // Drops anything left over, so each case is compared only with what its own message
        // produced.
        Take();
        EXPECT_EQ(SendMessageA(window_, c.message, c.wParam, c.lParam), c.answer) << c.message;
        EXPECT_EQ(Take(), c.heard) << c.message;
    }
}

// A wheel turn the window does not take goes on to its parent, as every window's does; one it
// takes stays. A key it does not take, and the older wheel message, get the default answer.
TEST_F(ChromeWindowTest, AWheelTurnNotTakenGoesOnToTheParent) {
    // Static, so that the lambda below needs no capture and can therefore convert to the plain
    // function pointer that lpfnWndProc takes.
    static int parentTurns = 0;
    const auto parentProcedure = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_MOUSEWHEEL) ++parentTurns;
        return DefWindowProcA(w, m, wp, lp);
    };
    WNDCLASSA parentClass{};
    parentClass.lpfnWndProc = parentProcedure;
    parentClass.hInstance = GetModuleHandleA(nullptr);
    parentClass.lpszClassName = "ChromeWindowTestParent";
    RegisterClassA(&parentClass);
    const HWND parent = CreateWindowExA(0, "ChromeWindowTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr,
                                        nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    // A child of that parent, so a wheel turn it declines has a parent to go on to.
    const HWND child = CreateWindowExA(0, HookedWindow::kClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent,
                                       nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    HookedWindow& hooks = *lect32::StateOf<HookedWindow>(child);
    const UINT rolled = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    // First taken, then declined: only the declined WM_MOUSEWHEEL raises parentTurns, from 0 to 1,
    // and the registered message and the key leave it at 1.
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken);
        hooks.takeWheel = taken;
        hooks.takeKeys = taken;
        parentTurns = 0;
        Take();
        SendMessageA(child, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
        EXPECT_EQ(parentTurns, taken ? 0 : 1);
        SendMessageA(child, rolled, 3, 0);
        SendMessageA(child, WM_KEYDOWN, VK_NEXT, 0);
        // All three hooks hear their message whether or not they take it; only what happens
        // afterwards differs.
        EXPECT_EQ(Take(), (std::vector<std::string>{"wheel 120", "wheel 3", "key 34"}));
        EXPECT_EQ(parentTurns, taken ? 0 : 1) << "the older message is not passed on";
    }
    // Destroying the parent also destroys the child with it.
    DestroyWindow(parent);
}

TEST_F(ChromeWindowTest, CreationAndDestructionReachTheirHooksAndTheObjectGoesWithTheWindow) {
    const HWND made = CreateWindowExA(0, HookedWindow::kClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(made, nullptr);
    // Creation runs OnCreate, and then WM_SIZE reports the 10 x 10 size before CreateWindowExA
    // returns.
    EXPECT_EQ(Take(), (std::vector<std::string>{"create", "relayout 10 10"}));
    DestroyWindow(made);
    // The window's destruction reaches OnDestroy first, then the object is freed; afterwards
    // StateOf finds nothing for the handle.
    EXPECT_EQ(Take(), (std::vector<std::string>{"destroy", "gone"}));
    EXPECT_EQ(lect32::StateOf<HookedWindow>(made), nullptr);
}

TEST_F(ChromeWindowTest, AWindowWhosePartsCannotBeMadeIsNotMadeAndItsObjectGoes) {
    // Set only around this one creation and reset at once, before any assertion can end the test,
    // so later windows are made normally.
    HookedWindow::refuseParts = true;
    const HWND made = CreateWindowExA(0, HookedWindow::kClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    HookedWindow::refuseParts = false;
    EXPECT_EQ(made, nullptr);
    const std::vector<std::string> heard = Take();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "create");
    // Only the ends are checked: the refused creation still began with OnCreate, and the object
    // was freed with the window.
    EXPECT_EQ(heard.back(), "gone") << "the object goes with the refused window";
}

TEST_F(ChromeWindowTest, MessagesNoHookAnswersGetTheDefaultAnswer) {
    // SetWindowTextA sends WM_SETTEXT; OnMessage logs it but leaves the answer to the default.
    ASSERT_TRUE(SetWindowTextA(window_, "Obsah"));
    EXPECT_EQ(Take(), std::vector<std::string>{"message settext"});
    char text[16] = {};
    // 5 is the length of "Obsah"; the default handling stored it.
    EXPECT_EQ(GetWindowTextA(window_, text, sizeof text), 5);
    EXPECT_STREQ(text, "Obsah");
}

TEST_F(ChromeWindowTest, ThePaintHookDrawsTheWholeClientAreaAndTheCopySparesWhatItExcludes) {
    // Whitens the client directly on the screen first, so any red in the image afterwards came
    // from this paint; FALSE asks for no erase, and UpdateWindow paints at once.
    const auto paintAndLook = [&](bool excludeLeftHalf) {
        HDC screen = GetDC(window_);
        const winplat::GdiObject<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
        const RECT all{0, 0, 200, 100};
        FillRect(screen, &all, white.get());
        ReleaseDC(window_, screen);
        Hooks().excludesLeftHalf = excludeLeftHalf;
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
        return harness_.windowImage(window_, true);
    };
    // Accepts kPainted's red, green and blue in either byte order, so the check does not depend on
    // how the image lays out a pixel.
    const auto red = [](uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xC81E28 || (pixel & 0xFFFFFF) == 0x281EC8; };
    const winplat::test::Image whole = paintAndLook(false);
    // Opposite corners of the 200 x 100 client: the hook covered the whole area.
    EXPECT_TRUE(red(whole.at(0, 0)));
    EXPECT_TRUE(red(whole.at(199, 99)));
    ASSERT_FALSE(Hooks().paintedClients.empty());
    EXPECT_EQ(Hooks().paintedClients.back(), (RECT{0, 0, 200, 100}));
    const winplat::test::Image half = paintAndLook(true);
    // Column 99 is the last spared by ExcludeFromCopy, and column 100 the first copied.
    EXPECT_FALSE(red(half.at(99, 50))) << "excluded";
    EXPECT_TRUE(red(half.at(100, 50)));
}

TEST_F(ChromeWindowTest, AWindowPaintingInBandsDrawsOnTheScreenClippedToTheUpdateAndLeavesTheRest) {
    const auto red = [](uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xC81E28 || (pixel & 0xFFFFFF) == 0x281EC8; };
    HDC screen = GetDC(window_);
    const winplat::GdiObject<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
    const RECT all{0, 0, 200, 100};
    FillRect(screen, &all, white.get());
    ReleaseDC(window_, screen);
    Hooks().inBands = true;
    Hooks().paintedClients.clear();
    Hooks().clipBoxes.clear();
    // Only part of the client is made invalid, so the clip box and the pixels can show whether
    // drawing stayed inside it.
    const RECT update{10, 20, 150, 60};
    InvalidateRect(window_, &update, FALSE);
    UpdateWindow(window_);
    ASSERT_EQ(Hooks().paintedClients.size(), 1u);
    EXPECT_EQ(Hooks().paintedClients.front(), all) << "the hook still hears the whole client area";
    EXPECT_EQ(Hooks().clipBoxes.front(), update) << "the screen's device, clipped to the update";
    const winplat::test::Image image = harness_.windowImage(window_, true);
    // Inside the update and in the left half the bands hook fills: red. Columns from 100 on and
    // row 60 lie outside either the filled half or the update, whose right and bottom edges are
    // exclusive.
    EXPECT_TRUE(red(image.at(10, 20)));
    EXPECT_TRUE(red(image.at(99, 59)));
    EXPECT_EQ(image.at(9, 20) & 0xFFFFFF, 0xFFFFFFu) << "outside the update";
    EXPECT_EQ(image.at(10, 60) & 0xFFFFFF, 0xFFFFFFu) << "outside the update";
    EXPECT_EQ(image.at(100, 20) & 0xFFFFFF, 0xFFFFFFu) << "what the bands leave is not overdrawn";
    EXPECT_EQ(image.at(149, 59) & 0xFFFFFF, 0xFFFFFFu) << "what the bands leave is not overdrawn";
    // Through a surface, the device is the whole surface's.
    Hooks().inBands = false;
    Hooks().clipBoxes.clear();
    InvalidateRect(window_, &update, FALSE);
    UpdateWindow(window_);
    ASSERT_EQ(Hooks().clipBoxes.size(), 1u);
    EXPECT_EQ(Hooks().clipBoxes.front(), all);
}

TEST_F(ChromeWindowTest, APaintNotReadyLeavesTheScreenAsItWasAndItsAreaValidated) {
    const auto whiteThenPaint = [&] {
        HDC screen = GetDC(window_);
        const winplat::GdiObject<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
        const RECT all{0, 0, 200, 100};
        FillRect(screen, &all, white.get());
        ReleaseDC(window_, screen);
        // Resets the counters so each round counts only its own paint.
        Hooks().readyCalls = 0;
        Hooks().paintedClients.clear();
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
        return harness_.windowImage(window_, true);
    };
    Hooks().readyToPaint = false;
    const winplat::test::Image held = whiteThenPaint();
    // The check ran once and declined, so OnPaint was never called and the white stayed.
    EXPECT_EQ(Hooks().readyCalls, 1);
    EXPECT_TRUE(Hooks().paintedClients.empty());
    EXPECT_EQ(held.at(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(held.at(199, 99) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_FALSE(GetUpdateRect(window_, nullptr, FALSE)) << "no paint is asked for again";
    // Told to paint outside the update machinery, which would validate after it: the window
    // validates by itself.
    InvalidateRect(window_, nullptr, FALSE);
    // A WM_PAINT sent directly, not produced by UpdateWindow.
    SendMessageA(window_, WM_PAINT, 0, 0);
    EXPECT_TRUE(Hooks().paintedClients.empty());
    EXPECT_FALSE(GetUpdateRect(window_, nullptr, FALSE)) << "validated by the window itself";
    Hooks().readyToPaint = true;
    const winplat::test::Image painted = whiteThenPaint();
    // Once ready, the same single check lets exactly one paint through, and the corner is no
    // longer white.
    EXPECT_EQ(Hooks().readyCalls, 1);
    EXPECT_EQ(Hooks().paintedClients.size(), 1u);
    EXPECT_NE(painted.at(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

// A window that lays itself out on its first paint (a drop-down sized to its items) resizes
// before the surface is made, so the paint covers the new size.
TEST_F(ChromeWindowTest, TheHookBeforeThePaintMayResizeTheWindowAndThePaintCoversItsNewSize) {
    // Resizes from 200 x 100 down to 120 x 60 inside ReadyToPaint.
    Hooks().resizeBeforePaint = {120, 60};
    Hooks().paintedClients.clear();
    Take();
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    ASSERT_FALSE(Hooks().paintedClients.empty());
    EXPECT_EQ(Hooks().paintedClients.size(), 1u);
    // The paint was given the new client area, not the one the window had when the paint was asked
    // for.
    EXPECT_EQ(Hooks().paintedClients.front(), (RECT{0, 0, 120, 60}));
    EXPECT_EQ(Take(), std::vector<std::string>{"relayout 120 60"});
}

// An object kept across windows (a pane made again with each dock) answers for the one it is
// bound to; a press held in the old one does not follow it.
class KeptWindow : public lect32::ChromeWindow {
public:
    using ChromeWindow::Rebind;

protected:
    // Takes every press, so a press handed to it through Handle holds the mouse.
    bool OnPress(POINT /*point*/, UINT /*keys*/, bool /*doubleClick*/) override { return true; }
};

TEST_F(ChromeWindowTest, AnObjectKeptAcrossWindowsAnswersForTheOneItIsBoundTo) {
    KeptWindow kept;
    // A default-made object is bound to no window until Rebind.
    EXPECT_EQ(kept.window, nullptr);
    kept.Rebind(window_);
    EXPECT_EQ(kept.window, window_);
    // Handle is called directly, not through a message, yet the taken press captures the window
    // the object is bound to.
    kept.Handle(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    EXPECT_TRUE(kept.HoldsPress());
    EXPECT_EQ(harness_.capture(), window_);
    // Rebinding forgets the held press, but the capture stays with the old window.
    kept.Rebind(other_);
    EXPECT_EQ(kept.window, other_);
    EXPECT_FALSE(kept.HoldsPress());
    // The release in the new window frees nothing it did not take.
    kept.Handle(WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    // Still window_: the release in the new window did not free the old window's capture.
    EXPECT_EQ(harness_.capture(), window_);
    kept.Handle(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    // A press taken in the new window captures it, and its release frees it, leaving no capture.
    EXPECT_EQ(harness_.capture(), other_);
    kept.Handle(WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    EXPECT_EQ(harness_.capture(), nullptr);
}

TEST_F(ChromeWindowTest, TheCursorHookHearsTheClientPointAndItsCursorWins) {
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    ASSERT_NE(arrow, cross);
    struct Case {
        bool sets;
        POINT at;
        const char* heard;
    };
    // Two cases set the cross and one leaves it to the default; (0, 99) and (199, 0) are corners
    // of the 200 x 100 client, so the hook gets client points right up to the edges.
    for (const Case& c : {Case{false, {5, 6}, "5 6"}, Case{true, {0, 99}, "0 99"}, Case{true, {199, 0}, "199 0"}}) {
        Hooks().setsCursor = c.sets;
        Hooks().cursorPoints.clear();
        // Cleared first, so GetCursor afterwards shows only what this move set.
        SetCursor(nullptr);
        mouseMove(kOrigin.x + c.at.x, kOrigin.y + c.at.y);
        harness_.pump();
        ASSERT_FALSE(Hooks().cursorPoints.empty()) << c.heard;
        EXPECT_EQ(PointText(Hooks().cursorPoints.back()), c.heard);
        EXPECT_EQ(GetCursor(), c.sets ? cross : arrow) << c.heard;
    }
    // Another window's question, and the frame's, are not the client area's.
    Hooks().cursorPoints.clear();
    // The wParam names a different window, and the second message reports a caption hit; neither
    // is a client-area question, so the hook must hear neither.
    SendMessageA(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(other_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    SendMessageA(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
    EXPECT_TRUE(Hooks().cursorPoints.empty());
}

TEST_F(ChromeWindowTest, ATakenPressHoldsTheMouseUntilItsReleaseWhichFreesItFirst) {
    Hooks().takePress = true;
    PressAt(10, 20);
    EXPECT_EQ(harness_.capture(), window_);
    EXPECT_TRUE(Hooks().HoldsPress());
    // Held, the mouse left of and above the window still reaches it.
    mouseMove(kOrigin.x - 5, kOrigin.y - 7);
    harness_.pump();
    ReleaseAt(-6, -8);
    // The moves keep "keys 1" because the button is down; the release reports keys 0 since the
    // button is already up.
    EXPECT_EQ(Take(), (std::vector<std::string>{"press 10 20 keys 1", "move -5 -7 keys 1", "move -6 -8 keys 1",
                                                "release -6 -8 keys 0"}));
    EXPECT_EQ(Hooks().captureInRelease, nullptr) << "free before the release hook runs";
    EXPECT_EQ(harness_.capture(), nullptr);
    EXPECT_FALSE(Hooks().HoldsPress());
}

TEST_F(ChromeWindowTest, APressNotTakenLeavesTheMouseFree) {
    PressAt(10, 20);
    // The hook answered false, so no capture was taken.
    EXPECT_EQ(harness_.capture(), nullptr);
    EXPECT_FALSE(Hooks().HoldsPress());
    ReleaseAt(10, 20);
    // The first move came from PressAt before the button went down and is filtered out; this one
    // is ReleaseAt's, made with the button still down.
    EXPECT_EQ(Take(), (std::vector<std::string>{"press 10 20 keys 1", "move 10 20 keys 1", "release 10 20 keys 0"}));
}

TEST_F(ChromeWindowTest, ACaptureTakenAwayEndsThePressOnceAndTheReleaseLeavesItsTaker) {
    struct Case {
        const char* what;
        bool otherTakes;  // else the mode is cancelled
    };
    // Two ways the held mouse can be lost: another window takes the capture, or WM_CANCELMODE
    // cancels the mode and frees it.
    for (const Case& c : {Case{"another window captures", true}, Case{"the mode is cancelled", false}}) {
        Hooks().takePress = true;
        PressAt(10, 20);
        ASSERT_EQ(harness_.capture(), window_) << c.what;
        // Drops the press's lines, so only the loss is compared.
        Take();
        const HWND taker = c.otherTakes ? other_ : nullptr;
        if (c.otherTakes) {
            SetCapture(other_);
        } else {
            SendMessageA(window_, WM_CANCELMODE, 0, 0);
        }
        // The loss is heard once and ends the held press, whatever took the capture away.
        EXPECT_EQ(Take(), std::vector<std::string>{"lost"}) << c.what;
        EXPECT_FALSE(Hooks().HoldsPress()) << c.what;
        EXPECT_EQ(harness_.capture(), taker) << c.what;
        // The release goes where the mouse is held now; told to this window, it frees nothing.
        SendMessageA(window_, WM_LBUTTONUP, 0, MAKELPARAM(10, 20));
        EXPECT_EQ(Take(), std::vector<std::string>{"release 10 20 keys 0"}) << c.what;
        EXPECT_EQ(harness_.capture(), taker) << c.what;
        if (taker) ReleaseCapture();
        // Lifts the real button and drops the log, so the next case starts with the mouse up.
        mouseButton(MouseButton::Left, false);
        harness_.pump();
        Take();
    }
}

TEST_F(ChromeWindowTest, AWindowDestroyedInsideItsPressHookKeepsItsObjectUntilTheHookReturns) {
    // Not taken and taken; in both, the window destroyed inside the hook leaves no capture behind.
    for (const bool take : {false, true}) {
        Hooks().takePress = take;
        Hooks().destroyInPress = true;
        PressAt(10, 20);
        EXPECT_FALSE(IsWindow(window_));
        // "holding 0" is read inside the hook, before its answer is known, so it is 0 even when
        // the press will be taken.
        EXPECT_EQ(Take(), (std::vector<std::string>{"press 10 20 keys 1", "destroy", "press still here, holding 0", "gone"}))
            << take;
        EXPECT_EQ(harness_.capture(), nullptr) << take;
        mouseButton(MouseButton::Left, false);
        harness_.pump();
        // The old window is gone, so a fresh window_ is made for the next round and for TearDown.
        MakeWindow();
    }
}

TEST_F(ChromeWindowTest, AWindowDestroyedInsideItsReleaseHookHasLetTheMouseGoFirst) {
    Hooks().takePress = true;
    Hooks().destroyInRelease = true;
    PressAt(10, 20);
    ASSERT_EQ(harness_.capture(), window_);
    // The press is held until here; the release frees the mouse before the hook runs and destroys
    // the window.
    ReleaseAt(11, 21);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_EQ(Take(), (std::vector<std::string>{"press 10 20 keys 1", "move 11 21 keys 1", "release 11 21 keys 0",
                                                "destroy", "release still here", "gone"}));
    // The destroyed window leaves no capture behind.
    EXPECT_EQ(harness_.capture(), nullptr);
}

}  // namespace
