// A main window of the chrome on the headless desktop: the chrome's classes registered, a
// stand-in for the reader's main window that lays its children out on every WM_SIZE (below a
// caption height the test chooses), white stand-ins for the panes and the page window, and the
// chrome set filled with whatever a test creates. Every test starts with the default view
// settings and bars without pictures, unless it hands the bar a picture source.
#ifndef TESTS_VIEWER_SHELL_CHROME_TEST_SUPPORT_H
#define TESTS_VIEWER_SHELL_CHROME_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "page/media/window_class.h"
#include "shell/apply_view_settings.h"
#include "shell/chapter_bar.h"
#include "shell/main_chrome.h"
#include "shell/main_layout.h"
#include "shell/shell_parts.h"
#include "shell/side_dock.h"
#include "shell/splitter.h"
#include "shell/tool_bar.h"
#include "shell/user_tool_bar.h"
#include "shell/view_settings.h"
#include "winplat/controls.h"
#include "winplat/draw.h"
#include "winplat/module.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "shell_parts_in_force.h"

namespace chrome_test {

inline constexpr char kMainClass[] = "ChromeTestMain";
inline constexpr char kPaneClass[] = "ChromeTestPane";

// The top the stand-in main window lays out below (the caption and menu bar's height).
inline int& CaptionHeight() {
    static int height = 0;
    return height;
}

inline LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        lect32::LayoutMainWindow(lect32_tests::Chrome(), window, CaptionHeight());
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

inline void RegisterClasses() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    for (const WNDCLASSA& wc : {lect32::ToolBarClass(instance), lect32::ChapterBarClass(instance),
                                lect32::SideDockClass(instance), lect32::SplitterClass(instance),
                                lect32::UserToolBarClass(instance)}) {
        ASSERT_TRUE(lect32::RegisterClassOnce(wc)) << wc.lpszClassName;
    }
    WNDCLASSA main{};
    main.lpfnWndProc = MainProc;
    main.hInstance = instance;
    main.lpszClassName = kMainClass;
    ASSERT_TRUE(lect32::RegisterClassOnce(main));
    WNDCLASSA pane{};
    pane.lpfnWndProc = DefWindowProcA;
    pane.hInstance = instance;
    pane.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    pane.lpszClassName = kPaneClass;
    ASSERT_TRUE(lect32::RegisterClassOnce(pane));
}

// Pictures for the tool bar (bitmap ids as the resources number them): a diamond of a colour of
// its own on black, its mask and its disabled look 0 inside the diamond and 1 around it; the
// note indicator's two are 22 by 21, the buttons' 20 by 19.
inline HBITMAP MakeToolPicture(int id) {
    const int kind = id / 1000;
    const int n = id % 1000;
    const bool note = kind == 32;
    const int width = note ? 22 : 20;
    const int height = note ? 21 : 19;
    const int radius = note ? 9 : 6 + n % 3;
    const auto inside = [&](int x, int y) { return std::abs(x - width / 2) + std::abs(y - height / 2) <= radius; };
    const bool colour = kind == 11 || id == lect32::kNoteIndicatorBitmap;
    if (colour) {
        const uint32_t shade = note ? 0xF0C000u : 0x102030u * static_cast<uint32_t>(n % 7 + 1) + 0x400000u;
        std::vector<uint32_t> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) pixels.push_back(inside(x, y) ? shade : 0);
        }
        return CreateBitmap(width, height, 1, 32, pixels.data());
    }
    const int stride = (width + 15) / 16 * 2;  // rows of CreateBitmap are WORD-aligned
    std::vector<uint8_t> bits(static_cast<size_t>(stride * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!inside(x, y)) bits[static_cast<size_t>(y * stride + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return CreateBitmap(width, height, 1, 1, bits.data());
}

class ChromeTest : public ::testing::Test {
protected:
    ChromeTest() : harness_(Options()) {}

    static winplat::test::Harness::Options Options() {
        winplat::test::Harness::Options options;
        options.goldenFolder = SHELL_GOLDEN_DIR;
        return options;
    }

    void SetUp() override {
        lect32_tests::ResetChrome();
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
        lect32::ShellPartsInForce().toolBarBitmapSource = [](int) { return HBITMAP{}; };
        CaptionHeight() = 0;
        RegisterClasses();
    }

    void TearDown() override {
        if (main_ && IsWindow(main_)) DestroyWindow(main_);
        lect32_tests::ResetChrome();
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
        lect32::ShellPartsInForce().toolBarBitmapSource = nullptr;
        lect32::ShellPartsInForce().blackBackground = {};
        lect32::ShellPartsInForce().userToolBarLoader = nullptr;
        lect32::ShellPartsInForce().userToolBarWidth = 0;
    }

    // The stand-in main window at the screen's top left, in the chrome set.
    HWND MakeMain(int width, int height) {
        main_ = CreateWindowExA(0, kMainClass, "Main", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        lect32_tests::Chrome().main = main_;
        lect32::BindMainShell(main_, lect32::ShellPartsInForce());
        return main_;
    }

    // A white stand-in child of the main window, titled.
    HWND MakePane(const char* title) {
        return CreateWindowExA(0, kPaneClass, title, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, main_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }

    // What the reader's main window makes: chapter bar, dock with its three panes, page window,
    // splitter, tool bar with its buttons and note indicator; then laid out.
    void MakeChildren() {
        lect32::MainChrome& c = lect32_tests::Chrome();
        c.chapterBar = lect32::CreateChapterBar(main_);
        lect32::SetChapterPath(c.chapterBar, {"Nen\xED otev\xF8" "en \x9E\xE1" "dn\xFD soubor"});
        c.dock = lect32::CreateSideDock(main_);
        c.textIndexPane = MakePane("Osnova");
        c.relationPane = MakePane("P\xF8\xED" "buzn\xE1 t\xE9mata");
        c.treePane = MakePane("Obsah");
        c.pageWindow = MakePane("");
        lect32::DockAddPane(c.dock, c.textIndexPane, 100);
        lect32::DockAddPane(c.dock, c.relationPane, 50);
        lect32::DockAddPane(c.dock, c.treePane, 50);
        c.splitter = lect32::CreateSplitter(main_, c.dock, c.pageWindow);
        c.toolBar = lect32::CreateToolBar(main_);
        lect32::AddStandardToolbarButtons(c.toolBar, lect32::ShellPartsInForce().toolBarBitmapSource);
        lect32::SetStandardNoteIndicator(c.toolBar, lect32::ShellPartsInForce().toolBarBitmapSource);
        for (HWND w : {c.dock, c.pageWindow, c.splitter}) ShowWindow(w, SW_SHOWNA);
        Relayout();
    }

    void Relayout() {
        RECT client{};
        GetClientRect(main_, &client);
        SendMessageA(main_, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
        harness_.pump();
    }

    // A window's rectangle in the main window's client coordinates.
    RECT InMain(HWND window) const {
        RECT r{};
        GetWindowRect(window, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(nullptr, main_, corners, 2);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    // A point of a window's client area on the screen.
    static POINT OnScreen(HWND window, POINT point) {
        ClientToScreen(window, &point);
        return point;
    }

    static lect32::ViewSettings Settings() {
        lect32::ViewSettings s;
        s = lect32::ShellPartsInForce().viewSettings;
        return s;
    }

    winplat::test::Harness harness_;
    HWND main_ = nullptr;
};

}  // namespace chrome_test

// Rectangles compared and printed by the assertions (RECT lives in the global namespace, where
// argument-dependent lookup finds these).
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const RECT& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

#endif
