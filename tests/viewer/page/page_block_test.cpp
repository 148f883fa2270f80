// The saved object block of a text frame's page: written, read back, scanned, and refused when
// damaged.
#include <gtest/gtest.h>

#include "page/model/page.h"
#include "page_test_support.h"

namespace {

using lect32::ObjectKind;
using lect32::PageObject;
using page_test::Bytes;
using page_test::Fields;
using page_test::join;
using page_test::object;
using page_test::slot;

// One object of each kind holding every slot kind between them: link, placement, media, frame,
// button, hot spots, animation and scroller, and a text frame's content.
void fillWithEverySlot(lect32::Page& page) {
    // A slot-1 link attribute, raw bytes as the block stores them.
    const Bytes link = slot(1, {2, 5, 0, 6, 0, 3});
    // Fields appends fields in order; u16(-1) stores all bits set.
    const Bytes spots = slot(3, Fields().u8(0).u16(1).u16(0).u16(0).u16(9).u16(9).u8(1).u8(0).u8(0).raw(Bytes(7, 0)).u16(-1).u16(0).bytes);
    PageObject picture = object(10, 0, 40, 30);
    picture.active = 1;
    // The picture is marked active and carries five slots joined into one attribute run: link,
    // placement, hot spots, slot 4 and an 18-byte slot 6.
    page.InsertObject(picture, join({link, slot(2, Fields().u8(2).u16(2500).u8(0).u8(1).u16(-2).bytes), spots,
                                     slot(4, Fields().u16(2).u16(0).u16(0).u16(0x7FFF).u16(10).u16(20).bytes),
                                     slot(6, Bytes(18, 7))}));
    page.InsertObject(object(0, 40, 32, 32, ObjectKind::Sound), slot(2, Bytes{1, 0, 1, 0}));
    page.InsertObject(object(0, 80, 16, 12, ObjectKind::Button),
                      slot(2, Fields().u16(1).u16(2).u16(3).u16(-1).u16(-1).u16(-1).u16(-1).u16(-1).u8(1).u8(0).bytes));
    // The text frame's third argument is its second text, which CopySecondText returns after a
    // round trip.
    page.InsertObject(object(0, 100, 100, 50, ObjectKind::TextFrame),
                      slot(2, Fields().u16(100).u16(50).u8(4).u16(-1).u16(2).u16(2).u16(2).u16(2).bytes),
                      Bytes{3, 1, 0, 'a', 'b'});
    page.SetSavedValues({12, 3, -7, 1});
}

TEST(PageBlockTest, ABlockOfEverySlotKindReadsBackToTheSameBytes) {
    page_test::TestPage first;
    fillWithEverySlot(first.page);
    first.page.SetCurrentObject(2);
    const Bytes block = page_test::savedBlock(first.page);
    // GetSavedSize must predict the written length exactly, byte for byte.
    ASSERT_EQ(block.size(), first.page.GetSavedSize());

    page_test::TestPage second;
    ASSERT_TRUE(second.page.LoadObjects(block));
    ASSERT_EQ(second.page.GetCount(), 4);
    // Writing the loaded page again must yield the identical block, which also checks the head,
    // current object and values.
    EXPECT_EQ(page_test::savedBlock(second.page), block);
    for (uint16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(second.page.Object(i).Encode(), first.page.Object(i).Encode()) << i;
        EXPECT_EQ(second.page.CopyAttributes(i), first.page.CopyAttributes(i)) << i;
        EXPECT_EQ(second.page.CopySecondText(i), first.page.CopySecondText(i)) << i;
    }
    EXPECT_EQ(second.page.GetSavedValues(), (lect32::SavedPageValues{12, 3, -7, 1}));
    EXPECT_EQ(second.page.GetCurrentObject(), 2);
}

TEST(PageBlockTest, TheWritersBlockLoadsWithItsObjectsSlotsAndValues) {
    REQUIRE_DOCUMENT_WRITER();
    const Bytes block = page_test::writtenObjects(R"({"block": {"current": 1, "values": [5, 6, 7, 8]}, "objects": [
        {"kind": "picture", "picture": 2, "width": 40, "height": 30, "x": 5, "y": 100, "fit": [1, 1000, 0, 0, -1],
         "link": {"kind": 4, "value": 114}},
        {"kind": "text", "width": 120, "height": 40, "y": 150, "text": "Obsah"}]})");
    ASSERT_FALSE(block.empty());
    page_test::TestPage t;
    ASSERT_TRUE(t.page.LoadObjects(block));
    ASSERT_EQ(t.page.GetCount(), 2);
    EXPECT_EQ(t.page.Object(0).picture, 2);
    // The loaded page assigns each record its own attribute index; the second object gets 1.
    EXPECT_EQ(t.page.Object(1).attribute, 1);
    // The writer's link {kind 4, value 114} becomes slot 1 bytes {4, 114, 0}, and the fit list
    // becomes the slot-2 placement.
    EXPECT_EQ(t.page.CopyAttributes(0), join({slot(1, {4, 114, 0}), slot(2, Fields().u8(1).u16(1000).u8(0).u8(0).u16(-1).bytes)}));
    EXPECT_EQ(t.page.GetPlacement(0).mode, 1);
    EXPECT_FALSE(t.page.CopySecondText(1).empty());
    EXPECT_EQ(t.page.GetSavedValues(), (lect32::SavedPageValues{5, 6, 7, 8}));
    EXPECT_EQ(t.page.GetCurrentObject(), 1);
    // Written again, the block differs from the writer's only in each record's attribute index,
    // which the writer leaves at -1.
    Bytes again = page_test::savedBlock(t.page);
    ASSERT_EQ(again.size(), block.size());
    // Records start after a 6-byte head.
    size_t at = 6;
    for (uint16_t i = 0; i < 2; ++i) {
        // Bytes 46 and 47 of each record hold the attribute index; forcing them to 0xFFFF makes
        // them match the writer's -1.
        again[at + 46] = 0xFF;
        again[at + 47] = 0xFF;
        at += PageObject::kSize;
        // Each record is followed by two texts, its slots and its second text, each a 2-byte
        // little-endian length and that many bytes.
        at += 2 + (again[at] | again[at + 1] << 8);
        at += 2 + (again[at] | again[at + 1] << 8);
    }
    EXPECT_EQ(again, block);
}

