// The display a document asks for: the minimum its byte gives, the screen held against it at the
// edges, and what the user is told and asked on a screen of 800 x 600.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/display_requirements.h"
#include "store/system/store_parts.h"
#include "shell/view_settings.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/gdi.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"

namespace {

using lect32::DisplayMinimum;

// Tests how a document's display-requirements byte becomes a minimum width, height, colour depth
// and strict flag, and how that minimum is used. MinimumDisplay decodes the byte. ScreenSuffices
// measures a device context against the result, and DisplayShortfallText words the shortfall.
// CheckDisplayRequirements ties these together: on a screen that falls short it shows a yes/no
// question for a loose minimum or an error box for a strict one, and returns 1 to go on or 0 to
// refuse. The question tests queue each box's answer through answerBox before the call and read
// the boxes seen afterwards.
struct Minimum {
    uint8_t byte;
    int width, height, bits;
    bool strict;
};

TEST(DisplayRequirementsTest, TheByteGivesTheMinimum) {
    // The cases fix the decoding. Bit 0 gives 640x480 and wins over bit 1 (800x600). With no size
    // bit the size is 1024x768. Bit 3 gives 4 bits and wins over bit 4 (8 bits), and with no depth
    // bit the depth is 15. Bit 6 makes the minimum strict. For example 0x4A is 0x40|0x08|0x02,
    // which gives 800x600 at 4 bits, strict.
    const Minimum cases[] = {
        {0x09, 640, 480, 4, false},     // the defaults
        {0x01, 640, 480, 15, false},
        {0x03, 640, 480, 15, false},    // bit 0 before bit 1
        {0x12, 800, 600, 8, false},
        {0x18, 1024, 768, 4, false},    // bit 3 before bit 4
        {0x00, 1024, 768, 15, false},
        {0x40, 1024, 768, 15, true},
        {0x4A, 800, 600, 4, true},
    };
    for (const Minimum& c : cases) {
        // The byte is widened to int so the trace prints a number rather than a character.
        SCOPED_TRACE(static_cast<int>(c.byte));
        const DisplayMinimum minimum = lect32::MinimumDisplay(c.byte);
        EXPECT_EQ(minimum.width, c.width);
        EXPECT_EQ(minimum.height, c.height);
        EXPECT_EQ(minimum.bitsPerPixel, c.bits);
        EXPECT_EQ(minimum.strict, c.strict);
    }
}

struct Screen {
    int width, height, bits;
    uint8_t requirements;
    bool suffices;
};

TEST(DisplayRequirementsTest, AScreenSufficesFromTheMinimumOn) {
    // Width, height and depth are each lower bounds checked on their own. One pixel short in
    // either dimension fails even at 32 bits, and byte 0x00 asks for 15 bits, so a 16-bit device
    // meets it and an 8-bit one does not.
    const Screen cases[] = {
        {800, 600, 16, 0x12, true},   // exactly the size, more colours
        {799, 600, 32, 0x12, false},
        {800, 599, 32, 0x12, false},
        {801, 601, 8, 0x12, true},    // exactly the depth
        {800, 600, 4, 0x12, false},
        {640, 480, 4, 0x09, true},
        {640, 480, 1, 0x09, false},
        {1024, 768, 16, 0x00, true},  // 15 bits asked, 16 there
        {1024, 768, 8, 0x00, false},
        {1023, 768, 32, 0x00, false},
    };
    for (const Screen& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bits));
        // Each case builds its own device context of the given size and depth and deletes it after
        // the check.
        const HDC screen = winplat::testing::createDisplayDc(c.width, c.height, c.bits);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(lect32::ScreenSuffices(screen, lect32::MinimumDisplay(c.requirements)), c.suffices);
        DeleteDC(screen);
    }
}

