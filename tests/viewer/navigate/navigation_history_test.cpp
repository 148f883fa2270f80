// The Back history's limit and its equal-entry rule, Back's step, the saved position and the
// notice the command states follow; the full history's 5-byte records and their limit.
#include <gtest/gtest.h>

#include <cstdint>

#include "navigate/full_history.h"
#include "navigate/navigation_history.h"

namespace {

using lect32::FullHistory;
using lect32::FullHistoryRecord;
using lect32::HistoryEntry;
using lect32::HistoryKind;
using lect32::NavigationHistory;

HistoryEntry Page(int16_t page) { return {HistoryKind::Page, page, 0, 0, 0}; }

TEST(NavigationHistoryTest, WhenFullTheSecondEntryGoesAndTheFirstStays) {
    struct Case {
        int adds;
        int16_t count;
        int16_t second;  // the target of entry 1
    };
    // Targets are 1000 + the add's number, so every entry differs from the one before.
    const Case cases[] = {
        {255, 255, 1001},
        {256, 256, 1001},  // exactly full: nothing dropped yet
        {257, 256, 1002},
        {300, 256, 1045},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adds);
        NavigationHistory history;
        for (int i = 0; i < c.adds; ++i) history.Add(Page(static_cast<int16_t>(1000 + i)));
        EXPECT_EQ(history.GetCount(), c.count);
        EXPECT_EQ(history.Entry(0).target, 1000);
        EXPECT_EQ(history.Entry(1).target, c.second);
        EXPECT_EQ(history.Entry(static_cast<int16_t>(c.count - 1)).target, 1000 + c.adds - 1);
    }
}

TEST(NavigationHistoryTest, AnEntryEqualToTheLastIsNotAddedAgain) {
    NavigationHistory history;
    int notices = 0;
    history.onHistoryChanged = [&] { ++notices; };
    EXPECT_EQ(history.Add(Page(5)), 0);
    EXPECT_EQ(history.Add(Page(5)), 0);
    EXPECT_EQ(history.GetCount(), 1);
    EXPECT_EQ(notices, 1);
    // Any one field differing makes another entry.
    const HistoryEntry others[] = {
        {HistoryKind::TreeItem, 5, 0, 0, 0}, {HistoryKind::Page, 6, 0, 0, 0}, {HistoryKind::Page, 6, 1, 0, 0},
        {HistoryKind::Page, 6, 1, 1, 0},     {HistoryKind::Page, 6, 1, 1, 7},
    };
    for (const HistoryEntry& other : others) history.Add(other);
    EXPECT_EQ(history.GetCount(), 6);
    EXPECT_EQ(notices, 6);
}

TEST(NavigationHistoryTest, PopStepsBackToTheEntryBeforeButNeverPastTheFirst) {
    NavigationHistory history;
    int notices = 0;
    history.onHistoryChanged = [&] { ++notices; };
    EXPECT_FALSE(history.Pop().has_value());
    history.Add(Page(1));
    history.Add(Page(2));
    history.Add(Page(3));
    notices = 0;
    EXPECT_EQ(history.Pop(), Page(2));
    EXPECT_EQ(history.Pop(), Page(1));
    EXPECT_FALSE(history.Pop().has_value());
    EXPECT_EQ(history.GetCount(), 1);
    EXPECT_EQ(notices, 2);
}

TEST(NavigationHistoryTest, TheLastEntryKeepsThePositionOfThePageLeft) {
    NavigationHistory history;
    history.SetLastPosition(9);  // nothing to keep it in
    EXPECT_EQ(history.GetCount(), 0);
    history.Add(Page(1));
    history.Add(Page(2));
    history.SetLastPosition(-40);
    EXPECT_EQ(history.Entry(1).position, -40);
    EXPECT_EQ(history.Entry(0).position, 0);
    // The saved position makes the last entry differ from a new visit of the same page.
    EXPECT_EQ(history.Add(Page(2)), 2);
}

TEST(NavigationHistoryTest, ClearingNoticesOnlyARealChange) {
    NavigationHistory history;
    int notices = 0;
    history.onHistoryChanged = [&] { ++notices; };
    history.Clear();
    EXPECT_EQ(notices, 0);
    history.Add(Page(1));
    history.Clear();
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_EQ(notices, 2);
}

TEST(FullHistoryTest, RecordsComeBackFieldByField) {
    FullHistory full;
    const FullHistoryRecord records[] = {
        {-1, HistoryKind::TreeItem, 3, 2},
        {0x7FFF, HistoryKind::Page, 254, 255},
        {-32768, HistoryKind::Page, 0, 0},
    };
    for (const FullHistoryRecord& r : records) EXPECT_TRUE(full.Add(r));
    ASSERT_EQ(full.GetCount(), 3);
    for (uint16_t i = 0; i < 3; ++i) EXPECT_EQ(full.Get(i), records[i]);
    EXPECT_FALSE(full.Get(3).has_value());
    full.Clear();
    EXPECT_EQ(full.GetCount(), 0);
}

TEST(FullHistoryTest, ARecordPastTheBlockLimitIsDropped) {
    FullHistory full;
    const uint16_t fitting = 0xFFFF / FullHistory::kRecordSize;  // 13107 records, 65535 bytes
    for (uint16_t i = 0; i < fitting; ++i) ASSERT_TRUE(full.Add({static_cast<int16_t>(i), HistoryKind::Page, 0, 0})) << i;
    EXPECT_FALSE(full.Add({1, HistoryKind::Page, 0, 0}));
    EXPECT_EQ(full.GetCount(), fitting);
    EXPECT_EQ(full.Get(static_cast<uint16_t>(fitting - 1))->target, static_cast<int16_t>(fitting - 1));
}

}  // namespace
