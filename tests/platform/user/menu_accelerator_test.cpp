/*
 * Checks how accelerator tables turn key chords into commands: chords from a built table and from
 * the module's own table, a grey menu item and the menu announcements before it fires, system-menu
 * commands, Alt alone entering the menu bar, and copying and destroying tables. Each case clears
 * the recorder, plays its keys with chord, pumps the queue, and compares what commands() formats
 * from the recorded WM_COMMAND and WM_SYSCOMMAND messages. The clear has to come first so that
 * only that chord's messages are compared.
 */
#include <functional>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "winplat/owners.h"

namespace window_test {
namespace {

using winplat::OwnedAccelerators;
using winplat::OwnedMenu;
using winplat::testing::keyDown;
using winplat::testing::keyUp;

class AcceleratorTest : public InputTest {
protected:
    // Takes every ready message; those the table turns into commands are not dispatched.
    static void pumpThrough(HWND window, HACCEL table) {
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A key the table matches yields its command within this call, so it is neither
            // translated into characters nor dispatched as a key message.
            if (TranslateAcceleratorA(window, table, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    // A focused top-level window that keeps its WM_SYSCOMMANDs (recorded, not carried out, so it
    // stays open and unchanged).
    HWND systemCommandWindow() {
        HWND window = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
        SetFocus(window);
        // Only WM_SYSCOMMAND is marked handled; every other message still gets its usual handling.
        recorder().handlers[window] = [](HWND, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
            handled = message == WM_SYSCOMMAND;
            return 0;
        };
        return window;
    }

    // The keys held in order, the last one pressed, all released in reverse.
    static void chord(const std::vector<UINT>& keys) {
        // For {VK_CONTROL, 'O'} this gives Ctrl down, O down, O up, Ctrl up, so every modifier is
        // already held when the last key goes down.
        for (UINT key : keys) keyDown(key);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) keyUp(*key);
    }

    struct ChordCase {
        const char* name;
        std::vector<UINT> keys;
        std::vector<std::string> expected;  // what commands() gives after the chord
    };

    // Plays each chord through the table and checks the commands the window got.
    template <size_t N>
    static void expectCommands(HWND window, HACCEL table, const ChordCase (&cases)[N]) {
        for (const ChordCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Clearing first leaves only this chord's messages to compare.
            recorder().clear();
            chord(c.keys);
            pumpThrough(window, table);
            EXPECT_EQ(commands(window), c.expected);
        }
    }

    // "WM_COMMAND id/high" for each command message the window got.
    static std::vector<std::string> commands(HWND window) {
        std::vector<std::string> out;
        for (const Received& r : received(window, [](UINT m) { return m == WM_COMMAND || m == WM_SYSCOMMAND; })) {
            // The high word tells where a command came from: table keys give 1, as in "WM_COMMAND
            // 1002/1", and the menu-bar key gives 0.
            out.push_back(std::string(r.message == WM_COMMAND ? "WM_COMMAND " : "WM_SYSCOMMAND ") +
                          std::to_string(LOWORD(r.wParam)) + "/" + std::to_string(HIWORD(r.wParam)));
        }
        return out;
    }
};

// Each entry is flags, key and command. FVIRTKEY entries match a virtual key with exactly the
// listed modifiers. The last entry has no FVIRTKEY, so it matches the typed character '+' and not
// a key.
ACCEL kTable[] = {
    {FVIRTKEY | FCONTROL, 'O', 1002},
    {FVIRTKEY, VK_F2, 1017},
    {FVIRTKEY | FALT, VK_LEFT, 1037},
    {FVIRTKEY | FCONTROL | FSHIFT, 'S', 1005},
    {0, '+', 1020},
};

TEST_F(AcceleratorTest, KeyChordsSendTheirCommandWithHighWordOne) {
    HWND window = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    SetFocus(window);
    OwnedAccelerators table(CreateAcceleratorTableA(kTable, static_cast<int>(std::size(kTable))));
    ASSERT_TRUE(table);
    // A modifier the entry does not list also stops a match, so Ctrl+Shift+O does not fire the
    // Ctrl+O entry.
    const ChordCase cases[] = {
        {"Ctrl+O", {VK_CONTROL, 'O'}, {"WM_COMMAND 1002/1"}},
        {"O alone", {'O'}, {}},
        {"Ctrl+Shift+O has one modifier too many", {VK_CONTROL, VK_SHIFT, 'O'}, {}},
        {"F2", {VK_F2}, {"WM_COMMAND 1017/1"}},
        {"Alt+Left", {VK_MENU, VK_LEFT}, {"WM_COMMAND 1037/1"}},
        {"Left without Alt", {VK_LEFT}, {}},
        {"Ctrl+Shift+S", {VK_CONTROL, VK_SHIFT, 'S'}, {"WM_COMMAND 1005/1"}},
        {"Ctrl+S lacks Shift", {VK_CONTROL, 'S'}, {}},
        {"the character +", {VK_SHIFT, VK_OEM_PLUS}, {"WM_COMMAND 1020/1"}},
        {"the key = types no +", {VK_OEM_PLUS}, {}},
    };
    expectCommands(window, table.get(), cases);
}

// The same keys from the table the resource compiler wrote into this program.
TEST_F(AcceleratorTest, TableFromTheModuleSendsItsCommands) {
    HWND window = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    SetFocus(window);
    // A null module means this program itself, and table 1 also holds End and 'A' entries that
    // kTable lacks.
    OwnedAccelerators table(LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(1)));
    ASSERT_TRUE(table);
    const ChordCase cases[] = {
        {"Ctrl+O", {VK_CONTROL, 'O'}, {"WM_COMMAND 1002/1"}},
        {"F2", {VK_F2}, {"WM_COMMAND 1017/1"}},
        {"Alt+Left", {VK_MENU, VK_LEFT}, {"WM_COMMAND 1037/1"}},
        {"Ctrl+Shift+S", {VK_CONTROL, VK_SHIFT, 'S'}, {"WM_COMMAND 1005/1"}},
        {"Ctrl+S lacks Shift", {VK_CONTROL, 'S'}, {}},
        {"the character +", {VK_SHIFT, VK_OEM_PLUS}, {"WM_COMMAND 1020/1"}},
        {"End", {VK_END}, {"WM_COMMAND 1040/1"}},
        {"A by its number", {'A'}, {"WM_COMMAND 1042/1"}},
    };
    expectCommands(window, table.get(), cases);
}

TEST_F(AcceleratorTest, AMenuCommandIsAnnouncedAndADisabledItemDoesNotFire) {
    HWND window = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    SetFocus(window);
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 1017, "&Hledat\tF2");
    // The item is grey, so its Ctrl+O accelerator must not fire until something enables it.
    AppendMenuA(file, MF_STRING | MF_GRAYED, 1002, "&Otev\xF8\xEDt...\tCtrl+O");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Soubor");
    ASSERT_TRUE(SetMenu(window, bar));
    OwnedAccelerators table(CreateAcceleratorTableA(kTable, static_cast<int>(std::size(kTable))));

