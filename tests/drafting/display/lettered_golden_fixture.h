// The painter fixture with the build's stroke fonts and the drafting goldens: the pictures a person
// has looked at. Skipped without the fonts.
#ifndef TESTS_DRAFTING_DISPLAY_LETTERED_GOLDEN_FIXTURE_H
#define TESTS_DRAFTING_DISPLAY_LETTERED_GOLDEN_FIXTURE_H

#include "display/lettering.h"
#include "painter_fixture.h"
#include "support/stroke_fonts.h"
#include "winplat_harness/harness.h"

namespace linework::test {

struct LetteredGoldenTest : PainterTest {
    Lettering lettering{BuiltFontsFolder()};
    winplat::test::Harness::Options options = [] {
        winplat::test::Harness::Options o;
        o.goldenFolder = DRAFTING_GOLDEN_DIR;
        return o;
    }();
    winplat::test::Harness harness{options};

    void SetUp() override {
        PainterTest::SetUp();
        if (!BuiltFontsPresent()) GTEST_SKIP() << BuiltFontsWhy();
    }
};

}  // namespace linework::test

#endif
