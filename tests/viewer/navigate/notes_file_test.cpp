// Notes and bookmarks kept beside a document: written, read back, edited and deleted; damaged
// records refused; every save made on a copy and renamed into place, so a crash or a failed save
// leaves the old file whole; a folder that takes no writes leads to the user's notes folder.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigate/linked_document_set.h"
#include "navigate/notes_file.h"
#include "store/containers/mem_writer.h"
#include "store/records/vazazi_file.h"
#include "store/strings/doc_string_table.h"
#include "viewer/store/vazazi_test_support.h"
#include "winplat/profile.h"

namespace {

using lect32::Bookmark;
using lect32::NoteRead;
using lect32::NotesFileUpdate;
using lect32::VazaziFile;

// Reads the whole file as raw bytes, so a file can be compared byte for byte before and after a
// save.
std::vector<uint8_t> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test starts and ends with the notes folder key in the profile set empty, so a folder chosen
// in one test never reaches another.
class NotesFileTest : public ::testing::Test {
protected:
    void SetUp() override { clearFolder(); }
    void TearDown() override { clearFolder(); }
    static void clearFolder() { WritePrivateProfileStringA("VuzOdurod", "MemoDir", "", "lectern.ini"); }

    // The notes file sits beside a document named manual in the scratch folder.
    std::string memPath() const { return scratch.windows("manual.mem"); }

    // One committed change of the notes file.
    template <class Change>
    void save(Change change) {
        // One full update cycle: Begin, the change, then Commit. Each ASSERT ends only this helper
        // on failure, so callers go on to read whatever is on disk.
        NotesFileUpdate update(memPath());
        ASSERT_TRUE(update.Begin());
        ASSERT_TRUE(change(update));
        ASSERT_TRUE(update.Commit());
    }

    // Opens the notes file read-only (false) and closes it again, so each read sees only what a
    // commit has already written.
    NoteRead readNote(uint16_t page, std::string& text) {
        VazaziFile notes;
        EXPECT_EQ(notes.Open(memPath().c_str(), false), 1);
        const NoteRead found = lect32::ReadPageNote(notes, page, text);
        notes.Close();
        return found;
    }

    // Page titles live in the file's string table, indexed by the page number cast to int16_t.
    std::string title(uint16_t page) {
        VazaziFile notes;
        EXPECT_EQ(notes.Open(memPath().c_str(), false), 1);
        lect32::DocStringTable titles(notes);
        char buffer[lect32::DocStringTable::kBufferSize];
        titles.ReadString(static_cast<int16_t>(page), buffer);
        notes.Close();
        return buffer;
    }

