// The view settings block: its defaults byte for byte as the document writer stores them, and each
// reader's windows reading their own reader's block.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/caption_bar.h"
#include "shell/chrome_drawing.h"
#include "shell/main_chrome.h"
#include "shell/shell_parts.h"
#include "shell/view_settings.h"
#include "support/tool_runner.h"
#include "viewer/store/vazazi_test_support.h"
#include "winplat_harness/harness.h"

namespace {

using lect32::ViewSettings;

static_assert(std::endian::native == std::endian::little, "the block's in-memory layout is its stored layout");

std::vector<uint8_t> BytesOf(const ViewSettings& settings) {
    std::vector<uint8_t> bytes(sizeof settings);
    std::memcpy(bytes.data(), &settings, sizeof settings);
    return bytes;
}

using ViewSettingsTest = ::testing::Test;

// The record-file writer knows the block from its own field table; its defaults are ours.
TEST_F(ViewSettingsTest, DefaultsAreTheWritersBlock) {
    if (!tool_runner::run(std::string(PYTHON_EXECUTABLE) + " -c pass")) {
        GTEST_SKIP() << "python3 is missing: the writer's block cannot be made";
    }
    vazazi_test::ScratchFolder scratch;
    const std::filesystem::path out = scratch.host("defaults.bin");
    const std::string script = "import sys; sys.path.insert(0, sys.argv[1]); from lcnwriter import viewsettings; "
                               "sys.stdout.buffer.write(viewsettings.block())";
    ASSERT_TRUE(tool_runner::runTo(std::string(PYTHON_EXECUTABLE) + " -B -c '" + script + "' " +
                                       tool_runner::quoted(LCNWRITER_PARENT),
                                   out));
    std::ifstream in(out, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(written.size(), 520u);
    EXPECT_EQ(BytesOf(ViewSettings()), written);
}

// The members are packed: "+" copies each before gtest takes it by reference.
TEST_F(ViewSettingsTest, NamedDefaults) {
    const ViewSettings defaults;
    EXPECT_EQ(+defaults.windowFlags, 0x15);
    EXPECT_EQ(+defaults.width, 640);
    EXPECT_EQ(+defaults.height, 480);
    EXPECT_EQ(+defaults.dockFonts[7].index, -1);
    EXPECT_EQ(+defaults.dockColours[12], +ViewSettings::kSystemColour);
    EXPECT_EQ(+defaults.switches, 0x16);
    EXPECT_EQ(+defaults.languageId, 0);
    EXPECT_EQ(+defaults.cursorIds[2], 0xFFFF);
    EXPECT_EQ(+defaults.title[0], 0);
}

// Two readers side by side: each chrome set, and each window inside a reader's main window, reads
// its own reader's settings, as they are now; a set or a window of no reader reads the defaults.
TEST_F(ViewSettingsTest, EachReadersWindowsReadTheirOwnReadersSettings) {
    winplat::test::Harness harness;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "ViewSettingsReaderWindow";
    RegisterClassA(&windowClass);
    lect32::ShellParts first;
    lect32::ShellParts second;
    first.viewSettings.width = 800;
    second.viewSettings.width = 1024;
    second.viewSettings.windowFlags &= static_cast<uint8_t>(~ViewSettings::kCaptionShown);
    const auto make = [](HWND parent) {
        return CreateWindowExA(0, "ViewSettingsReaderWindow", "", parent ? WS_CHILD : WS_OVERLAPPEDWINDOW, 0, 0, 300,
                               200, parent, nullptr, nullptr, nullptr);
    };
    const HWND firstMain = make(nullptr);
    const HWND secondMain = make(nullptr);
    const HWND unbound = make(nullptr);
    ASSERT_TRUE(firstMain && secondMain && unbound);
    lect32::BindMainShell(firstMain, first);
    lect32::BindMainShell(secondMain, second);
    const HWND firstChild = make(firstMain);
    const HWND secondChild = make(secondMain);
    ASSERT_TRUE(firstChild && secondChild);

    first.viewSettings.width = 900;  // read as it is when asked, not as it was when bound
    struct Case {
        const char* what;
        HWND window;
        int width;
    };
    const Case cases[] = {
        {"the first main window", firstMain, 900},   {"a child of the first", firstChild, 900},
        {"the second main window", secondMain, 1024}, {"a child of the second", secondChild, 1024},
        {"a window of no reader", unbound, 640},      {"no window", nullptr, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(+lect32::ViewSettingsOfWindow(c.window).width, c.width);
    }
    EXPECT_EQ(+lect32::ChromeSettings(first.chrome).width, 900);
    EXPECT_EQ(+lect32::ChromeSettings(second.chrome).width, 1024);
    EXPECT_EQ(+lect32::ChromeSettings(lect32::MainChrome{}).width, 640) << "a set of no reader draws with the defaults";

    // What the chrome lays out with follows its own reader: the second has its caption off.
    EXPECT_EQ(lect32::CaptionHeight(secondChild), 15);
    EXPECT_GT(lect32::CaptionHeight(firstChild), 15);
    for (const HWND window : {firstMain, secondMain, unbound}) DestroyWindow(window);
}

}  // namespace
