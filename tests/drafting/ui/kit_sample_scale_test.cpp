// The kit's sample drawing carries the settings a drawing needs: its scale shows in the top
// panel, and its grid has a spacing to snap to.
#include <gtest/gtest.h>

#include "display/tracking_settings.h"
#include "ui/main_form_fixture.h"

namespace linework {
namespace {

struct KitSampleScaleTest : test::MainFormTest {};

TEST_F(KitSampleScaleTest, TheSampleShowsItsScaleAndKeepsAGrid) {
    CopyKit();
    Start();
    WriteFile("T.LKP", "sv 8 1; load KRESBA\r\nstop\r\n");
    ASSERT_TRUE(form->RunScriptFile("T"));
    ASSERT_EQ(form->Engine().LastError(), "");
    h.pump();
    auto* scale = dynamic_cast<winforms::Control*>(form->FindComponent("Label2"));
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->Caption(), "1:100");
    const SystemVariableImage& image = form->Engine().image;
    EXPECT_GT(image.Double(tracking_var::kGridSpacingX), 0);
    EXPECT_GT(image.Double(tracking_var::kGridSpacingY), 0);
    EXPECT_GT(image.Double(tracking_var::kMinimumGridPitch), 0);
}

}  // namespace
}  // namespace linework
