// The page-style cache: a page is loaded once per page and variant, again after a call that
// copied its objects out, never for "no page"; unset groups of the page's own style come from the
// document's defaults; a page that cannot be read gives the defaults and keeps the cached key.
#include <gtest/gtest.h>

#include <map>

#include "document_view_support.h"
#include "page/window/offscreen_page_view.h"

namespace lect32 {
namespace {

// Serves pages from the pages map and counts every ReadPage call, failed ones too; DefaultStyle
// gives the same defaults for any variant and ResolveMember returns link unchanged.
class CountingHost final : public PageWindowHost {
public:
    bool ReadPage(int16_t page, uint8_t, PageContent& out) override {
        ++reads;
        const auto found = pages.find(page);
        // An absent page reports a failed read and leaves out untouched.
        if (found == pages.end()) return false;
        out = found->second;
        return true;
    }
    PageStyle DefaultStyle(uint8_t) override { return defaults; }
    uint8_t ResolveMember(uint8_t, uint8_t link) override { return link; }
    HWND MainWindow() override { return nullptr; }

    std::map<int16_t, PageContent> pages;
    PageStyle defaults;
    int reads = 0;
};

class PageStyleCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Page contents are written by the document writer run through python, so without python
        // there is nothing to load.
        if (!page_test::pythonRuns()) GTEST_SKIP() << "python3 is missing: no document writer to test with";
        using document_view_test::pageOf;
        using document_view_test::row;
        // The defaults differ from the pages in width and colour, so a merged style shows which
        // side each value came from.
        host_.defaults.width = 555;
        host_.defaults.backgroundColour = 9;
        host_.defaults.group40Word = 77;
        PageContent plain;
        plain.name = "plain";
        // Only the colour group bit is set, so the width 100 below is stored but not taken when
        // merging.
        plain.style.flags = PageStyle::kColourGroup;  // its own colour, the rest from the defaults
        plain.style.backgroundColour = 3;
        plain.style.width = 100;
        plain.content = document_view_test::writtenPage(pageOf({row("a")}));
        PageContent objects = plain;
        objects.name = "objects";
        // Page 2 has page 1's style plus two picture objects, so copying objects out can be
        // counted.
        objects.content = document_view_test::writtenPage(
            pageOf({row("b")}, R"([{"kind": "picture", "width": 10, "height": 10}, {"kind": "picture", "x": 20, "width": 5, "height": 5}])"));
        ASSERT_FALSE(plain.content.empty());
        ASSERT_FALSE(objects.content.empty());
        host_.pages[1] = plain;
        host_.pages[2] = objects;
    }
    CountingHost host_;
    PageStyleCache cache_;
};

TEST_F(PageStyleCacheTest, OwnGroupsStayAndUnsetOnesComeFromTheDefaults) {
    PageStyle style;
    ASSERT_TRUE(cache_.Get(host_, 1, 0, 0, style));
    EXPECT_EQ(style.backgroundColour, 3) << "the page's own colour group";
    EXPECT_EQ(style.width, 555) << "the width group is not the page's";
    EXPECT_EQ(style.group40Word, 77);
}

TEST_F(PageStyleCacheTest, LoadsOncePerPageAndVariant) {
    PageStyle style;
    ASSERT_TRUE(cache_.Get(host_, 1, 0, 0, style));
    ASSERT_TRUE(cache_.Get(host_, 1, 0, 0, style));
    // The second identical request is served from the cache.
    EXPECT_EQ(cache_.Loads(), 1);
    ASSERT_TRUE(cache_.Get(host_, 1, 1, 0, style));
    EXPECT_EQ(cache_.Loads(), 2) << "another variant";
    ASSERT_TRUE(cache_.Get(host_, 2, 1, 0, style));
    ASSERT_TRUE(cache_.Get(host_, 1, 1, 0, style));
    // Trace: page 1 variant 0 (1), page 1 variant 1 (2), page 2 (3), page 1 variant 1 again (4):
    // one entry is kept, so switching back loads again.
    EXPECT_EQ(cache_.Loads(), 4) << "one entry only";
    // kNoPage gives the host defaults without a ReadPage.
    ASSERT_TRUE(cache_.Get(host_, PageStyleCache::kNoPage, 1, 0, style));
    EXPECT_EQ(cache_.Loads(), 4) << "no page: the defaults, nothing loaded";
    EXPECT_EQ(style.width, 555);
    cache_.Reset();
    ASSERT_TRUE(cache_.Get(host_, 1, 1, 0, style));
    EXPECT_EQ(cache_.Loads(), 5) << "after a reset";
}

TEST_F(PageStyleCacheTest, ACallThatCopiedObjectsLoadsAgain) {
    page_test::TestPage target;
    PageStyle style;
    // With a target page, the loaded page's two objects are copied into it.
    ASSERT_TRUE(cache_.Get(host_, 2, 0, 0, style, &target.page));
    EXPECT_EQ(target.page.GetCount(), 2);
    ASSERT_TRUE(cache_.Get(host_, 2, 0, 0, style));
    EXPECT_EQ(cache_.Loads(), 2) << "objects were copied: loaded again";
    ASSERT_TRUE(cache_.Get(host_, 2, 0, 0, style));
    EXPECT_EQ(cache_.Loads(), 2) << "the second load copied none";
}

TEST_F(PageStyleCacheTest, APageThatCannotBeReadGivesTheDefaults) {
    PageStyle style;
    ASSERT_TRUE(cache_.Get(host_, 1, 0, 0, style));
    style.width = 1;
    // Page 9 cannot be read: Get returns false and overwrites style with a default-constructed
    // PageStyle's values, not the host's defaults.
    EXPECT_FALSE(cache_.Get(host_, 9, 0, 0, style));
    EXPECT_EQ(style.width, PageStyle{}.width);
    ASSERT_TRUE(cache_.Get(host_, 1, 0, 0, style));
    // The failed attempt made the second load; page 1 is still the cached key, so asking for it
    // again loads nothing more.
    EXPECT_EQ(cache_.Loads(), 2) << "the failed page left the cached key as it was";
    EXPECT_EQ(style.backgroundColour, 3);
}

TEST_F(PageStyleCacheTest, AnOffscreenViewHoldsThePage) {
    // The view's merged style takes the colour from page 2 and the width from the host defaults.
    OffscreenPageView view;
    ASSERT_TRUE(view.LoadPage(host_, 2, 0));
    EXPECT_EQ(view.Name(), "objects");
    EXPECT_EQ(view.RowCount(), 1);
    EXPECT_EQ(view.GetPage().GetCount(), 2);
    EXPECT_EQ(view.MergedStyle().backgroundColour, 3);
    EXPECT_EQ(view.MergedStyle().width, 555);
    // Page 5 is not in the map, so loading fails.
    EXPECT_FALSE(view.LoadPage(host_, 5, 0));
}

}  // namespace
}  // namespace lect32
