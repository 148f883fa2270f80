// A program folder of a test's own holding a fake word-forms library (tests/viewer/search/
// fake_mlib) and the dictionaries asked for, with the reader's module path pointed into it.
#ifndef LECT32_TESTS_FAKE_MLIB_FOLDER_H
#define LECT32_TESTS_FAKE_MLIB_FOLDER_H

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "viewer/store/vazazi_test_support.h"
#include "winplat/module.h"
#include "winplat/testing.h"

namespace fake_mlib {

// The library (or none) as "libmlib.so" and the dictionaries asked for.
class ProgramFolder {
public:
    explicit ProgramFolder(const char* library, std::initializer_list<const char*> dictionaries = {"cz.spl"}) {
        if (library) {
            std::filesystem::copy_file(library, scratch_.host("libmlib.so"));
            calls_ = LoadLibraryA(scratch_.windows("mlib.dll").c_str());
        }
        for (const char* name : dictionaries) std::ofstream(scratch_.host(name)) << "backend=fake\n";
        winplat::testing::setModulePath(nullptr, scratch_.windows("lect32.exe"));
    }
    ~ProgramFolder() {
        winplat::testing::clearModulePaths();
        if (calls_) FreeLibrary(calls_);
    }
    std::filesystem::path host() const { return scratch_.host(""); }
    // What the library was asked, in order, since the last reset.
    std::string calls() const {
        using Calls = const char* (*)();
        auto get = reinterpret_cast<Calls>(reinterpret_cast<void*>(GetProcAddress(calls_, "fake_mlib_calls")));
        return get ? get() : "(no calls to read)";
    }
    void reset(int initResult = 0) const {
        using Reset = void (*)(int);
        auto set = reinterpret_cast<Reset>(reinterpret_cast<void*>(GetProcAddress(calls_, "fake_mlib_reset")));
        ASSERT_NE(set, nullptr);
        set(initResult);
    }

private:
    vazazi_test::ScratchFolder scratch_;
    HMODULE calls_ = nullptr;  // the test's own load of the same library, to read its calls
};

}  // namespace fake_mlib

#endif