TEST(PageBlockTest, AFormatOneBlockLeavesThePageValuesAsTheyWere) {
    page_test::TestPage source;
    fillWithEverySlot(source.page);
    Bytes block = page_test::savedBlock(source.page);
    // Format byte 1 with the trailing 7 bytes (the flags byte and the values) cut off is still a
    // valid block.
    block[0] = 1;
    block.resize(block.size() - 7);  // no flags byte, no values
    page_test::TestPage t;
    t.page.SetSavedValues({44, 4, 45, 5});
    ASSERT_TRUE(t.page.LoadObjects(block));
    EXPECT_EQ(t.page.GetCount(), 4);
    EXPECT_EQ(t.page.GetSavedValues(), (lect32::SavedPageValues{44, 4, 45, 5}));

    // Format 2 with the flags byte's bit clear: the values stay too.
    Bytes unflagged = page_test::savedBlock(source.page);
    // The flags byte is the seventh from the end; zeroing it means the values that follow are not
    // applied.
    unflagged[unflagged.size() - 7] = 0;
    ASSERT_TRUE(t.page.LoadObjects(unflagged));
    EXPECT_EQ(t.page.GetSavedValues(), (lect32::SavedPageValues{44, 4, 45, 5}));
}

// Records of another size: a longer one is read for its 58 bytes and the rest skipped, a shorter
// one over a new record's values.
TEST(PageBlockTest, RecordsOfAnotherSizeAreReadAsFarAsTheyGo) {
    page_test::TestPage source;
    source.page.InsertObject(object(3, 4, 5, 6), slot(1, {4, 9, 0}));
    source.page.InsertObject(object(7, 8, 9, 10, ObjectKind::Sound));
    const Bytes block = page_test::savedBlock(source.page);
    const auto resized = [&](size_t size) {
        // The first five head bytes are kept; byte 5, the record size, is replaced by the size
        // under test.
        Bytes out(block.begin(), block.begin() + 5);
        out.push_back(static_cast<uint8_t>(size));
        size_t at = 6;
        for (int i = 0; i < 2; ++i) {
            Bytes record(block.begin() + static_cast<long>(at), block.begin() + static_cast<long>(at + PageObject::kSize));
            // Longer records are padded with 0xEE, which the reader must skip; shorter ones are
            // cut.
            record.resize(size, 0xEE);
            out.insert(out.end(), record.begin(), record.end());
            at += PageObject::kSize;
            for (int text = 0; text < 2; ++text) {
                const size_t length = 2 + (block[at] | block[at + 1] << 8);
                out.insert(out.end(), block.begin() + static_cast<long>(at), block.begin() + static_cast<long>(at + length));
                at += length;
            }
        }
        // The flags byte and values after the last object are copied unchanged.
        out.insert(out.end(), block.begin() + static_cast<long>(at), block.end());
        return out;
    };
    page_test::TestPage longer;
    // With kSize + 2, each record is read for kSize bytes and the two 0xEE bytes skipped, so the
    // objects and slots still match.
    ASSERT_TRUE(longer.page.LoadObjects(resized(PageObject::kSize + 2)));
    ASSERT_EQ(longer.page.GetCount(), 2);
    EXPECT_EQ(longer.page.Object(1).Encode(), source.page.Object(1).Encode());
    EXPECT_EQ(longer.page.CopyAttributes(0), slot(1, {4, 9, 0}));

    page_test::TestPage shorter;
    // At kOldStoredSize, fields beyond the stored bytes keep a new record's defaults, checked
    // below as z 0 and reserved31 -1.
    ASSERT_TRUE(shorter.page.LoadObjects(resized(PageObject::kOldStoredSize)));
    ASSERT_EQ(shorter.page.GetCount(), 2);
    EXPECT_EQ(shorter.page.Object(1).x, 7);
    EXPECT_EQ(shorter.page.Object(1).z, 0) << "bytes past the record size keep a new record's values";
    EXPECT_EQ(shorter.page.Object(1).reserved31, -1);
}

