// Page commands, the freeing of what objects hold, and the text frame a page opens on its text
// objects (the stand-in until the frame view exists, and what the page asks of a frame).
#include <algorithm>
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "page/model/page.h"
#include "page/model/page_style.h"
#include "page_test_support.h"

namespace {

// The page's text frames searched for one word.
bool SearchFrames(lect32::Page& page, const char* word) {
    // FindInTextFrames fills found and count, but both are locals thrown away here, so callers
    // learn only whether some frame reported a match.
    std::vector<bool> found;
    size_t count = 0;
    return page.FindInTextFrames(lect32::kOneWord, found, count, lect32::FinderFor({word}));
}

using lect32::ObjectKind;
using lect32::PageObject;
using page_test::Bytes;
using page_test::Fields;
using page_test::object;
using page_test::slot;

// Builds a button record: the four picture indexes, then the four cache indexes, each written with
// u16, then the bytes 1 and 0, all wrapped by slot(2, ...). The tests use -1 for a state with no
// picture or no cache entry.
Bytes buttonSlot(std::array<int16_t, 4> pictures, std::array<int16_t, 4> cache) {
    Fields f;
    for (int16_t p : pictures) f.u16(p);
    for (int16_t c : cache) f.u16(c);
    return slot(2, f.u8(1).u8(0).bytes);
}

// AddPath takes a writable char*, so the literal is copied first. The tests treat each call as one
// use of the entry, so adding a path that is already there gives its entry one more use.
uint16_t cacheEntry(lect32::ImageFileTable& cache, const char* path, uint32_t image) {
    std::string copy(path);
    const uint16_t index = cache.AddPath(copy.data());
    cache.SetImage(index, image);
    return index;
}

TEST(FreeObjectsTest, EveryObjectLetsGoOfWhatItHolds) {
    page_test::TestPage t;
    // The cache path b.png is added twice, so the entry has two uses. Both the shared picture and
    // the button must let go before image 12 is deleted.
    const uint16_t once = cacheEntry(t.cache, "c:\\a.png", 11);
    const uint16_t twice = cacheEntry(t.cache, "c:\\b.png", 12);
    cacheEntry(t.cache, "c:\\b.png", 12);
    const uint16_t vector = cacheEntry(t.cache, "c:\\c.wmf", 13);
    const uint16_t button = cacheEntry(t.cache, "c:\\d.png", 14);

    // The video holds window 900 and temp file 3. These come first in the expected calls: the
    // window is closed, then the file is deleted.
    PageObject media = object(0, 0, 5, 5, ObjectKind::Video);
    media.window = 900;
    media.tempFile = 3;
    t.page.InsertObject(media);
    PageObject picture = object(0, 10, 5, 5);
    // This picture is the only user of its entry. Freeing it deletes the cached image 11 and then
    // its own background and work images, 21 and 22.
    picture.cacheIndex = static_cast<int16_t>(once);
    picture.backgroundImage = 21;
    picture.workImage = 22;
    t.page.InsertObject(picture);
    PageObject shared = object(0, 20, 5, 5);
    // This is the first of the two uses of the twice entry. Freeing this picture only drops the
    // use count, which is why no "delete image 12" follows the picture's calls.
    shared.cacheIndex = static_cast<int16_t>(twice);
    t.page.InsertObject(shared);
    // A vector picture's last use ends with "delete vector" instead of "delete image".
    PageObject drawing = object(0, 30, 5, 5, ObjectKind::VectorPicture);
    drawing.cacheIndex = static_cast<int16_t>(vector);
    t.page.InsertObject(drawing);
    // The button's state 0 uses the button entry (image 14), and its state 1 takes the second use
    // of twice. The button therefore deletes 14 for itself and 12 as the last user of the shared
    // entry.
    t.page.InsertObject(object(0, 40, 5, 5, ObjectKind::Button), buttonSlot({0, 1, -1, -1}, {static_cast<int16_t>(button), static_cast<int16_t>(twice), -1, -1}));
    t.page.InsertObject(object(0, 50, 5, 5, ObjectKind::Button));  // no record: holds no cache entry
    // Non-default saved values let the last check show that FreeObjects(true) resets them to the
    // default SavedPageValues.
    t.page.SetSavedValues({3, 3, 3, 3});

    t.page.FreeObjects(true);
    // The objects are freed in list order, and each one gives up its window, then its file, then
    // its images.
    EXPECT_EQ(t.media.calls, (std::vector<std::string>{
                                 "close window 900", "delete file 3",         // the video
                                 "delete image 11", "delete image 21", "delete image 22",  // last user of a picture
                                 "delete vector 13",                         // its last user: a vector picture
                                 "delete image 14",                          // the button's own state picture
                                 "delete image 12",                          // the button was its last user
                             }));
    EXPECT_EQ(t.page.GetCount(), 0);
    EXPECT_EQ(t.cache.GetUseCount(once), 0);
    EXPECT_EQ(t.cache.GetUseCount(twice), 0) << "given back by the picture and by the button";
    EXPECT_EQ(t.cache.GetUseCount(button), 0);
    EXPECT_EQ(t.page.GetSavedValues(), lect32::SavedPageValues{});
}

// Without the flag the page empties its list and clears the current object. Window 5 is never
// closed, and the cache entry keeps its one use.
TEST(FreeObjectsTest, WithoutAllOnlyTheListIsEmptied) {
    page_test::TestPage t;
    const uint16_t entry = cacheEntry(t.cache, "c:\\a.png", 11);
    PageObject picture = object(0, 10, 5, 5);
    picture.cacheIndex = static_cast<int16_t>(entry);
    picture.window = 5;
    t.page.InsertObject(picture);
    t.page.SetCurrentObject(0);
    t.page.FreeObjects(false);
    EXPECT_TRUE(t.media.calls.empty());
    EXPECT_EQ(t.page.GetCount(), 0);
    EXPECT_EQ(t.page.GetCurrentObject(), lect32::Page::kNone);
    EXPECT_EQ(t.cache.GetUseCount(entry), 1);
}

// Two picture table paths are added: a.png then b.png. The later checks expect them at indexes 0
// and 1.
class PageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* path : {"c:\\p\\a.png", "c:\\p\\b.png"}) {
            std::string copy(path);
            t.pictures.AddPath(copy.data());
        }
        // Object 0 names picture 1 (b.png) and holds a window and the prepared flag, but it has no
        // cache entry.
        PageObject picture = object(0, 0, 5, 5);
        picture.picture = 1;
        picture.window = 8;
        picture.prepared = 1;
        t.page.InsertObject(picture);
        // Object 1 has only a cache entry and no picture index, so the picture commands treat it
        // differently from object 0.
        PageObject cached = object(0, 10, 5, 5);
        cached.cacheIndex = static_cast<int16_t>(cacheEntry(t.cache, "c:\\q\\cached.png", 30));
        t.page.InsertObject(cached);
        // The button's state 0 names picture 0, and its state 1 has a cache entry (hover.png) but
        // no picture.
        t.page.InsertObject(object(0, 20, 5, 5, ObjectKind::Button),
                            buttonSlot({0, -1, -1, -1}, {-1, static_cast<int16_t>(cacheEntry(t.cache, "c:\\q\\hover.png", 31)), -1, -1}));
        // Object 2 is made current so that the tests can tell which commands reset the current
        // object.
        t.page.SetCurrentObject(2);
    }

    // Reads the entry's path into a buffer of the table's fixed path size.
    std::string cachePath(int16_t index) {
        char path[lect32::FileNameTable::kPathBuffer];
        t.cache.GetPath(index, path);
        return path;
    }
    std::string picturePath(int16_t index) {
        char path[lect32::FileNameTable::kPathBuffer];
        t.pictures.GetPath(index, path);
        return path;
    }

    page_test::TestPage t;
};

