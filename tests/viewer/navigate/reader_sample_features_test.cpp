// The reader started on the sample document as the program starts it, on the sample's later
// pages: the text frame shown in its border and scrolled by the wheel and by the links above it,
// the video opened in its media window and played by a link, and the second sample document,
// opened by its link, where copying is refused with the reader's own message while the sample
// itself lets the text be copied. Each page is compared with a golden image.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/navigation_kernel.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "navigate/reader_wiring.h"
#include "navigate/tree_window.h"
#include "page/model/object_input_state.h"
#include "page/model/page.h"
#include "page/window/page_window.h"
#include "shell/main_chrome.h"
#include "shell/reader_startup.h"
#include "store/system/navigation_requests.h"
#include "running_reader.h"
#include "winplat/clipboard.h"
#include "winplat/mci.h"
#include "winplat/mciwnd.h"
#include "winplat/memory.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

// The sample's pages these tests visit (the description's page order).
constexpr int16_t kTextFramePage = 6;
constexpr int16_t kVideoPage = 7;
constexpr int16_t kCopyPage = 8;

// Link kinds as the pages store them: object commands and a linked file.
constexpr uint8_t kObjectCommandLink = 4;
constexpr uint8_t kLinkedFileLink = 15;

// The protected document's page name, and the reader's refusal (cp1250).
constexpr char kProtectedPage[] = "Chr\xE1n\xECn\xFD text";
constexpr char kCopyRefused[] = "Kop\xEDrov\xE1n\xED textu do schr\xE1nky nen\xED u tohoto dokumentu povoleno.";

// The clip the sample embeds: 160 x 120 pictures, 2 s.
constexpr int kClipWidth = 160;
constexpr int kClipHeight = 120;

