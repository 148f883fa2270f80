// The image viewer's start: its arguments, and the command line that the launcher cuts back into
// exactly those arguments whatever the document's file name holds.
#include "page/view/image_viewer_start.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/files/temp_drive.h"
#include "winplat/host.h"

namespace {

using lect32::EnlargedPicture;

// Records each launch request instead of starting a process and returns a default Launched.
class RecordingLauncher final : public winplat::host::Launcher {
public:
    std::vector<winplat::host::LaunchRequest> requests;
    winplat::host::Launched launch(const winplat::host::LaunchRequest& request) override {
        requests.push_back(request);
        return {};
    }
};

TEST(ImageViewerStartTest, ArgumentsByPictureKindAndEnlargeMode) {
    // A picture in its own file passes only /f: with the path. A stored one adds /s: with its
    // third field, and enlarge mode 2 also adds /l: with the fourth, which mode 1 leaves out.
    EnlargedPicture file{"C:\\docs\\a.bmp", false, 0, 0, 2};
    EXPECT_EQ(lect32::ImageViewerArguments(file), (std::vector<std::string>{"/f:C:\\docs\\a.bmp"}));
    EnlargedPicture stored{"C:\\docs\\book.lpx", true, 1234, 99, 1};
    EXPECT_EQ(lect32::ImageViewerArguments(stored), (std::vector<std::string>{"/f:C:\\docs\\book.lpx", "/s:1234"}));
    stored.enlargeMode = 2;
    EXPECT_EQ(lect32::ImageViewerArguments(stored),
              (std::vector<std::string>{"/f:C:\\docs\\book.lpx", "/s:1234", "/l:99"}));
}

TEST(ImageViewerStartTest, QuotingByTheCommandLineRules) {
    // An empty argument becomes "" and spaces call for quotes. A trailing backslash stays single
    // unless the argument is quoted, where it is doubled so it cannot escape the closing quote. A
    // quote inside gets a backslash, and backslashes right before it are doubled.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"", "\"\""},
        {"two words", "\"two words\""},
        {"C:\\dir\\", "C:\\dir\\"},
        {"C:\\my dir\\", "\"C:\\my dir\\\\\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
    };
    for (const auto& [argument, quoted] : cases) EXPECT_EQ(lect32::QuoteArgument(argument), quoted) << argument;
}

class ImageViewerLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The viewer file must exist and be executable for the launch to go ahead. The recording
        // launcher stands in until TearDown restores the previous one.
        drive_.file("lecimg32.exe", "#!/bin/sh\n");
        ::chmod(drive_.host("lecimg32.exe").c_str(), 0755);
        previous_ = winplat::host::setLauncher(&launcher_);
    }
    void TearDown() override { winplat::host::setLauncher(previous_); }

    filetest::TempDrive drive_;
    RecordingLauncher launcher_;
    winplat::host::Launcher* previous_ = nullptr;
};

TEST_F(ImageViewerLaunchTest, FileNamesFromTheDocumentStayOneArgument) {
    const char* names[] = {
        "C:\\docs\\pic; rm -rf x.bmp",
        "C:\\docs\\`touch y`.bmp",
        "C:\\docs\\$(echo z) & del.bmp",
        "C:\\my docs\\quote\" inside.bmp",
        "C:\\docs\\ends in backslash\\",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        launcher_.requests.clear();
        EnlargedPicture picture{name, true, 77, 5, 2};
        // A return above 31 counts as started. Each name with shell characters, quotes or a
        // trailing backslash must arrive whole inside the single /f: argument.
        EXPECT_GT(lect32::StartImageViewer("T:\\", picture), 31u);
        ASSERT_EQ(launcher_.requests.size(), 1u);
        const std::vector<std::string>& arguments = launcher_.requests[0].arguments;
        ASSERT_EQ(arguments.size(), 4u);
        EXPECT_EQ(arguments[1], std::string("/f:") + name);
        EXPECT_EQ(arguments[2], "/s:77");
        EXPECT_EQ(arguments[3], "/l:5");
        EXPECT_EQ(launcher_.requests[0].program, drive_.host("lecimg32.exe"));
    }
}

TEST_F(ImageViewerLaunchTest, MissingViewerOrPictureStartsNothing) {
    // A viewer directory without the executable gives 31 or less, an empty picture gives 0, and
    // neither reaches the launcher.
    EXPECT_LE(lect32::StartImageViewer("T:\\nowhere\\", EnlargedPicture{"C:\\a.bmp"}), 31u);
    EXPECT_EQ(lect32::StartImageViewer("T:\\", EnlargedPicture{}), 0u);
    EXPECT_TRUE(launcher_.requests.empty());
}

}  // namespace
