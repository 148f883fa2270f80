// LoadLibraryA, GetProcAddress and FreeLibrary over a probe library of the tests' own: the
// Windows name mapped to the host's file names, one handle per file with its loads counted, and
// every refusal with its error code.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/temp_drive.h"
#include "winplat/base.h"
#include "winplat/module.h"

namespace {

using ProbeCall = int (*)();

// Looks the probe's export up by name and calls it through the probe's signature; a failed lookup
// gives -1 instead of a call through null, so a test expecting 42 fails cleanly.
int CallProbe(HMODULE library) {
    const FARPROC entry = GetProcAddress(library, "probe_answer");
    return entry ? reinterpret_cast<ProbeCall>(reinterpret_cast<void*>(entry))() : -1;
}

class Library : public ::testing::Test {
protected:
    void SetUp() override {
        drive.folder("bin");
        // The probe under the libname.so form, which a Windows name ending in .dll is expected to
        // reach in the same folder.
        std::filesystem::copy_file(WINPLAT_LIBRARY_PROBE_PATH, drive.host("bin/libprobe.so"));
        // A copy without the lib prefix, for the name.so form of the mapping.
        std::filesystem::copy_file(WINPLAT_LIBRARY_PROBE_PATH, drive.host("bin/plain.so"));
        // A .dll name whose file holds text, so the mapping finds a file that cannot load as a
        // library.
        drive.file("bin/text.dll", "no library");
    }
    filetest::TempDrive drive;
};

TEST_F(Library, WindowsNamesFindTheHostFiles) {
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"T:\\bin\\probe.dll", "X\\name.dll as X/libname.so"},
        {"T:\\BIN\\Probe.DLL", "without regard to case"},
        {"T:\\bin\\plain.dll", "X\\name.dll as X/name.so"},
        {"T:\\bin\\libprobe.so", "the name as given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const HMODULE library = LoadLibraryA(c.name);
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(CallProbe(library), 42);
        // Each case gives its load back, so the next case starts from a fresh load and not a
        // shared count.
        EXPECT_TRUE(FreeLibrary(library));
    }
}

TEST_F(Library, RefusalsSayWhy) {
    const struct {
        const char* name;
        DWORD error;
        const char* why;
    } cases[] = {
        {"T:\\bin\\none.dll", ERROR_MOD_NOT_FOUND, "no such file"},
        {"T:\\bin\\probe", ERROR_MOD_NOT_FOUND, "only a .dll name is mapped"},
        {"T:\\bin\\text.dll", ERROR_BAD_EXE_FORMAT, "a file that is no library"},
        {"", ERROR_INVALID_PARAMETER, "no name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared before each call so a code left by the previous case cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    const HMODULE library = LoadLibraryA("T:\\bin\\probe.dll");
    ASSERT_NE(library, nullptr);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(library, "probe_missing"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    SetLastError(0);
    // The program's own module handle was not opened by LoadLibraryA, so the lookup fails with
    // ERROR_INVALID_HANDLE, not ERROR_PROC_NOT_FOUND.
    EXPECT_EQ(GetProcAddress(GetModuleHandleA(nullptr), "probe_answer"), nullptr) << "a registered module is no library";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(FreeLibrary(library));
}

TEST_F(Library, EachLoadIsGivenBack) {
    const HMODULE first = LoadLibraryA("T:\\bin\\probe.dll");
    // probe.dll maps to bin/libprobe.so, so both names reach one file: the same handle comes back
    // with its count at two.
    const HMODULE second = LoadLibraryA("T:\\bin\\libprobe.so");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first) << "one handle per file";
    EXPECT_TRUE(FreeLibrary(first));
    // One free of two leaves the count at one, so the export still answers.
    EXPECT_EQ(CallProbe(first), 42) << "still loaded once more";
    EXPECT_TRUE(FreeLibrary(first));
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(first, "probe_answer"), nullptr) << "unloaded";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A further free of a handle already unloaded is refused.
    EXPECT_FALSE(FreeLibrary(first));
    const HMODULE again = LoadLibraryA("T:\\bin\\probe.dll");
    ASSERT_NE(again, nullptr);
    // A load after the count reached zero opens the file anew under a different handle value.
    EXPECT_NE(again, first) << "a new load, a new handle";
    EXPECT_EQ(CallProbe(again), 42);
    EXPECT_TRUE(FreeLibrary(again));
}

}  // namespace
