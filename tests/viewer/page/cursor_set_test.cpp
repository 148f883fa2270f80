// The reader's cursor set: the built-in cursors, a document's own cursor files found beside the
// document or extracted from it, and the built-in cursor wherever a document cursor cannot be had.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cursor_file_bytes.h"
#include "page/view/cursor_set.h"
#include "page/media/embedded_files.h"
#include "page/page_parts.h"
#include "store/system/document_paths.h"
#include "store/records/document_tables.h"
#include "vazazi_test_support.h"
#include "winplat/module.h"
#include "../store/store_parts_in_force.h"

namespace {

using lect32::CursorSet;

// Tests the reader's cursor set over the shared file-name table of the store parts in force and a
// scratch folder. The fixture adds table entries naming files in that folder, writing cursor bytes
// when it is given them, and releases every added entry at teardown. It can also install an
// extractor on the embedded files that records each request, then either writes a good cursor file
// and hands back its path or fails. Each test builds a CursorSet, calls Init with the reader's
// module, loads document cursors and compares each slot with the built-in arrow, hand and
// magnifier by handle.
HINSTANCE reader() { return GetModuleHandleA("lect32.exe"); }
// The system arrow is a shared cursor, so each load gives the same handle, which lets the tests
// compare slots with it directly.
HCURSOR arrow() { return LoadCursorA(nullptr, IDC_ARROW); }
// Loaded by resource name from the reader's module; shared like the arrow, so repeated loads
// return one handle.
HCURSOR hand() { return LoadCursorA(reader(), "hand"); }
HCURSOR magnifier() { return LoadCursorA(reader(), "MAGNIFY_1"); }

// One request the embedded files made of the extractor, as the extractor received it: the file
// kind, the entry's id and the slot.
struct Extraction {
    int kind;
    uint16_t id;
    int slot;
};

class CursorSetTest : public ::testing::Test {
protected:
    // The reader's table of the open document's files, which the cursors are named in.
    static lect32::FileNameTable& names() { return lect32::StorePartsInForce().documentFileNames; }
    // Host paths are the ones this process writes and checks files through; windows paths are the
    // ones stored in the table and handed back by the extractor.
    vazazi_test::ScratchFolder folder;
    // Every index added to the shared table, so TearDown can release it and no entry outlives its
    // test.
    std::vector<uint16_t> entries;
    std::vector<Extraction> extractions;
    // The reader's embedded files, which extract through the test's extractor.
    lect32::StringPool associatedFolders;
    // The embedded files need a table of associated folders of their own; this one is separate
    // from the document's table the cursors are named in.
    lect32::FileNameTable associated{associatedFolders};
    lect32::PrivateTempFiles temporary;
    lect32::EmbeddedFiles files{lect32::StorePartsInForce(), associated, temporary};

