/*
 * Exercises the editing side of FileNameTable. Each entry is a file name tied to a folder in a
 * shared StringPool, with its own use count and tag, and every reference to an entry also holds
 * one use of its folder. The tests build tables with AddPath, AddPathNew and ReleasePath, then
 * check that CountFolderEntries, ClearTags, ClearUseCounts, RecountFolders and PurgeUnused keep
 * the pool's counts in step and reuse free slots, and that EntryHeader gives raw entry bytes only
 * between Lock and Unlock. Two tests use the shared StorePartsInForce: one sets its documentPath
 * for ConvertToLongPaths and clears it afterwards, and the other adds to and releases from its
 * pictureCache and documentFileNames. The last test fills one table with 20,000 entries and checks
 * that lookups stay right after frees, reuse and a shifting removal.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "store/system/store_parts.h"

#include "store/system/document_paths.h"
#include "store/records/document_tables.h"
#include "store/system/file_name_table.h"
#include "vazazi_test_support.h"
#include "store_parts_in_force.h"

namespace {

using lect32::FileNameTable;
using lect32::StringPool;

// Each helper passes a copy, because AddPath lower-cases the path in the buffer it is given.
uint16_t add(FileNameTable& table, std::string path) { return table.AddPath(path.data()); }
uint16_t addNew(FileNameTable& table, std::string path) { return table.AddPathNew(path.data()); }
uint16_t find(FileNameTable& table, std::string path) { return table.FindPath(path.data()); }

// A free slot reads as an empty string.
std::string pathOf(FileNameTable& table, int i) {
    char buffer[FileNameTable::kPathBuffer];
    table.GetPath(i, buffer);
    return buffer;
}

// AddPathNew makes a second entry for what is the same path once lower-cased, and AddPath and
// FindPath then return the first. The folder holds 3 uses: two references to entry 0 and one to
// entry 1. Paths with no file name are refused with 0xFFFF and add nothing.
TEST(FileNameTableEditing, AddPathNewKeepsEqualPathsApartAndFindGivesTheFirst) {
    StringPool folders;
    FileNameTable table(folders);
    ASSERT_EQ(add(table, "c:\\p\\a.gif"), 0);
    EXPECT_EQ(addNew(table, "C:\\P\\A.GIF"), 1);
    EXPECT_EQ(add(table, "c:\\p\\a.gif"), 0) << "sharing finds the first";
    EXPECT_EQ(find(table, "c:\\p\\a.gif"), 0);
    EXPECT_EQ(table.GetUseCount(0), 2);
    EXPECT_EQ(table.GetUseCount(1), 1);
    EXPECT_EQ(folders.GetCount(), 1);
    EXPECT_EQ(folders.GetUseCount(0), 3) << "one folder use per reference";
    EXPECT_EQ(addNew(table, ""), 0xFFFF);
    EXPECT_EQ(addNew(table, "c:\\p\\"), 0xFFFF);
    EXPECT_EQ(table.GetCount(), 2);
}

TEST(FileNameTableEditing, CountsFolderEntriesAndClearsTagsAndUses) {
    StringPool folders;
    FileNameTable table(folders);
    add(table, "\\a\\1.gif");
    add(table, "\\b\\2.gif");
    add(table, "\\a\\3.gif");
    const uint16_t gone = add(table, "\\a\\4.gif");
    // A second argument of 0 frees the slot in place, so indexes stay and the freed slot is not
    // counted as a folder entry.
    table.ReleasePath(gone, 0);
    const uint16_t a = table.GetFolderIndex(0);
    const uint16_t b = table.GetFolderIndex(1);
    EXPECT_EQ(table.CountFolderEntries(a), 2) << "a free slot does not count";
    EXPECT_EQ(table.CountFolderEntries(b), 1);
    EXPECT_EQ(table.CountFolderEntries(0x7777), 0);

    for (uint16_t i = 0; i < 3; ++i) table.SetTag(i, static_cast<uint16_t>(0x100 + i));
    table.ClearTags();
    table.ClearUseCounts();
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(table.GetTag(i), 0) << i;
        EXPECT_EQ(table.GetUseCount(i), 0) << i;
        EXPECT_EQ(pathOf(table, i).empty(), false) << "entries stay";
    }
}

// RecountFolders sets each folder's uses to the sum of its entries' uses, so two gets 2 + 1 = 3
// and the extra 40 is overwritten. A saturated entry gives its folder 0xFFFF. A folder whose
// entries hold no uses keeps its name with 0 uses. A folder no entry names becomes a free slot,
// and the pool keeps all four slots so no folder index moves.
TEST(FileNameTableEditing, RecountSetsEachFolderToItsEntriesUses) {
    StringPool folders;
    FileNameTable table(folders);
    add(table, "\\two\\x.gif");
    add(table, "\\two\\x.gif");
    add(table, "\\two\\y.gif");
    const uint16_t pinned = add(table, "\\pinned\\z.gif");
    table.AddUses(pinned, 0xFFFF);
    const uint16_t cleared = add(table, "\\cleared\\w.gif");
    char stray[] = "\\stray\\";
    const uint16_t strayFolder = folders.Acquire(stray);
    const uint16_t two = table.GetFolderIndex(0);
    // Counts out of step on purpose.
    folders.AddUses(two, 40);
    table.ClearUseCounts();
    table.AddUses(0, 2);
    table.AddUses(1, 1);
    table.AddUses(pinned, 0xFFFF);

    table.RecountFolders();
    EXPECT_EQ(folders.GetUseCount(two), 3);
    EXPECT_EQ(folders.GetUseCount(table.GetFolderIndex(pinned)), 0xFFFF);
    const uint16_t clearedFolder = table.GetFolderIndex(cleared);
    EXPECT_EQ(folders.GetUseCount(clearedFolder), 0);
    char name[256];
    EXPECT_EQ(folders.GetString(clearedFolder, name), 9) << "still named by an entry: kept";
    EXPECT_EQ(folders.GetString(strayFolder, name), 0) << "named by nothing: a free slot";
    EXPECT_EQ(folders.GetCount(), 4) << "indexes of the others stay";
    EXPECT_EQ(pathOf(table, 1), "\\two\\y.gif");
}

// After the clear only entries 0 and 3 hold uses, so entries 1 and 2 are freed in place and the
// kept folder is recounted to 1 + 5 = 6. The lost folder, used only by c.gif, becomes the pool's
// free slot. The next add takes the lowest free table slot, 1, and a second purge then finds
// nothing.
TEST(FileNameTableEditing, PurgeFreesUnusedEntriesAndTheirFolders) {
    StringPool folders;
    FileNameTable table(folders);
    add(table, "\\kept\\a.gif");
    add(table, "\\kept\\b.gif");
    add(table, "\\lost\\c.gif");
    add(table, "\\kept\\d.gif");
    table.ClearUseCounts();
    table.AddUses(0, 1);
    table.AddUses(3, 5);
    EXPECT_EQ(table.PurgeUnused(), 2);
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(pathOf(table, 0), "\\kept\\a.gif");
    EXPECT_EQ(pathOf(table, 1), "");
    EXPECT_EQ(pathOf(table, 2), "");
    EXPECT_EQ(pathOf(table, 3), "\\kept\\d.gif");
    EXPECT_EQ(folders.GetUseCount(table.GetFolderIndex(0)), 6);
    EXPECT_EQ(folders.GetFreeCount(), 1) << "the folder of c went with it";
    EXPECT_EQ(find(table, "\\kept\\b.gif"), 0xFFFF);
    EXPECT_EQ(add(table, "\\kept\\e.gif"), 1) << "free slots are reused";
    EXPECT_EQ(table.PurgeUnused(), 0);
}

// Slot 1 is freed in place, so the callback sees the two remaining paths in index order with their
// indexes unchanged, including a path that has no folder.
TEST(FileNameTableEditing, HandsOverEachPathInUseWithItsIndex) {
    StringPool folders;
    FileNameTable table(folders);
    add(table, "first.gif");
    add(table, "\\d\\second.gif");
    add(table, "\\d\\third.gif");
    table.ReleasePath(1, 0);
    std::vector<std::pair<std::string, uint16_t>> seen;
    table.ForEachPathInUse([&](const char* path, uint16_t index) { seen.emplace_back(path, index); });
    const std::vector<std::pair<std::string, uint16_t>> expected = {{"first.gif", 0}, {"\\d\\third.gif", 2}};
    EXPECT_EQ(seen, expected);
}

// Only paths that lead to a file on disk are rewritten, 4 of the 6. Dot segments are collapsed, a
// file inside the document's folder gets a path relative to it that starts with a backslash, and a
// file outside it keeps an absolute path. A path whose file is missing stays as stored, dot
// segments and all.
TEST(FileNameTableEditing, LongFormNamesTheFileOnDiskRelativeToTheDocument) {
    vazazi_test::ScratchFolder scratch;
    for (const char* file : {"Doc/Pictures/Photo.JPG", "Doc/Beside.Gif", "Other/Away.wav"}) {
        std::filesystem::create_directories(scratch.host(file).parent_path());
        std::ofstream(scratch.host(file)) << "x";
    }
    const std::string doc = scratch.windows("Doc");
    const std::string other = scratch.windows("Other");
    // documentPath is shared store state, so it is cleared right after the conversion to keep this
    // document out of later tests.
    lect32::StorePartsInForce().documentPath = (doc + "\\Book.vzz").c_str();
    StringPool folders;
    FileNameTable table(folders);
    struct Case {
        std::string stored;
        std::string expected;
    };
    const Case cases[] = {
        {"\\pictures\\extra\\..\\photo.jpg", "\\pictures\\photo.jpg"},
        {doc + "\\PICTURES\\.\\photo.jpg", "\\pictures\\photo.jpg"},
        {doc + "\\beside.gif", "\\beside.gif"},
        {other + "\\sub\\..\\away.wav", other + "\\away.wav"},
        {"\\pictures\\..\\missing.gif", "\\pictures\\..\\missing.gif"},
        {doc + "\\gone\\..\\x.gif", doc + "\\gone\\..\\x.gif"},
    };
    std::vector<uint16_t> entries;
    for (const Case& c : cases) entries.push_back(add(table, c.stored));
    table.AddUses(entries[0], 2);
    EXPECT_EQ(table.ConvertToLongPaths(lect32::StorePartsInForce().documentPath, (doc + "\\").c_str()), 4);
    lect32::StorePartsInForce().documentPath.clear();
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string expected = cases[i].expected;
        // The table lower-cases what it stores, so each expectation is lower-cased too, even
        // though the files on disk are named in mixed case.
        for (char& ch : expected) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(pathOf(table, entries[i]), expected) << cases[i].stored;
    }
    // The two moved into \pictures\ hold 3 + 1 uses of it.
    EXPECT_EQ(folders.GetUseCount(table.GetFolderIndex(entries[0])), 4);
    EXPECT_EQ(table.GetFolderIndex(entries[0]), table.GetFolderIndex(entries[1]));
    EXPECT_EQ(find(table, "\\pictures\\photo.jpg"), entries[0]);
}

// EntryHeader returns bytes only while the table is locked and only for an existing index. Headers
// here sit 9 bytes apart, and byte 6 holds the media type. Once it is overwritten with gif's type,
// a lookup of the png name misses the entry.
TEST(FileNameTableEditing, EntryHeaderOnlyWhileLocked) {
    StringPool folders;
    FileNameTable table(folders);
    EXPECT_EQ(table.EntryHeader(0), nullptr);
    add(table, "\\a\\one.gif");
    add(table, "\\a\\two.png");
    EXPECT_EQ(table.EntryHeader(1), nullptr) << "not locked";
    ASSERT_EQ(table.Lock(), 1);
    uint8_t* first = table.EntryHeader(0);
    uint8_t* second = table.EntryHeader(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second - first, 9);
    EXPECT_EQ(second[6], 10) << "media type of png";
    EXPECT_EQ(table.EntryHeader(2), nullptr);
    second[6] = 2;  // a direct write is what a lookup then sees
    table.Unlock();
    EXPECT_EQ(find(table, "\\a\\two.png"), 0xFFFF);
}

// The shared tables may already hold entries, so indexes are used as returned, and the 13-byte
// spacing of picture cache headers is checked only when an entry lies before p. Byte 1 of either
// header is the name length, 5 for both a.gif and b.lcn. Both tables are unlocked before each path
// is released with removal.
TEST(DocumentTablesEntry, PointsAtEntryNOfEachTable) {
    char picture[] = "\\obr\\a.gif";
    char document[] = "\\txt\\b.lcn";
    const uint16_t p = lect32::StorePartsInForce().pictureCache.AddPath(picture);
    const uint16_t d = lect32::StorePartsInForce().documentFileNames.AddPath(document);
    // Keeps both indexes clear of the failure results 0xFFFE and 0xFFFF.
    ASSERT_LT(p, 0xFFFD);
    ASSERT_LT(d, 0xFFFD);
    EXPECT_EQ(lect32::StorePartsInForce().pictureCache.EntryHeader(p), nullptr);
    ASSERT_EQ(lect32::StorePartsInForce().pictureCache.Lock(), 1);
    ASSERT_EQ(lect32::StorePartsInForce().documentFileNames.Lock(), 1);
    uint8_t* image = lect32::StorePartsInForce().pictureCache.EntryHeader(p);
    uint8_t* file = lect32::StorePartsInForce().documentFileNames.EntryHeader(d);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(image[1], 5) << "name length";
    EXPECT_EQ(file[1], 5);
    if (p > 0) {
        EXPECT_EQ(image - lect32::StorePartsInForce().pictureCache.EntryHeader(static_cast<uint16_t>(p - 1)), 13);
    }
    EXPECT_EQ(lect32::StorePartsInForce().documentFileNames.EntryHeader(lect32::StorePartsInForce().documentFileNames.GetCount()), nullptr);
    lect32::StorePartsInForce().pictureCache.Unlock();
    lect32::StorePartsInForce().documentFileNames.Unlock();
    lect32::StorePartsInForce().pictureCache.ReleasePath(p, 1);
    lect32::StorePartsInForce().documentFileNames.ReleasePath(d, 1);
}

// 100 names in each of 200 folders: every name is in many folders, so only the folder tells the
// entries apart. Short names keep 20,000 entries inside one block.
TEST(FileNameTableEditing, TwentyThousandPathsEachFoundAtItsFirstEntry) {
    StringPool folders;
    FileNameTable table(folders);
    // Names run from aa.g to jj.g, the tens and units digits written as letters. Since .g is an
    // extension, every path can be found.
    auto pathAt = [](int folder, int name) {
        return "\\" + std::to_string(folder) + "\\" + char('a' + name / 10) + char('a' + name % 10) + ".g";
    };
    std::map<std::string, uint16_t> first;
    for (int f = 0; f < 200; ++f) {
        for (int n = 0; n < 100; ++n) {
            const std::string path = pathAt(f, n);
            const uint16_t entry = add(table, path);
            ASSERT_LT(entry, 0xFFFD) << path;
            first.emplace(path, entry);
        }
    }
    ASSERT_EQ(table.GetCount(), 20000);
    // Free slots, one re-added elsewhere, an equal path added apart and a shared add.
    table.ReleasePath(first[pathAt(3, 7)], 0);
    const uint16_t freed = first[pathAt(150, 99)];
    table.ReleasePath(freed, 0);
    EXPECT_EQ(add(table, pathAt(3, 7) + "x"), first[pathAt(3, 7)]);
    first[pathAt(3, 7) + "x"] = first[pathAt(3, 7)];
    first.erase(pathAt(3, 7));
    first.erase(pathAt(150, 99));
    EXPECT_EQ(addNew(table, pathAt(9, 9)), freed) << "the other free slot";
    EXPECT_EQ(add(table, pathAt(9, 9)), first[pathAt(9, 9)]);
    for (int f = 0; f < 200; ++f) {
        for (int n = 0; n < 100; ++n) {
            const std::string path = pathAt(f, n);
            const auto it = first.find(path);
            EXPECT_EQ(find(table, path), it == first.end() ? 0xFFFF : it->second) << path;
        }
    }
    EXPECT_EQ(find(table, pathAt(3, 7) + "x"), first[pathAt(3, 7) + "x"]);
    EXPECT_EQ(find(table, "\\200\\aa.g"), 0xFFFF) << "unknown folder";
    // With no free slot left, the new path goes to the end, at index 20000.
    EXPECT_EQ(add(table, "\\0\\zz.g"), 20000);
    EXPECT_EQ(find(table, "\\0\\zz.g"), 20000);
    // Removing shifts every later entry; lookups follow.
    table.ReleasePath(0, 1);
    EXPECT_EQ(find(table, pathAt(199, 99)), first[pathAt(199, 99)] - 1);
    EXPECT_EQ(find(table, pathAt(0, 0)), 0xFFFF);
}

}  // namespace