    recorder().clear();
    chord({VK_CONTROL, 'O'});
    pumpThrough(window, table.get());
    // Even though the command is swallowed, the menus are still announced before it.
    EXPECT_TRUE(commands(window).empty()) << "a grey item swallows its key";
    // WM_INITMENU comes first with the bar, then WM_INITMENUPOPUP with the drop-down at position
    // 0, and lParam's high word 0 marks it as not the window menu.
    const auto announced = received(window, [](UINT m) { return m == WM_INITMENU || m == WM_INITMENUPOPUP; });
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0].message, static_cast<UINT>(WM_INITMENU));
    EXPECT_EQ(announced[0].wParam, reinterpret_cast<WPARAM>(bar));
    EXPECT_EQ(announced[1].wParam, reinterpret_cast<WPARAM>(file));
    EXPECT_EQ(announced[1].lParam, MAKELONG(0, 0));

    // The program enables the item when its drop-down is announced: the command goes through.
    recorder().handlers[window] = [file](HWND, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
        if (message == WM_INITMENUPOPUP) EnableMenuItem(file, 1002, MF_BYCOMMAND | MF_ENABLED);
        handled = message == WM_INITMENUPOPUP;
        return 0;
    };
    recorder().clear();
    chord({VK_CONTROL, 'O'});
    pumpThrough(window, table.get());
    EXPECT_EQ(commands(window), std::vector<std::string>{"WM_COMMAND 1002/1"});
}

