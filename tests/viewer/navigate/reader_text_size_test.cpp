// The text size chosen in the running reader (Nástroje > Velikost písma...): the page shown is laid
// out again at once at the size chosen, its text growing with the size, and a typed size outside
// the range is refused with a message and changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "viewer/chrome_in_force.h"
#include "navigate/page_window_list.h"
#include "page/model/object_text_frame.h"
#include "page/model/page.h"
#include "page/window/page_window.h"
#include "shell/main_chrome.h"
#include "shell/shell_dialogs.h"
#include "store/system/navigation_requests.h"
#include "running_reader.h"
#include "text/text_format.h"
#include "text/text_parts.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

constexpr UINT kTextSizeCommand = 1027;  // Nástroje > Velikost písma...

// The reader's word on a size outside the range (cp1250).
constexpr char kZoomRangeMessage[] = "Velikost p\xEDsma m\xF9\x9E" "e b\xFDt od 20 do 300 %.";

// How much of the page's text shows: the pixels darker than the sample's paper and heading band.
int InkedPixels(const winplat::test::Image& image) {
    int inked = 0;
    for (const uint32_t pixel : image.pixels) {
        const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        if (r + g + b < 3 * 128) ++inked;
    }
    return inked;
}

class ReaderTextSizeTest : public running_reader::OnTheSample {
protected:
    ReaderTextSizeTest() : OnTheSample(running_reader::GoldenScreen()) {}

    lect32::PageWindow* page() const { return lect32::PageWindowList::PageWindowOf(Chrome().pageWindow); }
    winplat::test::Image viewImage() {
        harness.pump();
        return harness.windowImage(page()->ViewWindow(), true);
    }
    int32_t contentHeight() const { return page()->View().ContentHeight(); }

    // The size chosen in the dialog as the user chooses it: a fixed size by its button, any other
    // typed after "Jiná".
    void chooseSize(int radio, const char* typed = nullptr) {
        auto answer = harness.expectDialog(lect32::kTextZoomDialog).press(radio);
        if (typed) answer.type(lect32::kZoomEdit, typed);
        answer.press(IDOK);
        SendMessageA(Chrome().main, WM_COMMAND, kTextSizeCommand, 0);
        harness.pump();
    }
    int zoom() const { return lect32::TextPartsInForce().settings.zoom; }
    // Where the first line of the page's first paragraph of body text starts (its style indents
    // it by 30 at the normal size).
    int firstLineIndent() const {
        lect32::TextFormat format;
        page()->View().GetRowFormat(1, format);
        return format.indents.firstLine;
    }
};

// At 80, 100 and 120 % the page shows different text, more of it (in pixels and in height) the
// larger the size; back at 100 % it is the page as it was first shown.
TEST_F(ReaderTextSizeTest, TheChosenSizeLaysThePageTextOutAgainAtOnce) {
    ASSERT_NE(page(), nullptr);
    const winplat::test::Image first = viewImage();
    const int32_t firstHeight = contentHeight();
    ASSERT_GT(InkedPixels(first), 0);

    struct Shown {
        winplat::test::Image image;
        int32_t height;
    };
    chooseSize(lect32::kZoomSmall);
    ASSERT_EQ(zoom(), 80);
    const Shown small{viewImage(), contentHeight()};
    EXPECT_EQ(firstLineIndent(), 24) << "the measures follow the size with the characters";
    chooseSize(lect32::kZoomNormal);
    ASSERT_EQ(zoom(), 100);
    const Shown normal{viewImage(), contentHeight()};
    EXPECT_EQ(firstLineIndent(), 30);
    chooseSize(lect32::kZoomLarge);
    ASSERT_EQ(zoom(), 120);
    const Shown large{viewImage(), contentHeight()};
    EXPECT_EQ(firstLineIndent(), 36);

    EXPECT_NE(small.image, normal.image);
    EXPECT_NE(normal.image, large.image);
    EXPECT_LT(small.height, normal.height);
    EXPECT_LT(normal.height, large.height);
    EXPECT_LT(InkedPixels(small.image), InkedPixels(normal.image));
    EXPECT_LT(InkedPixels(normal.image), InkedPixels(large.image));
    EXPECT_EQ(normal.height, firstHeight);
    EXPECT_TRUE(normal.image == first) << "100 % is the page as it was first shown";
}

// The text frame's own text follows the size too: its content grows, so more of it is hidden.
TEST_F(ReaderTextSizeTest, TheTextFrameFollowsTheSize) {
    constexpr int16_t kTextFramePage = 6;
    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, kTextFramePage, false);
    harness.pump();
    ASSERT_EQ(page()->CurrentPage(), kTextFramePage);
    const auto frameTotal = [this] {
        lect32::Page& content = page()->View().GetPage();
        content.ActivateTextObject(0, true, false);
        int32_t total = 0, visible = 0, position = 0;
        if (lect32::ObjectTextFrame* frame = content.GetTextFrame()) frame->GetScroll(total, visible, position);
        return total;
    };
    const int32_t normal = frameTotal();
    ASSERT_GT(normal, 0);
    chooseSize(lect32::kZoomLarge);
    EXPECT_GT(frameTotal(), normal);
    chooseSize(lect32::kZoomSmall);
    EXPECT_LT(frameTotal(), normal);
}

// In the running reader a size outside 20..300 is refused with the range and the dialog stays;
// the ends themselves are taken. A refused size cancelled changes nothing on the page.
TEST_F(ReaderTextSizeTest, ASizeOutsideTheRangeIsRefusedAndTheEndsAreTaken) {
    const winplat::test::Image first = viewImage();
    const int32_t firstHeight = contentHeight();
    struct Case {
        const char* typed;
        bool refused;
    };
    const Case cases[] = {{"19", true}, {"301", true}, {"120999", true}, {"20", false}, {"300", false}};
    bool taken = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.refused) {
            harness.answerMessageBox(kZoomRangeMessage, IDOK);
            harness.expectDialog(lect32::kTextZoomDialog)
                .press(lect32::kZoomOther)
                .type(lect32::kZoomEdit, c.typed)
                .press(IDOK)
                .press(IDCANCEL);
        } else {
            harness.expectDialog(lect32::kTextZoomDialog).press(lect32::kZoomOther).type(lect32::kZoomEdit, c.typed).press(IDOK);
        }
        const int before = zoom();
        SendMessageA(Chrome().main, WM_COMMAND, kTextSizeCommand, 0);
        harness.pump();
        EXPECT_EQ(harness.answersQueued(), 0u) << "the dialog and, for a size outside, the refusal";
        EXPECT_EQ(harness.unexpectedModalLoops(), 0);
        if (c.refused) {
            EXPECT_EQ(zoom(), before) << "a refused size is not taken";
            if (!taken) {
                EXPECT_TRUE(viewImage() == first) << "nothing changed on the page";
            }
        } else {
            EXPECT_EQ(zoom(), std::stoi(c.typed));
            taken = true;
        }
    }
    EXPECT_EQ(zoom(), 300);
    EXPECT_GT(contentHeight(), firstHeight);
    chooseSize(lect32::kZoomNormal);
    EXPECT_EQ(contentHeight(), firstHeight);
    EXPECT_TRUE(viewImage() == first);
}

}  // namespace