    void TearDown() override {
        for (const uint16_t entry : entries) names().ReleasePath(entry, 0);
    }
    // An entry of the document's file-name table naming 'name' in the scratch folder; the file is
    // written when there are bytes for it.
    int16_t entry(const std::string& name, const cursor_test::Bytes* bytes) {
        if (bytes) vazazi_test::putFileBytes(folder.host(name), *bytes);
        std::string path = folder.windows(name);
        // AddPath answers 0xFFFF when it cannot add the path; the index is then cast to int16_t,
        // the type LoadDocumentCursors takes.
        const uint16_t index = names().AddPath(path.data());
        EXPECT_NE(index, 0xFFFF);
        entries.push_back(index);
        return static_cast<int16_t>(index);
    }
    // Extractions write a good cursor file to 'name' in the scratch folder, or fail.
    void extractTo(const std::string& name, bool succeed) {
        // Replaces any earlier extractor. The request is recorded before the outcome is decided,
        // so failed extractions are counted too; success writes the file, copies its windows path
        // into the caller's buffer and answers 1.
        files.extractor = [this, name, succeed](int kind, uint16_t id, char* path, int slot) {
            extractions.push_back({kind, id, slot});
            if (!succeed) return 0;
            vazazi_test::putFileBytes(folder.host(name), cursor_test::CursorFile{}.bytes());
            std::strcpy(path, folder.windows(name).c_str());
            return 1;
        };
    }
};

TEST_F(CursorSetTest, InitLoadsTheBuiltInCursorsOnce) {
    CursorSet set{names(), lect32::StorePartsInForce().documentPath, &files};
    ASSERT_NE(hand(), nullptr) << "the reader's resources lack the hand";
    ASSERT_NE(magnifier(), nullptr) << "the reader's resources lack the magnifier";
    // A made-up handle value; the test only compares it back through window().
    const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
    EXPECT_EQ(set.Init(reader(), window), 1);
    EXPECT_EQ(set.Get(CursorSet::kLinkCursor), hand());
    EXPECT_EQ(set.Get(CursorSet::kNormalCursor), arrow());
    EXPECT_EQ(set.Get(CursorSet::kZoomCursor), magnifier());
    EXPECT_EQ(set.Get(CursorSet::kSecondNormalCursor), arrow());
    // Slots past the four named ones start empty.
    EXPECT_EQ(set.Get(CursorSet::kFirstFurtherCursor), nullptr);
    // A second Init, even with null arguments, answers 1 and keeps the first instance, window and
    // cursors.
    EXPECT_EQ(set.Init(nullptr, nullptr), 1);
    EXPECT_EQ(set.instance(), reader()) << "a second Init changes nothing";
    EXPECT_EQ(set.window(), window);
    EXPECT_EQ(set.Get(CursorSet::kLinkCursor), hand());
}

// Each reader's pages keep their own set: a document's cursors loaded into one reader's set leave
// another reader's built-in ones as they were.
TEST_F(CursorSetTest, EachReadersPagesKeepTheirOwnSet) {
    const cursor_test::Bytes cursor = cursor_test::CursorFile{}.bytes();
    const int16_t normal = entry("normal.cur", &cursor);
    lect32::PageParts first{lect32::StorePartsInForce()};
    lect32::PageParts second{lect32::StorePartsInForce()};
    // Both sets are initialised alike before only the first loads the document's normal cursor.
    for (lect32::PageParts* parts : {&first, &second}) parts->cursors.Init(reader(), nullptr);
    first.cursors.LoadDocumentCursors(normal, CursorSet::kNoCursorFile, CursorSet::kNoCursorFile);
    EXPECT_NE(first.cursors.Get(CursorSet::kNormalCursor), arrow());
    EXPECT_EQ(first.cursors.Get(CursorSet::kLinkCursor), hand());
    EXPECT_EQ(second.cursors.Get(CursorSet::kNormalCursor), arrow()) << "the other reader's set stays";
}

TEST_F(CursorSetTest, ADocumentsCursorFilesBesideItReplaceTheBuiltInOnes) {
    const cursor_test::Bytes cursor = cursor_test::CursorFile{}.bytes();
    const int16_t normal = entry("normal.cur", &cursor);
    const int16_t link = entry("link.cur", &cursor);
    CursorSet set{names(), lect32::StorePartsInForce().documentPath, &files};
    set.Init(reader(), nullptr);
    ASSERT_EQ(set.LoadDocumentCursors(normal, link, CursorSet::kNoCursorFile), 1);
    const HCURSOR first = set.Get(CursorSet::kNormalCursor);
    const HCURSOR second = set.Get(CursorSet::kSecondNormalCursor);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, arrow());
    EXPECT_NE(second, arrow());
    EXPECT_NE(first, second) << "each normal slot holds a cursor of its own";
    EXPECT_NE(set.Get(CursorSet::kLinkCursor), hand());
    EXPECT_EQ(set.Get(CursorSet::kZoomCursor), magnifier()) << "a cursor the document does not name";
    EXPECT_TRUE(extractions.empty());
}

TEST_F(CursorSetTest, ACursorFileMissingBesideTheDocumentIsExtractedAndTheCopyRemoved) {
    // No bytes, so the file is never written: loading beside the document fails and the set must
    // ask for an extraction.
    const int16_t zoom = entry("gone.cur", nullptr);
    extractTo("extracted.cur", true);
    CursorSet set{names(), lect32::StorePartsInForce().documentPath, &files};
    set.Init(reader(), nullptr);
    set.LoadDocumentCursors(CursorSet::kNoCursorFile, CursorSet::kNoCursorFile, zoom);
    ASSERT_EQ(extractions.size(), 1u);
    // The request names the picture-file kind, the entry's own index as its id, and slot 0.
    EXPECT_EQ(extractions[0].kind, lect32::kPictureFiles);
    EXPECT_EQ(extractions[0].id, static_cast<uint16_t>(zoom));
    EXPECT_EQ(extractions[0].slot, 0);
    EXPECT_NE(set.Get(CursorSet::kZoomCursor), magnifier());
    EXPECT_NE(set.Get(CursorSet::kZoomCursor), nullptr);
    // The extracted file is loaded and then deleted, yet the zoom cursor above stays a document
    // cursor.
    EXPECT_FALSE(std::filesystem::exists(folder.host("extracted.cur"))) << "the temporary copy stays behind";
}

