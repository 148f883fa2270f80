// The application: forms in the order made, the first the main one; the hook that sees every
// message before dispatch; processing waiting messages; the screen and the mouse; the wheel.
#include <algorithm>
#include <string>
#include <vector>

#include "forms_fixture.h"

namespace {

using namespace winforms;
using formstest::FormsTest;
using winplat::test::kCtrl;
using winplat::test::kNoModifiers;

// Forms(i) counts from 0 in the order the forms were made, so the first form made is both Forms(0)
// and the main form.
TEST_F(FormsTest, FormsAreKeptInTheOrderMadeAndTheFirstIsTheMainForm) {
    std::vector<std::string> created;
    Form& first = app->CreateForm<Form>();
    Form& second = app->CreateForm<Form>();
    Form& third = app->CreateForm<Form>();
    EXPECT_EQ(app->FormCount(), 3u);
    EXPECT_EQ(app->MainForm(), &first);
    EXPECT_EQ(&app->Forms(1), &second);
    EXPECT_EQ(&app->Forms(2), &third);
    // Default names are numbered from 1 by the order of making, so the third form made is Form3.
    EXPECT_EQ(first.Name(), "Form1");
    EXPECT_EQ(third.Name(), "Form3");
    EXPECT_FALSE(first.Visible()) << "made hidden";
}

TEST_F(FormsTest, TheHookSeesEachMessageFirstAndMayKeepItFromItsWindow) {
    Form& form = plainForm();
    std::vector<UINT> seen;
    int clicks = 0;
    form.OnClick = [&](Component&) { ++clicks; };
    // The hook logs every message it is shown, so seen records what the loop pumped. It marks only
    // the button release as handled, which keeps that one message from the form.
    app->OnMessage = [&](MSG& message, bool& handled) {
        seen.push_back(message.message);
        handled = message.message == WM_LBUTTONUP;
    };
    // Only this posted message is waiting, so one ProcessMessages call shows the hook exactly one
    // message.
    PostMessageA(form.Handle(), WM_USER + 7, 0, 0);
    app->ProcessMessages();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], static_cast<UINT>(WM_USER + 7));
    // A click through the application's loop: the release is kept from the form, so no click.
    winplat::testing::mouseMove(50, 50);
    winplat::testing::mouseButton(winplat::host::MouseButton::Left, true);
    winplat::testing::mouseButton(winplat::host::MouseButton::Left, false);
    app->ProcessMessages();
    // The press still got through (checked below), so a click needs the release to reach the form.
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_LBUTTONDOWN)), seen.end());
    // With no hook left, every message goes to its window again.
    app->OnMessage = nullptr;
    // Moving the clock on keeps this press from pairing with the earlier one as a double click.
    h.advance(1000);  // no double click
    winplat::testing::mouseButton(winplat::host::MouseButton::Left, true);
    winplat::testing::mouseButton(winplat::host::MouseButton::Left, false);
    app->ProcessMessages();
    EXPECT_EQ(clicks, 1);
}

// Run returns only once the main form closes, so the timer is what closes it after 10 ms and lets
// the test go on.
TEST_F(FormsTest, ClosingTheMainFormEndsRun) {
    Form& main = app->CreateForm<Form>();
    Timer& timer = main.Add<Timer>();
    timer.SetInterval(10);
    timer.SetOnTimer([&](Component&) { main.Close(); });
    app->Run();
    EXPECT_TRUE(app->Terminated());
    EXPECT_FALSE(main.Visible());
}

// The fixture's screen is 640 by 480 at 96 pixels an inch.
TEST_F(FormsTest, TheScreenAndTheMouse) {
    EXPECT_EQ(Screen::Width(), 640);
    EXPECT_EQ(Screen::Height(), 480);
    EXPECT_EQ(Screen::PixelsPerInch(), 96);
    Mouse::SetCursorPos({123, 45});
    EXPECT_EQ(Mouse::CursorPos().x, 123);
    EXPECT_EQ(Mouse::CursorPos().y, 45);
    Form& form = plainForm();
    // ActiveForm maps the active window's handle back to the form that owns it.
    SetActiveWindow(form.Handle());
    EXPECT_EQ(Screen::ActiveForm(), &form);
}

TEST_F(FormsTest, TheScreensCursorShowsOverEveryControl) {
    Form& form = plainForm();
    PaintBox& box = form.Add<PaintBox>();
    box.SetBounds(0, 0, 100, 100);
    box.SetCursor(Cursor::Cross);
    box.SetParent(&form);
    h.mouseMove(50, 50);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_CROSS));
    h.mouseMove(250, 150);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW)) << "beside the paint box: the form's class cursor";
    // A screen cursor other than Default takes precedence over each control's own cursor. It shows
    // on the next mouse move, which is why the pointer moves by one pixel next.
    Screen::SetCursor(Cursor::HourGlass);
    h.mouseMove(50, 51);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    // The screen cursor is static state, so it goes back to Default, which lets controls show
    // their own cursors again.
    Screen::SetCursor(Cursor::Default);
}

