// Text colours while printing: a colour too pale for white paper is printed black.
#include <gtest/gtest.h>

#include "text/text_formatter.h"
#include "text/text_settings.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"

namespace lect32 {
namespace {

TEST(SetPrintableTextColor, PaleColoursTurnBlackOnlyWhilePrinting) {
    const struct {
        bool printing;
        COLORREF colour;
        COLORREF expected;
    } cases[] = {
        {true, RGB(200, 200, 200), RGB(200, 200, 200)},  // sum 600 is kept
        {true, RGB(201, 200, 200), RGB(0, 0, 0)},        // sum 601 is not
        {true, RGB(200, 200, 201), RGB(0, 0, 0)},        // blue counts as well
        {true, RGB(200, 201, 200), RGB(0, 0, 0)},
        {true, RGB(255, 0, 0), RGB(255, 0, 0)},
        {false, RGB(255, 255, 255), RGB(255, 255, 255)},
    };
    const winplat::MemoryDc device(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(device.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printing);
        SCOPED_TRACE(c.colour);
        SetTextColor(device.get(), RGB(1, 2, 3));
        EXPECT_EQ(SetPrintableTextColor(device.get(), c.colour, c.printing), RGB(1, 2, 3)) << "the previous colour";
        EXPECT_EQ(GetTextColor(device.get()), c.expected);
    }
}

// Paper is said by the reader's printing flag for the whole job or by the job's device in the text
// settings while pages are drawn on it; either alone is enough, and nothing said is the screen.
TEST(OnPaper, EitherTheFlagOrTheJobsDeviceMeansPaper) {
    const winplat::MemoryDc device(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(device.get());
    PrintingState idle, printing;
    printing.printing = 1;
    TextSettings screen, paper;
    paper.printDevice = device.get();
    const struct {
        const PrintingState* flag;
        const TextSettings* settings;
        bool expected;
    } cases[] = {
        {nullptr, nullptr, false}, {&idle, &screen, false}, {&idle, nullptr, false}, {nullptr, &screen, false},
        {&printing, nullptr, true}, {&printing, &screen, true}, {nullptr, &paper, true}, {&idle, &paper, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.flag ? int(c.flag->printing) : -1) << " "
                                        << (c.settings ? c.settings->printDevice != nullptr : -1));
        EXPECT_EQ(OnPaper(c.flag, c.settings), c.expected);
    }
}

// A text on a filled ground keeps its colour on paper too.
TEST(SetTextColorOver, AFilledGroundKeepsThePaleColourOnPaper) {
    const winplat::MemoryDc device(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(device.get());
    SetTextColorOver(device.get(), RGB(250, 250, 250), true, true);
    EXPECT_EQ(GetTextColor(device.get()), RGB(250, 250, 250));
    SetTextColorOver(device.get(), RGB(250, 250, 250), false, true);
    EXPECT_EQ(GetTextColor(device.get()), RGB(0, 0, 0));
}

}  // namespace
}  // namespace lect32
