// The running reader told that a document does not open or a page does not read: a missing file,
// an empty one, random bytes and the sample cut at half, named on the command line and chosen
// with Ctrl+O; each gets one error box that names the file and the reason, and a failed Ctrl+O
// leaves the document open before open and working. A page whose record is damaged in a document
// that opens says so instead of leaving the window as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/navigation_kernel.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "page/window/page_window.h"
#include "shell/main_chrome.h"
#include "shell/reader_startup.h"
#include "store/system/navigation_requests.h"
#include "store/records/vazazi_file.h"
#include "damaged_files.h"
#include "running_reader.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"

namespace {

namespace fs = std::filesystem;
using lect32_tests::Chrome;

constexpr char kErrorCaption[] = "Chyba";
constexpr char kPageNotRead[] =
    "Str\xE1nku nelze p\xF8\xE8\xEDst: jej\xED z\xE1znam v dokumentu je po\x9Akozen\xFD.";

enum class Damage { Missing, Empty, RandomBytes, CutAtHalf };

struct Case {
    const char* name;
    Damage damage;
    const char* reason;  // cp1250
};

const Case kCases[] = {
    {"chybi.lcn", Damage::Missing, "Soubor neexistuje."},
    {"prazdny.lcn", Damage::Empty, "Soubor je pr\xE1zdn\xFD."},
    {"nahodny.lcn", Damage::RandomBytes, "Soubor nen\xED dokumentem Tarvo Lecternu."},
    {"pulka.lcn", Damage::CutAtHalf,
     "Soubor je po\x9Akozen\xFD: je krat\x9A\xED, ne\x9E uv\xE1" "d\xED jeho tabulky z\xE1znam\xF9."},
};

using lect32_test::BytesOf;
using lect32_test::WriteBytes;

// The damaged file in the scratch folder, made from the sample written there as "ukazka.lcn".
void Make(const vazazi_test::ScratchFolder& scratch, const Case& c) {
    const fs::path path = scratch.host(c.name);
    switch (c.damage) {
        case Damage::Missing: fs::remove(path); return;
        case Damage::Empty: WriteBytes(path, {}); return;
        case Damage::RandomBytes: WriteBytes(path, lect32_test::PseudoRandomBytes(4096)); return;
        case Damage::CutAtHalf: {
            std::vector<char> bytes = BytesOf(scratch.host("ukazka.lcn"));
            bytes.resize(bytes.size() / 2);
            WriteBytes(path, bytes);
            return;
        }
    }
}

std::string ExpectedText(const std::string& path, const char* reason) {
    return "Dokument " + path + " nelze otev\xF8\xEDt.\n\n" + reason;
}

class ReaderOpenFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        ASSERT_TRUE(running_reader::BuildSample(scratch, "ukazka"));
    }
    void TearDown() override { running_reader::End(harness); }

    lect32::PageWindow* page() const { return lect32::PageWindowList::PageWindowOf(Chrome().pageWindow); }
    std::string openPath() const {
        char path[MAX_PATH] = {};
        lect32::NavigatePartsInForce().program.openDocument.GetPath(path);
        return path;
    }

    winplat::test::Harness harness{open_fixture::smallScreen()};
    // The reader's objects of these tests alone, ended with them: the document they leave open
    // must not be what the next test's reader starts with.
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
    std::vector<open_fixture::SeenBox> boxes;
};

TEST_F(ReaderOpenFailureTest, ACommandLineDocumentThatDoesNotOpenIsNamedWithItsReason) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Make(scratch, c);
        boxes.clear();
        open_fixture::answerBox(harness, boxes, IDOK);
        ASSERT_TRUE(running_reader::Start(scratch, harness, c.name));
        EXPECT_EQ(harness.answersQueued(), 0u) << "the reader says nothing";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, ExpectedText(scratch.windows(c.name), c.reason));
        EXPECT_EQ(boxes[0].caption, kErrorCaption);
        EXPECT_FALSE(lect32::NavigatePartsInForce().program.openDocument.IsOpen());
        EXPECT_TRUE(IsWindowVisible(Chrome().frame)) << "the reader goes on without a document";
        running_reader::End(harness);
    }
}

TEST_F(ReaderOpenFailureTest, CtrlOOnADocumentThatDoesNotOpenTellsAndKeepsTheOpenOne) {
    ASSERT_TRUE(running_reader::Start(scratch, harness, "ukazka.lcn"));
    const std::string sample = openPath();
    ASSERT_EQ(sample, scratch.windows("ukazka.lcn"));
    for (const Case& c : kCases) {
        if (c.damage == Damage::Missing) continue;  // the open dialog takes only files that are there
        SCOPED_TRACE(c.name);
        Make(scratch, c);
        boxes.clear();
        harness.answerOpenFile(scratch.windows(c.name));
        open_fixture::answerBox(harness, boxes, IDOK);
        running_reader::PressThroughLoop(VK_CONTROL, 'O');
        EXPECT_EQ(harness.answersQueued(), 0u) << "Ctrl+O opens the dialog and the reader says why";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, ExpectedText(scratch.windows(c.name), c.reason));
        EXPECT_EQ(boxes[0].caption, kErrorCaption);
        // The document open before is open still, on its page, and takes the next step.
        EXPECT_TRUE(lect32::NavigatePartsInForce().program.openDocument.IsOpen());
        EXPECT_EQ(openPath(), sample);
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->CurrentPage(), 0);
        lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 1, false);
        EXPECT_EQ(page()->CurrentPage(), 1);
        lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 0, false);
        EXPECT_EQ(page()->CurrentPage(), 0);
    }
}

// The record of page 1 names another slot in its stored header: the document opens (its tables
// agree with the file), page 0 shows, and the jump to page 1 says that the page cannot be read.
TEST_F(ReaderOpenFailureTest, APageWhoseRecordDoesNotReadSaysSo) {
    {
        lect32::VazaziFile sample;
        ASSERT_EQ(sample.Open(scratch.windows("ukazka.lcn").c_str(), false), 1);
        uint32_t length = 0;
        const uint32_t body = sample.LocateRecordBody(1, &length);
        ASSERT_NE(body, 0u) << "the sample's pages are stored plain";
        sample.Close();
        std::vector<char> bytes = BytesOf(scratch.host("ukazka.lcn"));
        // The record header (the writer's 9 bytes: mark, slot, table, form) lies just before the
        // body; its slot number follows the 4-byte mark.
        const uint32_t slot = body - 9 + 4;
        ASSERT_LT(slot + 1, bytes.size());
        bytes[slot] = 3;
        WriteBytes(scratch.host("ukazka.lcn"), bytes);
    }
    ASSERT_TRUE(running_reader::Start(scratch, harness, "ukazka.lcn"));
    ASSERT_TRUE(lect32::NavigatePartsInForce().program.openDocument.IsOpen());
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->CurrentPage(), 0);
    open_fixture::answerBox(harness, boxes, IDOK);
    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 1, false);
    EXPECT_EQ(harness.answersQueued(), 0u) << "the failed jump says nothing";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kPageNotRead);
    EXPECT_EQ(boxes[0].caption, kErrorCaption);
    EXPECT_EQ(page()->CurrentPage(), 0);
    // A page that reads still shows without a word.
    lect32::SendGoToPage(lect32::StorePartsInForce().navigationRequests, 2, false);
    EXPECT_EQ(page()->CurrentPage(), 2);
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