class ReaderSampleFeaturesTest : public running_reader::OnTheSample {
protected:
    ReaderSampleFeaturesTest() : OnTheSample(running_reader::GoldenScreen()) {}
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        ASSERT_TRUE(running_reader::BuildSample(scratch, "chranene"));
        OnTheSample::SetUp();
    }

    lect32::PageWindow* page() const { return lect32::PageWindowList::PageWindowOf(Chrome().pageWindow); }
    int16_t shownPage() const { return page() ? page()->CurrentPage() : -2; }
    lect32::Page& shownContent() { return page()->View().GetPage(); }
    bool goTo(int16_t number) {
        lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, number, false);
        harness.pump();
        return shownPage() == number;
    }
    winplat::test::Image pageImage() {
        harness.pump();
        return harness.windowImage(Chrome().pageWindow, true);
    }
    bool looksLike(const std::string& golden) { return harness.expectImage(pageImage(), golden); }

    // The screen rectangles of the links of 'kind' in row 'row' of the page shown, in text order.
    std::vector<RECT> linksIn(uint16_t row, uint8_t kind) {
        std::vector<RECT> found;
        for (uint16_t at = 0; at < 512; ++at) {
            uint8_t first = 0;
            std::vector<uint8_t> body;
            RECT r{};
            if (!page()->View().GetLinkAt(row, at, &first, &body, &r) || first != kind) continue;
            if (found.empty() || !EqualRect(&found.back(), &r)) found.push_back(r);
        }
        return found;
    }
    void clickMiddleOf(const RECT& r) { harness.click((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

    // Object i of the page shown, in screen coordinates.
    RECT onScreen(uint16_t i) {
        lect32::Page& content = shownContent();
        RECT r = content.WindowRect(content.Object(i));
        MapWindowPoints(page()->ViewWindow(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The scroll of the page's one text frame (object 0).
    lect32::TextFrameScroll frameScroll() {
        lect32::Page& content = shownContent();
        content.ActivateTextObject(0, true, false);
        lect32::TextFrameScroll scroll;
        if (lect32::ObjectTextFrame* frame = content.GetTextFrame()) frame->GetScroll(scroll.total, scroll.visible, scroll.position);
        return scroll;
    }

    // Clicks the middle of the text of the contents tree's n-th row, as the user opens a page.
    void clickTreeRow(size_t n, bool twice = false) {
        lect32::TreeWindow& tree = lect32::NavigatePartsInForce().treeWindow;
        const auto& row = tree.Rows().at(n);
        POINT p{row.textLeft - tree.ScrollX() + 4, row.top - tree.ScrollY() + row.height / 2};
        ClientToScreen(Chrome().treePane, &p);
        twice ? harness.doubleClick(p.x, p.y) : harness.click(p.x, p.y);
        running_reader::PumpThroughLoop();
    }
    // The wheel turned once with the pointer over the middle of the page's view, below its text.
    void wheelOverThePage(int delta) {
        RECT view{};
        GetWindowRect(page()->ViewWindow(), &view);
        harness.mouseMove((view.left + view.right) / 2, view.bottom - 20);
        harness.wheel(delta);
        running_reader::PumpThroughLoop();
    }

    void pressCtrlC() {
        running_reader::PressThroughLoop(VK_CONTROL, 'C');
        harness.pump();
    }
};

TEST_F(ReaderSampleFeaturesTest, TheTextFrameShowsInItsBorderAndScrolls) {
    ASSERT_TRUE(goTo(kTextFramePage));
    lect32::Page& content = shownContent();
    ASSERT_EQ(content.GetCount(), 1);
    ASSERT_TRUE(content.Object(0).Is(lect32::ObjectKind::TextFrame));
    const lect32::TextFrameScroll start = frameScroll();
    EXPECT_EQ(start.position, 0);
    ASSERT_GT(start.visible, 0);
    ASSERT_GT(start.total, start.visible) << "the frame's text is longer than the frame";
    EXPECT_TRUE(looksLike("sample_text_frame"));

    // The wheel over the page (which fits its window) scrolls the frame, and back.
    const RECT frame = onScreen(0);
    harness.mouseMove((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    harness.wheel(-120);
    const int32_t wheeled = frameScroll().position;
    EXPECT_GT(wheeled, 0);
    harness.wheel(120);
    EXPECT_EQ(frameScroll().position, 0);

    // The links above the frame: a page down, a page up, the end and the start.
    const std::vector<RECT> commands = linksIn(2, kObjectCommandLink);
    ASSERT_EQ(commands.size(), 4u);
    clickMiddleOf(commands[0]);
    const int32_t pageDown = frameScroll().position;
    EXPECT_GT(pageDown, 0);
    EXPECT_LE(pageDown, start.visible);
    clickMiddleOf(commands[1]);
    EXPECT_EQ(frameScroll().position, 0);
    clickMiddleOf(commands[2]);
    EXPECT_EQ(frameScroll().position, start.total - start.visible) << "at the end the last line shows at the bottom";
    const winplat::test::Image atEnd = pageImage();
    EXPECT_TRUE(harness.expectImage(atEnd, "sample_text_frame_end"));
    clickMiddleOf(commands[3]);
    EXPECT_EQ(frameScroll().position, 0);
    EXPECT_TRUE(looksLike("sample_text_frame"));
}

// As the user comes to the frame: through the contents tree (which keeps the keyboard focus), with
// the pointer then over the page, off the frame. The wheel there scrolls the frame, since the page
// itself fits its window, down and back.
TEST_F(ReaderSampleFeaturesTest, TheWheelOverThePageOpenedFromTheTreeScrollsTheFrame) {
    constexpr size_t kMoreSamplesRow = 3;  // "Další ukázky", opened by a double click
    constexpr size_t kTextFrameRow = 4;    // its first child, "Textový rámeček"
    clickTreeRow(kMoreSamplesRow, true);
    ASSERT_GT(lect32::NavigatePartsInForce().treeWindow.Rows().size(), kTextFrameRow);
    clickTreeRow(kTextFrameRow);
    ASSERT_EQ(shownPage(), kTextFramePage);
    const lect32::TextFrameScroll start = frameScroll();
    ASSERT_EQ(start.position, 0);
    ASSERT_GT(start.total, start.visible);
    const winplat::test::Image before = pageImage();

    wheelOverThePage(-120);
    const int32_t down = frameScroll().position;
    EXPECT_GT(down, 0) << "the wheel turned towards the user scrolls the frame down";
    EXPECT_TRUE(pageImage() != before) << "the frame shows its scrolled text";
    wheelOverThePage(-120);
    EXPECT_GT(frameScroll().position, down);
    wheelOverThePage(120);
    wheelOverThePage(120);
    EXPECT_EQ(frameScroll().position, 0);
    EXPECT_TRUE(pageImage() == before);
}

// The platform opens the committed clip itself, or says why it cannot (no media module): then
// nothing of the video can be shown.
std::optional<std::string> VideoCannotOpen(const std::string& path) {
    const HWND probe = MCIWndCreateA(nullptr, GetModuleHandleA(nullptr), MCIWNDF_NOPLAYBAR, path.c_str());
    if (!probe) return "no media window can be made";
    std::optional<std::string> why;
    if (SendMessageA(probe, MCIWNDM_GETDEVICEID, 0, 0) == 0) {
        char text[256] = {};
        SendMessageA(probe, MCIWNDM_GETERRORA, sizeof text, reinterpret_cast<LPARAM>(text));
        why = text;
    }
    DestroyWindow(probe);
    return why;
}

TEST_F(ReaderSampleFeaturesTest, TheVideoOpensInItsMediaWindowAndPlaysFromItsLink) {
    if (const auto why = VideoCannotOpen(scratch.windows("media\\klip.avi")))
        GTEST_SKIP() << "the platform cannot open the sample's video: " << *why;
    ASSERT_TRUE(goTo(kVideoPage));
    lect32::Page& content = shownContent();
    ASSERT_EQ(content.GetCount(), 1);
    ASSERT_TRUE(content.Object(0).Is(lect32::ObjectKind::Video));
    const HWND media = content.Object(0).Window();
    ASSERT_NE(media, nullptr) << "the video object opens its media window";
    ASSERT_NE(SendMessageA(media, MCIWNDM_GETDEVICEID, 0, 0), 0) << "the embedded clip opens";
    EXPECT_EQ(SendMessageA(media, MCIWNDM_CAN_WINDOW, 0, 0), TRUE) << "the clip has pictures";
    EXPECT_TRUE(IsWindowVisible(media));
    RECT client{};
    GetClientRect(media, &client);
    EXPECT_EQ(client.right, kClipWidth);
    EXPECT_GT(client.bottom, kClipHeight) << "the pictures with the play bar under them";
    EXPECT_EQ(SendMessageA(media, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_STOP) << "not played at once";
    EXPECT_TRUE(looksLike("sample_video"));

    const std::vector<RECT> commands = linksIn(2, kObjectCommandLink);
    ASSERT_EQ(commands.size(), 3u);
    clickMiddleOf(commands[0]);
    EXPECT_EQ(SendMessageA(media, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_PLAY) << "Přehrát plays the clip";
    harness.advance(500);
    clickMiddleOf(commands[1]);
    EXPECT_NE(SendMessageA(media, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_PLAY) << "zastavit stops it";
    EXPECT_GT(SendMessageA(media, MCIWNDM_GETPOSITIONA, 0, 0), 0);
    clickMiddleOf(commands[2]);
    EXPECT_EQ(SendMessageA(media, MCIWNDM_GETPOSITIONA, 0, 0), 0) << "na začátek goes back to the start";
}

// The clipboard's text, empty when it holds none.
std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (const auto data = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
        if (const auto* chars = static_cast<const char*>(GlobalLock(data))) text = chars;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

TEST_F(ReaderSampleFeaturesTest, TheProtectedDocumentOpensByItsLinkAndRefusesCopying) {
    ASSERT_TRUE(goTo(kCopyPage));
    EXPECT_TRUE(looksLike("sample_copy_page"));
    // The sample itself lets its text be copied: Ctrl+C says nothing.
    pressCtrlC();
    EXPECT_EQ(harness.unexpectedModalLoops(), 0) << "the sample allows copying";

    const std::vector<RECT> links = linksIn(2, kLinkedFileLink);
    ASSERT_EQ(links.size(), 1u);
    clickMiddleOf(links[0]);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(page()->PageName(), kProtectedPage);
    EXPECT_EQ(lect32::NavigatePartsInForce().program.properties.AllowCopy, 0);
    EXPECT_TRUE(looksLike("sample_protected"));

    PutOnClipboard("p\xF8" "edt\xEDm");
    harness.answerMessageBox(kCopyRefused, IDOK);
    pressCtrlC();
    EXPECT_EQ(harness.answersQueued(), 0u) << "Ctrl+C is refused with the reader's message";
    EXPECT_EQ(harness.unexpectedModalLoops(), 0);
    EXPECT_EQ(ClipboardText(), "p\xF8" "edt\xEDm") << "nothing was copied";
    // The menu's command is the same command, refused the same way.
    harness.answerMessageBox(kCopyRefused, IDOK);
    SendMessageA(Chrome().main, WM_COMMAND, lect32::PageWindow::kCopyCommand, 0);
    harness.pump();
    EXPECT_EQ(harness.answersQueued(), 0u) << "the menu's copy is refused too";

    // Back is the sample's page the link was followed from.
    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoBackMessage, 0, 0);
    harness.pump();
    EXPECT_EQ(shownPage(), kCopyPage);
    EXPECT_NE(page()->PageName(), kProtectedPage);
    EXPECT_EQ(lect32::NavigatePartsInForce().program.properties.AllowCopy, 1);
}

}  // namespace
