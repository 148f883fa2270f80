/*
 * Checks TabStopList. A list holds explicit stops first, then numbers on with default stops at
 * multiples of the settings' interval, which is 50 by these cases. FindNext returns a stop's index
 * and fills `out`. The list shares the TextSettings it is given, so Scale changes
 * settings_.tabInterval as well.
 */
#include "text/tab_stop_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "text/text_settings.h"

namespace {

using lect32::TabStop;
using lect32::TabStopList;

class TabStops : public ::testing::Test {
protected:
    lect32::TextSettings settings_;
};

TEST_F(TabStops, DefaultStopsOnMultiplesOfTheInterval) {
    const TabStopList empty{settings_};
    const struct {
        int x, position, index;
    } cases[] = {{50, 50, 1}, {51, 100, 2}, {0, 0, 0}, {1, 50, 1}, {149, 150, 3}};
    for (const auto& c : cases) {
        // `out` starts with junk so the test can see FindNext overwrite both fields.
        TabStop out{3, 7};
        EXPECT_EQ(empty.FindNext(c.x, out), c.index) << c.x;
        EXPECT_EQ(out, (TabStop{TabStop::kLeft, static_cast<int16_t>(c.position)})) << c.x;
    }
}

TEST_F(TabStops, ExplicitStopsFirstThenDefaultsNumberedOn) {
    TabStopList list{settings_};
    list.SetStops(std::vector<TabStop>{{TabStop::kRight, 40}, {TabStop::kCentred, 120}});
    TabStop out;
    EXPECT_EQ(list.FindNext(40, out), 0);
    EXPECT_EQ(out.kind, TabStop::kRight);
    EXPECT_EQ(list.FindNext(41, out), 1);
    EXPECT_EQ(out.position, 120);
    // Defaults after explicit stops number on from them: 2 explicit stops, minus the defaults up
    // to 120, which is 3.
    EXPECT_EQ(list.FindNext(121, out), 3 + 2 - 3) << "ceil(121/50) + 2 stops - ceil(120/50)";
    EXPECT_EQ(out.position, 150);
}

TEST_F(TabStops, ScaleMovesStopsAndTheInterval) {
    TabStopList list{settings_};
    list.SetStops(std::vector<TabStop>{{TabStop::kLeft, 40}});
    // Scaling by 150 turns 40 into 60 and the interval 50 into 75.
    list.Scale(150);
    EXPECT_EQ(list.GetStop(0).position, 60);
    EXPECT_EQ(list.Interval(), 75);
    EXPECT_EQ(settings_.tabInterval, 75) << "the interval is the settings'";
    TabStop out;
    list.FindNext(61, out);
    EXPECT_EQ(out.position, 75);
}

TEST_F(TabStops, InsertKeepsOrderRefusesDuplicatesAndTheHundredAndFirst) {
    TabStopList list{settings_};
    ASSERT_TRUE(list.Insert({TabStop::kLeft, 200}));
    ASSERT_TRUE(list.Insert({TabStop::kLeft, 100}));
    // A second stop at 100 reports success but adds nothing, and the first stop's kind stays.
    ASSERT_TRUE(list.Insert({TabStop::kRight, 100}));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetStop(0), (TabStop{TabStop::kLeft, 100}));
    for (int16_t p = 1; list.GetCount() < TabStopList::kMaxStops; ++p) ASSERT_TRUE(list.Insert({0, p}));
    EXPECT_FALSE(list.Insert({0, 1000}));
    EXPECT_EQ(list.GetCount(), 100);
    list.SetStops(std::vector<TabStop>(150));
    EXPECT_EQ(list.GetCount(), 100) << "counts from documents are bounded";
}

TEST_F(TabStops, StoredBytes) {
    // Kind byte, then a 16-bit little-endian position (0x2C, 0x01 is 300), then a zero byte.
    // ToBytes writes all four bytes back.
    const uint8_t bytes[] = {TabStop::kDecimal, 0x2C, 0x01, 0};
    const TabStop stop = TabStop::FromBytes(bytes);
    EXPECT_EQ(stop, (TabStop{TabStop::kDecimal, 300}));
    uint8_t out[4] = {9, 9, 9, 9};
    stop.ToBytes(out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(bytes, bytes + 4));
}

}  // namespace