// What an object held on the page it was saved from (its window, images, cache entry and file)
// is no business of the page that loads it.
TEST(PageBlockTest, LoadedObjectsHoldNothingOfTheirFormerPage) {
    page_test::TestPage source;
    source.page.InsertObject(object(0, 0, 10, 10));
    PageObject held = source.page.Object(0);
    // These runtime fields are given values that only make sense on the source page; loading must
    // not keep any of them.
    held.window = 0x12345;
    held.backgroundImage = 7;
    held.workImage = 8;
    held.cacheIndex = 0;
    held.tempFile = 2;
    held.prepared = 1;
    source.page.SetObject(0, held);
    const Bytes block = page_test::savedBlock(source.page);

    page_test::TestPage t;
    ASSERT_TRUE(t.page.LoadObjects(block));
    const PageObject& loaded = t.page.Object(0);
    EXPECT_EQ(loaded.window, 0u);
    EXPECT_EQ(loaded.backgroundImage, 0);
    EXPECT_EQ(loaded.workImage, 0);
    EXPECT_EQ(loaded.cacheIndex, -1);
    EXPECT_EQ(loaded.tempFile, -1);
    EXPECT_EQ(loaded.prepared, 0);
    // Nothing is held after loading, so freeing the objects asks the media layer for nothing.
    t.page.FreeObjects(true);
    EXPECT_TRUE(t.media.calls.empty());
}

