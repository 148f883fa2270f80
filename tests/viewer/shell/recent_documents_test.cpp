// The recent-documents list as AddRecentDocument keeps it in the registry and GetRecentDocument
// hands it out, with the File menu rebuilt after each change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry_fixture.h"
#include "shell/main_window.h"
#include "shell/caption_bar.h"
#include "shell/recent_documents.h"
#include "store/system/registry_key.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "shell_parts_in_force.h"

namespace {

using Paths = std::vector<std::string>;

// Value reads entries from this path under HKEY_CURRENT_USER, while Store writes through
// RegistryKey::Create("MRU", true); tests that store with one and read with the other rely on both
// reaching the same key.
constexpr const char* kMruKey = "Software\\Tarvo\\Lectern\\4.0\\Viewer\\MRU";
// The menu test registers this class and does not check the result of RegisterClassA, so a second
// registration in the same process that fails leaves the first class in use.
constexpr const char* kWindowClass = "RecentDocumentsTestWindow";

// Each test starts from the registry state RegistryTest gives it; harness_ is the Windows test
// harness that the dialogs, menus and debug capture run under.
class RecentDocumentsTest : public RegistryTest {
protected:
    // Writes the values under the names "0", "1", "2" and so on in vector order, so index n
    // becomes the nth entry read back. ASSERT_EQ inside this void helper only returns from the
    // helper, so the test itself goes on after a failed Create.
    static void Store(const Paths& values) {
        lect32::RegistryKey key;
        ASSERT_EQ(key.Create("MRU", true), 1);
        // Empty strings are written like any other value, which is how the tests below put an end
        // marker before a stale value.
        for (size_t n = 0; n < values.size(); ++n)
            key.WriteString(std::to_string(n).c_str(), values[n].c_str(), 0);
    }

    // Adds the paths one at a time, so the last path in the vector ends up at the head of the
    // list. AddRecentDocument must return 1 for every path, including ones it refuses.
    static void AddAll(const Paths& paths) {
        for (const std::string& path : paths) ASSERT_EQ(lect32::AddRecentDocument(lect32::ShellPartsInForce().mainWindow, path.c_str()), 1);
    }

    // The stored bytes of a value, or nothing when it does not exist.
    static std::optional<std::string> Value(const char* name) {
        // query gives the value's type and raw bytes, or nothing when the value is missing.
        const auto value = query(HKEY_CURRENT_USER, kMruKey, name);
        if (!value) return std::nullopt;
        EXPECT_EQ(value->first, static_cast<DWORD>(REG_SZ)) << name;
        // Cuts at the first NUL because REG_SZ data may carry its terminator. With no NUL, find
        // returns npos and substr keeps the whole string.
        return value->second.substr(0, value->second.find('\0'));
    }

