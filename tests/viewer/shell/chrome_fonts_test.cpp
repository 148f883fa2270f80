// The faces the chrome's font choices name: entries of the document's main list, and from 256 on
// of its list of marker and symbol faces; the bounds of both.
#include <gtest/gtest.h>

#include <string>

#include "shell/chrome_fonts.h"
#include "shell/main_chrome.h"
#include "shell/shell_parts.h"
#include "text/font_faces.h"
#include "text/text_parts.h"
#include "winplat/testing.h"

namespace chrome_fonts_test {

// The main list gets 250 faces and the marker list two, so the gap from 250 to 255 and the end of
// each list can be tested.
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
    // A failed lookup returns the name with a leading "-", so it also shows whether the face
    // passed in was left untouched.
    static std::string face(int n) {
        lect32::FontFace out{"untouched", 0};
        return lect32::GetFaceNameOfList(fonts, n, &out) ? out.name : "-" + out.name;
    }
    // One set of lists for the whole fixture, refilled in SetUp and emptied in TearDown.
    static inline lect32::DocumentFonts fonts;
};

TEST_F(FaceOfListTest, EachListAnswersForItsOwnRange) {
    // Indexes 0..249 name the main list; from 256 the index minus 256 names the marker list, so
    // 256 is "Symbol" and 258 is past its two entries; negative indexes fail.
    const std::pair<int, std::string> cases[] = {
        {0, "Main0"},         {249, "Main249"},        {250, "-untouched"},  // past the main list
        {255, "-untouched"},  {-1, "-untouched"},      {256, "Symbol"},
        {257, "Wingdings"},   {258, "-untouched"},     {510, "-untouched"},
        {511, "-untouched"},  {1000, "-untouched"},
    };
    for (const auto& [n, name] : cases) EXPECT_EQ(face(n), name) << n;
    lect32::FontFace out;
    ASSERT_TRUE(lect32::GetFaceNameOfList(fonts, 257, &out));
    EXPECT_EQ(out.charset, 2) << "the face's character set comes with it";
}

// Each reader's chrome takes the faces of its own document: a window finds them through the main
// window it belongs to, bound to its reader's shell parts, whichever parts are in force.
TEST(ChromeFontFaces, EachMainWindowsChromeTakesItsOwnReadersFaces) {
    // The class is registered once, on the first run of this test in the process.
    static const char* const kClass = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ChromeFontsTestMain";
        RegisterClassA(&wc);
        return wc.lpszClassName;
    }();
    // Fonts are made from the test font source while this object is in scope.
    winplat::testing::ScopedFontSource face{winplat::testing::FontSource::Test};
    lect32::DocumentFonts firstFonts;
    lect32::DocumentFonts secondFonts;
    firstFonts.main.Append("Arial CE", lect32::kCharsetEastEurope);
    secondFonts.main.Append("Times New Roman CE", lect32::kCharsetEastEurope);
    lect32::ShellParts first;
    first.documentFonts = &firstFonts;
    lect32::ShellParts second;  // in force from here on
    second.documentFonts = &secondFonts;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const HWND firstMain = CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, instance, nullptr);
    const HWND secondMain = CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, instance, nullptr);
    const HWND firstChild = CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 10, 10, firstMain, nullptr, instance, nullptr);
    ASSERT_TRUE(firstMain && secondMain && firstChild);
    // Each main window is bound to its own parts, so its faces do not depend on which parts are in
    // force.
    lect32::BindMainShell(firstMain, first);
    lect32::BindMainShell(secondMain, second);

    EXPECT_EQ(lect32::ChromeFontFaces(firstMain), &firstFonts);
    // A child has no binding of its own; it is found through the main window it belongs to.
    EXPECT_EQ(lect32::ChromeFontFaces(firstChild), &firstFonts) << "a child finds its main window's reader";
    EXPECT_EQ(lect32::ChromeFontFaces(secondMain), &secondFonts);
    EXPECT_EQ(lect32::ChromeFontFaces(nullptr), nullptr);

    const HDC screen = GetDC(nullptr);
    // Makes a chrome font that names face 0 of the given list, then reads back the face that was
    // used.
    const auto faceOf = [screen](const lect32::DocumentFonts* fonts) {
        const lect32::OwnedFont font = lect32::CreateChromeFont(screen, fonts, lect32::ViewFont{0, 12, 400, 0}, FW_BOLD);
        LOGFONTA described{};
        GetObjectA(font.get(), sizeof described, &described);
        return std::string(described.lfFaceName);
    };
    EXPECT_EQ(faceOf(lect32::ChromeFontFaces(firstChild)), "Arial CE");
    EXPECT_EQ(faceOf(lect32::ChromeFontFaces(secondMain)), "Times New Roman CE");
    // Without a reader's faces the font falls back to the default face.
    EXPECT_EQ(faceOf(nullptr), "MS Sans Serif") << "no reader's faces: the default face";
    ReleaseDC(nullptr, screen);
    // The child is destroyed first, because destroying its parent would destroy it too and leave
    // its handle stale.
    DestroyWindow(firstChild);
    DestroyWindow(firstMain);
    DestroyWindow(secondMain);
}

}  // namespace chrome_fonts_test
