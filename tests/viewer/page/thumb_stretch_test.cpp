// A scroller thumb stretched to a new length: the top half of its rows as they are, the middle row
// repeated, the bottom rows below, its mask stretched alike; shorter than the picture, what fits
// of the top and bottom.
#include "page/paint/thumb_stretch.h"

#include <vector>

#include <gtest/gtest.h>

#include "pixmill/pixmill.h"
#include "winplat_harness/harness.h"

namespace {

// Row r of the picture is grey level 10 * (r + 1); the mask marks rows 1 and 3 transparent.
constexpr int kWidth = 3;
constexpr int kHeight = 5;

uint8_t* rowBits(PxlImageId id, int row) {
    return PXLGetBits(id) + static_cast<ptrdiff_t>(PXLHeight(id) - 1 - row) * PXLGetScanBytes(id);
}

class ThumbStretchTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture_ = PXLCreateImage(kWidth, kHeight, 24);
        ASSERT_GT(picture_, 0);
        for (int row = 0; row < kHeight; ++row) {
            std::fill_n(rowBits(picture_, row), kWidth * 3, static_cast<uint8_t>(10 * (row + 1)));
        }
        const PxlImageId mask = PXLCreateImage(kWidth, kHeight, 1);
        for (int row : {1, 3}) rowBits(mask, row)[0] = 0xE0;  // the row's three pixels
        ASSERT_TRUE(PXLSetImageTransparentMask(picture_, mask));
    }
    void TearDown() override {
        PXLDeleteImage(picture_);
        for (uint16_t id : made_) PXLDeleteImage(static_cast<PxlImageId>(id));
    }
    // Each row of the stretched thumb named by the picture row it shows (its grey / 10 - 1), and
    // whether its mask marks it.
    std::vector<int> rows(uint16_t thumb) {
        std::vector<int> out;
        for (int row = 0; row < PXLHeight(static_cast<PxlImageId>(thumb)); ++row) {
            const uint8_t* bits = rowBits(static_cast<PxlImageId>(thumb), row);
            for (int b = 1; b < kWidth * 3; ++b) EXPECT_EQ(bits[b], bits[0]) << "row " << row << " is one grey";
            out.push_back(bits[0] / 10 - 1);
        }
        return out;
    }
    std::vector<bool> masked(uint16_t thumb) {
        const PxlImageId mask = PXLGetImageTransparentImage(static_cast<PxlImageId>(thumb));
        std::vector<bool> out;
        if (!mask) return out;
        for (int row = 0; row < PXLHeight(mask); ++row) out.push_back((rowBits(mask, row)[0] & 0xE0) == 0xE0);
        PXLDeleteImage(mask);
        return out;
    }
    uint16_t stretch(int length) {
        const uint16_t thumb = lect32::StretchThumbPicture(static_cast<uint16_t>(picture_), length);
        if (thumb) made_.push_back(thumb);
        return thumb;
    }

    winplat::test::Harness harness_{{.width = 64, .height = 64, .goldenFolder = "", .diffFolder = "", .startMs = 1000}};
    PxlImageId picture_ = 0;
    std::vector<uint16_t> made_;
};

TEST_F(ThumbStretchTest, TheMiddleRowFillsWhatTheThumbGrows) {
    const uint16_t thumb = stretch(9);
    ASSERT_NE(thumb, 0);
    EXPECT_EQ(PXLWidth(static_cast<PxlImageId>(thumb)), kWidth);
    EXPECT_EQ(PXLbpp(static_cast<PxlImageId>(thumb)), 24);
    // h = 5: rows 0-1 copied, row 2 over rows 2-6, rows 3-4 at the bottom.
    EXPECT_EQ(rows(thumb), (std::vector<int>{0, 1, 2, 2, 2, 2, 2, 3, 4}));
    EXPECT_EQ(masked(thumb), (std::vector<bool>{false, true, false, false, false, false, false, true, false}));
}

TEST_F(ThumbStretchTest, TheSameLengthIsTheSamePicture) {
    const uint16_t thumb = stretch(kHeight);
    EXPECT_EQ(rows(thumb), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ThumbStretchTest, AShorterLengthKeepsWhatFitsOfTopAndBottom) {
    EXPECT_EQ(rows(stretch(4)), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(rows(stretch(3)), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(rows(stretch(1)), (std::vector<int>{0}));
    EXPECT_EQ(masked(made_.back()), std::vector<bool>{false});
}

TEST_F(ThumbStretchTest, NothingIsMadeOfNoPictureOrNoLength) {
    EXPECT_EQ(stretch(0), 0);
    EXPECT_EQ(lect32::StretchThumbPicture(0, 10), 0);
}

}  // namespace
