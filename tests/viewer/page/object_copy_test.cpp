// Objects copied between pages, their removal, the files they name, and the page's extent.
#include <gtest/gtest.h>

#include "page/model/page.h"
#include "page_test_support.h"

namespace {

using lect32::ObjectKind;
using lect32::PageObject;
using page_test::Bytes;
using page_test::Fields;
using page_test::object;
using page_test::slot;

class ObjectCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source's pictures a, b and c take indices 0, 1 and 2; the target's own x.png takes
        // 0.
        for (const char* path : {"c:\\obr\\a.png", "c:\\obr\\b.png", "c:\\obr\\c.png"}) {
            std::string copy(path);
            // AddPath takes a writable char pointer, hence the copy of each literal.
            from.pictures.AddPath(copy.data());
        }
        std::string mine("d:\\jine\\x.png");
        to.pictures.AddPath(mine.data());

        PageObject picture = object(0, 10, 20, 20);
        picture.picture = 1;
        picture.z = 0;
        // The window, backgroundImage and cacheIndex fields belong to the source page; the first
        // test checks that the copy clears them.
        picture.window = 77;
        picture.backgroundImage = 5;
        picture.cacheIndex = 3;
        // Slot 1 holds this object's attributes, which the first test reads back from the copy
        // with CopyAttributes.
        from.page.InsertObject(picture, slot(1, {4, 9, 0}));
        PageObject button = object(0, 40, 20, 20, ObjectKind::Button);
        button.picture = 2;
        button.anchoring = 2;
        button.anchorId = 4;
        // The button record lists state pictures 0 (a.png) and 2 (c.png), six -1 entries and then
        // the bytes 1 and 0, the same layout NoPictures builds in the input tests.
        from.page.InsertObject(button, slot(2, Fields().u16(0).u16(2).u16(-1).u16(-1).u16(-1).u16(-1).u16(-1).u16(-1).u8(1).u8(0).bytes));
        // The third argument is the frame's second text, read back with CopySecondText.
        from.page.InsertObject(object(0, 90, 20, 20, ObjectKind::TextFrame), {}, Bytes{3, 0, 0});

        PageObject own = object(5, 30, 10, 10);
        own.z = 0;
        to.page.InsertObject(own);
        own.y = 60;
        to.page.InsertObject(own);
        // The two own objects are renumbered before any copy; the first test finds their z at 3
        // and 4 once three copies lie under them.
        to.page.Renumber();
    }

    std::string pathOf(page_test::TestPage& t, int16_t index) {
        // GetPath fills a buffer of kPathBuffer chars.
        char path[lect32::FileNameTable::kPathBuffer];
        t.pictures.GetPath(index, path);
        return path;
    }

    page_test::TestPage from;
    page_test::TestPage to;
};

TEST_F(ObjectCopyTest, CopiesLieUnderThePagesOwnObjectsWithTheirTexts) {
    // The arguments are the source, keep the copied flag, first index 0, all objects, the same
    // document, and a y offset of 100. The offset moved only the anchored button.
    to.page.CopyObjectsFrom(from.page, true, 0, lect32::Page::kAllObjects, false, 100);
    ASSERT_EQ(to.page.GetCount(), 5);
    // The copies sort by y among the own objects: the copy at 10, then the own objects at 30 and
    // 60, then the copy at 90, then the button at 40 + 100.
    const std::vector<int32_t> ys = {10, 30, 60, 90, 140};  // the anchored button moved by 100
    for (uint16_t i = 0; i < 5; ++i) EXPECT_EQ(to.page.Object(i).y, ys[i]) << i;
    const PageObject& picture = to.page.Object(0);
    EXPECT_EQ(picture.copied, 1);
    EXPECT_EQ(picture.window, 0u) << "nothing the other page holds";
    EXPECT_EQ(picture.backgroundImage, 0);
    EXPECT_EQ(picture.cacheIndex, -1);
    // Within one document the source's index 1 (b.png) is valid in the target's table as it
    // stands.
    EXPECT_EQ(picture.picture, 1) << "same document: the index stays";
    EXPECT_EQ(to.page.CopyAttributes(0), slot(1, {4, 9, 0}));
    EXPECT_EQ(to.page.CopySecondText(3), (Bytes{3, 0, 0}));
    // The page's own objects go up by the other page's three objects.
    EXPECT_EQ(to.page.Object(1).z, 3);
    EXPECT_EQ(to.page.Object(2).z, 4);
    EXPECT_EQ(to.page.CountCopied(), 3);
    // BuildOrder(false) gives the paint order; the copies come first, so the own objects paint
    // over them.
    const std::vector<uint16_t> paint = to.page.BuildOrder(false);
    EXPECT_TRUE(to.page.Object(paint.front()).copied);
    EXPECT_FALSE(to.page.Object(paint.back()).copied);
}

