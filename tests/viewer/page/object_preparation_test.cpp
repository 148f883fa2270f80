// Objects made ready to paint: command links 114 and 115 make scrollers (115 not on buttons),
// media objects get their windows and start the page's media once through the media layer, and a
// released picture is loaded again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "page/model/page.h"
#include "page_test_support.h"
#include "pixmill/pixmill.h"
#include "store/system/link_target.h"
#include "winplat_harness/harness.h"

namespace lect32 {
namespace {

using page_test::Bytes;
using page_test::join;
using page_test::object;
using page_test::slot;

// Builds a slot-1 attribute holding an encoded LinkTarget of kind 4 whose a field is the command
// number. Encode writes into a buffer of kMaxEncoded bytes and returns the used length, and only
// that many bytes go into the slot.
Bytes Command(uint16_t command) {
    LinkTarget target;
    target.kind = 4;
    target.a = command;
    std::array<uint8_t, LinkTarget::kMaxEncoded> out{};
    const size_t length = target.Encode(out, false);
    return slot(1, Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)));
}

// The media layer's side, recorded.
class RecordingPreparation final : public ObjectPreparation {
public:
    // Each call the page makes is appended in order, so a test can compare the exact sequence,
    // including the " sized" suffix.
    std::vector<std::string> calls;
    // CreateMediaWindow reports this value; setting it false makes window creation fail, and
    // PrepareObject then returns 0.
    bool makes = true;
    bool CreateMediaWindow(Page&, uint16_t index, bool sizeToMedia) override {
        calls.push_back("window " + std::to_string(index) + (sizeToMedia ? " sized" : ""));
        return makes;
    }
    void StartMedia(Page&) override { calls.push_back("start"); }
};

class ObjectPreparationTest : public ::testing::Test {
protected:
    // The recorder is installed through the page's PaintSetup, so preparation reaches it instead
    // of a real media layer.
    void SetUp() override {
        PaintSetup setup;
        setup.preparation = &preparation_;
        t_.page.SetPaintSetup(setup);
    }
    // A negative index from InsertObject fails the test through EXPECT_GE, but it is still cast
    // and returned, so later checks run on a wrapped index.
    uint16_t add(PageObject o, const Bytes& slots) {
        const int i = t_.page.InsertObject(o, slots);
        EXPECT_GE(i, 0);
        return static_cast<uint16_t>(i);
    }

    // Members are built in declaration order, so the 64 x 64 headless harness, starting at 1000
    // ms, exists before the page and the recorder.
    winplat::test::Harness harness_{{.width = 64, .height = 64, .goldenFolder = "", .diffFolder = "", .startMs = 1000}};
    page_test::TestPage t_;
    RecordingPreparation preparation_;
};

TEST_F(ObjectPreparationTest, CommandLinks114And115MakeScrollers) {
    PageObject behind = object(0, 0, 10, 50);
    behind.behindText = 1;
    const uint16_t plain = add(behind, Command(114));
    const uint16_t stretched = add(object(20, 0, 10, 50), Command(115));
    const uint16_t other = add(object(40, 0, 10, 50), Command(110));
    const uint16_t button = add(object(60, 0, 10, 50, ObjectKind::Button), Command(114));
    const uint16_t buttonStretched = add(object(80, 0, 10, 50, ObjectKind::Button), Command(115));
    // A record with nonzero thumb and textHeight on the plain object shows that preparation
    // replaces it rather than keeping old values.
    ScrollerRecord stale;
    stale.thumb = 7;
    stale.textHeight = 99;
    t_.page.SetScroller(plain, stale);
    // Every object prepares with result 0, including the ones that get no scroller.
    for (uint16_t i = 0; i < t_.page.GetCount(); ++i) EXPECT_EQ(t_.page.PrepareObject(i, false), 0);
    const auto mode = [&](uint16_t i) { return t_.page.Object(i).scroller; };
    EXPECT_EQ(mode(plain), 1);
    EXPECT_EQ(mode(stretched), 2);
    EXPECT_EQ(mode(other), 0);
    EXPECT_EQ(mode(button), 1);
    EXPECT_EQ(mode(buttonStretched), 0) << "a button is no stretched scroller";
    EXPECT_EQ(t_.page.Object(plain).behindText, 0) << "the thumb is painted over the text";
    const ScrollerRecord made = t_.page.GetScroller(plain);
    EXPECT_EQ(made.thumb, 0) << "a fresh record";
    EXPECT_EQ(made.textHeight, 0);
    // The object was made 50 high, and the track takes that height.
    EXPECT_EQ(made.track, 50) << "measured: the content height";
    for (uint16_t i = 0; i < t_.page.GetCount(); ++i) EXPECT_EQ(t_.page.Object(i).prepared, 1);
}

