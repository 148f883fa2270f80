// Animated pictures on a page: the record made at preparation (only for an animated picture on an
// object that takes no mouse, with 9007 to the owner's parent), and the frames stepped by the
// 50 ms ticks at the picture's own delays until the repeats run out.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "page/media/animation_record.h"
#include "page/model/page.h"
#include "page_test_support.h"
#include "support/tool_runner.h"
#include "vazazi_test_support.h"
#include "winplat/user.h"
#include "winplat_harness/harness.h"

namespace lect32 {
namespace {

using page_test::join;
using page_test::object;
using page_test::slot;

// The message id the page sends to its owner's parent when PrepareAnimation makes a record;
// prepared() counts it in the parent's log.
constexpr UINT kAnimationPrepared = 9007;

class ObjectAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The GIF files are written by the Python writer package, so without python3 the test is
        // skipped rather than failed.
        if (!page_test::pythonRuns()) GTEST_SKIP() << "python3 is missing: no GIF writer to test with";
        // Three frames of 10, 15 and 0 hundredths, and a still picture.
        const std::string script =
            "import sys\n"
            "sys.path.insert(0, sys.argv[1])\n"
            "from lcnwriter import media\n"
            "open(sys.argv[2], 'wb').write(media.gif(4, 4, [(0, 0, 0), (255, 0, 0), (0, 255, 0)],\n"
            "    [[n] * 16 for n in range(3)], delays=[10, 15, 0]))\n"
            "open(sys.argv[3], 'wb').write(media.gif(4, 4, [(0, 0, 0), (255, 0, 0)], [[1] * 16]))\n";
        std::ofstream(folder_.host("make_gifs.py")) << script;
        // The script imports lcnwriter, so the folder above LCNWRITER_DIR becomes argv[1] and goes
        // onto sys.path.
        const std::filesystem::path tools = std::filesystem::path(LCNWRITER_DIR).parent_path();
        // -B keeps Python from writing bytecode beside the package; the two output paths become
        // argv[2] (animated) and argv[3] (still). A failed run stops SetUp, and with it the test.
        ASSERT_TRUE(tool_runner::run(std::string(PYTHON_EXECUTABLE) + " -B " + tool_runner::quoted(folder_.host("make_gifs.py")) +
                                     " " + tool_runner::quoted(tools) + " " + tool_runner::quoted(folder_.host("anim.gif")) +
                                     " " + tool_runner::quoted(folder_.host("still.gif"))));
        parent_ = page_test::PlainWindow("AnimationParent", WS_POPUP, 200, 200);
        // The owner is a child of parent_, so a 9007 sent to the owner's parent lands in the log
        // started on the next line.
        owner_ = page_test::PlainWindow("AnimationParent", WS_CHILD | WS_VISIBLE, 200, 200, parent_);
        harness_.logMessages(parent_);
        // Makes owner_ the page's owner, whose parent is the window that receives 9007.
        t_.page.SetOwner(owner_, 0);
    }
    void TearDown() override {
        // Destroying the popup parent also destroys its child owner_.
        if (parent_) DestroyWindow(parent_);
    }
    // A picture object of the file, prepared: its index.
    uint16_t add(const std::string& file, bool active) {
        std::string path = folder_.windows(file);
        // Each object's x is 10 times the count of objects already on the page, so the 4×4 objects
        // never share a place.
        PageObject o = object(static_cast<int16_t>(10 * t_.page.GetCount()), 0, 4, 4);
        // AddPath takes a writable char pointer, hence the local string; the index it returns
        // becomes the object's picture.
        o.picture = static_cast<int16_t>(t_.pictures.AddPath(path.data()));
        o.active = active ? 1 : 0;
        const int index = t_.page.InsertObject(o, join({slot(5, {})}));
        EXPECT_GE(index, 0);
        // Each picture is loaded here, before any test calls PrepareAnimation on its object.
        t_.page.LoadObjectPictures(static_cast<uint16_t>(index));
        return static_cast<uint16_t>(index);
    }
    // The record is read afresh from the slot on each call, so values written by a tick are seen;
    // an empty or unreadable slot gives no record.
    std::optional<AnimationRecord> record(uint16_t i) { return AnimationRecord::Parse(t_.page.CopySlot(i, Slot::Animation)); }
    int prepared() {
        int n = 0;
        // Each logged 9007 on the parent adds one through the bool-to-int conversion.
        for (const auto& m : harness_.messages(parent_)) n += m.message == kAnimationPrepared;
        return n;
    }