// Commands 2, 13, 9 and 10 each reach the painter, which logs them in order, and their results are
// 1, 1, 0, 0. None of them empties the list.
TEST_F(PageCommandsTest, ThePaintersCommandsGoToThePainter) {
    int data = 0;
    EXPECT_EQ(t.page.DoCommand(2, 1, nullptr), 1);
    EXPECT_EQ(t.page.DoCommand(13, 42, nullptr), 1);
    EXPECT_EQ(t.page.DoCommand(9, 0, nullptr), 0);
    EXPECT_EQ(t.page.DoCommand(10, 0, &data), 0);
    EXPECT_EQ(t.painter.calls, (std::vector<std::string>{"selection", "value 42", "anchors", "data"}));
    EXPECT_EQ(t.page.GetCount(), 3);
    EXPECT_EQ(t.page.DoCommand(3, 0, nullptr), 0);
    EXPECT_EQ(t.page.GetCount(), 0) << "command 3 frees the objects";
}

// Command 2 rebuilds each picture's cache entry from its picture table path. A new entry starts
// with image 0. Objects or button states with no picture index end with -1.
TEST_F(PageCommandsTest, AReloadGivesEachPictureItsCacheEntryBack) {
    EXPECT_EQ(t.page.DoCommand(2, 0, nullptr), 1);
    EXPECT_EQ(t.page.GetCurrentObject(), lect32::Page::kNone);
    const PageObject& picture = t.page.Object(0);
    EXPECT_EQ(picture.window, 0u);
    EXPECT_EQ(picture.prepared, 0);
    ASSERT_GE(picture.cacheIndex, 0);
    EXPECT_EQ(cachePath(picture.cacheIndex), "c:\\p\\b.png");
    EXPECT_EQ(t.cache.GetImage(picture.cacheIndex), 0u) << "a new entry holds no image yet";
    EXPECT_EQ(t.page.Object(1).cacheIndex, -1) << "no picture index: no entry";
    const lect32::ButtonRecord button = t.page.GetButton(2);
    EXPECT_EQ(cachePath(button.cache[0]), "c:\\p\\a.png");
    EXPECT_EQ(button.cache[1], -1);
}

