// The sample's pictures page reached from its first page: everything of the page view that no
// object covers is painted again, none of the first page's text or of junk below it left between
// and beside the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/navigation_kernel.h"
#include "navigate/program_objects.h"
#include "page/window/page_window.h"
#include "running_reader.h"
#include "shell/chrome_page_window.h"
#include "shell/main_chrome.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"

namespace {

// RGB(255, 0, 255) read back as 0xFF00FF; red and blue are equal, so the byte order does not
// matter.
constexpr uint32_t kJunk = 0xFF00FF;

// An 800x600 harness screen, with golden images taken from NAVIGATE_GOLDEN_DIR.
winplat::test::Harness::Options Screen() {
    winplat::test::Harness::Options options;
    options.width = 800;
    options.height = 600;
    options.goldenFolder = NAVIGATE_GOLDEN_DIR;
    return options;
}

class PageRepaintTest : public running_reader::OnTheSample {
protected:
    PageRepaintTest() : OnTheSample(Screen()) {}

    // The view's pixels outside the page's objects that hold 'colour'.
    int pixelsOutsideObjects(uint32_t colour) {
        lect32::DocumentView& view = lect32::ChromePageWindow(lect32_tests::Chrome())->View();
        lect32::Page& page = view.GetPage();
        std::vector<RECT> objects;
        for (uint16_t i = 0; i < page.GetCount(); ++i) objects.push_back(page.WindowRect(page.Object(i)));
        const winplat::test::Image shown = harness.windowImage(lect32::ChromePageWindow(lect32_tests::Chrome())->ViewWindow(), true);
        int count = 0;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const POINT at{x, y};
                if (std::any_of(objects.begin(), objects.end(), [&](const RECT& o) { return PtInRect(&o, at); })) continue;
                // The mask drops the pixel's top byte before comparing, so only the colour is
                // tested.
                count += (shown.at(x, y) & 0xFFFFFF) == colour;
            }
        }
        return count;
    }
};

TEST_F(PageRepaintTest, ThePicturesPageRepaintsAllButItsObjects) {
    // Goes to page 3, member 0; pumping lets the first paint finish before the junk goes on.
    ASSERT_EQ(lect32::NavigatePartsInForce().navigation.GoToPage(3, 0, true), 1);
    harness.pump();
    const HWND view = lect32::ChromePageWindow(lect32_tests::Chrome())->ViewWindow();
    ASSERT_EQ(lect32::ChromePageWindow(lect32_tests::Chrome())->View().GetPage().GetCount(), 4) << "two pictures, a button and a sound";
    {
        // The junk is drawn straight onto the view's DC without invalidating anything, so only a
        // later repaint can clear it.
        const HDC dc = GetDC(view);
        const winplat::GdiObject<HBRUSH> junk(CreateSolidBrush(RGB(255, 0, 255)));
        RECT all{};
        GetClientRect(view, &all);
        FillRect(dc, &all, junk.get());
        ReleaseDC(view, dc);
    }
    // Without junk on the view to begin with, the final zero count would prove nothing.
    ASSERT_GT(pixelsOutsideObjects(kJunk), 0) << "the junk is on the view";
    // The whole client area is invalidated with no background erase, so the page's own paint must
    // cover every pixel outside the objects.
    InvalidateRect(view, nullptr, FALSE);
    harness.pump();
    EXPECT_EQ(pixelsOutsideObjects(kJunk), 0) << "pixels outside the objects left as they were";
}

}  // namespace