TEST_F(CursorSetTest, EachCursorThatCannotBeHadFallsBackToItsBuiltIn) {
    cursor_test::Bytes damaged = cursor_test::CursorFile{}.bytes();
    // Cut to 30 bytes, so the file exists but cannot load as a cursor.
    damaged.resize(30);
    const int16_t broken = entry("broken.cur", &damaged);
    const int16_t missing = entry("missing.cur", nullptr);
    struct Case {
        const char* what;
        bool extractor;
        bool extracts;
    };
    // The first case installs no extractor at all; the second installs one that always fails. Each
    // builds a fresh set over the same entries.
    for (const Case c :
         {Case{"no store to extract from", false, false}, Case{"the extraction fails", true, false}}) {
        if (c.extractor) extractTo("never.cur", c.extracts);
        CursorSet set{names(), lect32::StorePartsInForce().documentPath, &files};
        set.Init(reader(), nullptr);
        // Entry 999 was never added to the table.
        set.LoadDocumentCursors(broken, missing, int16_t{999});
        EXPECT_EQ(set.Get(CursorSet::kNormalCursor), arrow()) << c.what;
        EXPECT_EQ(set.Get(CursorSet::kSecondNormalCursor), arrow()) << c.what;
        EXPECT_EQ(set.Get(CursorSet::kLinkCursor), hand()) << c.what;
        EXPECT_EQ(set.Get(CursorSet::kZoomCursor), magnifier()) << c.what << ": no entry 999";
    }
}

TEST_F(CursorSetTest, DestroyAllDestroysTheDocumentsCursorsAndEmptiesEverySlot) {
    const cursor_test::Bytes cursor = cursor_test::CursorFile{}.bytes();
    const int16_t normal = entry("normal.cur", &cursor);
    CursorSet set{names(), lect32::StorePartsInForce().documentPath, &files};
    set.Init(reader(), nullptr);
    set.LoadDocumentCursors(normal, CursorSet::kNoCursorFile, CursorSet::kNoCursorFile);
    const HCURSOR loaded = set.Get(CursorSet::kNormalCursor);
    // A second, separate cursor from the same entry, put in a further slot to show DestroyAll
    // reaches slots past the named ones.
    const HCURSOR further = lect32::LoadDocumentCursor(names(), lect32::StorePartsInForce().documentPath.c_str(), &files, normal);
    ASSERT_NE(further, nullptr);
    set.Set(CursorSet::kFirstFurtherCursor + 2, further);
    set.DestroyAll();
    for (size_t slot = 0; slot < CursorSet::kSlotCount; ++slot) EXPECT_EQ(set.Get(slot), nullptr) << slot;
    // DestroyCursor failing shows the handle had already been destroyed.
    EXPECT_FALSE(DestroyCursor(loaded)) << "the document's cursor was left alive";
    EXPECT_FALSE(DestroyCursor(further)) << "a further slot's cursor was left alive";
    // The shared built-ins still load to the same handles, so DestroyAll emptied their slots
    // without destroying them.
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow()) << "shared cursors outlive it";
    EXPECT_EQ(hand(), LoadCursorA(reader(), "hand"));
}

TEST_F(CursorSetTest, LoadingAgainDestroysThePreviousDocumentsCursors) {
    const cursor_test::Bytes cursor = cursor_test::CursorFile{}.bytes();
    const int16_t link = entry("link.cur", &cursor);
    CursorSet set{names(), lect32::StorePartsInForce().documentPath, &files};
    set.Init(reader(), nullptr);
    set.LoadDocumentCursors(CursorSet::kNoCursorFile, link, CursorSet::kNoCursorFile);
    const HCURSOR previous = set.Get(CursorSet::kLinkCursor);
    // Loading with no cursor files puts the built-ins back and must destroy the link cursor of the
    // earlier load.
    set.LoadDocumentCursors(CursorSet::kNoCursorFile, CursorSet::kNoCursorFile, CursorSet::kNoCursorFile);
    EXPECT_EQ(set.Get(CursorSet::kLinkCursor), hand());
    EXPECT_FALSE(DestroyCursor(previous));
}

}  // namespace
