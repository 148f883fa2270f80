// The reader's own frame, caption and menu bar as the document's view settings (record 12, made by
// the document writer) ask for, against golden pictures with the test face: the default colours
// with the first title hot, custom colours and document fonts, and a flat border with a picture
// behind the caption and the "Nástroje" drop-down open (separators, shortcuts and grey items).
#include <gtest/gtest.h>

#include <string>

#include "viewer/chrome_in_force.h"
#include "shell/caption_bar.h"
#include "shell/main_chrome.h"
#include "shell/menu_popup.h"
#include "shell/view_settings.h"
#include "running_reader.h"
#include "winplat_harness/harness.h"
#include "../shell/shell_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

class ReaderFrameLookTest : public ::testing::Test {
protected:
    ReaderFrameLookTest() : harness(running_reader::GoldenScreen()) {}

    // The reader on the sample with these settings; false when it cannot start.
    bool StartWith(const std::string& settings) {
        return running_reader::BuildSampleWith(scratch, settings) && running_reader::Start(scratch, harness, "ukazka.lcn");
    }
    void TearDown() override { running_reader::End(harness); }

    // The top of the screen: frame band, caption, menu bar and what a drop-down covers.
    bool LooksLike(const std::string& golden, int height) {
        const winplat::test::Image screen = harness.screenshot();
        return harness.expectImage(winplat::test::crop(screen, {0, 0, screen.width, height}), golden);
    }
    // Where the title lies on the screen.
    static POINT TitleCentre(int item) {
        const RECT rect = lect32::MenuBarItemRect(Chrome().main, item);
        POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(Chrome().main, &centre);
        return centre;
    }

    winplat::test::Harness harness;
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
};

TEST_F(ReaderFrameLookTest, DefaultColoursWithTheFirstTitleHot) {
    REQUIRE_DOCUMENT_WRITER();
    ASSERT_TRUE(StartWith(""));
    running_reader::KeyThroughLoop(VK_F10);
    ASSERT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 0);
    EXPECT_TRUE(LooksLike("frame_default", 60));
}

TEST_F(ReaderFrameLookTest, CustomColoursAndDocumentFonts) {
    REQUIRE_DOCUMENT_WRITER();
    ASSERT_TRUE(StartWith(running_reader::kCustomFrameSettings));
    running_reader::KeyThroughLoop(VK_F10);
    running_reader::KeyThroughLoop(VK_RIGHT);
    ASSERT_EQ(lect32::HotMenuItem(lect32::ShellPartsInForce().captionBar), 1);
    EXPECT_TRUE(LooksLike("frame_custom", 70));
}

TEST_F(ReaderFrameLookTest, AFlatBorderWithACaptionPictureAndAnOpenDropDown) {
    REQUIRE_DOCUMENT_WRITER();
    ASSERT_TRUE(StartWith(running_reader::kFlatPictureFrameSettings));
    const POINT tools = TitleCentre(1);
    harness.click(tools.x, tools.y);
    const HWND dropDown = FindWindowA(lect32::kMenuPopupClassName, nullptr);
    ASSERT_NE(dropDown, nullptr);
    RECT rect{};
    GetWindowRect(dropDown, &rect);
    EXPECT_TRUE(LooksLike("frame_flat_picture_menu", rect.bottom + 4));
}

}  // namespace
