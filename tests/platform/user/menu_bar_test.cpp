// The window's menu bar: drawn in its frame, opened by a press on it and from the keyboard,
// answered through the harness.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "user/menu_bar.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"

namespace {

using winplat::host::ModalKind;
using winplat::host::ModalLoop;
using winplat::test::Harness;

// Class name that makeWithBar registers each time it runs; the window procedure below serves it.
constexpr const char* kClass = "MenuBarOwner";

// Every message goes to DefWindowProcA, so how the bar behaves in these tests comes from the
// default handling and not from the window.
LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Every test uses this 640 by 480 harness screen. Images are compared against reference files in
// WINPLAT_GOLDEN_DIR.
Harness::Options smallScreen() {
    Harness::Options options;
    options.width = 640;
    options.height = 480;
    options.goldenFolder = WINPLAT_GOLDEN_DIR;
    return options;
}

// A framed window with the bar "&Soubor" { 1002, 1032 }, "Ú&pravy" { 2001 }, "&Grey" (grey,
// { 3001 }) and "&Nápověda" { 4001 }; the window owns the bar.
HWND makeWithBar() {
    WNDCLASSA owner{};
    owner.lpfnWndProc = ownerProcedure;
    owner.lpszClassName = kClass;
    // The result is ignored. If the class is already registered, the call fails and the window is
    // still created with the existing class.
    RegisterClassA(&owner);
    const HMENU bar = CreateMenu();
    // Builds one drop-down. The items are appended as strings in the order given, and the pop-up
    // is then added to the bar under label with flags; MF_GRAYED is passed for the grey title.
    const auto dropDown = [bar](const char* label, UINT flags, std::vector<std::pair<UINT, const char*>> items) {
        const HMENU menu = CreatePopupMenu();
        for (const auto& [id, text] : items) AppendMenuA(menu, MF_STRING, id, text);
        AppendMenuA(bar, MF_POPUP | flags, reinterpret_cast<UINT_PTR>(menu), label);
    };
    // Ids 1002 and 1032 are the commands the tests expect back as WM_COMMAND. The first item's
    // text carries its shortcut label after a tab.
    dropDown("&Soubor", 0, {{1002, "&Otev\xF8\xEDt...\tCtrl+O"}, {1032, "&P\xF8idat..."}});
    dropDown("\xDA&pravy", 0, {{2001, "&Kop\xEDrovat"}});
    // No test expects command 3001, because keyboard moves and the pointer pass over this grey
    // title.
    dropDown("&Grey", MF_GRAYED, {{3001, "&Nothing"}});
    // The literal is split so that the hex escape does not swallow the letters after it; both d
    // and a are hex digits.
    dropDown("&N\xE1pov\xEC" "da", 0, {{4001, "&O programu"}});
    // Passing bar as the menu of a top-level window makes it the window's menu. The 320 by 160
    // window at 40,40 sits inside the 640 by 480 screen.
    HWND window = CreateWindowExA(0, kClass, "bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 320, 160, nullptr, bar,
                                  nullptr, nullptr);
    // The window is made active so that the keys the harness presses reach its bar.
    SetActiveWindow(window);
    return window;
}

// makeWithBar's window, drawn, its messages logged from now on.
HWND loggedWindowWithBar(Harness& h) {
    HWND window = makeWithBar();
    // Pumping before logging lets creation and painting messages pass first, so told() sees only
    // what the test itself causes.
    h.pump();
    h.logMessages(window);
    return window;
}

// An answer that ends the waiting loop at once with command as its result. With 0 the loop ends
// with nothing chosen, as the press case's empty expectation shows.
Harness::Action choose(INT_PTR command) {
    return [command](const ModalLoop&) -> std::optional<INT_PTR> { return command; };
}

// An answer that presses and releases key and returns nullopt. The loop keeps waiting with the key
// in its input, and the next queued answer is taken at its next wait.
Harness::Action pressing(UINT key) {
    return [key](const ModalLoop&) -> std::optional<INT_PTR> {
        winplat::testing::keyDown(key);
        winplat::testing::keyUp(key);
        return std::nullopt;
    };
}

// The commands and menu announcements the window got, in order.
std::vector<std::string> told(const Harness& h, HWND window) {
    std::vector<std::string> out;
    for (const auto& m : h.messages(window)) {
        // wParam is printed whole. For a menu command its high word is zero, so item 1032 reads
        // "WM_COMMAND 1032".
        if (m.message == WM_COMMAND) out.push_back("WM_COMMAND " + std::to_string(m.wParam));
        if (m.message == WM_INITMENU) out.push_back("WM_INITMENU");
    }
    return out;
}

// Only the commands the window got, run together in order.
std::string commandsTold(const Harness& h, HWND window) {
    std::string commands;
    for (const std::string& m : told(h, window)) {
        // rfind at position 0 matches only at the start, so this is a prefix test that drops
        // WM_INITMENU. Two commands would run together as "WM_COMMAND 1002WM_COMMAND 1032".
        if (m.rfind("WM_COMMAND", 0) == 0) commands += m;
    }
    return commands;
}

// A point on the bar, 'x' pixels into the strip.
POINT onBar(HWND window, int x) {
    RECT r{};
    GetWindowRect(window, &r);
    // Starts from the outer rectangle, steps in past the sizing frame and down past the caption to
    // the middle of the menu row. For example, a frame of 4, a caption of 19 and a menu row of 19
    // put the point 4 + 19 + 9 = 32 below the top.
    return {r.left + GetSystemMetrics(SM_CXFRAME) + x,
            r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) / 2};
}