TEST_F(AcceleratorTest, ASystemMenuCommandComesAsWmSysCommand) {
    HWND window = systemCommandWindow();
    ASSERT_NE(GetSystemMenu(window, FALSE), nullptr);
    // Commands that are system-menu ids are sent as WM_SYSCOMMAND rather than WM_COMMAND.
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'Q', SC_CLOSE}, {FVIRTKEY | FCONTROL, 'M', SC_MAXIMIZE}};
    OwnedAccelerators table(CreateAcceleratorTableA(entries, 2));
    recorder().clear();
    chord({VK_CONTROL, 'Q'});
    chord({VK_CONTROL, 'M'});
    pumpThrough(window, table.get());
    EXPECT_EQ(commands(window),
              (std::vector<std::string>{"WM_SYSCOMMAND " + std::to_string(SC_CLOSE) + "/1",
                                        "WM_SYSCOMMAND " + std::to_string(SC_MAXIMIZE) + "/1"}));

    // A maximised window's system menu greys its maximise item, and the accelerator then sends
    // nothing.
    ShowWindow(window, SW_MAXIMIZE);
    recorder().clear();
    chord({VK_CONTROL, 'M'});
    pumpThrough(window, table.get());
    EXPECT_TRUE(commands(window).empty()) << "Maximalizovat is grey for a maximised window";
}

TEST_F(AcceleratorTest, AltAloneEntersTheMenuBarButNotAfterAnotherKey) {
    HWND window = systemCommandWindow();
    // High word 0: this command comes from Alt or F10 handling, not from a table.
    const std::string keyMenu = "WM_SYSCOMMAND " + std::to_string(SC_KEYMENU) + "/0";
    const struct {
        const char* name;
        std::vector<UINT> keys;
        std::vector<std::string> expected;
    } cases[] = {
        {"Alt alone", {VK_MENU}, {keyMenu}},
        {"F10", {VK_F10}, {keyMenu}},
        {"Alt with Left", {VK_MENU, VK_LEFT}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().clear();
        chord(c.keys);
        // There is no table here, so SC_KEYMENU can only come from the ordinary key handling.
        pump();
        EXPECT_EQ(commands(window), c.expected);
    }
}

// Alt is a modifier once anything happens while it is held: a click (Alt+click in a drawing) or
// another key leaves the menu bar alone when Alt is let go; the next Alt pressed alone enters it.
TEST_F(AcceleratorTest, AltLetGoAfterAClickOrAKeyLeavesTheMenuBarAlone) {
    HWND window = systemCommandWindow();
    const std::string keyMenu = "WM_SYSCOMMAND " + std::to_string(SC_KEYMENU) + "/0";
    const struct {
        const char* name;
        std::function<void()> between;  // done while Alt is held
        std::vector<std::string> expected;
    } cases[] = {
        {"nothing", [] {}, {keyMenu}},
        {"a left click", [this] { click(150, 120); }, {}},
        {"a right click", [this] { click(150, 120, MouseButton::Right); }, {}},
        {"another key", [] { chord({VK_SHIFT}); }, {}},
        {"the pointer moving only", [] {
             winplat::testing::mouseMove(160, 130);
             pump();
         }, {keyMenu}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().clear();
        keyDown(VK_MENU);
        c.between();
        // Alt is released only after the action in between, so that action counts as happening
        // while Alt is held.
        keyUp(VK_MENU);
        pump();
        EXPECT_EQ(commands(window), c.expected);
        // Cancelled or not, the next Alt alone enters the menu bar.
        recorder().clear();
        chord({VK_MENU});
        pump();
        EXPECT_EQ(commands(window), std::vector<std::string>{keyMenu});
        clock_.advance(1000);  // the next case's click is a click of its own
    }
}

TEST_F(AcceleratorTest, TablesCopyBackAndStaleOnesAreRefused) {
    winplat::testing::DebugCapture debug;
    // Only the first three entries of kTable go into this table.
    HACCEL table = CreateAcceleratorTableA(kTable, 3);
    ASSERT_NE(table, nullptr);
    // With a null buffer the call returns the entry count, 3.
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 3);
    ACCEL copy[4] = {};
    // Only two entries are written, so copy[1] holds F2's 1017 and copy[2] keeps its zero.
    EXPECT_EQ(CopyAcceleratorTableA(table, copy, 2), 2) << "no more than asked for";
    EXPECT_EQ(copy[1].cmd, 1017);
    EXPECT_EQ(copy[2].cmd, 0);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // Destroying the table a second time fails, because the handle is no longer live.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ACCEL_HANDLE));
    MSG message{};
    // A stale handle translates nothing and is reported in the debug output.
    EXPECT_EQ(TranslateAcceleratorA(nullptr, table, &message), 0);
    EXPECT_TRUE(debug.contains("not a live accelerator table"));
    // A table of zero entries is refused and gets no handle.
    EXPECT_EQ(CreateAcceleratorTableA(kTable, 0), nullptr);
    EXPECT_TRUE(debug.contains("at least one entry"));
}

}  // namespace
}  // namespace window_test
