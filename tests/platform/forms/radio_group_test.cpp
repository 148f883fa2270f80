// A radio group: a click on an item chooses it and tells the group's handler once; the item
// already chosen tells nothing again; the program's choice tells nothing and takes only an item
// or none.
#include <string>
#include <vector>

#include "forms_fixture.h"

namespace {

using namespace winforms;
using formstest::FormsTest;

class RadioGroups : public FormsTest {
protected:
    void SetUp() override {
        form = &plainForm();
        group = &form->Add<RadioGroup>();
        group->SetBounds(20, 20, 200, 120);
        group->SetParent(form);
        group->SetItems({"Jedna", "Dv\xEC", "T\xF8i"});
        group->OnClick = [this](Component& sender) {
            EXPECT_EQ(&sender, group);
            chosenWhenTold.push_back(group->ItemIndex());
        };
        h.pump();
    }

    void clickItem(size_t index) {
        const RadioButton& button = group->Buttons(index);
        const POINT at = button.ClientToScreen({8, button.Height() / 2});
        h.click(at.x, at.y);
    }

    // The items shown checked, as '1' and '0'.
    std::string checks() const {
        std::string out;
        for (size_t i = 0; i < group->Count(); ++i) out += group->Buttons(i).Checked() ? '1' : '0';
        return out;
    }

    Form* form = nullptr;
    RadioGroup* group = nullptr;
    std::vector<int> chosenWhenTold;  // the item index each click event saw
};

TEST_F(RadioGroups, AClickChoosesOnceAndTheChosenItemTellsNothingAgain) {
    ASSERT_EQ(group->Count(), 3u);
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(checks(), "000");

    clickItem(1);
    EXPECT_EQ(chosenWhenTold, (std::vector<int>{1}));
    EXPECT_EQ(checks(), "010");

    clickItem(1);
    EXPECT_EQ(chosenWhenTold, (std::vector<int>{1})) << "the chosen item clicked again";
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(checks(), "010");

    clickItem(2);
    EXPECT_EQ(chosenWhenTold, (std::vector<int>{1, 2}));
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(checks(), "001") << "the selection moves";

    clickItem(0);
    EXPECT_EQ(chosenWhenTold, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(checks(), "100");
}

TEST_F(RadioGroups, TheProgramsChoiceTellsNothingAndTakesOnlyAnItemOrNone) {
    struct Case {
        int index;
        int after;
        const char* checks;
    };
    const Case cases[] = {
        {0, 0, "100"},  {2, 2, "001"},  {3, 2, "001"},  // one past the last item is refused
        {-1, -1, "000"}, {1, 1, "010"}, {-2, 1, "010"},  // below none is refused
    };
    for (const Case& c : cases) {
        group->SetItemIndex(c.index);
        EXPECT_EQ(group->ItemIndex(), c.after) << c.index;
        EXPECT_EQ(checks(), c.checks) << c.index;
    }
    EXPECT_TRUE(chosenWhenTold.empty());

    clickItem(1);
    EXPECT_TRUE(chosenWhenTold.empty()) << "the item the program chose is already chosen";
    clickItem(0);
    EXPECT_EQ(chosenWhenTold, (std::vector<int>{0}));
}

}  // namespace
