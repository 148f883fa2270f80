// The reader's last steps: the sound player lets go of its files before the files written out of
// the document for media and programs are deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/frame_window.h"
#include "shell/main_chrome.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/reader_shutdown.h"
#include "shell_parts_in_force.h"

namespace {

TEST(ReaderShutdown, TheSoundPlayerClosesBeforeTheTemporaryFilesGo) {
    std::vector<std::string> steps;
    lect32::ShellPartsInForce().services = {};
    lect32::ShellPartsInForce().services.documentOpen = [] { return false; };
    lect32::ShellPartsInForce().services.closeSoundPlayer = [&] { steps.push_back("sound player closed"); };
    lect32::ShellPartsInForce().services.deleteTempFiles = [&] { steps.push_back("temporary files deleted"); };
    lect32::ShutdownCleanup(lect32::ShellPartsInForce().services, nullptr, nullptr);
    lect32::ShellPartsInForce().services = {};
    EXPECT_EQ(steps, (std::vector<std::string>{"sound player closed", "temporary files deleted"}));
}

// The frame's end ends the reader it was made for, not the reader in force; a frame made without a
// reader is refused.
TEST(ReaderShutdown, TheFramesEndEndsItsOwnReader) {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = lect32::FrameWndProc;
    frameClass.lpszClassName = "ShutdownTestFrame";
    RegisterClassA(&frameClass);
    std::vector<std::string> steps;
    lect32::ShellParts inForce;
    inForce.services.deleteTempFiles = [&] { steps.push_back("the reader in force"); };
    lect32::MainChrome chrome;
    lect32::ReaderServices own;
    own.deleteTempFiles = [&] { steps.push_back("the frame's reader"); };

    lect32::FrameCreation without{&chrome, nullptr};
    EXPECT_EQ(CreateWindowExA(0, "ShutdownTestFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, &without),
              nullptr);
    lect32::FrameCreation creation{&chrome, &own};
    HWND frame = CreateWindowExA(0, "ShutdownTestFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, &creation);
    ASSERT_NE(frame, nullptr);
    DestroyWindow(frame);
    EXPECT_EQ(steps, (std::vector<std::string>{"the frame's reader"}));
    // The frame's end asks the loop to end; this test runs none.
    MSG quit{};
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

}  // namespace