// Command 11 drops the cache entries and windows without making new ones, and it leaves the
// current object as it was.
TEST_F(PageCommandsTest, ARestyleClearsTheShowingButAddsNoEntries) {
    EXPECT_EQ(t.page.DoCommand(11, 0, nullptr), 1);
    EXPECT_EQ(t.page.GetCurrentObject(), 2);
    EXPECT_EQ(t.page.Object(0).cacheIndex, -1);
    EXPECT_EQ(t.page.Object(0).window, 0u);
    EXPECT_EQ(t.page.Object(1).cacheIndex, -1);
}

// Command 1 gives each cached picture that lacks a picture index a picture table entry named by
// its cache path. Pictures already named, and states with neither an index nor a cache entry, are
// left as they are.
TEST_F(PageCommandsTest, BeforeStoringCachedPicturesGetPictureTableEntries) {
    EXPECT_EQ(t.page.DoCommand(1, 0, nullptr), 0);
    EXPECT_EQ(t.page.Object(0).picture, 1) << "already named";
    EXPECT_EQ(picturePath(t.page.Object(1).picture), "c:\\q\\cached.png");
    const lect32::ButtonRecord button = t.page.GetButton(2);
    EXPECT_EQ(button.pictures[0], 0);
    EXPECT_EQ(picturePath(button.pictures[1]), "c:\\q\\hover.png");
    EXPECT_EQ(button.pictures[2], -1);
}

TEST(PageCommandsSwitchTest, TheViewersSwitchKeepsCachedPicturesUnnamed) {
    page_test::TestPage t;
    lect32::PageServices services = t.services();
    // With keepPictures set, the same command 1 leaves the cached picture without a picture table
    // entry.
    services.keepPictures = true;
    lect32::Page page(services);
    PageObject cached = object(0, 10, 5, 5);
    cached.cacheIndex = static_cast<int16_t>(cacheEntry(t.cache, "c:\\q\\cached.png", 30));
    page.InsertObject(cached);
    page.DoCommand(1, 0, nullptr);
    EXPECT_EQ(page.Object(0).picture, -1);
}