TEST(DisplayRequirementsTest, TheTextNamesTheResolutionAndTheColourCount) {
    // The text quotes the minimum in full. For byte 0x00, 15 bits appears as 32768 colours, that
    // is 2 to the 15th.
    const std::string question = lect32::DisplayShortfallText(lect32::StorePartsInForce(), lect32::MinimumDisplay(0x00));
    EXPECT_EQ(question,
              "Nastaven\xED va\x9A\xED obrazovky nespl\xF2uje minim\xE1ln\xED po\x9E" "adavky dokumentu."
              "\nDokument vy\x9E" "aduje rozli\x9A" "en\xED alespo\xF2 1024\xD7" "768 a minim\xE1ln\xEC 32768 barev."
              "\n\nChcete p\xF8" "esto pokra\xE8ovat?");
    // 0x52 is 0x40|0x10|0x02: strict, 8 bits (256 colours) and 800x600. A strict text ends with an
    // instruction and drops the question that the loose text ends with.
    const std::string strict = lect32::DisplayShortfallText(lect32::StorePartsInForce(), lect32::MinimumDisplay(0x52));
    EXPECT_NE(strict.find("alespo\xF2 800\xD7" "600 a minim\xE1ln\xEC 256 barev."), std::string::npos);
    EXPECT_NE(strict.find("\n\nNastavete uveden\xE9 po\x9E" "adavky a znovu otev\xF8" "ete dokument."), std::string::npos);
    EXPECT_EQ(strict.find("Chcete"), std::string::npos);
    // Byte 0x09 asks for 4 bits, which the text gives as 16 colours.
    EXPECT_NE(lect32::DisplayShortfallText(lect32::StorePartsInForce(), lect32::MinimumDisplay(0x09)).find(" 640\xD7" "480 a minim\xE1ln\xEC 16 barev"),
              std::string::npos);
}

class DisplayQuestionTest : public ::testing::Test {
protected:
    // Builds default view settings that differ only in the requirements byte.
    static lect32::ViewSettings requiring(uint8_t byte) {
        lect32::ViewSettings settings;
        settings.displayRequirements = byte;
        return settings;
    }

    // Each test gets a fresh harness with the small screen. The boxes vector records each box
    // answered through answerBox, in the order they appeared.
    winplat::test::Harness harness{open_fixture::smallScreen()};
    std::vector<open_fixture::SeenBox> boxes;
};

TEST_F(DisplayQuestionTest, OnA16BitScreenOf800x600TheUserIsAskedFor1024x768) {
    const HDC screen = winplat::testing::createDisplayDc(800, 600, 16);
    open_fixture::answerBox(harness, boxes, IDYES);
    // The fourth argument gives the device to measure. A 16-bit 800x600 device falls short of
    // 1024x768, so a yes/no box appears and the queued yes gives 1.
    EXPECT_EQ(lect32::CheckDisplayRequirements(lect32::StorePartsInForce(), nullptr, requiring(0x00), screen), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].yesNo);
    DeleteDC(screen);
}

TEST_F(DisplayQuestionTest, ALooseRequirementAsksAndYesGoesOn) {
    open_fixture::answerBox(harness, boxes, IDYES);
    EXPECT_EQ(lect32::CheckDisplayRequirements(lect32::StorePartsInForce(), nullptr, requiring(0x00)), 1);
    open_fixture::answerBox(harness, boxes, IDNO);
    // Each call asks again, and the answer queued before it decides: yes gives 1, no gives 0. That
    // makes two boxes in all.
    EXPECT_EQ(lect32::CheckDisplayRequirements(lect32::StorePartsInForce(), nullptr, requiring(0x00)), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].yesNo);
    EXPECT_EQ(boxes[0].caption, "Upozorn\xECn\xED");
    EXPECT_EQ(boxes[0].text, lect32::DisplayShortfallText(lect32::StorePartsInForce(), lect32::MinimumDisplay(0x00)));
}

TEST_F(DisplayQuestionTest, AStrictRequirementIsAnErrorAndRefuses) {
    open_fixture::answerBox(harness, boxes, IDOK);
    // A strict shortfall shows an OK-only error box and returns 0, so the user is given no way to
    // go on.
    EXPECT_EQ(lect32::CheckDisplayRequirements(lect32::StorePartsInForce(), nullptr, requiring(0x40)), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].yesNo);
    EXPECT_EQ(boxes[0].caption, "Chyba");
}

TEST_F(DisplayQuestionTest, AScreenThatSufficesAsksNothing) {
    // 0x52 asks for 800x600 at 8 bits, which the small screen meets. No box opens even though the
    // minimum is strict, and unexpectedModalLoops stays 0.
    EXPECT_EQ(lect32::CheckDisplayRequirements(lect32::StorePartsInForce(), nullptr, requiring(0x52)), 1);  // 800 x 600, strict
    EXPECT_EQ(harness.unexpectedModalLoops(), 0);
}

TEST_F(DisplayQuestionTest, TheColourDepthOfTheDeviceCounts) {
    // The requirement's size fits the 1024 x 768 device; its 32768 colours do not fit 8 bits.
    const HDC screen = winplat::testing::createDisplayDc(1024, 768, 8);
    open_fixture::answerBox(harness, boxes, IDNO);
    // A no answer refuses, so the check returns 0.
    EXPECT_EQ(lect32::CheckDisplayRequirements(lect32::StorePartsInForce(), nullptr, requiring(0x00), screen), 0);
    EXPECT_EQ(boxes.size(), 1u);
    DeleteDC(screen);
}

}  // namespace
