#include "store/containers/run_rooms.h"

#include <gtest/gtest.h>

namespace {

using lect32::RunRooms;

// The rooms in front of a place: those before the position, and the one at it unless asked for
// too; their count is the first room's index from the place on, their bytes the offset added.
// Each room's own position is the edge: a room there is in front of the bytes after it
// (atToo false) and not of an insert that lands before it (atToo true).
TEST(RunRooms, APlaceCountsExactlyTheRoomsInFrontOfIt) {
    RunRooms rooms;
    rooms.add(0, 3);
    rooms.add(10, 4);
    rooms.add(0xFFFF, 2);
    struct Case {
        uint32_t position;
        bool atToo;
        int index;
        uint32_t roomBytes;
    };
    for (const Case c : {Case{0, true, 0, 0}, Case{0, false, 1, 3}, Case{9, false, 1, 3}, Case{9, true, 1, 3},
                         Case{10, true, 1, 3}, Case{10, false, 2, 7}, Case{11, true, 2, 7},
                         Case{0xFFFE, false, 2, 7}, Case{0xFFFF, true, 2, 7}, Case{0xFFFF, false, 3, 9},
                         Case{0x10000, true, 3, 9}}) {
        const RunRooms::Place place = rooms.place(c.position, c.atToo);
        EXPECT_EQ(place.index, c.index) << c.position << " " << c.atToo;
        EXPECT_EQ(place.roomBytes, c.roomBytes) << c.position << " " << c.atToo;
    }
    EXPECT_EQ(rooms.after(10), 17u);
    EXPECT_EQ(rooms.before(10), 13u);
    EXPECT_EQ(rooms.find(10), 1);
    EXPECT_EQ(rooms.find(11), rooms.count());
}

// Rooms filled to the most a buffer keeps, and shifted from the middle on: the places keep
// counting every room and every byte (sums that fill 16 bits' worth of lanes).
TEST(RunRooms, FullRoomsShiftFromTheMiddleAndStillCountWhole) {
    RunRooms rooms;
    for (int i = 0; i < RunRooms::kMaxRooms; ++i) {
        ASSERT_TRUE(rooms.mayAdd(128, true));
        rooms.add(static_cast<uint32_t>(100 * i + 1), 128);
    }
    EXPECT_FALSE(rooms.mayAdd(1, true));
    EXPECT_EQ(rooms.total(), RunRooms::kMaxTotal);
    rooms.shiftFrom(32, 7);
    EXPECT_EQ(rooms[31].at, 3101);
    EXPECT_EQ(rooms[32].at, 3208);
    EXPECT_EQ(rooms[63].at, 6308);
    EXPECT_EQ(rooms.place(3207, false).index, 32);
    EXPECT_EQ(rooms.place(3208, true).index, 32);
    EXPECT_EQ(rooms.place(3208, false).index, 33);
    EXPECT_EQ(rooms.place(6308, false).roomBytes, RunRooms::kMaxTotal);
    EXPECT_EQ(rooms.place(6308, true).roomBytes, RunRooms::kMaxTotal - 128);
    rooms.shiftFrom(0, -1);
    EXPECT_EQ(rooms.place(0, false).index, 1) << "the first room now sits at 0";
}

}  // namespace