TEST_F(ObjectCopyTest, ARangeIsCopiedAndTheCopiedFlagDroppedWhenNotKept) {
    // Copies only index 1 through index 1, the button; with the second argument false, nothing
    // counts as copied.
    to.page.CopyObjectsFrom(from.page, false, 1, 1, false, 0);
    ASSERT_EQ(to.page.GetCount(), 3);
    EXPECT_TRUE(to.page.Object(1).Is(ObjectKind::Button));
    EXPECT_EQ(to.page.CountCopied(), 0);
    // Copies the text frame at index 2 alone, since the last index 7 is cut at the last object.
    to.page.CopyObjectsFrom(from.page, true, 2, 7, false, 0);
    EXPECT_EQ(to.page.GetCount(), 4) << "a last index past the end stops at the end";
}

TEST_F(ObjectCopyTest, PicturesOfAnotherDocumentAreRegisteredByPath) {
    // With the fifth argument true the source counts as another document, so each picture is
    // looked up by its path and added to the target's table.
    to.page.CopyObjectsFrom(from.page, true, 0, lect32::Page::kAllObjects, true, 0);
    EXPECT_EQ(pathOf(to, to.page.Object(0).picture), "c:\\obr\\b.png");
    // x.png holds index 0, so b.png, registered first, becomes 1.
    EXPECT_EQ(to.page.Object(0).picture, 1);
    // The button is found by its anchor id 4, since its index depends on the sorting.
    const int16_t button = to.page.FindAnchoredObject(4, false);
    ASSERT_GE(button, 0);
    EXPECT_EQ(pathOf(to, to.page.Object(static_cast<uint16_t>(button)).picture), "c:\\obr\\c.png");
    const lect32::ButtonRecord states = to.page.GetButton(static_cast<uint16_t>(button));
    EXPECT_EQ(pathOf(to, states.pictures[0]), "c:\\obr\\a.png");
    EXPECT_EQ(pathOf(to, states.pictures[1]), "c:\\obr\\c.png");
    // A -1 state stays -1, and no path is registered for it.
    EXPECT_EQ(states.pictures[2], -1);
}

TEST_F(ObjectCopyTest, DeletingTheCopiesClosesTheGapsInTheTextItems) {
    to.page.CopyObjectsFrom(from.page, true, 0, lect32::Page::kAllObjects, false, 0);
    // After the copies are removed, the own objects' attribute numbers are 0 and 1, with no gap
    // left by the copies' items.
    to.page.DeleteCopiedObjects();
    ASSERT_EQ(to.page.GetCount(), 2);
    EXPECT_EQ(to.page.Object(0).attribute, 0);
    EXPECT_EQ(to.page.Object(1).attribute, 1);
    // At y 0 the new object sorts to index 0, and its attribute item takes the next number, 2.
    EXPECT_EQ(to.page.InsertObject(object(0, 0, 1, 1), slot(6, {1})), 0);
    EXPECT_EQ(to.page.Object(0).attribute, 2);
    EXPECT_EQ(to.page.CopyAttributes(0), slot(6, {1}));
    // The other own object was inserted without attributes.
    EXPECT_TRUE(to.page.CopyAttributes(1).empty());
}

// Records each ObjectFileUse callback as a string, in call order.
class Uses final : public lect32::ObjectFileUse {
public:
    std::vector<std::string> used;
    void UsePicture(int16_t i) override { used.push_back("picture " + std::to_string(i)); }
    void UseVideo(int16_t i) override { used.push_back("video " + std::to_string(i)); }
    void UseSound(int16_t i) override { used.push_back("sound " + std::to_string(i)); }
};

TEST_F(ObjectCopyTest, EveryPictureAndMediaFileIsNamed) {
    PageObject video = object(0, 200, 5, 5, ObjectKind::Video);
    video.picture = 4;
    from.page.InsertObject(video);
    PageObject sound = object(0, 210, 5, 5, ObjectKind::Sound);
    sound.picture = 5;
    from.page.InsertObject(sound);
    Uses uses;
    from.page.UseObjectFiles(uses);
    // The list follows object order: the picture object's 1; the button's own 2 and then its state
    // pictures 0 and 2; the video's 4; the sound's 5. The text frame adds no entry.
    EXPECT_EQ(uses.used, (std::vector<std::string>{"picture 1", "picture 2", "picture 0", "picture 2", "video 4", "sound 5"}));
}

TEST(ObjectExtentTest, TheExtentCountsAPlacedObjectByItsWidthAlone) {
    page_test::TestPage t;
    // An empty page reaches nothing.
    EXPECT_EQ(t.page.GetExtent().bottom, 0);
    PageObject free = object(100, 10, 50, 20);
    t.page.InsertObject(free);
    PageObject placed = object(400, 50, 60, 30);
    placed.placement = 2;
    t.page.InsertObject(placed);
    lect32::ObjectExtent extent = t.page.GetExtent();
    // The free object ends at 10 + 20 = 30, and the placed one at 50 + 30 = 80.
    EXPECT_EQ(extent.bottom, 80);
    EXPECT_EQ(extent.right, 150) << "the placed object counts 60, not 460";
    PageObject anchored = object(0, 500, 10, 10);
    anchored.anchoring = 2;
    anchored.anchorId = 1;
    t.page.InsertObject(anchored);
    // Detaching parks the anchored object at y 500, so it adds nothing to the extent.
    t.page.DetachAnchoredObjects();
    extent = t.page.GetExtent();
    EXPECT_EQ(extent.bottom, 80) << "a parked object reaches nowhere";
}

