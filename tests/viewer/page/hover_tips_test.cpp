// The hover tips of the tree, the list pane and the page window refreshed and closed together,
// each holder taking part only while it has handed in its actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/view/hover_tips.h"

namespace {

using lect32::HoverTipHolder;

class HoverTipsTest : public ::testing::Test {
protected:
    // Each holder's actions append their name to calls. Holders are registered page, list, tree,
    // the reverse of the order the calls come out in.
    void SetUp() override {
        for (const auto holder : kHolders) {
            const std::string name = holder == HoverTipHolder::ContentsTree ? "tree"
                                     : holder == HoverTipHolder::ListPane   ? "list"
                                                                            : "page";
            lect32::SetHoverTipActions(holders_, holder, {[this, name] { calls.push_back("refresh " + name); },
                                                [this, name] { calls.push_back("close " + name); }});
        }
    }

    static constexpr HoverTipHolder kHolders[] = {HoverTipHolder::PageWindow, HoverTipHolder::ListPane,
                                                  HoverTipHolder::ContentsTree};
    lect32::HoverTipActionsByHolder holders_;
    std::vector<std::string> calls;
};

TEST_F(HoverTipsTest, AllThreeTipsInTheirOrder) {
    // Both passes go tree, list, page, whatever the registration order.
    lect32::RefreshHoverTips(holders_);
    lect32::CloseHoverTips(holders_);
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh tree", "refresh list", "refresh page", "close tree", "close list",
                                               "close page"}));
}

TEST_F(HoverTipsTest, AHolderThatIsGoneIsPassedOver) {
    // Empty actions take the list pane out of both passes. The page window, with a null refresh,
    // is skipped when refreshing but still closed.
    lect32::SetHoverTipActions(holders_, HoverTipHolder::ListPane, {});
    lect32::SetHoverTipActions(holders_, HoverTipHolder::PageWindow, {nullptr, [this] { calls.push_back("close only"); }});
    lect32::RefreshHoverTips(holders_);
    lect32::CloseHoverTips(holders_);
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh tree", "close tree", "close only"}));
}

}  // namespace
