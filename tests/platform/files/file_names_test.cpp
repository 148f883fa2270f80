// Calls on names: delete, move, folders, attributes, the temporary folder and temporary names.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "temp_drive.h"
#include "winplat/base.h"
#include "winplat/files.h"
#include "winplat/testing.h"

namespace {

using filetest::ScopedEnv;
using filetest::TempDrive;

TEST(MoveFile, MovesAcrossFoldersAndNeverReplaces) {
    // TempDrive provides a fresh folder that the calls reach as drive T; file and folder add
    // entries by host path.
    TempDrive drive;
    drive.file("in/Report.txt", "report");
    drive.file("out/taken.txt", "taken");
    drive.folder("out/sub");

    ASSERT_TRUE(MoveFileA("T:\\IN\\REPORT.TXT", "T:\\Out\\Sub\\Final.TXT"));
    EXPECT_FALSE(drive.exists("in/Report.txt"));
    EXPECT_EQ(drive.read("out/sub/Final.TXT"), "report") << "the folder as found, the new name as given";

    // A move onto an existing name is refused, even when the name differs only in case and even
    // for a folder. A missing source gives FILE_NOT_FOUND and a missing target folder gives
    // PATH_NOT_FOUND; both names stay as they were.
    const struct {
        const char* from;
        const char* to;
        DWORD error;
    } refused[] = {
        {"T:\\out\\sub\\final.txt", "T:\\out\\taken.txt", ERROR_ALREADY_EXISTS},
        {"T:\\out\\sub\\final.txt", "T:\\OUT\\TAKEN.TXT", ERROR_ALREADY_EXISTS},  // taken in another case
        {"T:\\out\\sub", "T:\\out\\taken.txt", ERROR_ALREADY_EXISTS},
        {"T:\\out\\missing.txt", "T:\\out\\new.txt", ERROR_FILE_NOT_FOUND},
        {"T:\\out\\sub\\final.txt", "T:\\nowhere\\new.txt", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // Cleared first, so an error left by an earlier case cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(MoveFileA(c.from, c.to));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(drive.read("out/taken.txt"), "taken");
    EXPECT_EQ(drive.read("out/sub/Final.TXT"), "report");

    // A folder moves, with its contents, to the root under a new name.
    ASSERT_TRUE(MoveFileA("T:\\out\\sub", "T:\\Moved")) << "folders move too";
    EXPECT_EQ(drive.read("Moved/Final.TXT"), "report");
}

// A target that differs only in case names the same file, so here the move is a rename rather than
// a refusal.
TEST(MoveFile, ANameDifferingOnlyInCaseRenamesTheFile) {
    TempDrive drive;
    drive.file("docs/readme.txt", "r");
    ASSERT_TRUE(MoveFileA("T:\\docs\\readme.txt", "T:\\DOCS\\ReadMe.TXT"));
    EXPECT_FALSE(drive.exists("docs/readme.txt"));
    EXPECT_EQ(drive.read("docs/ReadMe.TXT"), "r");
    EXPECT_TRUE(MoveFileA("T:\\docs\\ReadMe.TXT", "T:\\docs\\ReadMe.TXT")) << "to itself: nothing to do";
    EXPECT_EQ(drive.read("docs/ReadMe.TXT"), "r");
}

TEST(MoveFile, CopiesFilesToAnotherFileSystem) {
    TempDrive drive;
    struct stat shm {
    }, fixture{};
    // Skips unless /dev/shm is on another device than the drive's folder; within one file system
    // the move would not need to copy.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(drive.root().c_str(), &fixture) != 0 ||
        shm.st_dev == fixture.st_dev) {
        GTEST_SKIP() << "needs /dev/shm on a file system other than the test folder's";
    }
    std::string other = "/dev/shm/winplat-move-XXXXXX";
    ASSERT_TRUE(::mkdtemp(other.data()));
    // Maps C to /, T to the drive's folder and S to the new folder, with entries separated by ';'.
    winplat::testing::setDrives("C:/;T:" + drive.root().string() + ";S:" + other);
    // Mode 0640 is set on a.bin next, so that the copy can be checked for keeping its mode bits.
    drive.file("a.bin", "payload");
    drive.folder("folder");
    ::chmod(drive.host("a.bin").c_str(), 0640);

    const bool moved = MoveFileA("T:\\A.BIN", "S:\\b.bin");
    // The results are saved, and the S folder is removed, before any expectation, so a failing
    // check cannot leave that folder behind.
    SetLastError(0);
    const bool folderMoved = MoveFileA("T:\\folder", "S:\\folder");
    const DWORD folderError = GetLastError();
    struct stat copy {};
    const bool copied = ::stat((other + "/b.bin").c_str(), &copy) == 0;
    std::filesystem::remove_all(other);

    EXPECT_TRUE(moved);
    EXPECT_FALSE(drive.exists("a.bin"));
    ASSERT_TRUE(copied);
    // 7 is the length of "payload".
    EXPECT_EQ(copy.st_size, 7);
    EXPECT_EQ(copy.st_mode & 0777, 0640u);
    // Files are copied across file systems but folders are not: the folder move fails with
    // ERROR_NOT_SAME_DEVICE and the folder stays where it was.
    EXPECT_FALSE(folderMoved);
    EXPECT_EQ(folderError, static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
    EXPECT_TRUE(drive.exists("folder"));
}

TEST(MoveFileEx, ReplacingPutsTheNewFileInPlaceOfTheOld) {
    TempDrive drive;
    drive.file("doc/picture.bmp", "old");
    drive.file("doc/save.tmp", "new");
    drive.folder("doc/folder");

    EXPECT_FALSE(MoveFileExA("T:\\doc\\save.tmp", "T:\\DOC\\Picture.BMP", 0)) << "without the flag it never replaces";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_TRUE(MoveFileExA("T:\\doc\\save.tmp", "T:\\DOC\\Picture.BMP", MOVEFILE_REPLACE_EXISTING));
    // The replaced file keeps its existing name, picture.bmp, not the case given in the target.
    EXPECT_EQ(drive.read("doc/picture.bmp"), "new") << "the existing file, found in any case, is replaced";
    EXPECT_FALSE(drive.exists("doc/save.tmp"));

    drive.file("doc/other.tmp", "x");
    EXPECT_FALSE(MoveFileExA("T:\\doc\\other.tmp", "T:\\doc\\folder", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "a folder is never replaced";
    // The guard lasts to the end of the test.
    winplat::testing::ScopedDebugAsserts off(false);  // an unknown flag
    EXPECT_FALSE(MoveFileExA("T:\\doc\\other.tmp", "T:\\doc\\x.tmp", 0x10)) << "unknown flags are refused";
    EXPECT_TRUE(drive.exists("doc/other.tmp"));
}

TEST(DeleteFile, DeletesFilesOnly) {
    TempDrive drive;
    drive.file("Docs/Old.txt");
    drive.file("docs/locked.txt");
    ::chmod(drive.host("docs/locked.txt").c_str(), 0444);
    // OLD.TXT in DOCS finds Docs/Old.txt; the read-only mode bits on locked.txt make its delete
    // fail with ACCESS_DENIED.
    ASSERT_TRUE(DeleteFileA("T:\\DOCS\\OLD.TXT"));
    EXPECT_FALSE(drive.exists("Docs/Old.txt"));
    // A folder name is also refused with ACCESS_DENIED; the missing cases give FILE_NOT_FOUND or
    // PATH_NOT_FOUND depending on whether the parent folder exists.
    const struct {
        const char* path;
        DWORD error;
    } refused[] = {
        {"T:\\docs\\old.txt", ERROR_FILE_NOT_FOUND},
        {"T:\\nowhere\\old.txt", ERROR_PATH_NOT_FOUND},
        {"T:\\docs", ERROR_ACCESS_DENIED},
        {"T:\\docs\\locked.txt", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        SetLastError(0);
        EXPECT_FALSE(DeleteFileA(c.path));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(drive.exists("docs/locked.txt"));
}

// A full folder gives DIR_NOT_EMPTY and a file given as a folder gives ERROR_DIRECTORY; a missing
// name gives FILE_NOT_FOUND or PATH_NOT_FOUND depending on its parent.
TEST(RemoveDirectory, RemovesOnlyAnEmptyFolder) {
    TempDrive drive;
    drive.file("docs/full/kept.txt", "kept");
    drive.folder("docs/empty");
    const struct {
        const char* path;
        DWORD error;
    } refused[] = {
        {"T:\\docs\\full", ERROR_DIR_NOT_EMPTY},
        {"T:\\docs\\full\\kept.txt", ERROR_DIRECTORY},
        {"T:\\docs\\missing", ERROR_FILE_NOT_FOUND},
        {"T:\\nowhere\\missing", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        SetLastError(0);
        EXPECT_FALSE(RemoveDirectoryA(c.path));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error));
    }
    EXPECT_TRUE(drive.exists("docs/full/kept.txt"));
    ASSERT_TRUE(RemoveDirectoryA("T:\\DOCS\\EMPTY"));
    // Checked on the host path, where a leftover folder cannot be hidden by case-insensitive
    // lookup.
    EXPECT_FALSE(std::filesystem::exists(drive.host("docs/empty")));
}

// The existing parent is found in any case, while the new folder takes the case typed, so
// NewFolder appears under docs.
TEST(CreateDirectory, CreatesInTheCaseGiven) {
    TempDrive drive;
    drive.folder("docs");
    ASSERT_TRUE(CreateDirectoryA("T:\\DOCS\\NewFolder", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(drive.host("docs/NewFolder")));
    // The same name in another case, an existing folder and the drive root all count as already
    // existing.
    const struct {
        const char* path;
        DWORD error;
    } refused[] = {
        {"T:\\docs\\newfolder", ERROR_ALREADY_EXISTS},
        {"T:\\DOCS", ERROR_ALREADY_EXISTS},
        {"T:\\", ERROR_ALREADY_EXISTS},
        {"T:\\missing\\child", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        SetLastError(0);
        EXPECT_FALSE(CreateDirectoryA(c.path, nullptr));
        EXPECT_EQ(GetLastError(), c.error);
    }
    drive.file("plain.txt");
    SetLastError(0);
    EXPECT_FALSE(CreateDirectoryA("T:\\PLAIN.TXT", nullptr)) << "a file of that name is in the way";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

// Files get ARCHIVE and folders DIRECTORY; a leading dot adds HIDDEN and missing write permission
// adds READONLY. Names are matched in any case, as .PROFILE and Docs show.
TEST(FileAttributes, FromKindPermissionsAndName) {
    TempDrive drive;
    drive.file("plain.txt");
    drive.file(".profile");
    drive.file("locked.txt");
    drive.folder("docs");
    drive.folder(".cache");
    ::chmod(drive.host("locked.txt").c_str(), 0444);
    const struct {
        const char* path;
        DWORD attributes;
        DWORD error;
    } cases[] = {
        {"T:\\PLAIN.TXT", FILE_ATTRIBUTE_ARCHIVE, NO_ERROR},
        {"T:\\.PROFILE", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN, NO_ERROR},
        {"T:\\locked.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, NO_ERROR},
        {"T:\\Docs", FILE_ATTRIBUTE_DIRECTORY, NO_ERROR},
        {"T:\\.cache", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, NO_ERROR},
        {"T:\\", FILE_ATTRIBUTE_DIRECTORY, NO_ERROR},
        {"T:\\missing.txt", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {"T:\\missing\\x.txt", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Set to NO_ERROR first, because the successful cases expect the last error to be left at
        // that value.
        SetLastError(NO_ERROR);
        EXPECT_EQ(GetFileAttributesA(c.path), c.attributes);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(TempPath, IsTheHostTemporaryFolderInDriveForm) {
    TempDrive drive;
    char buffer[MAX_PATH] = {};
    {
        // TMPDIR names the drive's root, so the closest drive gives T:\, with a trailing
        // separator.
        ScopedEnv env("TMPDIR", drive.root().c_str());
        EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 3u);
        EXPECT_STREQ(buffer, "T:\\") << "the closest drive names it";
        std::strcpy(buffer, "untouched");
        // A size of 3 leaves no room for the zero, so 4 is returned and the buffer is left alone.
        EXPECT_EQ(GetTempPathA(3, buffer), 4u) << "the size needed with the zero";
        EXPECT_STREQ(buffer, "untouched");
    }
    {
        // With TMPDIR unset, the host's /tmp is given through drive C, which maps to /.
        ScopedEnv env("TMPDIR", nullptr);
        EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 7u);
        EXPECT_STREQ(buffer, "C:\\tmp\\");
    }
    {
        ScopedEnv env("TMPDIR", "/no/such/folder");
        GetTempPathA(sizeof buffer, buffer);
        EXPECT_STREQ(buffer, "C:\\tmp\\") << "a folder that is not there is passed over";
    }
}

TEST(WindowsDirectory, IsTheStateFoldersWindowsFolderInDriveForm) {
    TempDrive drive;
    // The state folder lies under the drive, so the windows folder inside it comes back as a T:
    // path.
    ScopedEnv env("WINPLAT_STATE", (drive.root() / "state").c_str());
    char buffer[MAX_PATH] = {};
    const std::string expected = "T:\\state\\windows";
    EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), expected.size());
    EXPECT_EQ(std::string(buffer), expected) << "without a trailing separator";
    EXPECT_TRUE(drive.exists("state/windows")) << "made when missing";
    // Exactly the length with its zero fits; one less gives the size needed and writes nothing.
    std::strcpy(buffer, "untouched");
    // Worked: T:\state\windows has 16 characters, so a size of 16 returns 17 and a size of 17
    // returns 16.
    EXPECT_EQ(GetWindowsDirectoryA(buffer, static_cast<UINT>(expected.size())), expected.size() + 1);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(GetWindowsDirectoryA(buffer, static_cast<UINT>(expected.size() + 1)), expected.size());
    EXPECT_EQ(std::string(buffer), expected);
}

// A folder made write-protected refuses every change below it, also to root, and reading goes on;
// a folder beside it, even one whose name begins alike, is not touched by it.
TEST(WriteProtectedFolder, RefusesEveryChangeBelowItAndOnlyThere) {
    // Each refused call is wrapped in a lambda, so one loop checks both the false result and
    // ACCESS_DENIED for creating, writing, deleting, moving and removing.
    TempDrive drive;
    drive.file("cd/doc.txt", "text");
    drive.folder("cd/sub");
    drive.folder("cdx");
    // Protection is set by host path; cdx shares the first letters of cd and shows that the match
    // is on the whole folder name.
    winplat::testing::setWriteProtectedFolder((drive.root() / "cd").string());
    const struct {
        const char* what;
        std::function<bool()> call;
    } refused[] = {
        {"create", [] { return CreateFileA("T:\\cd\\new.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr) != INVALID_HANDLE_VALUE; }},
        {"create below", [] { return CreateFileA("T:\\cd\\sub\\new.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr) != INVALID_HANDLE_VALUE; }},
        {"write", [] { return CreateFileA("T:\\cd\\doc.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr) != INVALID_HANDLE_VALUE; }},
        {"folder", [] { return CreateDirectoryA("T:\\cd\\made", nullptr) != FALSE; }},
        {"delete", [] { return DeleteFileA("T:\\cd\\doc.txt") != FALSE; }},
        {"move out", [] { return MoveFileA("T:\\cd\\doc.txt", "T:\\cdx\\doc.txt") != FALSE; }},
        {"replace", [] { return MoveFileExA("T:\\cd\\doc.txt", "T:\\cd\\other.txt", MOVEFILE_REPLACE_EXISTING) != FALSE; }},
        {"remove folder", [] { return RemoveDirectoryA("T:\\cd\\sub") != FALSE; }},
    };
    for (const auto& c : refused) {
        SetLastError(NO_ERROR);
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED}) << c.what;
    }
    EXPECT_EQ(drive.read("cd/doc.txt"), "text");
    EXPECT_FALSE(drive.exists("cd/new.txt"));
    EXPECT_FALSE(drive.exists("cd/made"));
    // Inside the protected folder the attributes report READONLY although the file's mode bits
    // were not changed.
    EXPECT_EQ(GetFileAttributesA("T:\\cd\\doc.txt"), DWORD{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY});
    const HANDLE reading = CreateFileA("T:\\cd\\doc.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reading, INVALID_HANDLE_VALUE) << "reading goes on";
    if (reading != INVALID_HANDLE_VALUE) CloseHandle(reading);
    const HANDLE beside = CreateFileA("T:\\cdx\\new.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    EXPECT_NE(beside, INVALID_HANDLE_VALUE) << "a folder whose name begins alike takes writes";
    if (beside != INVALID_HANDLE_VALUE) CloseHandle(beside);

    // An empty path lifts the protection.
    winplat::testing::setWriteProtectedFolder("");
    EXPECT_TRUE(CreateDirectoryA("T:\\cd\\made", nullptr)) << "lifted";
}

// With number 0, each call picks an unused number and creates the file. The name is the folder as
// given, the first three prefix characters and the number in uppercase hex, so 0x1A2B would give
// T:\TEMP\lnf1A2B.TMP; twenty calls must give twenty names and twenty files.
TEST(TempFileName, MakesAndCreatesUniqueNames) {
    TempDrive drive;
    drive.folder("Temp");
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        char name[MAX_PATH] = {};
        const UINT number = GetTempFileNameA("T:\\TEMP", "lnfont", 0, name);
        ASSERT_NE(number, 0u);
        ASSERT_LE(number, 0xFFFFu);
        char expected[MAX_PATH];
        std::snprintf(expected, sizeof expected, "T:\\TEMP\\lnf%X.TMP", number);
        EXPECT_STREQ(name, expected) << "the prefix is cut to three characters";
        EXPECT_EQ(GetFileAttributesA(name), FILE_ATTRIBUTE_ARCHIVE) << "the file is created";
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.host("Temp")), {}), 20);
}

// A number whose name a file already has in another case is passed over, as on a drive that
// ignores case, and that file is left alone; the folder has just changed, as a temporary folder has.
TEST(TempFileName, PassesOverANumberWhoseNameIsTakenInAnotherCase) {
    TempDrive drive;
    drive.folder("Temp");
    char name[MAX_PATH] = {};
    // Far enough from the end of the numbers that the next ones do not wrap round.
    UINT first = GetTempFileNameA("T:\\TEMP", "tf", 0, name);
    while (first > 0xFFF0u) first = GetTempFileNameA("T:\\TEMP", "tf", 0, name);
    ASSERT_NE(first, 0u);
    for (UINT number = first + 1; number <= first + 3; ++number) {
        char taken[MAX_PATH];
        // TF and %x give the same name as the call's tf and %X, differing only in case. The next
        // call must pass over all three, and five files remain: the first, the three kept and the
        // new one.
        std::snprintf(taken, sizeof taken, "Temp/TF%x.tmp", number);
        drive.file(taken, "kept");
    }
    const UINT next = GetTempFileNameA("T:\\TEMP", "tf", 0, name);
    EXPECT_EQ(next, first + 4) << "the three numbers taken in another case are passed over";
    char expected[MAX_PATH];
    std::snprintf(expected, sizeof expected, "T:\\TEMP\\tf%X.TMP", first + 4);
    EXPECT_STREQ(name, expected);
    char kept[MAX_PATH];
    std::snprintf(kept, sizeof kept, "Temp/TF%x.tmp", first + 1);
    EXPECT_EQ(drive.read(kept), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.host("Temp")), {}), 5);
}

TEST(TempFileName, GivenNumberOnlyMakesTheName) {
    TempDrive drive;
    char name[MAX_PATH] = {};
    // A nonzero number is used as given, cut to its low 16 bits (0x1234A gives 0x234A), and no
    // file is created; an empty prefix leaves only the number.
    EXPECT_EQ(GetTempFileNameA("T:\\", "", 0x1234A, name), 0x234Au);
    EXPECT_STREQ(name, "T:\\234A.TMP");
    EXPECT_EQ(GetTempFileNameA("T:", "ab", 7, name), 7u) << "a separator is added";
    EXPECT_STREQ(name, "T:\\ab7.TMP");
    EXPECT_TRUE(std::filesystem::is_empty(drive.root())) << "nothing is created";
}

TEST(TempFileName, FailsInAMissingFolder) {
    TempDrive drive;
    char name[MAX_PATH] = "untouched";
    SetLastError(0);
    // A missing folder fails with PATH_NOT_FOUND and leaves the output buffer unchanged.
    EXPECT_EQ(GetTempFileNameA("T:\\missing", "x", 0, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_STREQ(name, "untouched");
}

}  // namespace
