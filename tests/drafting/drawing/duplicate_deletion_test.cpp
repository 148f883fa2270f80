// Deleting duplicates of the selected entities: what counts as a duplicate, which copy stays, and
// the progress that can stop the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/entity_builders.h"
#include "drawing/layer_table.h"
#include "drawing/list_operations.h"
#include "support/entity_builders.h"

namespace linework {
namespace {

struct DuplicatesTest : ::testing::Test {
    Drawing drawing;
    SystemVariableImage variables;
    UndoRecorder undo;
    AdderContext context{.drawing = drawing, .variables = variables, .undo = undo, .programFolder = "C:\\", .textLine = {}};

    void SetUp() override { ResetDrawingSettings(variables); }
    // Pushed at the head: the last pushed is the first of the list.
    EntityHandle Push(double x, bool selected = false, uint8_t layer = 0, float level = 0) {
        EntityHandle at = PushEntity(drawing, test::Polyline({{x, 0}, {x, 1}}, layer));
        drawing[at].Store<float>(entity_field::kLevel, level);
        drawing[at].SetSelected(selected);
        return at;
    }
    std::vector<EntityHandle> List() {
        std::vector<EntityHandle> list;
        ForEachEntity(drawing, drawing.head, [&](EntityHandle at) { list.push_back(at); });
        return list;
    }
};

TEST_F(DuplicatesTest, OnlyLaterCopiesOfASelectedEntityGo) {
    EntityHandle oldest = Push(1);
    EntityHandle later = Push(1);
    EntityHandle selected = Push(1, true);
    EntityHandle earlier = Push(1);
    EntityHandle other = Push(2);
    EXPECT_EQ(DeleteDuplicateEntities(context, {}), 2);
    EXPECT_EQ(List(), (std::vector<EntityHandle>{other, earlier, selected}));
    EXPECT_FALSE(drawing.entities.Holds(later));
    EXPECT_FALSE(drawing.entities.Holds(oldest));
}

TEST_F(DuplicatesTest, ASelectedCopyOfASelectedEntityGoesToo) {
    EntityHandle third = Push(1, true);
    Push(1, true);
    EntityHandle first = Push(1, true);
    EXPECT_EQ(DeleteDuplicateEntities(context, {}), 2);
    EXPECT_EQ(List(), (std::vector<EntityHandle>{first}));
    EXPECT_FALSE(drawing.entities.Holds(third));
}

TEST_F(DuplicatesTest, TheBodyFromTheLevelOnDecidesNeverTheLink) {
    // Same data at another level is another entity; the link differs for every pair and counts not.
    Push(1, false, 0, 2.5f);
    Push(1, false, 0, 0);
    Push(1, true, 0, 0);
    EXPECT_EQ(DeleteDuplicateEntities(context, {}), 1);
    EXPECT_EQ(List().size(), 2u);
}

TEST_F(DuplicatesTest, WaivedTestsLetOtherLayersCount) {
    Push(1, false, 5);
    Push(1, true, 0);
    EXPECT_EQ(DeleteDuplicateEntities(context, {}), 0);
    DuplicateTests waived;
    waived.layer = false;
    drawing[drawing.head].SetSelected(true);
    EXPECT_EQ(DeleteDuplicateEntities(context, waived), 1);
}

TEST_F(DuplicatesTest, ProgressIsShownEveryStrideAndCanStopTheRun) {
    for (int i = 0; i < 5; ++i) Push(1, i == 4);  // the selected one first, four copies behind it
    std::vector<std::string> shown;
    const auto progress = [&](int checked, int freed) {
        shown.push_back(std::to_string(checked) + "/" + std::to_string(freed));
        return freed < 2;
    };
    // Checked 2 (one freed) goes on; checked 4 (three freed) stops before the fifth.
    EXPECT_EQ(DeleteDuplicateEntities(context, {}, progress, 2), 3);
    EXPECT_EQ(shown, (std::vector<std::string>{"2/1", "4/3"}));
    EXPECT_EQ(List().size(), 2u);
}

}  // namespace
}  // namespace linework