    vazazi_test::ScratchFolder scratch;
};

TEST_F(NotesFileTest, NoteIsWrittenReadEditedAndDeletedWithItsTitle) {
    // Pages 6 and 8, next to the noted page, must report None, so the lookup matches the page
    // exactly.
    save([](NotesFileUpdate& u) { return u.SetNote(7, "Prvn\xed pozn\xe1mka", "Kapitola 7"); });
    std::string text;
    ASSERT_EQ(readNote(7, text), NoteRead::Found);
    EXPECT_EQ(text, "Prvn\xed pozn\xe1mka");
    EXPECT_EQ(title(7), "Kapitola 7");
    EXPECT_EQ(readNote(6, text), NoteRead::None);
    EXPECT_EQ(readNote(8, text), NoteRead::None);

    // An edit keeps the title the page had when its note was first written.
    save([](NotesFileUpdate& u) { return u.SetNote(7, "Druh\xe1", "Jin\xfd titul"); });
    ASSERT_EQ(readNote(7, text), NoteRead::Found);
    EXPECT_EQ(text, "Druh\xe1");
    EXPECT_EQ(title(7), "Kapitola 7");

    // Deleting a note removes its title as well and clears the text argument.
    save([](NotesFileUpdate& u) { return u.DeleteNote(7); });
    EXPECT_EQ(readNote(7, text), NoteRead::None);
    EXPECT_EQ(text, "");
    EXPECT_EQ(title(7), "");
    // A successful commit renames its copy into place, so no .new file is left.
    EXPECT_FALSE(std::filesystem::exists(scratch.host("manual.mem.new"))) << "no copy left behind";
}

TEST_F(NotesFileTest, TitleIsCutAt255Bytes) {
    // A 300-byte title is stored as its first 255 bytes.
    save([](NotesFileUpdate& u) { return u.SetNote(1, "x", std::string(300, 'T')); });
    EXPECT_EQ(title(1), std::string(255, 'T'));
}

// A note's stored length is bounded by its record, and a text without its zero ends with the
// record.
TEST_F(NotesFileTest, NoteRecordLengthIsBoundedByTheRecord) {
    // Each record holds a length word and then a body. The stored length may be at most the body's
    // size.
    struct Case {
        uint16_t length;
        std::vector<uint8_t> body;
        NoteRead expected;
        std::string text;
    };
    // Traced: length 4 over "abc\0" gives "abc"; length 3 over three bytes ends at the record's
    // end; length 4 over three bytes runs one past it and is Damaged; length 2 gives "ab"; 0xFFFF
    // over one byte is Damaged.
    const std::vector<Case> cases = {
        {4, {'a', 'b', 'c', 0}, NoteRead::Found, "abc"},
        {3, {'a', 'b', 'c'}, NoteRead::Found, "abc"},         // no zero: the record's end ends it
        {4, {'a', 'b', 'c'}, NoteRead::Damaged, ""},          // one byte past the record
        {2, {'a', 'b', 'c', 0}, NoteRead::Found, "ab"},       // shorter than the record
        {0xFFFF, {'a'}, NoteRead::Damaged, ""},
    };
    VazaziFile notes;
    // Create reports success with 0, while Open reports it with 1.
    ASSERT_EQ(notes.Create(memPath().c_str(), 1), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        lect32::MemWriter writer;
        writer.Begin();
        writer.WriteWord(cases[i].length);
        writer.WriteBytes(cases[i].body.data(), static_cast<uint16_t>(cases[i].body.size()));
        ASSERT_EQ(writer.End(), 0) << "the writer's error flag";
        // The note records are of type 2, keyed by page number, so case i is read back as page i.
        ASSERT_TRUE(notes.WriteRecord(2, static_cast<int16_t>(i), writer));
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        // Preset to "stale" so the Damaged cases prove the text is emptied, not left as it was.
        std::string text = "stale";
        EXPECT_EQ(lect32::ReadPageNote(notes, static_cast<uint16_t>(i), text), cases[i].expected) << i;
        EXPECT_EQ(text, cases[i].text) << i;
    }
}

TEST_F(NotesFileTest, BookmarksRoundTripThroughTheFile) {
    // Includes a repeated text on two pages, a 255-byte text and page 65535. The list reads back
    // in the order written, not sorted.
    const std::vector<Bookmark> marks = {
        {"\xdavod", 0}, {"Tabulky", 258}, {"Posledn\xed", 0x7FFF}, {"Tabulky", 3}, {std::string(255, 'z'), 65535}};
    save([&](NotesFileUpdate& u) { return u.SetBookmarks(marks); });
    VazaziFile notes;
    ASSERT_EQ(notes.Open(memPath().c_str(), false), 1);
    std::vector<Bookmark> read;
    ASSERT_TRUE(lect32::ReadBookmarks(notes, read));
    EXPECT_EQ(read, marks);
    notes.Close();

    // A second save replaces the whole bookmark list rather than merging into it.
    save([&](NotesFileUpdate& u) { return u.SetBookmarks({marks[1]}); });
    ASSERT_EQ(notes.Open(memPath().c_str(), false), 1);
    ASSERT_TRUE(lect32::ReadBookmarks(notes, read));
    EXPECT_EQ(read, std::vector<Bookmark>{marks[1]});
}

TEST_F(NotesFileTest, ReadingCreatesNothing) {
    const std::string document = scratch.windows("manual.lcn");
    std::ofstream(scratch.host("manual.lcn")) << "x";
    // With no notes file, the lookup gives an empty path and creates nothing.
    EXPECT_EQ(lect32::FindNotesFile(document), "");
    EXPECT_FALSE(lect32::PageHasNote(document, 0));
    EXPECT_FALSE(std::filesystem::exists(scratch.host("manual.mem")));
    save([](NotesFileUpdate& u) { return u.SetNote(0, "n", "t"); });
    EXPECT_EQ(lect32::FindNotesFile(document), memPath());
    EXPECT_TRUE(lect32::PageHasNote(document, 0));
    EXPECT_FALSE(lect32::PageHasNote(document, 1));
}

// The process dies after the copy was written and before it was renamed: the notes file is the
// old one, whole, and the next save goes through over the copy left behind.
TEST_F(NotesFileTest, CrashBetweenWriteAndRenameKeepsTheOldFile) {
    save([](NotesFileUpdate& u) { return u.SetNote(2, "star\xe1", "Str\xe1nka"); });
    const std::vector<uint8_t> before = bytesOf(scratch.host("manual.mem"));
    const std::string target = memPath();
    // The child process makes changes but never commits. std::_Exit skips destructors, so neither
    // the commit nor the update's cleanup runs, and the copy stays on disk.
    EXPECT_EXIT(
        {
            NotesFileUpdate update(target);
            if (!update.Begin() || !update.SetNote(2, "nov\xe1 a del\xb9\xed", "Str\xe1nka")) std::_Exit(1);
            if (!update.SetNote(3, "dal\xb9\xed", "Jin\xe1")) std::_Exit(1);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_TRUE(std::filesystem::exists(scratch.host("manual.mem.new"))) << "the crash left its copy";
    // The original file is byte for byte unchanged; note 3, written only to the copy, is absent.
    EXPECT_EQ(bytesOf(scratch.host("manual.mem")), before);
    std::string text;
    ASSERT_EQ(readNote(2, text), NoteRead::Found);
    EXPECT_EQ(text, "star\xe1");
    EXPECT_EQ(readNote(3, text), NoteRead::None);

    // The next save goes through even with the stale copy present, and note 2 keeps its old text.
    save([](NotesFileUpdate& u) { return u.SetNote(3, "po p\xe1""du", "Jin\xe1"); });
    ASSERT_EQ(readNote(3, text), NoteRead::Found);
    EXPECT_EQ(text, "po p\xe1""du");
    ASSERT_EQ(readNote(2, text), NoteRead::Found);
    EXPECT_EQ(text, "star\xe1");
}

// An update destroyed without Commit discards its copy and leaves the file untouched.
TEST_F(NotesFileTest, UpdateWithoutCommitLeavesTheFileAsItWas) {
    save([](NotesFileUpdate& u) { return u.SetNote(2, "star\xe1", "S"); });
    const std::vector<uint8_t> before = bytesOf(scratch.host("manual.mem"));
    {
        NotesFileUpdate update(memPath());
        ASSERT_TRUE(update.Begin());
        ASSERT_TRUE(update.DeleteNote(2));
    }
    EXPECT_EQ(bytesOf(scratch.host("manual.mem")), before);
    EXPECT_FALSE(std::filesystem::exists(scratch.host("manual.mem.new")));
}

// A copy that cannot be made (its name taken by a folder) fails the save, and the old file stays.
TEST_F(NotesFileTest, FailedSaveKeepsTheOldFile) {
    save([](NotesFileUpdate& u) { return u.SetNote(2, "star\xe1", "S"); });
    const std::vector<uint8_t> before = bytesOf(scratch.host("manual.mem"));
    // A folder named like the copy stops Begin. SetNote and Commit then also fail, and the file
    // stays as it was.
    std::filesystem::create_directory(scratch.host("manual.mem.new"));
    NotesFileUpdate update(memPath());
    EXPECT_FALSE(update.Begin());
    EXPECT_FALSE(update.SetNote(2, "nov\xe1", "S"));
    EXPECT_FALSE(update.Commit());
    EXPECT_EQ(bytesOf(scratch.host("manual.mem")), before);
}

TEST(NotesPathTest, ExtensionBecomesMem) {
    struct Case {
        const char* document;
        const char* notes;
    };
    // The extension of the file name is replaced. A dot only in the folder name counts as no
    // extension and gives "". A trailing dot still gets the mem extension.
    for (const Case& c : {Case{"C:\\a\\manual.lcn", "C:\\a\\manual.mem"}, Case{"C:\\a.b\\manual", ""},
                          Case{"C:\\a\\x.y.lcn", "C:\\a\\x.y.mem"}, Case{"manual.", "manual.mem"}}) {
        EXPECT_EQ(lect32::NotesPathBeside(c.document), c.notes) << c.document;
    }
}

// A document whose folder takes no writes (here: a folder that is not there, the same to a probe
// whoever runs the tests).
class NotesFolderTest : public NotesFileTest {
protected:
    // The cdrom folder is never created, so the writability probe fails for any user.
    std::string readOnlyDocument() const { return scratch.windows("cdrom\\manual.lcn"); }
    // Three callbacks, counted by the fixture: asking whether to use another folder, choosing one
    // (an empty choice means cancel), and reporting a folder that failed with its error code.
    lect32::NotesFolderQuestions questions() {
        return {[this] { ++asked; return answerYes; },
                [this](std::string& folder) {
                    ++chosen;
                    folder = chooseFolder;
                    return !chooseFolder.empty();
                },
                [this](const std::string& folder, uint32_t error) {
                    ++failures;
                    failedFolder = folder;
                    failedError = error;
                }};
    }
    int asked = 0, chosen = 0, failures = 0;
    std::string failedFolder;
    uint32_t failedError = 0;
    bool answerYes = true;
    std::string chooseFolder;
};

TEST_F(NotesFolderTest, WritableFolderKeepsNotesBesideTheDocument) {
    // A writable folder needs no questions, and placing the file only computes its path.
    EXPECT_EQ(lect32::PlaceNotesFile(scratch.windows("manual.lcn"), questions()), memPath());
    EXPECT_EQ(asked + chosen, 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.host("manual.mem"))) << "placing writes nothing";
}

TEST_F(NotesFolderTest, ReadOnlyFolderAsksOnceThenUsesTheChosenFolder) {
    std::filesystem::create_directory(scratch.host("notes"));
    chooseFolder = scratch.windows("notes");  // without a trailing separator
    const std::string expected = scratch.windows("notes\\manual.mem");
    EXPECT_EQ(lect32::PlaceNotesFile(readOnlyDocument(), questions()), expected);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(chosen, 1);
    // The chosen folder is stored with a trailing backslash added.
    EXPECT_EQ(lect32::ReadNotesFolder(), chooseFolder + "\\");
    char stored[260] = {};
    GetPrivateProfileStringA("VuzOdurod", "MemoDir", "", stored, sizeof stored, "lectern.ini");
    EXPECT_EQ(std::string(stored), chooseFolder + "\\") << "kept with its separator";

    // The second placement uses the stored folder without asking or choosing.
    EXPECT_EQ(lect32::PlaceNotesFile(readOnlyDocument(), questions()), expected);
    EXPECT_EQ(asked, 1) << "asked once only";
    EXPECT_EQ(chosen, 1);

    // A note written there is found for reading without asking.
    NotesFileUpdate update(expected);
    ASSERT_TRUE(update.Begin());
    ASSERT_TRUE(update.SetNote(4, "n", "t"));
    ASSERT_TRUE(update.Commit());
    EXPECT_EQ(lect32::FindNotesFile(readOnlyDocument()), expected);
    EXPECT_TRUE(lect32::PageHasNote(readOnlyDocument(), 4));
}

TEST_F(NotesFolderTest, DecliningOrCancellingGivesNoPlace) {
    // Answering No skips the chooser. Answering Yes and then cancelling gives no place, and
    // nothing is stored.
    answerYes = false;
    EXPECT_EQ(lect32::PlaceNotesFile(readOnlyDocument(), questions()), "");
    EXPECT_EQ(chosen, 0);
    answerYes = true;
    EXPECT_EQ(lect32::PlaceNotesFile(readOnlyDocument(), questions()), "");
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(lect32::ReadNotesFolder(), "");
}

// A notes folder set earlier that no longer takes writes: the user chooses another, never a
// silent loss; a chosen folder that takes no writes either is reported.
TEST_F(NotesFolderTest, UnwritableNotesFolderAsksForAnother) {
    // A stored folder that does not exist skips the yes/no question and goes straight to the
    // chooser. The chosen folder also fails and is reported.
    ASSERT_TRUE(lect32::WriteNotesFolder(scratch.windows("gone")));
    chooseFolder = scratch.windows("also_gone");
    EXPECT_EQ(lect32::PlaceNotesFile(readOnlyDocument(), questions()), "");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(failedFolder, scratch.windows("also_gone")) << "the failure names the folder chosen";
    EXPECT_EQ(failedError, uint32_t{ERROR_PATH_NOT_FOUND}) << "and why: it is not there";
    EXPECT_EQ(lect32::ReadNotesFolder(), scratch.windows("gone") + "\\") << "a failed choice is not kept";

    std::filesystem::create_directory(scratch.host("fresh"));
    chooseFolder = scratch.windows("fresh");
    // A chosen folder that does exist is used and replaces the stored one.
    EXPECT_EQ(lect32::PlaceNotesFile(readOnlyDocument(), questions()), scratch.windows("fresh\\manual.mem"));
    EXPECT_EQ(lect32::ReadNotesFolder(), chooseFolder + "\\");
}

// Notes kept in the notes folder stay there for later writes, even once the document's own folder
// takes writes: a second notes file beside it would hide them.
TEST_F(NotesFolderTest, NotesAlreadyInTheFolderStayThere) {
    // Existing notes in the notes folder win over a writable document folder. Only once they are
    // gone does the path fall back to beside the document.
    std::filesystem::create_directory(scratch.host("notes"));
    ASSERT_TRUE(lect32::WriteNotesFolder(scratch.windows("notes")));
    const std::string kept = scratch.windows("notes\\manual.mem");
    NotesFileUpdate update(kept);
    ASSERT_TRUE(update.Begin());
    ASSERT_TRUE(update.SetNote(1, "n", "t"));
    ASSERT_TRUE(update.Commit());
    EXPECT_EQ(lect32::PlaceNotesFile(scratch.windows("manual.lcn"), questions()), kept);
    EXPECT_EQ(asked + chosen, 0);
    std::filesystem::remove(scratch.host("notes/manual.mem"));
    EXPECT_EQ(lect32::PlaceNotesFile(scratch.windows("manual.lcn"), questions()), memPath()) << "none kept: beside";
}

TEST(IsPathWritableTest, ProbesWithoutLeavingFiles) {
    vazazi_test::ScratchFolder scratch;
    // The probe on a new name leaves no file, keeps an existing file's bytes, and fails for a
    // missing folder.
    EXPECT_TRUE(lect32::IsPathWritable(scratch.windows("new.mem").c_str()));
    EXPECT_FALSE(std::filesystem::exists(scratch.host("new.mem")));
    std::ofstream(scratch.host("old.mem")) << "keep";
    EXPECT_TRUE(lect32::IsPathWritable(scratch.windows("old.mem").c_str()));
    EXPECT_EQ(bytesOf(scratch.host("old.mem")), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(lect32::IsPathWritable(scratch.windows("none\\x.mem").c_str()));
    // Only old.mem is left in the scratch folder, so the probes left no stray files behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.host("")), {}), 1);
}

}  // namespace

// A notes file the document writer made, read note for note, title for title and bookmark for
// bookmark.
#include "viewer/shell/open_fixture.h"

namespace {

TEST_F(NotesFileTest, WritersNotesFileReadsBack) {
    REQUIRE_DOCUMENT_WRITER();
    // The writer stores the JSON texts in the byte form the expectations below spell. An empty
    // note on page 300 still counts as Found.
    const std::string json = R"({"name": "manual", "pages": [{"title": "A", "rows": [{"text": "a"}]}],
      "notes": [{"page": 0, "text": "Úvodní poznámka", "title": "Úvod"}, {"page": 300, "text": "", "title": "Dál"}],
      "bookmarks": [{"text": "Tabulky", "page": 258}, {"text": "Začátek", "page": 0}]})";
    ASSERT_TRUE(open_fixture::build(scratch, "manual", json));
    std::string text;
    ASSERT_EQ(readNote(0, text), NoteRead::Found);
    EXPECT_EQ(text, "\xdavodn\xed pozn\xe1mka");
    ASSERT_EQ(readNote(300, text), NoteRead::Found);
    EXPECT_EQ(text, "");
    EXPECT_EQ(readNote(1, text), NoteRead::None);
    EXPECT_EQ(title(0), "\xdavod");
    EXPECT_EQ(title(300), "D\xe1l");
    EXPECT_EQ(title(1), "");
    VazaziFile notes;
    ASSERT_EQ(notes.Open(memPath().c_str(), false), 1);
    std::vector<Bookmark> marks;
    ASSERT_TRUE(lect32::ReadBookmarks(notes, marks));
    EXPECT_EQ(marks, (std::vector<Bookmark>{{"Tabulky", 258}, {"Za\xe8\xe1tek", 0}}));
    notes.Close();
    // PageHasNote finds the empty note on page 300 too.
    EXPECT_TRUE(lect32::PageHasNote(scratch.windows("manual.lcn"), 300));
}

}  // namespace