TEST(ObjectExtentTest, BandsBelowAndBehind) {
    page_test::TestPage t;
    for (int32_t y : {0, 10, 10, 20, 35}) t.page.InsertObject(object(0, y, 5, 5));
    struct Case {
        int32_t top, bottom;
        uint16_t first, count;
    };
    // The band is [top, bottom) by y. (10,20) takes the two objects at 10 from index 1, and
    // (10,21) adds the one at 20. (11,20) starts at index 3 with none, and (36,90) starts past the
    // end.
    for (const Case& c : {Case{10, 20, 1, 2}, Case{10, 21, 1, 3}, Case{11, 20, 3, 0}, Case{-5, 100, 0, 5}, Case{36, 90, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.top << ".." << c.bottom);
        EXPECT_EQ(t.page.FindObjectsInBand(c.top, c.bottom), std::make_pair(c.first, c.count));
    }
    // The object at 35 is 5 high, so its bottom at 40 lies beyond y 39 but not beyond 40.
    EXPECT_TRUE(t.page.HasObjectBelow(39));
    EXPECT_FALSE(t.page.HasObjectBelow(40));
    EXPECT_FALSE(t.page.HasObjectBehindText());
    PageObject behind = object(0, 0, 1, 1);
    behind.behindText = 1;
    behind.anchoring = 2;
    behind.y = 90;
    // The object is anchored, with behindText set: it makes HasObjectBehindText true, but since it
    // is not free it does not count as below.
    t.page.InsertObject(behind);
    EXPECT_TRUE(t.page.HasObjectBehindText());
    EXPECT_FALSE(t.page.HasObjectBelow(40)) << "only free objects count";
}

TEST(ObjectExtentTest, ScalingTakesSizesAndPlacesByThePercentage) {
    page_test::TestPage t;
    PageObject o = object(10, 20, 30, 40);
    o.spacingLeft = 2;
    t.page.InsertObject(o);
    PageObject large = object(30000, 2000000, 30000, 1);
    t.page.InsertObject(large);
    // Each length and position is multiplied by 150 / 100: 10 → 15, 20 → 30, 30 → 45, 40 → 60, and
    // the spacing 2 → 3.
    t.page.ScaleObjects(150);
    EXPECT_EQ(t.page.Object(0).x, 15);
    EXPECT_EQ(t.page.Object(0).y, 30);
    EXPECT_EQ(t.page.Object(0).width, 45);
    EXPECT_EQ(t.page.Object(0).height, 60);
    EXPECT_EQ(t.page.Object(0).spacingLeft, 3);
    // 30000 × 1.5 = 45000 does not fit the 16-bit x, so it is held at 32767; y is 32-bit and takes
    // 3000000.
    EXPECT_EQ(t.page.Object(1).x, 32767) << "held to 16 bits";
    EXPECT_EQ(t.page.Object(1).y, 3000000);
}

// A printer's dots per screen pixel are rarely a whole percent (300 dpi over 96 is 312.5 %): the
// objects take the exact ratio, so they end where the text laid out at 300 dpi ends. A border is a
// length like the others, and one that shows stays at least a pixel wide.
TEST(ObjectExtentTest, ObjectsTakeTheExactRatioWithTheirBorders) {
    struct Case {
        lect32::ObjectScale scale;
        uint8_t border;
        int16_t width;
        uint8_t scaledBorder;
        int16_t scaledWidth;
        int32_t scaledX;  // of x = 96
    };
    // The width is 1000 × 300 / 96 = 3125 exactly, the border 2 × 300 / 96 = 6.25 → 6, and x 96 →
    // 300. At 1/4 a border of 1 (0.25) is kept at 1 and 8 becomes 2. At 3/1 a border of 100 would
    // be 300.
    const Case cases[] = {
        {{300, 96}, 2, 1000, 6, 3125, 300},  // not 3120 (312 %) nor 3130 (313 %)
        {{200, 96}, 1, 96, 2, 200, 200},     //
        {{1, 4}, 1, 40, 1, 10, 24},          // a thin border stays
        {{1, 4}, 0, 40, 0, 10, 24},          // no border stays none
        {{1, 4}, 8, 40, 2, 10, 24},          //
        {{3, 1}, 100, 40, 255, 120, 288},    // held to its byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale.numerator) + "/" + std::to_string(c.scale.denominator) + " border " +
                     std::to_string(c.border));
        page_test::TestPage t;
        PageObject o = object(96, 0, c.width, 30);
        o.borderWidth = c.border;
        t.page.InsertObject(o);
        t.page.ScaleObjects(c.scale);
        EXPECT_EQ(t.page.Object(0).width, c.scaledWidth);
        EXPECT_EQ(t.page.Object(0).borderWidth, c.scaledBorder);
        EXPECT_EQ(t.page.Object(0).x, c.scaledX);
    }
}

}  // namespace