TEST_F(ObjectPreparationTest, MediaObjectsGetWindowsAndStartTheMediaOnce) {
    const uint16_t video = add(object(0, 0, 10, 10, ObjectKind::Video), slot(5, {}));
    add(object(20, 0, 10, 10), slot(5, {}));
    // The cursor is compared before and after because PrepareAllObjects changes it while it works.
    const HCURSOR before = GetCursor();
    t_.page.PrepareAllObjects();
    EXPECT_EQ(GetCursor(), before) << "the wait cursor goes again";
    // Only the video gets a window call; the plain object with the same slot gets none, and
    // "start" comes once, after the windows.
    EXPECT_EQ(preparation_.calls, (std::vector<std::string>{"window " + std::to_string(video), "start"}));
    EXPECT_TRUE(t_.page.MediaStarted());
    // Passing true asks for a window sized to the media; the call succeeds with 1 and is recorded
    // with " sized".
    EXPECT_EQ(t_.page.PrepareObject(video, true), 1);
    // A second pass over a page whose media has started ends on the window call, with no further
    // "start".
    t_.page.PrepareAllObjects();
    EXPECT_EQ(preparation_.calls.back(), "window " + std::to_string(video) + " sized") << "no second start";
    preparation_.makes = false;
    EXPECT_EQ(t_.page.PrepareObject(video, false), 0);
}

TEST_F(ObjectPreparationTest, APageWithoutMediaStartsNothing) {
    add(object(20, 0, 10, 10), slot(5, {}));
    t_.page.PrepareAllObjects();
    EXPECT_TRUE(preparation_.calls.empty());
    EXPECT_FALSE(t_.page.MediaStarted());
}

TEST_F(ObjectPreparationTest, AReleasedPictureIsLoadedAgain) {
    // A 4 x 4, 24-bit picture is saved to a scratch file and its in-memory image deleted, so only
    // the file on disk can supply it.
    vazazi_test::ScratchFolder folder;
    const PxlImageId made = PXLCreateImage(4, 4, 24);
    ASSERT_TRUE(PXLSaveImage(made, folder.windows("pic.bmp").c_str(), 40, 0, 0, nullptr));
    PXLDeleteImage(made);
    std::string path = folder.windows("pic.bmp");
    PageObject o = object(0, 0, 4, 4);
    o.picture = static_cast<int16_t>(t_.pictures.AddPath(path.data()));
    const uint16_t i = add(o, slot(5, {}));
    t_.page.PrepareObject(i, false);
    // After preparation, cacheIndex names the cache entry that holds the loaded image, whose id
    // must be nonzero.
    const int16_t entry = t_.page.Object(i).cacheIndex;
    const uint32_t first = t_.cache.GetImage(entry);
    ASSERT_NE(first, 0u);
    // Releasing clears prepared and deletes the image through the media layer, whose last recorded
    // call names the old id; the cache entry then holds a nonzero image again.
    t_.page.ReleaseObject(i);
    EXPECT_EQ(t_.page.Object(i).prepared, 0);
    EXPECT_EQ(t_.media.calls.back(), "delete image " + std::to_string(first));
    EXPECT_NE(t_.cache.GetImage(t_.page.Object(i).cacheIndex), 0u) << "loaded again";
    t_.media.calls.clear();
    // The calls are cleared first, so an empty list proves that releasing an unprepared object
    // asks nothing of the media layer.
    t_.page.ReleaseObject(i);
    EXPECT_TRUE(t_.media.calls.empty()) << "an object not prepared is left alone";
}

}  // namespace
}  // namespace lect32