    winplat::test::Harness harness_{{.width = 320, .height = 240, .goldenFolder = "", .diffFolder = "", .startMs = 1000}};
    vazazi_test::ScratchFolder folder_;
    page_test::TestPage t_;
    HWND parent_ = nullptr;
    HWND owner_ = nullptr;
};

TEST_F(ObjectAnimationTest, OnlyAnAnimatedPictureThatTakesNoMouseIsAnimated) {
    const uint16_t animated = add("anim.gif", false);
    const uint16_t still = add("still.gif", false);
    const uint16_t active = add("anim.gif", true);
    EXPECT_TRUE(t_.page.PrepareAnimation(animated));
    EXPECT_FALSE(t_.page.PrepareAnimation(still)) << "one frame: nothing to animate";
    EXPECT_FALSE(t_.page.PrepareAnimation(active)) << "an object that takes the mouse shows its states";
    EXPECT_EQ(prepared(), 1) << "9007 for the animated picture alone";
    const auto made = record(animated);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->delays, (std::vector<uint16_t>{10, 15, 0}));
    EXPECT_EQ(made->current, 0);
    // A fresh record starts on frame 0 with the endless repeat count.
    EXPECT_EQ(made->repeats, AnimationRecord::kEndless);
    EXPECT_TRUE(t_.page.CopySlot(still, Slot::Animation).empty());
    EXPECT_TRUE(t_.page.CopySlot(active, Slot::Animation).empty());
}

TEST_F(ObjectAnimationTest, TicksStepFramesAtThePicturesDelays) {
    const uint16_t animated = add("anim.gif", false);
    // A still picture on the same page must neither stop the ticks nor get a record.
    add("still.gif", false);
    ASSERT_TRUE(t_.page.PrepareAnimation(animated));
    // Frame 0 shows 2 ticks, frame 1 three, frame 2 (delay 0) one.
    const struct {
        uint16_t current, elapsed;
    } after[] = {{0, 5}, {1, 0}, {1, 5}, {1, 10}, {2, 0}, {0, 0}, {0, 5}};
    for (const auto& a : after) {
        EXPECT_TRUE(t_.page.AnimationTick());
        const auto now = record(animated);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->current, a.current);
        EXPECT_EQ(now->elapsed, a.elapsed);
    }
    // The wrap from frame 2 back to frame 0 on the sixth tick used one repeat.
    EXPECT_EQ(record(animated)->repeats, AnimationRecord::kEndless - 1);
}

TEST_F(ObjectAnimationTest, AnAnimationOutOfRepeatsStopsTheTicks) {
    const uint16_t animated = add("anim.gif", false);
    ASSERT_TRUE(t_.page.PrepareAnimation(animated));
    // Starts from the prepared record so that only the two fields set below differ from it.
    AnimationRecord last = *record(animated);
    last.repeats = 1;
    // Frame 2 has delay 0, so the next tick wraps and uses up the single repeat.
    last.current = 2;
    // Bytes() writes the record back in the slot's format; checking SetSlot ensures the tick below
    // starts from these values.
    ASSERT_TRUE(t_.page.SetSlot(animated, Slot::Animation, last.Bytes()));
    EXPECT_TRUE(t_.page.AnimationTick()) << "the tick that uses up the last repeat still ran";
    EXPECT_EQ(record(animated)->current, 2) << "stopped on its last frame";
    // Once the repeats are used up, every later tick returns false.
    EXPECT_FALSE(t_.page.AnimationTick());
    EXPECT_FALSE(t_.page.AnimationTick());
}

TEST_F(ObjectAnimationTest, APageWithoutAnimationsDoesNotRun) {
    add("still.gif", false);
    // A page whose only picture is still holds no record, so the tick finds nothing to run.
    EXPECT_FALSE(t_.page.AnimationTick());
    // A damaged record is left alone.
    const uint16_t animated = add("anim.gif", false);
    // Three bytes that do not parse as a record; with no other record on the page, the tick
    // returns false.
    ASSERT_TRUE(t_.page.SetSlot(animated, Slot::Animation, std::vector<uint8_t>{3, 0, 0}));
    EXPECT_FALSE(t_.page.AnimationTick());
}

}  // namespace
}  // namespace lect32