// A frame that records what the page asks of it.
class RecordingFrame final : public lect32::ObjectTextFrame {
public:
    explicit RecordingFrame(std::vector<std::string>& log) : log_(log) {}
    // The base Load runs first, then the loaded byte count is logged. The tests tell the two text
    // objects apart by their sizes, 3 and 5.
    void Load(std::span<const uint8_t> content) override {
        ObjectTextFrame::Load(content);
        log_.push_back("load " + std::to_string(content.size()));
    }
    Change Changed() const override { return change; }
    void ApplyFrameRecord(const lect32::FrameRecord& r) override { log_.push_back("style " + std::to_string(r.background)); }
    void Place(const RECT& box) override {
        log_.push_back("place " + std::to_string(box.left) + "," + std::to_string(box.top) + " " +
                       std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top));
    }
    // Only the one type set in handles is accepted. Accepting it appends '!' to the content, so a
    // commit shows up in the object's stored text.
    int DoCommand(int type, int, void*) override {
        log_.push_back("command " + std::to_string(type));
        if (type == handles) content_.push_back('!');
        return type == handles;
    }
    bool FindText(const lect32::QueryWords&, std::vector<bool>&, size_t&, const lect32::ViewWordFinder&) override {
        log_.push_back("find");
        return content_.size() == findIn;
    }
    bool ShowTooltip(POINT p) override {
        log_.push_back("tip " + std::to_string(p.x) + "," + std::to_string(p.y));
        return true;
    }
    bool OnKeyDown(WPARAM key) override {
        log_.push_back("key " + std::to_string(key));
        return true;
    }
    bool StepLink(bool forward) override {
        log_.push_back(forward ? "next link" : "previous link");
        return true;
    }

    // This is what Changed reports, and so whether the page commits the frame back into its
    // object.
    Change change = Change::None;
    // This is the one command type the frame accepts; -1 means no command is accepted.
    int handles = -1;
    // FindText reports a match only when the content has exactly this many bytes. This lets a test
    // choose which text object's frame finds.
    size_t findIn = 0;

private:
    // The log is held by reference, so the fixture's log must outlive the frame.
    std::vector<std::string>& log_;
};

class TextFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        lect32::PageServices services = t.services();
        // The page owns the frame it makes, and the fixture keeps only a raw pointer to it for
        // setting up behaviour and checking it.
        services.makeFrame = [this](HWND) {
            auto made = std::make_unique<RecordingFrame>(log);
            frame = made.get();
            return made;
        };
        page = std::make_unique<lect32::Page>(services);
        lect32::PageStyle style;
        // The margins are in stored order (left, right, top, bottom), so left is 10 and top is 20.
        style.margins = {10, 10, 20, 20};
        page->SetLayoutArea(style);
        page->SetViewOffset(3, 4);
        page->SetOrigin(100, 1000);
        PageObject first = object(150, 1200, 80, 60, ObjectKind::TextFrame);
        first.spacingLeft = 1, first.spacingRight = 2, first.spacingTop = 3, first.spacingBottom = 4;
        first.borderWidth = 5;
        // The third field of the record, 6, is what ApplyFrameRecord logs as "style 6". Object 2
        // has no record and logs "style 255" later.
        page->InsertObject(first, slot(2, Fields().u16(80).u16(60).u8(6).u16(-1).u16(2).u16(2).u16(2).u16(2).bytes), Bytes{1, 2, 3});
        page->InsertObject(object(0, 1300, 10, 10));
        page->InsertObject(object(0, 1400, 50, 50, ObjectKind::TextFrame), {}, Bytes{9, 9, 9, 9, 9});
    }

    page_test::TestPage t;
    std::vector<std::string> log;
    RecordingFrame* frame = nullptr;
    std::unique_ptr<lect32::Page> page;
};

// The frame sits inside border and spacing at the object's place in the owner's client area:
// x = 10 + 5 + 1 + 3 + 150 - 100 = 69, y = 20 + 3 + 5 + 4 + 1200 - 1000 = 232.
TEST_F(TextFrameTest, ActivatingLoadsStylesAndPlacesTheFrame) {
    page->ActivateTextObject(0, true, false);
    // Width 80 - 1 - 2 - 5 - 5 = 67 and height 60 - 3 - 4 - 5 - 5 = 43: the spacing on both sides
    // and the border on both sides are taken off.
    EXPECT_EQ(log, (std::vector<std::string>{"load 3", "style 6", "place 69,232 67x43"}));
    EXPECT_EQ(page->GetActiveTextObject(), 0);
    log.clear();
    // Activating the object that is already active calls nothing on the frame.
    page->ActivateTextObject(0, true, false);
    EXPECT_TRUE(log.empty()) << "already active";
    page->ActivateTextObject(2, false, true);
    EXPECT_EQ(log, (std::vector<std::string>{"load 5"})) << "unchanged: no commit; kept style, not placed";
}