TEST(MenuBar, APressOpensTheDropDownUnderIt) {
    Harness h(smallScreen());
    HWND window = loggedWindowWithBar(h);
    RECT shown{};
    // Records where the drop-down window showed, then ends its loop as if item 1032 were picked.
    h.answer(ModalKind::PopupMenu, "Soubor", [&shown](const ModalLoop& loop) -> std::optional<INT_PTR> {
        GetWindowRect(loop.window, &shown);
        return 1032;
    });
    // Ten pixels into the strip lands on the first title, so the loop that waits is the one named
    // Soubor.
    const POINT at = onBar(window, 10);
    h.click(at.x, at.y);
    // The bar's WM_INITMENU must come before the command.
    EXPECT_EQ(told(h, window), (std::vector<std::string>{"WM_INITMENU", "WM_COMMAND 1032"}));
    RECT r{};
    GetWindowRect(window, &r);
    // The drop-down's left edge must meet the first title's left edge, just inside the frame, and
    // its top must meet the bottom of the menu row.
    EXPECT_EQ(shown.left, r.left + GetSystemMetrics(SM_CXFRAME)) << "under the bar item's left edge";
    EXPECT_EQ(shown.top, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
}

TEST(MenuBar, TheKeyboardEntersAndMovesAlongTheBar) {
    // Each case enters the bar with key and modifiers and lists answers in the order the named
    // loops will wait. Right from the second title skips the grey third, and Left from the first
    // wraps round to the last.
    const struct {
        const char* name;
        UINT key;
        unsigned modifiers;
        std::vector<std::pair<const char*, Harness::Action>> answers;
        std::string expected;
    } cases[] = {
        {"F10 lights the first", VK_F10, winplat::test::kNoModifiers, {{"Soubor", choose(1002)}}, "WM_COMMAND 1002"},
        {"Right moves on", VK_F10, winplat::test::kNoModifiers,
         {{"Soubor", pressing(VK_RIGHT)}, {"\xDApravy", choose(2001)}}, "WM_COMMAND 2001"},
        {"Right passes a grey item", VK_F10, winplat::test::kNoModifiers,
         {{"Soubor", pressing(VK_RIGHT)}, {"\xDApravy", pressing(VK_RIGHT)}, {"N\xE1pov\xEC" "da", choose(4001)}},
         "WM_COMMAND 4001"},
        {"Left wraps round", VK_F10, winplat::test::kNoModifiers,
         {{"Soubor", pressing(VK_LEFT)}, {"N\xE1pov\xEC" "da", choose(4001)}}, "WM_COMMAND 4001"},
        {"Alt+P opens by mnemonic", 'P', winplat::test::kAlt, {{"\xDApravy", choose(2001)}}, "WM_COMMAND 2001"},
        {"Alt+G of a grey item opens nothing", 'G', winplat::test::kAlt, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh harness and window, so an answer left over from one case cannot
        // reach the next.
        Harness h(smallScreen());
        HWND window = loggedWindowWithBar(h);
        for (const auto& [name, action] : c.answers) h.answer(ModalKind::PopupMenu, name, action);
        h.key(c.key, c.modifiers);
        EXPECT_EQ(commandsTold(h, window), c.expected);
        // No answers left shows that every named loop waited, in order. The Alt+G case queues
        // nothing and expects no command.
        EXPECT_EQ(h.answersQueued(), 0u);
    }
}

// A drop-down opened from the keyboard lights its first live item and Enter runs it; F10 or Alt
// alone only lights a title, Down, Up or Enter open it, Esc in the drop-down goes back to the lit
// title and Esc there leaves. Opened by the mouse, nothing is lit. Each answer is a key pressed
// while the loop of that name (the lit title's or the drop-down's) waits.
TEST(MenuBar, ADropDownOpenedFromTheKeyboardLightsItsFirstLiveItem) {
    // 0 is no virtual-key code, so it can mark the one case that enters the bar by a mouse press.
    const UINT none = 0;
    const struct {
        const char* name;
        UINT key;  // what enters the bar; 0 for a press on "Soubor"
        unsigned modifiers;
        bool greyFirst;  // "Otevřít" grey
        std::vector<std::pair<const char*, Harness::Action>> answers;
        std::string expected;
    } cases[] = {
        {"F10, Down, Enter", VK_F10, winplat::test::kNoModifiers, false,
         {{"Soubor", pressing(VK_DOWN)}, {"Soubor", pressing(VK_RETURN)}}, "WM_COMMAND 1002"},
        {"F10, Enter, Enter", VK_F10, winplat::test::kNoModifiers, false,
         {{"Soubor", pressing(VK_RETURN)}, {"Soubor", pressing(VK_RETURN)}}, "WM_COMMAND 1002"},
        {"F10, Up, Enter", VK_F10, winplat::test::kNoModifiers, false,
         {{"Soubor", pressing(VK_UP)}, {"Soubor", pressing(VK_RETURN)}}, "WM_COMMAND 1002"},
        {"Alt+P, Enter", 'P', winplat::test::kAlt, false, {{"\xDApravy", pressing(VK_RETURN)}}, "WM_COMMAND 2001"},
        {"Alt+S, Enter past a grey first item", 'S', winplat::test::kAlt, true, {{"Soubor", pressing(VK_RETURN)}},
         "WM_COMMAND 1032"},
        {"F10, Right, Down, Enter", VK_F10, winplat::test::kNoModifiers, false,
         {{"Soubor", pressing(VK_RIGHT)}, {"\xDApravy", pressing(VK_DOWN)}, {"\xDApravy", pressing(VK_RETURN)}},
         "WM_COMMAND 2001"},
        {"Alt+S, Right, Enter: the next drop-down lit too", 'S', winplat::test::kAlt, false,
         {{"Soubor", pressing(VK_RIGHT)}, {"\xDApravy", pressing(VK_RETURN)}}, "WM_COMMAND 2001"},
        {"Alt+S, Esc lights the title, Right, Enter, Enter", 'S', winplat::test::kAlt, false,
         {{"Soubor", pressing(VK_ESCAPE)}, {"Soubor", pressing(VK_RIGHT)}, {"\xDApravy", pressing(VK_RETURN)},
          {"\xDApravy", pressing(VK_RETURN)}},
         "WM_COMMAND 2001"},
        {"F10, a title's letter, Enter", VK_F10, winplat::test::kNoModifiers, false,
         {{"Soubor", pressing('N')}, {"N\xE1pov\xEC" "da", pressing(VK_RETURN)}}, "WM_COMMAND 4001"},
        {"F10, Esc leaves", VK_F10, winplat::test::kNoModifiers, false, {{"Soubor", pressing(VK_ESCAPE)}}, ""},
        {"F10, F10 leaves", VK_F10, winplat::test::kNoModifiers, false, {{"Soubor", pressing(VK_F10)}}, ""},
        {"a press: nothing lit, Enter runs nothing", none, winplat::test::kNoModifiers, false,
         {{"Soubor", pressing(VK_RETURN)}, {"Soubor", choose(0)}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(smallScreen());
        HWND window = loggedWindowWithBar(h);
        // Greys item 1002 by command in the first drop-down, so the first live item there becomes
        // 1032.
        if (c.greyFirst) EnableMenuItem(GetSubMenu(GetMenu(window), 0), 1002, MF_BYCOMMAND | MF_GRAYED);
        for (const auto& [name, action] : c.answers) h.answer(ModalKind::PopupMenu, name, action);
        if (c.key == none) {
            const POINT at = onBar(window, 10);
            h.click(at.x, at.y);
        } else {
            // Every other case enters the bar from the keyboard with its modifiers.
            h.key(c.key, c.modifiers);
        }
        EXPECT_EQ(commandsTold(h, window), c.expected);
        EXPECT_EQ(h.answersQueued(), 0u);
        // The bar is left: a further F10 lights it again (the loop asks for an answer).
        h.answer(ModalKind::PopupMenu, "Soubor", choose(0));
        h.key(VK_F10);
        // If the bar had stayed open, this F10 would leave it instead and the Soubor answer would
        // stay queued.
        EXPECT_EQ(h.answersQueued(), 0u) << "the bar was left";
    }
}

// The middle of a bar item on the screen.
POINT barItemCentre(HWND window, int item) {
    // The layer's bar layout gives the item's rectangle relative to the window, and the window's
    // screen origin is added. For example, an item from 4 to 50 across in a window whose left is
    // 40 gives x = 40 + 27 = 67. item indexes the layout directly, so it must be 0 to 3 here.
    const auto object = winplat::user::findWindow(window);
    const RECT place = winplat::user::layOutMenuBar(*object)[static_cast<size_t>(item)];
    return {object->window.left + (place.left + place.right) / 2, object->window.top + (place.top + place.bottom) / 2};
}

// An answer that moves the pointer to a bar item's middle and leaves the loop running, so the
// drop-down under the pointer can change.
Harness::Action hoveringBarItem(HWND window, int item) {
    return [window, item](const ModalLoop&) -> std::optional<INT_PTR> {
        const POINT at = barItemCentre(window, item);
        winplat::testing::mouseMove(at.x, at.y);
        return std::nullopt;
    };
}

TEST(MenuBar, ThePointerOverAnotherBarItemSwitchesTheOpenDropDown) {
    const struct {
        const char* name;
        int hovered;
        const char* opened;  // the drop-down that shows after the move
        INT_PTR chosen;
    } cases[] = {
        {"to the next item", 1, "\xDApravy", 2001},
        {"to the last item", 3, "N\xE1pov\xEC" "da", 4001},
        {"a grey item is passed over", 2, "Soubor", 1032},
        {"the same item keeps it", 0, "Soubor", 1002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(smallScreen());
        HWND window = loggedWindowWithBar(h);
        // The first answer moves the pointer while the first drop-down waits. The second is taken
        // by whichever drop-down waits next, named by opened.
        h.answer(ModalKind::PopupMenu, "Soubor", hoveringBarItem(window, c.hovered));
        h.answer(ModalKind::PopupMenu, c.opened, choose(c.chosen));
        h.key(VK_F10);
        std::vector<std::string> selected;
        for (const auto& m : h.messages(window)) {
            // A high word of 0xFFFF marks the menu closing. MF_POPUP keeps only titles that open a
            // drop-down, and for those LOWORD is the title's position.
            if (m.message == WM_MENUSELECT && HIWORD(m.wParam) != 0xFFFF && (HIWORD(m.wParam) & MF_POPUP)) {
                selected.push_back(std::to_string(LOWORD(m.wParam)));
            }
        }
        // Hovering the grey title or the same title leaves Soubor open, so only position 0 is
        // expected. Hovering item 3, for example, expects {"0", "3"}.
        const bool switched = std::string(c.opened) != "Soubor";
        std::vector<std::string> expected{"0"};
        if (switched) expected.push_back(std::to_string(c.hovered));
        EXPECT_EQ(selected, expected)
            << "WM_MENUSELECT names each bar item as its drop-down opens";
        // Only the last entry is checked, because WM_INITMENU leads the list.
        EXPECT_EQ(told(h, window).back(), "WM_COMMAND " + std::to_string(c.chosen));
        EXPECT_EQ(h.answersQueued(), 0u);
    }
}

TEST(MenuBar, DrawnInTheFrameWithTheTestFace) {
    Harness h(smallScreen());
    // Messages are not logged here, because this test only compares images.
    HWND window = makeWithBar();
    h.pump();
    h.expectImage(h.windowImage(window, false), "menu_bar");
    // The open item is drawn pushed in while its drop-down shows.
    h.answer(ModalKind::PopupMenu, "\xDApravy", [&h, window](const ModalLoop&) -> std::optional<INT_PTR> {
        h.expectImage(h.windowImage(window, false), "menu_bar_open");
        return 0;
    });
    // Alt+P opens the second drop-down by its mnemonic. Its loop runs the answer that takes the
    // second image and then ends with nothing chosen.
    h.key('P', winplat::test::kAlt);
}

}  // namespace
