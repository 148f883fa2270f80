// The stroke fonts the build converts from the Hershey glyphs, for tests that draw real texts;
// a test without them is skipped and says why.
#ifndef TESTS_DRAFTING_SUPPORT_STROKE_FONTS_H
#define TESTS_DRAFTING_SUPPORT_STROKE_FONTS_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "winplat/paths.h"

namespace linework::test {

inline bool BuiltFontsPresent() {
    for (const char* name : {"0.LKF", "1.LKF", "2.LKF", "16.LKF"}) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(LINEWORK_FONTS_DIR) / name)) return false;
    }
    return true;
}

inline std::string BuiltFontsWhy() {
    return std::string("the stroke fonts were not made (") + LINEWORK_FONTS_DIR +
           " is empty): install hershey-fonts-data (" HERSHEY_FONTS_DIR ") and build again";
}

// The program folder of the built fonts as the program names it (a Windows path ending in "\").
inline std::string BuiltFontsFolder() { return winplat::files::toWindows(LINEWORK_FONTS_DIR) + "\\"; }

}  // namespace linework::test

#endif