    winplat::test::Harness harness_;
};

// Six distinct paths fill the list and read back newest first. The seventh pushes out the oldest,
// 1.lcn, so the list never holds more than six.
TEST_F(RecentDocumentsTest, SevenDistinctPathsKeepTheSixNewestFirst) {
    AddAll({"C:\\1.lcn", "C:\\2.lcn", "C:\\3.lcn", "C:\\4.lcn", "C:\\5.lcn", "C:\\6.lcn"});
    EXPECT_EQ(lect32::ReadRecentDocuments(),
              (Paths{"C:\\6.lcn", "C:\\5.lcn", "C:\\4.lcn", "C:\\3.lcn", "C:\\2.lcn", "C:\\1.lcn"}));
    AddAll({"C:\\7.lcn"});
    EXPECT_EQ(lect32::ReadRecentDocuments(),
              (Paths{"C:\\7.lcn", "C:\\6.lcn", "C:\\5.lcn", "C:\\4.lcn", "C:\\3.lcn", "C:\\2.lcn"}));
}

// Equal without regard to case, Czech letters included: the entry moves up in the new case.
TEST_F(RecentDocumentsTest, APathAlreadyListedInAnotherCaseMovesToTheHeadOnce) {
    // After these three adds the order is c.lcn, b.lcn, then the first path.
    AddAll({"C:\\Dokumenty\\\xC8ten\xED.LCN", "C:\\b.lcn", "C:\\c.lcn"});
    // This spelling matches the first entry without regard to case. The old copy is removed rather
    // than kept twice, and the new spelling is what is stored at the head.
    AddAll({"c:\\DOKUMENTY\\\xE8TEN\xCD.lcn"});
    EXPECT_EQ(lect32::ReadRecentDocuments(),
              (Paths{"c:\\DOKUMENTY\\\xE8TEN\xCD.lcn", "C:\\c.lcn", "C:\\b.lcn"}));
    // The same rule holds for plain ASCII: B.LCN replaces b.lcn and moves it up from third place.
    AddAll({"C:\\B.LCN"});
    EXPECT_EQ(lect32::ReadRecentDocuments(),
              (Paths{"C:\\B.LCN", "c:\\DOKUMENTY\\\xE8TEN\xCD.lcn", "C:\\c.lcn"}));
}

// A full list that already holds the path keeps all six: only the old copy goes.
TEST_F(RecentDocumentsTest, AListedPathInAFullListDropsNoOtherEntry) {
    Store({"a", "b", "c", "d", "e", "f"});
    // "E" matches "e" at position 4. Only that copy goes: "E" becomes the head, a to d shift down
    // one place, and "f" stays as the sixth entry.
    AddAll({"E"});
    EXPECT_EQ(lect32::ReadRecentDocuments(), (Paths{"E", "a", "b", "c", "d", "f"}));
}

// The value after the last entry is written empty, so a longer list written before ends there.
TEST_F(RecentDocumentsTest, TheValueAfterTheLastEntryIsEmpty) {
    // Seven values are stored, so the seventh lies past the six that count.
    Store({"a", "b", "c", "d", "e", "f", "stale"});
    // The list becomes g, a, b, c, d, e: "f" falls off, value 5 holds e and value 6 is overwritten
    // with an empty string.
    AddAll({"g"});
    EXPECT_EQ(Value("5"), "e");
    EXPECT_EQ(Value("6"), "");

    // Values 4 to 6 are still left from the block above, but reading stops at the empty value 2,
    // so the list is only a and b.
    Store({"a", "b", "", "stale"});
    // The list becomes c, a, b, and value 3, the first one past the end, is written empty even
    // though "stale" stood there.
    AddAll({"c"});
    EXPECT_EQ(Value("2"), "b");
    EXPECT_EQ(Value("3"), "") << "written empty although a stale value stood there";
    EXPECT_EQ(lect32::ReadRecentDocuments(), (Paths{"c", "a", "b"}));
}

// Only "0" and the empty end marker "1" are written; "2" is never created.
TEST_F(RecentDocumentsTest, OnAnEmptyRegistryTheListStartsWithThePath) {
    AddAll({"C:\\prvni.lcn"});
    EXPECT_EQ(Value("0"), "C:\\prvni.lcn");
    EXPECT_EQ(Value("1"), "");
    EXPECT_EQ(Value("2"), std::nullopt);
}

// One row for the command test: the command passed in, the expected return value and the path
// expected afterwards.
struct CommandCase {
    UINT command;
    int answer;
    const char* path;
};

// Commands 1100 to 1102 map to the three stored entries in order. 1099 lies below the range, and
// 1103 and above lie past the list; together with 0, each of these returns 0.
TEST_F(RecentDocumentsTest, EachCommandGivesItsEntryAndNoneBeyondTheList) {
    Store({"C:\\Prvn\xED.lcn", "D:\\druhy.LCN", "E:\\treti.lcn"});
    const CommandCase cases[] = {
        {1099, 0, ""},
        {1100, 1, "C:\\Prvn\xED.lcn"},
        {1101, 1, "D:\\druhy.LCN"},
        {1102, 1, "E:\\treti.lcn"},
        {1103, 0, ""},
        {1105, 0, ""},
        {1106, 0, ""},
        {0, 0, ""},
    };
    for (const CommandCase& c : cases) {
        // The path is preset to a non-empty text so that the expected "" shows GetRecentDocument
        // clears the path on a miss instead of leaving it as it was.
        std::string path = "left over";
        EXPECT_EQ(lect32::GetRecentDocument(c.command, path), c.answer) << c.command;
        EXPECT_EQ(path, c.path) << c.command;
    }
}

// With nothing stored, the first command finds no entry and the list reads back as empty.
TEST_F(RecentDocumentsTest, WithoutTheKeyThereIsNoEntry) {
    std::string path;
    EXPECT_EQ(lect32::GetRecentDocument(1100, path), 0);
    EXPECT_TRUE(lect32::ReadRecentDocuments().empty());
}

// 512 characters are kept whole; one more is refused rather than cut, and the list stays.
TEST_F(RecentDocumentsTest, APathOfMoreThan512CharactersIsRefusedNotCut) {
    // 3 + 505 + 4 gives exactly 512 characters.
    const std::string longest = "C:\\" + std::string(505, 'a') + ".lcn";
    ASSERT_EQ(longest.size(), 512u);
    // The long path is added last, so it is the head and command 1100 returns it intact.
    AddAll({"C:\\first.lcn", longest});
    std::string path;
    ASSERT_EQ(lect32::GetRecentDocument(1100, path), 1);
    EXPECT_EQ(path, longest);

    // Debug output is captured from here on, so the refusal's message can be looked for.
    winplat::testing::DebugCapture refusals;
    // 3 + 506 + 4 gives 513 characters, one past the limit.
    const std::string tooLong = "C:\\" + std::string(506, 'a') + ".lcn";
    // The refusal still returns 1, so the debug message is the only sign of it; the list stays
    // longest first, then first.lcn.
    EXPECT_EQ(lect32::AddRecentDocument(lect32::ShellPartsInForce().mainWindow, tooLong.c_str()), 1);
    EXPECT_TRUE(refusals.contains("lect32: recent documents")) << refusals.text();
    EXPECT_EQ(lect32::ReadRecentDocuments(), (Paths{longest, "C:\\first.lcn"}));
}

// Both an empty string and a null pointer return 1 and leave a and b as they were.
TEST_F(RecentDocumentsTest, AnEmptyPathIsRefusedAndHidesNothing) {
    Store({"a", "b"});
    winplat::testing::DebugCapture refusals;
    EXPECT_EQ(lect32::AddRecentDocument(lect32::ShellPartsInForce().mainWindow, ""), 1);
    EXPECT_EQ(lect32::AddRecentDocument(lect32::ShellPartsInForce().mainWindow, nullptr), 1);
    EXPECT_EQ(lect32::ReadRecentDocuments(), (Paths{"a", "b"}));
}

// The store cannot take the new key: no list, nothing written, no message box; still 1.
TEST_F(RecentDocumentsTest, WhenTheKeyCannotBeCreatedNothingIsWritten) {
    winplat::testing::DebugCapture refusals;
    // The comment above the test says a single failed registry rename is enough to keep the key
    // from being created. The count is set back to 0 right after the call, so later registry work
    // is not affected.
    winplat::testing::failRegistryRenames(1);
    EXPECT_EQ(lect32::AddRecentDocument(lect32::ShellPartsInForce().mainWindow, "C:\\a.lcn"), 1);
    winplat::testing::failRegistryRenames(0);
    // No "registry key" message means AddRecentDocument did not go on to write values after the
    // key failed.
    EXPECT_FALSE(refusals.contains("lect32: registry key")) << "no value was written to a key not open";
    HKEY key = nullptr;
    // The MRU key must still be missing, which is why the lookup below finds nothing.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kMruKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    std::string path;
    EXPECT_EQ(lect32::GetRecentDocument(1100, path), 0);
}

// The menu shows the paths in lower case; the stored path keeps its own.
TEST_F(RecentDocumentsTest, TheMenuIsRebuiltWithTheNewHead) {
    // Builds a window whose File popup has three items of its own, so the rebuilt item count can
    // be checked.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 1002, "&Otev\xF8\xEDt...");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, 1005, "&Konec");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Soubor");
    const HWND window = CreateWindowExA(0, kWindowClass, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                        nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Binding the window and making it the main window lets AddRecentDocument reach this menu
    // through the shell parts.
    lect32::BindMainShell(window, lect32::ShellPartsInForce());
    lect32::SetMainWindow(lect32::ShellPartsInForce(), window);
    lect32::SetMainMenuBarMenu(lect32::ShellPartsInForce().captionBar, bar);  // the self-drawn bar keeps the main window's menu

    // Kniha.LCN is added last, so it is the head and goes under command 1100.
    AddAll({"D:\\Star\xFD.LCN", "C:\\Dokumenty\\Kniha.LCN"});
    char text[100] = {};
    GetMenuStringA(file, 1100, text, sizeof text, MF_BYCOMMAND);
    // Each label is an ampersand, the entry's number, two spaces and the path in lower case.
    EXPECT_STREQ(text, "&1  c:\\dokumenty\\kniha.lcn");
    GetMenuStringA(file, 1101, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&2  d:\\star\xFD.lcn");
    // The three original items, the two entries, and one more item that the rebuild adds.
    EXPECT_EQ(GetMenuItemCount(file), 3 + 3);
    std::string path;
    ASSERT_EQ(lect32::GetRecentDocument(1100, path), 1);
    EXPECT_EQ(path, "C:\\Dokumenty\\Kniha.LCN");

    // Teardown runs in reverse order of setup, so later tests find no main window set and no menu
    // still held by the caption bar.
    lect32::ReleaseCaptionMenuBar(lect32::ShellPartsInForce().captionBar);
    lect32::SetMainWindow(lect32::ShellPartsInForce(), nullptr);
    DestroyWindow(window);
}

}  // namespace