TEST(PageBlockTest, DamagedBlocksLeaveThePageEmpty) {
    page_test::TestPage source;
    fillWithEverySlot(source.page);
    const Bytes block = page_test::savedBlock(source.page);
    struct Case {
        const char* what;
        Bytes bytes;
        // When false, only the trailing values are damaged, so the scan, which reads objects only,
        // still succeeds.
        bool objectsDamaged = true;  // the scan reads the objects only
    };
    std::vector<Case> cases;
    // Counts from 5, one past the four objects, to 0xFFFF all claim records the block does not
    // contain.
    for (int count : {5, 0x7FFF, 0xFFFF}) {
        Bytes b = block;
        b[1] = static_cast<uint8_t>(count);
        b[2] = static_cast<uint8_t>(count >> 8);
        cases.push_back({"count", b});
    }
    // Cutting 9 bytes removes the 7 trailing bytes and reaches into the last object.
    cases.push_back({"cut inside the last object", Bytes(block.begin(), block.end() - 9)});
    // One byte cut leaves every object whole; the scan yields 1|4|8: the active picture gives 1|4,
    // the sound 1|8, the button 1|4, the text frame 1.
    cases.push_back({"cut inside the values", Bytes(block.begin(), block.end() - 1), false});
    cases.push_back({"cut in the head", Bytes(block.begin(), block.begin() + 5)});
    Bytes longText = block;
    // The first object's slot length becomes 0xFFFF, pointing far past the block's end.
    longText[6 + PageObject::kSize] = 0xFF;  // the first object's slots, 0xFFxx bytes long
    longText[6 + PageObject::kSize + 1] = 0xFF;
    cases.push_back({"slots past the block", longText});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes& damaged = c.bytes;
        page_test::TestPage t;
        // The page holds an object and values beforehand, so a refused load must be seen to empty
        // the objects yet keep the values.
        t.page.InsertObject(object(0, 0, 1, 1));
        t.page.SetSavedValues({1, 1, 1, 1});
        EXPECT_FALSE(t.page.LoadObjects(damaged));
        EXPECT_EQ(t.page.GetCount(), 0);
        EXPECT_EQ(t.page.GetSavedValues(), (lect32::SavedPageValues{1, 1, 1, 1}));
        uint8_t flags = 0;
        // The scan fails exactly when the objects are damaged, and then adds no flags.
        EXPECT_EQ(lect32::Page::ScanSavedKinds(damaged, flags), !c.objectsDamaged);
        EXPECT_EQ(flags, c.objectsDamaged ? 0 : 1 | 4 | 8);
    }
}

TEST(PageBlockTest, AScanTellsWhatKindsABlockHolds) {
    struct Case {
        const char* what;
        ObjectKind kind;
        uint8_t active;
        uint8_t flags;
    };
    // Every object sets bit 1; a still or vector picture adds 2; an active picture or a button
    // adds 4; video and sound add 8, even when the sound is active.
    const Case cases[] = {
        {"a still picture", ObjectKind::Picture, 0, 1 | 2},
        {"an active picture", ObjectKind::Picture, 1, 1 | 4},
        {"a vector picture", ObjectKind::VectorPicture, 0, 1 | 2},
        {"a button", ObjectKind::Button, 0, 1 | 4},
        {"a video", ObjectKind::Video, 0, 1 | 8},
        {"a sound", ObjectKind::Sound, 1, 1 | 8},
        {"a text frame", ObjectKind::TextFrame, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page_test::TestPage t;
        PageObject o = object(0, 0, 5, 5, c.kind);
        o.active = c.active;
        t.page.InsertObject(o);
        // Starting from 0x40 shows that the scan adds bits to the flags it is given and keeps the
        // ones already set.
        uint8_t flags = 0x40;
        EXPECT_TRUE(lect32::Page::ScanSavedKinds(page_test::savedBlock(t.page), flags));
        EXPECT_EQ(flags, 0x40 | c.flags);
    }
    page_test::TestPage empty;
    uint8_t flags = 0;
    // A block with no objects scans successfully and sets no bit, not even bit 1.
    EXPECT_TRUE(lect32::Page::ScanSavedKinds(page_test::savedBlock(empty.page), flags));
    EXPECT_EQ(flags, 0);
}

}  // namespace