namespace {

// Bookmarks of two linked documents in one sorted list, each with its member; saved back each
// into its own notes file; reading made no file.
TEST_F(NotesFileTest, BookmarksOfTwoMembersInOneSortedListAndBackIntoTheirFiles) {
    // Only a.lcn and b.lcn exist; gone.lcn is added as a member flagged false.
    for (const char* name : {"a.lcn", "b.lcn"}) std::ofstream(scratch.host(name)) << "x";
    VazaziFile open;
    lect32::LinkedDocumentSet set{open};
    set.AddMember(scratch.windows("a.lcn"), true);
    set.AddMember(scratch.windows("b.lcn"), true);
    set.AddMember(scratch.windows("gone.lcn"), false);
    // No notes files exist yet, so collecting gives nothing and creates no .mem file.
    EXPECT_TRUE(lect32::CollectBookmarks(set).empty());
    EXPECT_FALSE(std::filesystem::exists(scratch.host("a.mem")));
    EXPECT_FALSE(std::filesystem::exists(scratch.host("b.mem")));

    for (const auto& [file, marks] : {std::pair<std::string, std::vector<Bookmark>>{"a.mem", {{"Zeta", 1}, {"Alfa", 4}}},
                                      {"b.mem", {{"Beta", 2}, {"Alfa", 3}}}}) {
        NotesFileUpdate update(scratch.windows(file));
        ASSERT_TRUE(update.Begin());
        ASSERT_TRUE(update.SetBookmarks(marks));
        ASSERT_TRUE(update.Commit());
    }
    using M = lect32::MemberBookmark;
    std::vector<M> all = lect32::CollectBookmarks(set);
    // The merged list is sorted by text. Of the two Alfa entries, member 0's comes first, and each
    // entry carries its member index.
    EXPECT_EQ(all, (std::vector<M>{{"Alfa", 4, 0}, {"Alfa", 3, 1}, {"Beta", 2, 1}, {"Zeta", 1, 0}}));

    // One deleted, one added to the second document.
    all.erase(all.begin());
    all.push_back({"Gama", 9, 1});
    // Saving the edited list writes each member's entries into its own notes file: member 0 keeps
    // only Zeta, and member 1 gains Gama.
    EXPECT_EQ(lect32::SaveBookmarks(set, all, {}), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.host("gone.mem"))) << "a missing member is skipped";
    EXPECT_EQ(lect32::CollectBookmarks(set),
              (std::vector<M>{{"Alfa", 3, 1}, {"Beta", 2, 1}, {"Gama", 9, 1}, {"Zeta", 1, 0}}));
}

}  // namespace
