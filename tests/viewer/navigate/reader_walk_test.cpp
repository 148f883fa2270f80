// The reader started on the sample document as the program starts it, walked through with the
// requests its links and commands send: a page link, Back, another page, Home, and Back from the
// page view's right click. The page window is compared with golden images at each step.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/navigation_kernel.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "navigate/reader_wiring.h"
#include "page/window/page_window.h"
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

class ReaderWalkTest : public running_reader::OnTheSample {
protected:
    ReaderWalkTest() : OnTheSample(running_reader::GoldenScreen()) {}

    lect32::PageWindow* page() const { return lect32::PageWindowList::PageWindowOf(Chrome().pageWindow); }
    int16_t shownPage() const { return page() ? page()->CurrentPage() : -2; }
    bool looksLike(const std::string& golden) {
        harness.pump();
        return harness.expectImage(harness.windowImage(Chrome().pageWindow, true), golden);
    }
    // The right button in the middle of the page's view.
    void rightClickInPage() {
        RECT view{};
        GetWindowRect(page()->ViewWindow(), &view);
        harness.rightClick((view.left + view.right) / 2, (view.top + view.bottom) / 2);
    }
};

TEST_F(ReaderWalkTest, ALinkBackAnotherPageHomeAndBackAgain) {
    lect32::NavigationKernel& navigation = lect32::NavigatePartsInForce().navigation;
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(lect32::NavigatePartsInForce().pageWindows.GetCurrent(), Chrome().pageWindow);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(navigation.History().GetCount(), 1);
    EXPECT_TRUE(looksLike("walk_start"));

    // "Formátování textu" on the first page: a page link of kind 2, sent as 7008.
    lect32::SendGoToPagePosition(lect32::StorePartsInForce().navigationRequests, 1, 0, 0, false);
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(lect32::NavigatePartsInForce().pageWindows.FindByPage(1, 0), Chrome().pageWindow);
    EXPECT_TRUE(looksLike("walk_formatting"));

    lect32::SendNavigationRequest(lect32::StorePartsInForce().navigationRequests, lect32::kGoBackMessage, 0, 0);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(navigation.History().GetCount(), 1);
    EXPECT_TRUE(looksLike("walk_start"));

    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 2, false);
    EXPECT_EQ(shownPage(), 2);
    EXPECT_TRUE(looksLike("walk_table"));

    EXPECT_EQ(navigation.GoHome(), 1);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(navigation.History().GetCount(), 3);
    EXPECT_TRUE(looksLike("walk_start"));

    rightClickInPage();
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(navigation.History().GetCount(), 2);
    EXPECT_TRUE(looksLike("walk_table"));
}

}  // namespace
