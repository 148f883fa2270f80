// The reader started as a file manager or a script starts it: the document's host path as a UTF-8
// argument. Folder names with Czech letters and with "€" reach the reader in its code page and
// the document opens (at the page given after it); a name with a character the code page lacks is
// told, naming the argument with that character marked, and the reader starts without a document.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "navigate/document_group.h"
#include "navigate/navigate_parts.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "page/window/page_window.h"
#include "running_reader.h"
#include "winplat/cp1250.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"

namespace {

namespace fs = std::filesystem;
using lect32_tests::Chrome;

std::string Cp(const std::string& utf8) { return winplat::cp1250::fromUtf8(utf8); }

struct Case {
    const char* folder;       // UTF-8, in the scratch folder
    const char* pageWord;     // after the path; "" for none
    int page;                 // the page shown; -1: none, the reader is told the name does not fit
    const char* markedFolder; // the folder as the box names it (cp1250 with marks)
};

const Case kCases[] = {
    {"Moje dokumenty/Příručky čeština", "", 0, nullptr},
    {"Ceník € a ŽLUŤOUČKÝ kůň", "2", 2, nullptr},
    {"Zkouška ŵ", "", -1, "Zkou\x9Aka <U+0175>"},
    {"文書", "2", -1, "<U+6587><U+66F8>"},
};

class ReaderProgramArgumentsTest : public ::testing::Test {
protected:
    ReaderProgramArgumentsTest() : harness(running_reader::GoldenScreen()) {}
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        ASSERT_TRUE(running_reader::BuildSample(scratch, "ukazka"));
    }
    void TearDown() override {
        if (running) running_reader::End(harness);
    }
    static lect32::PageWindow* page() { return lect32::PageWindowList::PageWindowOf(Chrome().pageWindow); }
    static std::string shownDocument() {
        if (!lect32::NavigatePartsInForce().program.openDocument.IsOpen()) return {};
        char path[MAX_PATH] = {};
        lect32::NavigatePartsInForce().program.linkedDocuments.GetMemberPath(0, path);
        return path;
    }

    winplat::test::Harness harness;
    // A context for each start, as each start of the program is a process of its own.
    std::optional<lect32::ReaderContext> context{std::in_place};
    vazazi_test::ScratchFolder scratch;
    std::vector<open_fixture::SeenBox> boxes;
    bool running = false;
};

TEST_F(ReaderProgramArgumentsTest, AHostPathArgumentOpensOrSaysWhichCharacterDoesNotFit) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.folder);
        const std::string relative = std::string(c.folder) + "/ukazka.lcn";
        fs::create_directories(scratch.host(c.folder));
        fs::copy_file(scratch.host("ukazka.lcn"), scratch.host(relative), fs::copy_options::overwrite_existing);
        std::vector<std::string> arguments{scratch.host(relative).string()};
        if (*c.pageWord) arguments.emplace_back(c.pageWord);
        boxes.clear();
        context.emplace();
        if (c.page < 0) open_fixture::answerBox(harness, boxes, IDOK);
        ASSERT_TRUE(running_reader::StartWithArguments(harness, arguments));
        running = true;
        EXPECT_EQ(harness.answersQueued(), 0u) << "the reader says nothing";
        if (c.page >= 0) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(shownDocument(), Cp(scratch.windows(relative)));
            ASSERT_NE(page(), nullptr);
            EXPECT_EQ(page()->CurrentPage(), c.page);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            const std::string named = (scratch.host("") / c.markedFolder / "ukazka.lcn").string();
            EXPECT_EQ(boxes[0].text,
                      "Dokument " + named +
                          Cp(" nelze otevřít.\n\nJeho název z příkazového řádku obsahuje znak, který nelze zapsat "
                             "v kódování Windows-1250 (v názvu je vyznačen v ostrých závorkách). Přejmenujte "
                             "soubor nebo složku."));
            EXPECT_EQ(boxes[0].caption, "Chyba");
            EXPECT_EQ(shownDocument(), "");
            EXPECT_TRUE(IsWindowVisible(Chrome().frame)) << "the reader goes on without a document";
        }
        running_reader::End(harness);
        running = false;
    }
}

// A Czech path to a file that is not there is named as it was given when the reader says so.
TEST_F(ReaderProgramArgumentsTest, AMissingDocumentWithCzechLettersIsNamedAsGiven) {
    fs::create_directories(scratch.host("Příručky čeština"));
    const std::string relative = "Příručky čeština/chybí.lcn";
    open_fixture::answerBox(harness, boxes, IDOK);
    ASSERT_TRUE(running_reader::StartWithArguments(harness, {scratch.host(relative).string()}));
    running = true;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Dokument " + Cp(scratch.windows(relative)) + Cp(" nelze otevřít.\n\nSoubor neexistuje."));
    EXPECT_EQ(shownDocument(), "");
}

// The words after a path with blanks stay what they were: the page and the exit-on-back switch.
TEST_F(ReaderProgramArgumentsTest, APageAndTheExitSwitchAfterACzechPathStillCount) {
    const std::string relative = "Moje dokumenty/Příručky čeština/ukazka.lcn";
    fs::create_directories(scratch.host("Moje dokumenty/Příručky čeština"));
    fs::copy_file(scratch.host("ukazka.lcn"), scratch.host(relative));
    ASSERT_TRUE(running_reader::StartWithArguments(harness, {scratch.host(relative).string(), "1", "$E"}));
    running = true;
    EXPECT_EQ(shownDocument(), Cp(scratch.windows(relative)));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->CurrentPage(), 1);
    EXPECT_TRUE(lect32::ShellPartsInForce().exitOnBack);
}

}  // namespace
