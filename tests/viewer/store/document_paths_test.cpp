/*
 * Checks the helpers that turn a path into one relative to the open document's folder and back,
 * find a stored file on disk when its letter case differs or it has moved, and map a file name's
 * extension to a media type number. A path under the document's folder becomes the rest of it,
 * lowercased, behind one backslash. Expansion puts the folder, with the document's own name
 * dropped, in front of such a path. Each call rewrites the text in place in a buffer of
 * kDocumentPathBuffer bytes and returns 1 when it made the path relative, expanded it or found the
 * file, and 0 otherwise.
 */
#include "store/system/document_paths.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "store/system/disk_file.h"
#include "vazazi_test_support.h"
#include "winplat/files.h"

namespace {

using lect32::ExpandDocumentRelativePath;
using lect32::GetMediaType;
using lect32::kDocumentPathBuffer;
using lect32::MakeDocumentRelativePath;
using lect32::ResolveDocumentFile;

// Each test starts with no document open: the path the calls are handed is its own.
class DocumentPathTest : public ::testing::Test {
protected:
    // Left empty, it means no document is open; the tests set it to a document path such as
    // C:\Doc\Book.vzz, whose folder is C:\Doc.
    std::string document;  // the open document's path, as a reader's store keeps it

    // Pads the text with NULs to the full kDocumentPathBuffer bytes so the calls can lengthen it
    // in place; the text plus its terminator must fit.
    static std::string buffer(const std::string& text) {
        std::string b(kDocumentPathBuffer, '\0');
        std::memcpy(b.data(), text.c_str(), text.size() + 1);
        return b;
    }
};

TEST_F(DocumentPathTest, NothingChangesWithoutAnOpenDocument) {
    // With no document open, making a path relative returns 0 and changes nothing, even when a
    // folder is passed, for full and relative paths alike.
    for (const char* folder : {static_cast<const char*>(nullptr), "c:\\doc\\book.vzz"}) {
        std::string path = buffer("C:\\DOC\\Pictures\\X.GIF");
        EXPECT_EQ(MakeDocumentRelativePath(path.data(), document, folder), 0);
        EXPECT_STREQ(path.c_str(), "C:\\DOC\\Pictures\\X.GIF");
        path = buffer("pictures\\x.gif");
        EXPECT_EQ(MakeDocumentRelativePath(path.data(), document, folder), 0);
        EXPECT_STREQ(path.c_str(), "pictures\\x.gif");
    }
    std::string path = buffer("\\pictures\\x.gif");
    EXPECT_EQ(ExpandDocumentRelativePath(path.data(), document.c_str()), 0);
    EXPECT_STREQ(path.c_str(), "\\pictures\\x.gif");
    // A folder given is enough to expand.
    EXPECT_EQ(ExpandDocumentRelativePath(path.data(), "d:\\books\\"), 1);
    // The given folder ends in a backslash and the path's own leading one is not doubled, so the
    // join has a single separator.
    EXPECT_STREQ(path.c_str(), "d:\\books\\pictures\\x.gif");
}

TEST_F(DocumentPathTest, MakeRelative) {
    struct Case {
        const char* path;
        const char* folder;  // null: the open document's
        const char* expected;
        int result;
    } cases[] = {
        {"pictures\\x.gif", nullptr, "\\pictures\\x.gif", 1},
        {"Ab\\C", nullptr, "\\Ab\\C", 1},
        {"C:\\DOC\\Pictures\\X.GIF", nullptr, "\\pictures\\x.gif", 1},
        {"c:\\doc\\x.gif", nullptr, "\\x.gif", 1},
        {"C:\\Doc\\\xC8" "AJ.GIF", nullptr, "\\\xE8" "aj.gif", 1},
        {"C:\\Other\\X.GIF", nullptr, "c:\\other\\x.gif", 0},
        {"C:\\DOCS\\X.GIF", nullptr, "c:\\docs\\x.gif", 0},
        {"C:\\DOC", nullptr, "c:\\doc", 0},
        {"$SYS\\X.GIF", nullptr, "$SYS\\X.GIF", 0},
        {"\\Pictures\\X.GIF", nullptr, "\\Pictures\\X.GIF", 0},
        {"\\\\SRV\\Share\\X.GIF", nullptr, "\\\\srv\\share\\x.gif", 0},
        {"\\\\SRV\\Share\\Doc\\A.GIF", "\\\\srv\\share\\doc\\", "\\a.gif", 1},
        {"C:\\Other\\X.gif", "c:\\other\\file.vzz", "\\x.gif", 1},
        {"C:\\Doc\\X.gif", "book.vzz", "c:\\doc\\x.gif", 0},
        {"a:bc", nullptr, "a:bc", 0},
        {"AB", nullptr, "ab", 0},
        {"X:", nullptr, "x:", 0},
        {"A", nullptr, "a", 0},
        {"", nullptr, "", 0},
    };
    // Against folder C:\Doc, C:\DOC\Pictures\X.GIF matches regardless of case and becomes
    // \pictures\x.gif with 1; C:\DOCS\X.GIF shares letters but not a whole folder name, so it is
    // only lowercased with 0; Ab\C is already relative and gains the backslash but keeps its case;
    // a given folder c:\other\file.vzz loses its last name first.
    document = "C:\\Doc\\Book.vzz";
    for (const Case& c : cases) {
        std::string path = buffer(c.path);
        EXPECT_EQ(MakeDocumentRelativePath(path.data(), document, c.folder), c.result) << c.path;
        EXPECT_STREQ(path.c_str(), c.expected) << c.path;
    }
}

TEST_F(DocumentPathTest, Expand) {
    struct Case {
        const char* path;
        const char* folder;  // null: the open document's
        const char* expected;
        int result;
    } cases[] = {
        {"\\pictures\\x.gif", nullptr, "C:\\Doc\\pictures\\x.gif", 1},
        {"\\x.gif", "d:\\f\\", "d:\\f\\x.gif", 1},
        {"\\x.gif", "nofolder", "\\x.gif", 0},
        {"\\\\srv\\x.gif", nullptr, "\\\\srv\\x.gif", 0},
        {"c:\\x.gif", nullptr, "c:\\x.gif", 0},
        {"pictures\\x.gif", nullptr, "pictures\\x.gif", 0},
        {"$x.gif", nullptr, "$x.gif", 0},
        {"", nullptr, "", 0},
    };
    // A path with one leading backslash gets the folder in front in the folder's own case; a
    // folder text with no backslash, and UNC, drive, plain relative, $-prefixed or empty paths,
    // come back unchanged with 0.
    document = "C:\\Doc\\Book.vzz";
    for (const Case& c : cases) {
        std::string path = buffer(c.path);
        EXPECT_EQ(ExpandDocumentRelativePath(path.data(), c.folder ? c.folder : document.c_str()), c.result) << c.path;
        EXPECT_STREQ(path.c_str(), c.expected) << c.path;
    }
}

TEST_F(DocumentPathTest, ResultsThatDoNotFitAreRefused) {
    document = "C:\\Doc\\Book.vzz";
    // The path is N - 3 characters for N = kDocumentPathBuffer; with C:\Doc in front it would need
    // N + 4 bytes with its terminator, so it is refused and left as it was.
    const std::string longName(kDocumentPathBuffer - 4, 'a');
    std::string path = buffer("\\" + longName);
    EXPECT_EQ(ExpandDocumentRelativePath(path.data(), document.c_str()), 0);
    EXPECT_EQ(path.c_str(), "\\" + longName);

    // Fills the buffer to its last byte, N - 1 characters plus the terminator; the call returns 0
    // and the text stays whole.
    const std::string full(kDocumentPathBuffer - 1, 'b');
    path = buffer(full);
    EXPECT_EQ(MakeDocumentRelativePath(path.data(), document), 0);
    EXPECT_EQ(path.c_str(), full);
}

// Stored paths of every form found in a folder whose files have other letter case.
TEST_F(DocumentPathTest, ResolveAgainstAFolderOnDisk) {
    vazazi_test::ScratchFolder scratch;
    const std::string folder = scratch.windows("Doc");
    // Files are created in mixed case, so the stored paths below only match if letter case is
    // ignored.
    for (const char* file : {"Doc/Pictures/Photo.JPG", "Doc/Beside.Gif", "Doc/SUB/inner/Deep.Png", "Other/Away.wav"}) {
        std::filesystem::create_directories(scratch.host(file).parent_path());
        std::ofstream(scratch.host(file)) << "x";
    }
    std::string upperFolder = folder;
    for (char& c : upperFolder) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string away = scratch.windows("Other") + "\\AWAY.WAV";

    struct Case {
        std::string path;
        std::string expected;  // empty: not found, the path stays
    } cases[] = {
        {"\\pictures\\photo.jpg", folder + "\\pictures\\photo.jpg"},
        {"\\PICTURES\\PHOTO.JPG", folder + "\\PICTURES\\PHOTO.JPG"},
        {"\\sub\\inner\\deep.png", folder + "\\sub\\inner\\deep.png"},
        {upperFolder + "\\PICTURES\\PHOTO.JPG", upperFolder + "\\PICTURES\\PHOTO.JPG"},
        {folder + "\\beside.gif", folder + "\\beside.gif"},
        {away, away},
        // Moved: the stored place is gone, the name is found beside the document.
        {"c:\\old\\place\\BESIDE.GIF", folder + "\\BESIDE.GIF"},
        {"\\old\\beside.gif", folder + "\\beside.gif"},
        {"\\\\srv\\share\\beside.gif", folder + "\\beside.gif"},
        {"beside.gif", folder + "\\beside.gif"},
        // A relative name lies below the document's folder.
        {"pictures\\photo.jpg", folder + "\\pictures\\photo.jpg"},
        {"SUB\\inner\\deep.png", folder + "\\SUB\\inner\\deep.png"},
        // The name beside the document is not there either.
        {"c:\\old\\place\\photo.jpg", ""},
        {"\\missing.gif", ""},
        {"pictures\\missing.jpg", ""},
        {"", ""},
    };
    // A found path keeps the case it was stored in, with the document's folder in front of a
    // relative one; a stored place that no longer holds the file falls back to its last name
    // beside the document, and when that fails too, 0 comes back with the text untouched.
    document = folder + "\\Book.vzz";
    for (const Case& c : cases) {
        std::string path = buffer(c.path);
        const int result = ResolveDocumentFile(path.data(), document.c_str());
        EXPECT_EQ(result, c.expected.empty() ? 0 : 1) << c.path;
        EXPECT_EQ(path.c_str(), c.expected.empty() ? c.path : c.expected) << c.path;
        if (result) {
            EXPECT_TRUE(lect32::DiskFile::Exists(path.c_str())) << path.c_str();
        }
    }

    // A folder given takes the place of the document's.
    document.clear();
    // The failed call leaves the text as it was, so the second call resolves the same stored path
    // against the given folder.
    std::string path = buffer("\\pictures\\photo.jpg");
    EXPECT_EQ(ResolveDocumentFile(path.data(), document.c_str()), 0);
    EXPECT_EQ(ResolveDocumentFile(path.data(), (folder + "\\").c_str()), 1);
    EXPECT_EQ(path.c_str(), folder + "\\pictures\\photo.jpg");
}

// The reader started from another folder that holds a file of the same name: a relative name is
// the one in the document's folder, and only a name the folder lacks is taken from where the
// reader runs.
TEST_F(DocumentPathTest, ARelativeNameIsTheDocumentFoldersWhateverTheCurrentFolder) {
    vazazi_test::ScratchFolder scratch;
    for (const char* file : {"Doc/text.lcn", "Doc/sub/inner.lcn", "Here/text.lcn", "Here/sub/inner.lcn", "Here/only.lcn"}) {
        std::filesystem::create_directories(scratch.host(file).parent_path());
        std::ofstream(scratch.host(file)) << "x";
    }
    // The current folder is saved here and put back at the end, since the test moves it to Here.
    char started[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, started);
    ASSERT_TRUE(SetCurrentDirectoryA(scratch.windows("Here").c_str()));
    const std::string folder = scratch.windows("Doc");
    struct Case {
        const char* path;
        std::string expected;
    } cases[] = {
        {"text.lcn", folder + "\\text.lcn"},
        {"sub\\inner.lcn", folder + "\\sub\\inner.lcn"},
        {"only.lcn", "only.lcn"},
    };
    for (const Case& c : cases) {
        std::string path = buffer(c.path);
        // The folder comes from the path of a file in Doc with its name dropped; text.lcn and
        // sub\inner.lcn exist in both folders and resolve to Doc, while only.lcn, found just in
        // Here, keeps its bare name and still returns 1.
        EXPECT_EQ(ResolveDocumentFile(path.data(), (folder + "\\list.lnp").c_str()), 1) << c.path;
        EXPECT_EQ(path.c_str(), c.expected) << c.path;
    }
    SetCurrentDirectoryA(started);
}

TEST_F(DocumentPathTest, MediaTypes) {
    struct Case {
        const char* name;
        int type;
    } cases[] = {
        {"a.pcx", 1},          {"a.gif", 2},        {"a.tif", 3},          {"a.bmp", 4},
        {"a.wpg", 5},          {"a.ico", 6},        {"a.mac", 7},          {"a.tga", 8},
        {"a.jpg", 9},          {"a.png", 10},       {"a.wmf", 100},        {"a.avi", 201},
        {"a.wav", 204},        {"a.mid", 205},      {"PHOTO.JPG", 9},      {"c:\\x\\a.tar.Gif", 2},
        {"photo", 0},          {"c:\\pic.d\\photo", 0}, {"a.", 0},         {"a.jpeg", 0},
        {"a.tiff", 0},         {"a.abcdefghijkl", 0}, {"a.gifabcdefghi", 0}, {"", 0},
    };
    // Only the extension after the final dot of the last name counts, compared regardless of case:
    // a.tar.Gif gives 2, a dot in a folder name gives nothing, and longer spellings such as jpeg
    // or tiff give 0.
    for (const Case& c : cases) EXPECT_EQ(GetMediaType(c.name), c.type) << c.name;
}

}  // namespace
