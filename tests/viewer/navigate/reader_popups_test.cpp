// Hypertext popups in the running reader on the sample document: its "hypertext" link opens the
// explanation in a popup beside the link, a popup request opens one beside the pointer, Esc
// closes the top one, Back and a page link close them all, and the page below is the shown one
// again afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/main_commands.h"
#include "navigate/navigation_kernel.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "navigate/reader_wiring.h"
#include "page/window/page_window.h"
#include "page/view/popup_stack.h"
#include "page/popups/popup_window.h"
#include "resources/lect32_ids.h"
#include "shell/current_document.h"
#include "shell/main_chrome.h"
#include "shell/navigation_window.h"
#include "shell/reader_services.h"
#include "shell/reader_startup.h"
#include "shell/view_settings.h"
#include "store/system/navigation_requests.h"
#include "viewer/shell/open_fixture.h"
#include "running_reader.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

constexpr int16_t kExplanationPage = 5;  // the sample's popup page
constexpr uint16_t kLinkRow = 3;         // the row of the first page with the "hypertext" link

class ReaderPopupsTest : public running_reader::OnTheSample {
protected:
    ReaderPopupsTest() : OnTheSample({.width = 800, .height = 600, .goldenFolder = "", .diffFolder = ""}) {}

    lect32::PopupStack& popups() { return context.page.popups; }
    lect32::PageWindow* page() const { return lect32::PageWindowList::PageWindowOf(Chrome().pageWindow); }
    static RECT ScreenRect(HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
    // The screen rectangle of the first link of the row.
    bool LinkRect(uint16_t row, RECT& rect) {
        lect32::RichTextObject& view = page()->View();
        const auto length = static_cast<uint16_t>(view.Row(row).text.size());
        for (uint16_t position = 0; position < length; ++position) {
            if (view.GetLinkAt(row, position, nullptr, nullptr, &rect)) return true;
        }
        return false;
    }
};

TEST_F(ReaderPopupsTest, TheHypertextLinkOpensItsExplanationBesideIt) {
    ASSERT_NE(page(), nullptr);
    ASSERT_EQ(page()->CurrentPage(), 0);
    RECT link{};
    ASSERT_TRUE(LinkRect(kLinkRow, link));
    harness.click((link.left + link.right) / 2, (link.top + link.bottom) / 2);

    ASSERT_EQ(popups().GetCount(), 1);
    EXPECT_EQ(popups().GetTopPage(), kExplanationPage);
    EXPECT_EQ(page()->CurrentPage(), 0);  // the page below stays
    const RECT popup = ScreenRect(popups().GetTopPopup());
    // Centred over the link and above it: the page's popup has a 1-pixel frame and a shadow.
    EXPECT_EQ(GetWindowLongA(popups().GetTopPopup(), 0), (1 << 24) | 1);
    const LONG width = popup.right - popup.left;
    const LONG height = popup.bottom - popup.top;
    EXPECT_EQ(popup.left, (link.left + link.right) / 2 - width / 2);
    EXPECT_EQ(popup.top, link.top - height);
    // The popup's page is the current page window while it is open, and its member the shown one.
    EXPECT_EQ(lect32::NavigatePartsInForce().pageWindows.GetCurrent(), popups().GetLevel(0).page);
    EXPECT_EQ(harness.windowInfo(popups().GetTopPopup()).owner, Chrome().main);
}

TEST_F(ReaderPopupsTest, ThePopupClassIsRegisteredWithThePopupProcedure) {
    WNDCLASSA popupClass{};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), lect32::PopupStack::kClassName, &popupClass));
    EXPECT_EQ(popupClass.lpfnWndProc, &lect32::PopupWndProc);
    EXPECT_EQ(popupClass.cbWndExtra, 6);
}

