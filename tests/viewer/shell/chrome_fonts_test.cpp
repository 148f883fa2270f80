// The faces the chrome's font choices name: entries of the document's main list, and from 256 on
// of its list of marker and symbol faces; the bounds of both.
#include <gtest/gtest.h>

#include <string>

#include "shell/chrome_fonts.h"
#include "text/font_faces.h"
#include "text/text_parts.h"

namespace chrome_fonts_test {

class FaceOfListTest : public ::testing::Test {
protected:
    void SetUp() override {
        fonts.main.Clear();
        fonts.markers.Clear();
        for (int i = 0; i < 250; ++i) fonts.main.Append("Main" + std::to_string(i), lect32::kCharsetEastEurope);
        fonts.markers.Append("Symbol", 2);
        fonts.markers.Append("Wingdings", 2);
    }
    void TearDown() override {
        fonts.main.Clear();
        fonts.markers.Clear();
    }
    static std::string face(int n) {
        lect32::FontFace out{"untouched", 0};
        return lect32::GetFaceNameOfList(n, &out) ? out.name : "-" + out.name;
    }
    lect32::DocumentFonts& fonts = lect32::TextPartsInForce().documentFonts;
};

TEST_F(FaceOfListTest, EachListAnswersForItsOwnRange) {
    const std::pair<int, std::string> cases[] = {
        {0, "Main0"},         {249, "Main249"},        {250, "-untouched"},  // past the main list
        {255, "-untouched"},  {-1, "-untouched"},      {256, "Symbol"},
        {257, "Wingdings"},   {258, "-untouched"},     {510, "-untouched"},
        {511, "-untouched"},  {1000, "-untouched"},
    };
    for (const auto& [n, name] : cases) EXPECT_EQ(face(n), name) << n;
    lect32::FontFace out;
    ASSERT_TRUE(lect32::GetFaceNameOfList(257, &out));
    EXPECT_EQ(out.charset, 2) << "the face's character set comes with it";
}

}  // namespace chrome_fonts_test
