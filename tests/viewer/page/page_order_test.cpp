// The (y, x) order of a page's objects and their paint and hit orders.
#include <numeric>

#include <gtest/gtest.h>

#include "page/model/page.h"
#include "page_test_support.h"

namespace {

using lect32::PageObject;
using page_test::object;

using Order = std::vector<uint16_t>;

// Builds a 10 by 10 object at (x, y) with the given z and copied flag; InsertObject clears copied,
// so a test that needs it sets it again with setZ after inserting.
PageObject withZ(int16_t x, int32_t y, int16_t z, uint8_t copied = 0) {
    PageObject o = object(x, y, 10, 10);
    o.z = z;
    o.copied = copied;
    return o;
}

// Rewrites z and copied of the object at array index i through SetObject; i is the index after
// insertion has sorted the array.
void setZ(lect32::Page& page, uint16_t i, int16_t z, uint8_t copied = 0) {
    PageObject o = page.Object(i);
    o.z = z;
    o.copied = copied;
    page.SetObject(i, o);
}

TEST(PageOrderTest, InsertionKeepsYThenXAndPutsALaterEqualObjectFirst) {
    page_test::TestPage t;
    const struct {
        int16_t x;
        int32_t y;
        int expectedAt;
    } inserts[] = {{5, 10, 0}, {5, 20, 1}, {1, 10, 0}, {5, 10, 1}, {9, 10, 3}, {0, -3, 0}};
    // Trace: (5,10) goes to 0; (5,20) follows it at 1; (1,10) has the smaller x, so 0; the second
    // (5,10) lands before the first one, at 1; (9,10) follows both at 3; (0,-3) has the smallest
    // y, so 0.
    for (const auto& in : inserts) {
        PageObject o = object(in.x, in.y, 1, 1);
        // The count before each insert numbers the inserts, so the two objects at (10, 5) carry
        // anchorId 0 and 3.
        o.anchorId = static_cast<uint16_t>(t.page.GetCount());  // marks the insertion
        EXPECT_EQ(t.page.InsertObject(o), in.expectedAt);
    }
    const std::vector<std::pair<int32_t, int16_t>> keys = {{-3, 0}, {10, 1}, {10, 5}, {10, 5}, {10, 9}, {20, 5}};
    for (uint16_t i = 0; i < t.page.GetCount(); ++i) {
        EXPECT_EQ(std::make_pair(t.page.Object(i).y, t.page.Object(i).x), keys[i]) << i;
    }
    EXPECT_EQ(t.page.Object(2).anchorId, 3) << "of two objects at (10, 5) the one inserted later comes first";
    EXPECT_EQ(t.page.Object(3).anchorId, 0);
}

TEST(PageOrderTest, PaintAndHitOrdersPutCopiedObjectsUnderTheOthers) {
    page_test::TestPage t;
    // Array order by y: z 2, 0 copied, 1, 0, 1 copied, 1.
    const PageObject objects[] = {withZ(0, 0, 2), withZ(0, 1, 0, 1), withZ(0, 2, 1), withZ(0, 3, 0),
                                  withZ(0, 4, 1, 1), withZ(0, 5, 1)};
    // y rises with each object, so each one lands at the end and its array index equals its y.
    for (const PageObject& o : objects) t.page.InsertObject(o);
    // Insertion cleared copied, so z and copied are set again by index.
    for (uint16_t i = 0; i < 6; ++i) setZ(t.page, i, objects[i].z, objects[i].copied);
    // Trace: copied ones first by z (1 with z 0, then 4 with z 1), then the rest by z: 3 (z 0), 2
    // and 5 (both z 1, in array order), 0 (z 2).
    EXPECT_EQ(t.page.BuildOrder(false), (Order{1, 4, 3, 2, 5, 0})) << "copied first; equal z keep array order";
    // Hit order is not paint order reversed: non-copied objects by falling z with ties still in
    // array order (2 before 5), then the copied ones, 4 then 1.
    EXPECT_EQ(t.page.BuildOrder(true), (Order{0, 2, 5, 3, 4, 1})) << "others first, topmost first";
    EXPECT_EQ(t.page.CountCopied(), 2);
    // Renumber gives each object its paint position as z: object 1 is painted first and gets 0,
    // object 0 last and gets 5.
    t.page.Renumber();
    const std::vector<int16_t> z = {5, 0, 3, 2, 1, 4};
    for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(t.page.Object(i).z, z[i]) << i;
}

// Keys whose bytes differ in either half and in sign.
TEST(PageOrderTest, OrdersSortZAcrossItsWholeRange) {
    page_test::TestPage t;
    // 255 (0x00FF) and -1 (0xFFFF) share a low byte, 255 and 256 differ only in the high byte, and
    // -32768 and 32767 are the ends of int16, so only whole signed comparisons give the expected
    // orders.
    const int16_t zs[] = {256, -1, 255, -300, 1, 32767, -32768, 255};
    for (int16_t i = 0; i < 8; ++i) t.page.InsertObject(object(0, i, 1, 1));
    // The two objects with z 255, at 2 and 7, tie and keep array order in both orders.
    for (uint16_t i = 0; i < 8; ++i) setZ(t.page, i, zs[i]);
    EXPECT_EQ(t.page.BuildOrder(false), (Order{6, 3, 1, 4, 2, 7, 0, 5}));
    EXPECT_EQ(t.page.BuildOrder(true), (Order{5, 0, 2, 7, 4, 1, 3, 6}));
}

// Every one of 300 objects is in both orders, in z order; none is dropped after 255.
TEST(PageOrderTest, ThreeHundredObjectsAreAllPaintedAndHit) {
    page_test::TestPage t;
    // y = i puts object i at index i; 300 objects is more than one byte can count.
    for (int i = 0; i < 300; ++i) t.page.InsertObject(object(0, i, 5, 5));
    // z falls as the index rises: object 299 has z 0 and is painted first.
    for (uint16_t i = 0; i < 300; ++i) setZ(t.page, i, static_cast<int16_t>(299 - i));
    Order bottomFirst(300);
    // iota through reverse iterators fills back to front: bottomFirst[299] is 0 and bottomFirst[0]
    // is 299.
    std::iota(bottomFirst.rbegin(), bottomFirst.rend(), uint16_t{0});
    EXPECT_EQ(t.page.BuildOrder(false), bottomFirst);
    Order topFirst(300);
    std::iota(topFirst.begin(), topFirst.end(), uint16_t{0});
    EXPECT_EQ(t.page.BuildOrder(true), topFirst);
    t.page.Renumber();
    EXPECT_EQ(t.page.Object(0).z, 299);
    EXPECT_EQ(t.page.Object(299).z, 0);
}

TEST(PageOrderTest, APaintPositionShiftsTheObjectsBetween) {
    struct Case {
        const char* what;
        uint16_t object;
        int16_t position;
        std::vector<int16_t> z;  // of objects 0..4 afterwards
    };
    // Objects 0 and 1 are copied (z 0, 1); 2, 3, 4 have z 2, 3, 4.
    const Case cases[] = {
        {"raised", 2, 4, {0, 1, 4, 2, 3}},
        {"lowered", 4, 2, {0, 1, 3, 4, 2}},
        {"lowered among the copied ones", 4, 0, {0, 1, 3, 4, 2}},
        {"a copied one lowered", 1, 0, {1, 0, 2, 3, 4}},
        {"a copied one raised", 0, 3, {3, 0, 1, 2, 4}},
        {"past the top", 2, 90, {0, 1, 4, 2, 3}},
        {"in place", 3, 3, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page_test::TestPage t;
        // y = i puts object i at index i; withZ leaves copied at 0, and the next line marks
        // objects 0 and 1 copied.
        for (int16_t i = 0; i < 5; ++i) t.page.InsertObject(withZ(0, i, i));
        for (uint16_t i = 0; i < 5; ++i) setZ(t.page, i, static_cast<int16_t>(i), i < 2);
        // From the cases: the object takes z = position and those between shift one step toward
        // its old place; a non-copied object stops at z 2, just above the two copied ones, and at
        // z 4, the top, while a copied object can be raised among the others.
        t.page.SetPaintPosition(c.object, c.position);
        for (uint16_t i = 0; i < 5; ++i) EXPECT_EQ(t.page.Object(i).z, c.z[i]) << i;
        // Each call invalidates exactly the moved object once, even when its place does not
        // change.
        EXPECT_EQ(t.painter.calls, std::vector<std::string>{"invalidate " + std::to_string(c.object)});
    }
}

TEST(PageOrderTest, AMovedObjectIsResortedAmongTheOthers) {
    page_test::TestPage t;
    for (int32_t y : {0, 10, 20, 30}) t.page.InsertObject(object(5, y, 1, 1));
    PageObject o = t.page.Object(0);
    o.y = 20;
    t.page.SetObject(0, o);
    // With y 20, object 0 leaves index 0 and goes ahead of the object already at (20, 5); the
    // others are at y 10, 20, 30, so it lands at 1.
    EXPECT_EQ(t.page.ResortObject(0), 1) << "before the object at (20, 5)";
    o = t.page.Object(3);
    o.y = -1;
    t.page.SetObject(3, o);
    // y -1 is below every other y, so the object at index 3 moves to the front.
    EXPECT_EQ(t.page.ResortObject(3), 0);
    const std::vector<int32_t> ys = {-1, 10, 20, 20};
    for (uint16_t i = 0; i < 4; ++i) EXPECT_EQ(t.page.Object(i).y, ys[i]);
}

TEST(PageOrderTest, InsertedObjectsAreNeitherPreparedNorCopied) {
    page_test::TestPage t;
    PageObject o = object(0, 0, 1, 1);
    // Both flags are set before inserting to show that InsertObject zeroes them rather than
    // keeping them.
    o.prepared = 1;
    o.copied = 1;
    ASSERT_EQ(t.page.InsertObject(o), 0);
    EXPECT_EQ(t.page.Object(0).prepared, 0);
    EXPECT_EQ(t.page.Object(0).copied, 0);
}

// While the records are locked they stay where they are: no object is added or removed.
TEST(PageOrderTest, LockedRecordsRefuseNewObjects) {
    page_test::TestPage t;
    t.page.InsertObject(object(0, 0, 1, 1));
    // Lock(-1) and Lock(0) both return a record pointer and each counts as a lock: after one
    // Unlock the records stay locked and InsertObject returns kNone.
    lect32::PageObject* first = t.page.Lock(-1);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(t.page.Lock(0), nullptr);
    t.page.Unlock();
    EXPECT_EQ(t.page.InsertObject(object(0, 5, 1, 1)), lect32::Page::kNone);
    t.page.Unlock();
    EXPECT_EQ(t.page.InsertObject(object(0, 5, 1, 1)), 1);
    // An index past the count gives nullptr and adds no lock, so the next insert succeeds without
    // an Unlock.
    EXPECT_EQ(t.page.Lock(2), nullptr) << "no record 2: nothing locked";
    EXPECT_EQ(t.page.InsertObject(object(0, 6, 1, 1)), 2);
}

}  // namespace