TEST_F(ReaderPopupsTest, APopupRequestOpensOneAndEscClosesOnlyTheTopOne) {
    lect32::SendGoToPagePosition(lect32::StorePartsInForce().navigationRequests, kExplanationPage, 0, 0, true);
    lect32::SendGoToPagePosition(lect32::StorePartsInForce().navigationRequests, 1, 0, 0, true);
    ASSERT_EQ(popups().GetCount(), 2);
    EXPECT_EQ(popups().GetTopPage(), 1);
    const size_t history = lect32::NavigatePartsInForce().navigation.History().GetCount();

    lect32::OnMainCommand(lect32::NavigatePartsInForce(), lect32::res::kCommandBack);
    EXPECT_EQ(popups().GetCount(), 1);
    EXPECT_EQ(popups().GetTopPage(), kExplanationPage);
    lect32::OnMainCommand(lect32::NavigatePartsInForce(), lect32::res::kCommandBack);
    EXPECT_EQ(popups().GetCount(), 0);
    EXPECT_EQ(page()->CurrentPage(), 0);
    EXPECT_EQ(lect32::NavigatePartsInForce().navigation.History().GetCount(), history);
    // The main page window is the current one again.
    EXPECT_EQ(lect32::NavigatePartsInForce().pageWindows.GetCurrent(), Chrome().pageWindow);
}

TEST_F(ReaderPopupsTest, BackClosesThePopupsAndGoesNowhereElse) {
    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 1, false);
    ASSERT_EQ(page()->CurrentPage(), 1);
    lect32::SendGoToPagePosition(lect32::StorePartsInForce().navigationRequests, kExplanationPage, 0, 0, true);
    lect32::SendGoToPagePosition(lect32::StorePartsInForce().navigationRequests, 2, 0, 0, true);
    ASSERT_EQ(popups().GetCount(), 2);
    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoBackMessage, 0, 0);
    EXPECT_EQ(popups().GetCount(), 0);
    EXPECT_EQ(page()->CurrentPage(), 1);
    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoBackMessage, 0, 0);
    EXPECT_EQ(page()->CurrentPage(), 0);
}

TEST_F(ReaderPopupsTest, APageLinkFromAPopupClosesItAndShowsThePageBelow) {
    lect32::SendGoToPagePosition(lect32::StorePartsInForce().navigationRequests, kExplanationPage, 0, 0, true);
    ASSERT_EQ(popups().GetCount(), 1);
    // A page link clicked in the popup arrives as a page-and-position request.
    lect32::SendGoToPagePosition(lect32::StorePartsInForce().navigationRequests, 2, 0, 0, false);
    EXPECT_EQ(popups().GetCount(), 0);
    EXPECT_EQ(page()->CurrentPage(), 2);
    EXPECT_EQ(lect32::NavigatePartsInForce().pageWindows.GetCurrent(), Chrome().pageWindow);
}

TEST_F(ReaderPopupsTest, OpeningADocumentClosesThePopupsOfTheOneLeft) {
    lect32::SendGoToPagePosition(lect32::StorePartsInForce().navigationRequests, kExplanationPage, 0, 0, true);
    ASSERT_EQ(popups().GetCount(), 1);
    const HWND popup = popups().GetTopPopup();
    ASSERT_EQ(lect32::NavigatePartsInForce().navigation.OpenDocument(scratch.windows("ukazka.lcn").c_str(), false, -1), 1);
    EXPECT_EQ(popups().GetCount(), 0);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(lect32::NavigatePartsInForce().pageWindows.GetCurrent(), Chrome().pageWindow);
}

TEST_F(ReaderPopupsTest, APopupOfAMissingPageShowsTheFallbackInstead) {
    const size_t beeps = harness.beeps();
    lect32::SendGoToPagePosition(lect32::StorePartsInForce().navigationRequests, 99, 0, 0, true);
    EXPECT_EQ(popups().GetCount(), 0);
    // The sample names no fallback page: a beep, and the page stays.
    EXPECT_EQ(harness.beeps(), beeps + 1);
    EXPECT_EQ(page()->CurrentPage(), 0);
}

}  // namespace