TEST_F(TextFrameTest, AChangedFrameIsCommittedBackIntoItsObject) {
    page->ActivateTextObject(0, true, false);
    frame->change = lect32::ObjectTextFrame::Change::Second;
    frame->handles = 7;
    // The frame accepts command 7, and both text objects end with '!', so each text object's
    // content gets the command. Each one is committed while Changed reports Second.
    EXPECT_EQ(page->DoCommand(7, 0, nullptr), 1);
    EXPECT_EQ(page->CopySecondText(0), (Bytes{1, 2, 3, '!'}));
    EXPECT_EQ(page->CopySecondText(2), (Bytes{9, 9, 9, 9, 9, '!'}));
    frame->change = lect32::ObjectTextFrame::Change::None;
    // With no change reported and command 8 not handled, the page returns 0.
    EXPECT_EQ(page->DoCommand(8, 0, nullptr), 0);
}

TEST_F(TextFrameTest, SearchesStopAtTheFirstFrameThatFinds) {
    frame = nullptr;
    // GetTextFrame makes the frame through the makeFrame hook, which sets frame again.
    page->GetTextFrame();
    // Object 0's 3 bytes match first, so the search stops after one find.
    frame->findIn = 3;
    EXPECT_TRUE(SearchFrames(*page, "x"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "find"), 1);
    // Object 0 now fails and object 2's 5 bytes match, which takes two finds.
    frame->findIn = 5;
    log.clear();
    EXPECT_TRUE(SearchFrames(*page, "x"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "find"), 2);
    frame->findIn = 99;
    EXPECT_FALSE(SearchFrames(*page, "x"));
    // The searches committed nothing, so the frames still total the two objects' original 3 + 5
    // bytes.
    EXPECT_EQ(page->GetTextFramesSize(), 3u + 5u);
}

TEST_F(TextFrameTest, TooltipsKeysAndLinkStepsReachTheFrame) {
    log.clear();
    EXPECT_TRUE(page->ShowFrameTooltip(POINT{100, 300}));
    // The content box of object 0 starts at (10 + 3 + 150 - 100 + 1 + 5, 20 + 4 + 200 + 3 + 5).
    EXPECT_EQ(log.back(), "tip 31,68");
    EXPECT_FALSE(page->FrameKeyDown(40)) << "no text frame is being edited";
    // Making the text object current in selection mode 1 lets keys and frame commands reach it.
    // The first key loads it and places it.
    page->SetCurrentObject(2);
    page->SetSelectionMode(1);
    log.clear();
    EXPECT_TRUE(page->FrameKeyDown(40));
    EXPECT_TRUE(page->FrameCommand(1025));
    // FrameCommand(1026) reaches no frame method and returns false. 1025 was passed on as
    // StepLink(false).
    EXPECT_FALSE(page->FrameCommand(1026));
    // Object 2 has no record, so the style is 255. Its place is 10 + 3 + 0 - 100 = -87 and 20 + 4
    // + 1400 - 1000 = 424, with no spacing or border to take off.
    EXPECT_EQ(log, (std::vector<std::string>{"load 5", "style 255", "place -87,424 50x50", "key 40", "previous link"}));
    page->SetCurrentObject(1);
    EXPECT_FALSE(page->FrameKeyDown(40)) << "the current object is a picture";
}

// The stand-in frame: whatever the page does with its text objects, they end as they began.
TEST(StandInFrameTest, ChangesNothing) {
    page_test::TestPage t;
    t.page.InsertObject(object(0, 0, 50, 50, ObjectKind::TextFrame), {}, Bytes{4, 5, 6});
    t.page.InsertObject(object(0, 60, 50, 50, ObjectKind::TextFrame), {}, Bytes{7});
    // The saved block taken before any frame work is compared at the end, to show that the text
    // objects are unchanged.
    const Bytes before = page_test::savedBlock(t.page);
    EXPECT_EQ(t.page.DoCommand(6, 1, nullptr), 0);
    EXPECT_FALSE(SearchFrames(t.page, "a"));
    EXPECT_FALSE(t.page.ShowFirstFoundWordInFrames());
    t.page.MarkFoundWordsInFrames(lect32::kOneWord, lect32::FinderFor({"a"}));
    t.page.LayOutTextFrames();
    t.page.CollapseFrameSelections();
    t.page.WheelTextFrame(3);
    t.page.ScrollTextFrame(1);
    t.page.ZoomObjects(lect32::ObjectScale{}, 3, 2);
    EXPECT_EQ(t.page.LayoutTextObject(1), 0);
    EXPECT_EQ(t.page.GetTextFramesSize(), 4u);
    t.page.CommitTextObject();
    EXPECT_EQ(page_test::savedBlock(t.page), before);
}

}  // namespace