// Each case gives a wheel delta and the modifier keys held during the turn. The expected text has
// the form "name delta letters x,y", and with no keys held the letters part is empty, leaving two
// spaces.
struct WheelCase {
    const char* what;
    int delta;
    unsigned modifiers;
    const char* expected;
};

TEST_F(FormsTest, TheWheelReachesTheFormOfTheFocusedControl) {
    Form& form = plainForm();
    Edit& edit = form.Add<Edit>();
    edit.SetParent(&form);
    // The edit has the focus while the pointer rests elsewhere on the form. The wheel still
    // reaches the form that holds the focused control.
    edit.SetFocus();
    // Pumping lets the focus change take effect before any wheel input arrives.
    h.pump();
    std::string seen;
    form.OnMouseWheel = [&](Component& s, ShiftState shift, int delta, POINT at, bool&) {
        seen = s.Name() + " " + std::to_string(delta) + " " + formstest::letters(shift) + " " + std::to_string(at.x) +
               "," + std::to_string(at.y);
    };
    form.SetName("Form1");
    // The point the handler receives is this pointer position, 200,150, in every case.
    h.mouseMove(200, 150);
    const WheelCase cases[] = {
        {"a notch away", 120, kNoModifiers, "Form1 120  200,150"},
        {"a notch back with Ctrl", -120, kCtrl, "Form1 -120 C 200,150"},
        {"three notches", 360, kNoModifiers, "Form1 360  200,150"},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        // The modifier keys stay down only while the wheel turns. For example, Ctrl with -120
        // gives "Form1 -120 C 200,150".
        holding(c.modifiers, [&] { h.wheel(c.delta); });
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(FormsTest, HintsFollowTheControlUnderTheMouse) {
    Form& form = plainForm();
    Label& label = form.Add<Label>();
    label.SetBounds(0, 0, 50, 20);
    label.SetHint("Barva");
    label.SetShowHint(true);
    label.SetParent(&form);
    int changes = 0;
    app->OnHint = [&](Component&) { ++changes; };
    h.mouseMove(20, 20);
    EXPECT_EQ(app->Hint(), "Barva");
    // The pointer is still on the 50 by 20 label, so the hint is unchanged and OnHint is not
    // called.
    h.mouseMove(21, 20);
    EXPECT_EQ(changes, 1) << "the same hint again is no change";
    // At x 120 the pointer is past the label's 50 pixels. Clearing the hint counts as a change.
    h.mouseMove(120, 20);
    EXPECT_EQ(app->Hint(), "") << "a control without a hint to show clears it";
    EXPECT_EQ(changes, 2);
}

// The hint comes up in a window of its own once the mouse has rested on the control for the hint
// pause, below the pointer, and goes after the hide pause, or at once when the mouse moves on.
TEST_F(FormsTest, TheHintWindowComesUpAfterThePauseAndGoes) {
    Form& form = plainForm();
    Label& label = form.Add<Label>();
    label.SetBounds(0, 0, 50, 20);
    label.SetHint("Barva");
    label.SetShowHint(true);
    label.SetParent(&form);
    // Both pauses are in milliseconds. The hide pause counts from the moment the hint shows.
    app->SetHintPause(500);
    app->SetHintHidePause(2500);
    // The hint window exists before any hint has shown, so the same handle is checked throughout.
    const HWND hint = app->HintWindowHandle();
    ASSERT_NE(hint, nullptr);
    h.mouseMove(20, 20);
    h.advance(499);
    EXPECT_FALSE(IsWindowVisible(hint)) << "not before the pause";
    // The 499 ms and 1 ms add up to exactly the 500 ms pause.
    h.advance(1);
    ASSERT_TRUE(IsWindowVisible(hint));
    char text[64] = {};
    GetWindowTextA(hint, text, sizeof text);
    EXPECT_STREQ(text, "Barva");
    RECT box{};
    GetWindowRect(hint, &box);
    POINT pointer{};
    GetCursorPos(&pointer);
    EXPECT_GT(box.top, pointer.y) << "below the pointer";
    EXPECT_GT(box.right - box.left, box.bottom - box.top) << "wide enough for the text";
    // The 2499 ms and 1 ms add up to exactly the 2500 ms hide pause, counted from showing.
    h.advance(2499);
    EXPECT_TRUE(IsWindowVisible(hint));
    h.advance(1);
    EXPECT_FALSE(IsWindowVisible(hint)) << "gone after the hide pause";

    // Moving on to something without a hint takes it away at once; back on the label it waits again.
    h.mouseMove(120, 20);
    h.mouseMove(20, 20);
    h.advance(500);
    EXPECT_TRUE(IsWindowVisible(hint));
    h.mouseMove(120, 20);
    EXPECT_FALSE(IsWindowVisible(hint));
    // 5000 ms is well past both pauses.
    h.advance(5000);
    EXPECT_FALSE(IsWindowVisible(hint)) << "nothing waits for a control without a hint";

    // With hints switched off nothing comes up.
    app->SetShowHint(false);
    h.mouseMove(20, 20);
    h.advance(5000);
    EXPECT_FALSE(IsWindowVisible(hint));
}

}  // namespace
