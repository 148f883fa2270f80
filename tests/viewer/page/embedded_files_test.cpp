// Embedded files written out to temporary files: the container beside the document and inside
// it, the one beside winning, the slots and their reuse, the media lists, the extensions a
// document may give its files, and the clean-up at exit.
#include "page/media/embedded_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "store/system/store_parts.h"

#include "page/media/private_temp_folder.h"
#include "picture_test_support.h"
#include "store/records/companion_files.h"
#include "store/records/document_file_tables.h"
#include "store/system/document_paths.h"
#include "store/records/document_tables.h"
#include "store/records/vazazi_file.h"
#include "store/strings/string_pool.h"
#include "store/system/file_name_table.h"
#include "winplat/testing.h"
#include "../store/store_parts_in_force.h"

namespace lect32 {
namespace {

namespace fs = std::filesystem;

// The host file of a path in the programs' form ("C:\tmp\..." is the host's /tmp/...).
fs::path hostOf(const std::string& windowsPath) {
    // The drive letter and colon are dropped and the backslashes turned round: "C:\tmp\a.wav"
    // becomes "\tmp\a.wav", then "/tmp/a.wav".
    std::string host = windowsPath.substr(2);
    for (char& c : host)
        if (c == '\\') c = '/';
    return host;
}

// Reads the whole file as bytes; a missing file gives an empty string, so a failed extraction
// shows as a content mismatch rather than a crash.
std::string contentOf(const std::string& windowsPath) {
    std::ifstream in(hostOf(windowsPath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Bodies told apart by their text: "<where>-<n>".
std::string description(const std::string& where, bool inside, const std::string& extra = "") {
    // Record 0 holds "<where>-1" and record 1 "<where>-2", so extracting record 1 of
    // description("beside", ...) must give "beside-2". 'extra' is pasted in before the closing
    // brace and must begin with its own comma.
    return "{\"name\": \"kniha\", \"inside\": " + std::string(inside ? "true" : "false") +
           ", \"embeddedFiles\": [{\"text\": \"" + where + "-1\"}, {\"text\": \"" + where + "-2\"}]" + extra + "}";
}

// Each test builds a document with an external writer, extracts from it through the fixture's
// reader and checks the temporary files; a second reader shares the same name table but has
// temporary files of its own.
class EmbeddedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The documents are written by a python script, so without python3 no test here can run.
        if (!page_test::pythonRuns()) GTEST_SKIP() << "python3 is missing: no document writer to test with";
    }
    void TearDown() override {
        // Both readers' slot files are deleted, and the open-document path is cleared so that a
        // later test does not read this test's document when it names none.
        DeleteTempFiles(other_);
        DeleteTempFiles(files_);
        lect32::StorePartsInForce().documentPath.clear();
    }
    // The document built into a folder of its own; its path as the programs name it.
    std::string build(const std::string& sub, const std::string& json) {
        // A failed build is reported here but the path is still returned; the extraction that
        // follows then fails on the missing file.
        EXPECT_TRUE(picture_test::buildDocument(json, folder_.host(sub)));
        return folder_.windows(sub + "/kniha.lcn");
    }
    // Record 'record' extracted with the stored name into the reader's 'slot': the temporary path,
    // "" on failure.
    std::string extract(int slot, const std::string& stored, uint16_t record, const std::string& document) {
        return extractFor(files_, slot, stored, record, document);
    }
    static std::string extractFor(EmbeddedFiles& files, int slot, const std::string& stored, uint16_t record,
                                  const std::string& document) {
        // ExtractEmbeddedFile rewrites the name buffer in place with the temporary path, so the
        // stored name is copied into a buffer of kDocumentPathBuffer; snprintf cuts a longer name
        // short.
        char name[kDocumentPathBuffer];
        std::snprintf(name, sizeof name, "%s", stored.c_str());
        // On failure the buffer must still hold the stored name, checked before "" is returned.
        if (!ExtractEmbeddedFile(files, slot, name, record, kEmbeddedFilesCompanion, document.c_str())) {
            EXPECT_EQ(std::string(name), stored) << "a failure leaves the name as it was";
            return "";
        }
        return name;
    }
    // Empty until something is extracted, and empty again once DeleteTempFiles has removed the
    // folder.
    const std::string& privateFolder() const { return files_.temporary.folder; }

    vazazi_test::ScratchFolder folder_;
    winplat::testing::DebugCapture log_;
    // A reader's embedded files, and another reader's beside them.
    StringPool associatedFolders_;
    // Built from associatedFolders_, which is declared above it; declaration order is
    // initialisation order, so these members must stay in this order.
    FileNameTable associated_{associatedFolders_};
    PrivateTempFiles temporary_;
    // The two readers share the store parts and the name table but not their PrivateTempFiles,
    // which is what keeps their folders apart.
    EmbeddedFiles files_{lect32::StorePartsInForce(), associated_, temporary_};
    PrivateTempFiles otherTemporary_;
    EmbeddedFiles other_{lect32::StorePartsInForce(), associated_, otherTemporary_};
};

TEST_F(EmbeddedFilesTest, ExtractsFromTheContainerBesideTheDocument) {
    const std::string document = build("beside", description("beside", false));
    // With "inside" false the writer puts the container beside the document as kniha.lnx.
    ASSERT_TRUE(fs::exists(folder_.host("beside/kniha.lnx")));
    const std::string path = extract(0, "c:\\zvuky\\zvuk.wav", 1, document);
    ASSERT_FALSE(path.empty()) << log_.text();
    EXPECT_EQ(contentOf(path), "beside-2");
    EXPECT_TRUE(path.ends_with(".wav"));
    EXPECT_TRUE(path.starts_with(privateFolder())) << path;
    // Slot 0 is not tracked, which is why this file and the ones in later tests are removed by
    // hand.
    EXPECT_EQ(std::string(TempSlotPath(files_, 1)), "") << "slot 0 keeps nothing";
    fs::remove(hostOf(path));
}

TEST_F(EmbeddedFilesTest, ExtractsFromTheCompanionInsideTheDocument) {
    const std::string document = build("inside", description("inside", true));
    // With "inside" true there is no container beside the document, so the copy must come from the
    // companion inside it.
    ASSERT_FALSE(fs::exists(folder_.host("inside/kniha.lnx")));
    const std::string path = extract(0, "hudba.mid", 0, document);
    ASSERT_FALSE(path.empty()) << log_.text();
    EXPECT_EQ(contentOf(path), "inside-1");
    fs::remove(hostOf(path));
    // With no document named, the open one is read.
    lect32::StorePartsInForce().documentPath = document.c_str();
    // An empty document name makes the reader use the documentPath set just above.
    const std::string again = extract(0, "hudba.mid", 1, "");
    EXPECT_EQ(contentOf(again), "inside-2");
    fs::remove(hostOf(again));
}

TEST_F(EmbeddedFilesTest, TheContainerBesideWinsOverTheOneInside) {
    const std::string document = build("both", description("inside", true));
    build("other", description("beside", false));
    // The container from a document whose bodies read "beside-n" is copied next to one whose
    // bodies read "inside-n", so the text read back shows which container was used.
    fs::copy_file(folder_.host("other/kniha.lnx"), folder_.host("both/kniha.lnx"));
    const std::string path = extract(0, "a.wav", 0, document);
    EXPECT_EQ(contentOf(path), "beside-1");
    fs::remove(hostOf(path));
}

TEST_F(EmbeddedFilesTest, ASlotKeepsItsFileAndTheNextExtractionOverwritesIt) {
    const std::string document = build("slots", description("slot", false));
    const std::string first = extract(3, "a.wav", 0, document);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::string(TempSlotPath(files_, 3)), first);
    const std::string second = extract(3, "b.avi", 1, document);
    // The second extraction has a different stored extension yet gets the same path, so the slot's
    // file is overwritten rather than renamed.
    EXPECT_EQ(second, first) << "the slot's file is used again";
    EXPECT_EQ(contentOf(second), "slot-2");
    const std::string other = extract(4, "a.wav", 0, document);
    EXPECT_NE(other, first) << "another slot has a file of its own";
    DeleteTempFiles(files_);
    EXPECT_FALSE(fs::exists(hostOf(first)));
    EXPECT_FALSE(fs::exists(hostOf(other)));
    EXPECT_EQ(std::string(TempSlotPath(files_, 3)), "");
    EXPECT_EQ(privateFolder(), "") << "the empty private folder went too";
}

// Two readers in one process: each keeps its slots' files in a private folder of its own, and
// deleting one reader's files leaves the other's.
TEST_F(EmbeddedFilesTest, EachReaderKeepsItsOwnSlotsAndFolder) {
    const std::string document = build("readers", description("r", false));
    const std::string mine = extract(3, "a.wav", 0, document);
    const std::string theirs = extractFor(other_, 3, "a.wav", 1, document);
    ASSERT_FALSE(mine.empty());
    ASSERT_FALSE(theirs.empty());
    EXPECT_NE(privateFolder(), other_.temporary.folder);
    EXPECT_TRUE(theirs.starts_with(other_.temporary.folder)) << theirs;
    EXPECT_EQ(std::string(TempSlotPath(files_, 3)), mine);
    EXPECT_EQ(std::string(TempSlotPath(other_, 3)), theirs);
    EXPECT_EQ(contentOf(mine), "r-1");
    EXPECT_EQ(contentOf(theirs), "r-2");
    DeleteTempFiles(files_);
    EXPECT_FALSE(fs::exists(hostOf(mine)));
    EXPECT_TRUE(fs::exists(hostOf(theirs))) << "the other reader's file stays";
    EXPECT_EQ(std::string(TempSlotPath(other_, 3)), theirs);
}

TEST_F(EmbeddedFilesTest, RefusalsLeaveNoFile) {
    const std::string document = build("refused", description("r", false));
    // Record numbers with bit 0x8000 set mean the file is not stored, so nothing is extracted even
    // though record 0 exists.
    EXPECT_EQ(extract(0, "a.wav", 0x8000, document), "") << "bit 0x8000: not stored";
    EXPECT_EQ(extract(0, "a.wav", 2, document), "") << "no such record";
    EXPECT_EQ(extract(7, "a.wav", 0, document), "") << "no such slot";
    EXPECT_EQ(extract(-1, "a.wav", 0, document), "");
    EXPECT_EQ(extract(0, "a.wav", 0, folder_.windows("nowhere/kniha.lcn")), "") << "no document";
    // After refusals only, the private folder may never have been made; it is checked only when it
    // exists.
    if (!privateFolder().empty()) {
        const fs::path folder = hostOf(privateFolder());
        EXPECT_TRUE(fs::is_empty(folder)) << "a failed copy leaves nothing behind";
    }
}

// An extension passes only when it is plain: "Mpeg4Video1" (11 characters) is kept, "Mpeg4Video12"
// (12) refused, and a dot inside a folder name, path separators, "..", a space, a byte outside
// ASCII or an empty name all give "".
TEST_F(EmbeddedFilesTest, OnlyPlainExtensionsReachTheFileName) {
    const struct {
        const char* stored;
        const char* extension;
    } cases[] = {
        {"zvuk.wav", "wav"},
        {"c:\\a.b\\video", ""},
        {"c:\\v\\film.Mpeg4Video1", "Mpeg4Video1"},
        {"c:\\v\\film.Mpeg4Video12", ""},
        {"x.w/a", ""},
        {"x.w\\..\\..\\etc", ""},
        {"x..", ""},
        {"x.wa v", ""},
        {"x.\xe8\x61", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(SafeExtension(c.stored), c.extension);
    }
    const std::string document = build("names", description("n", false));
    // The stored name carries slashes and ".." after its last dot; because its extension is
    // refused, the temporary file stays beside the private folder's files and its path has no '/'.
    const std::string path = extract(0, "c:\\x\\evil.a/../../b", 0, document);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(hostOf(path).parent_path(), hostOf(privateFolder()).parent_path()) << path;
    EXPECT_EQ(path.find('/'), std::string::npos);
    fs::remove(hostOf(path));
}

TEST_F(EmbeddedFilesTest, MediaFilesComeFromTheirListsByTag) {
    // The first sound has tag 2; the second has no tag and counts as tag 0, not stored.
    const std::string extra = ", \"sounds\": [{\"path\": \"c:\\\\z\\\\zvuk.wav\", \"tag\": 2}, {\"path\": \"c:\\\\z\\\\venku.wav\"}]";
    const std::string document = build("media", description("m", false, extra));
    lect32::StorePartsInForce().documentPath = document.c_str();
    VazaziFile file;
    ASSERT_EQ(file.Open(document.c_str(), false), 1);
    ASSERT_EQ(StorePartsInForce().soundFileNames.LoadFromDocument(kSoundList, nullptr, &file), 1);
    char path[kDocumentPathBuffer] = "unchanged";
    // Slot -1 chooses the slot kind + 1, and tag 2 picks record 1, whose body is "m-2".
    ASSERT_EQ(ExtractMediaFile(files_, kSoundFiles, 0, path, -1), 1) << log_.text();
    EXPECT_EQ(std::string(TempSlotPath(files_, kSoundFiles + 1)), path) << "slot -1 is the kind + 1";
    EXPECT_TRUE(std::string(path).ends_with(".wav"));
    EXPECT_EQ(contentOf(path), "m-2") << "tag n is record n - 1";
    std::snprintf(path, sizeof path, "unchanged");
    EXPECT_EQ(ExtractMediaFile(files_, kSoundFiles, 1, path, 0), 0) << "tag 0: not stored";
    EXPECT_EQ(ExtractMediaFile(files_, kSoundFiles, 5, path, 0), 0) << "no such entry";
    EXPECT_EQ(ExtractMediaFile(files_, 2, 0, path, 0), 0) << "no table of kind 2";
    // None of the three failures touched the path buffer.
    EXPECT_STREQ(path, "unchanged");
    // The sound list belongs to the store parts in force, which outlive the test, so it and its
    // folders are emptied for the tests that follow.
    StorePartsInForce().soundFileNames.Clear();
    StorePartsInForce().soundFileNames.folders().Clear();
}

}  // namespace
}  // namespace lect32
