#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "print/cairo_calls.h"
#include "print/pdf_canvas.h"

namespace {

namespace fs = std::filesystem;
using winplat::print::CairoCalls;

// Every call the printer makes, taken from the library; a library that is not there, or one that
// lacks a call, gives no calls and says which.
TEST(CairoCalls, TakesEveryCallOrSaysWhatIsMissing) {
    CairoCalls calls;
    std::string why;
    ASSERT_EQ(winplat::print::loadCairoCalls(winplat::print::kCairoLibrary, calls, why), &calls) << why;
#define CHECK_TAKEN(name) EXPECT_NE(calls.name, nullptr) << #name;
    WINPLAT_CAIRO_CALLS(CHECK_TAKEN)
#undef CHECK_TAKEN

    CairoCalls none;
    EXPECT_EQ(winplat::print::loadCairoCalls("libcairo-not-there.so.9", none, why), nullptr);
    EXPECT_NE(why.find("cairo cannot be loaded"), std::string::npos) << why;
    EXPECT_NE(why.find("libcairo-not-there.so.9"), std::string::npos) << why;

    EXPECT_EQ(winplat::print::loadCairoCalls("libz.so.1", none, why), nullptr);
    EXPECT_EQ(why, "the cairo library libz.so.1 has no cairo_clip") << "the first call of the list is missing";
}

// A fresh process has no cairo mapped until the PDF printer starts its first file; the file is
// then made as before. Run in a process started afresh, so nothing an earlier test printed counts.
TEST(CairoCallsDeathTest, CairoIsLoadedOnlyWhenTheFirstPdfIsStarted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path file = fs::temp_directory_path() / ("cairo_calls_" + std::to_string(getpid()) + ".pdf");
    EXPECT_EXIT(
        {
            const bool atStart = winplat::print::cairoLoaded();
            winplat::print::PdfCanvas canvas;
            const bool opened = canvas.open(file.string());
            canvas.beginPage(100, 100, 72, 72);
            const bool written = canvas.endPage({}) && canvas.finish("test");
            const bool afterwards = winplat::print::cairoLoaded();
            std::exit(atStart ? 2 : !opened || !written ? 3 : !afterwards ? 4 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    std::error_code ignored;
    fs::remove(file, ignored);
}

}  // namespace
