// Packages that do not open, in the running reader: an empty file, random bytes, the sample
// package cut short, a record file without a document list or with one that does not read, and a
// package none of whose documents is there. Each is told once, naming the file and the reason;
// named on the command line the reader then starts as it does with no document, chosen with
// Ctrl+O the group and the document shown before stay. Nothing is written to the package. A
// package some of whose documents are missing opens with the others and names the missing ones
// once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "navigate/document_group.h"
#include "navigate/list_panes.h"
#include "navigate/navigate_parts.h"
#include "navigate/program_objects.h"
#include "store/containers/mem_writer.h"
#include "store/records/vazazi_file.h"
#include "damaged_files.h"
#include "running_reader.h"
#include "winplat/cp1250.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"

namespace {

namespace fs = std::filesystem;
using lect32_tests::Chrome;

std::string Cp(const std::string& utf8) { return winplat::cp1250::fromUtf8(utf8); }

enum class Damage { Empty, RandomBytes, CutShort, LastBytesCut, NoList, UnreadableList, NoDocumentThere };

struct Case {
    const char* name;  // in the scratch folder
    Damage damage;
};

const Case kCases[] = {
    {"prazdny.lnp", Damage::Empty},
    {"nahodny.lnp", Damage::RandomBytes},
    {"pulka.lnp", Damage::CutShort},
    {"kratky.lnp", Damage::LastBytesCut},
    {"bezseznamu.lnp", Damage::NoList},
    {"spatnyseznam.lnp", Damage::UnreadableList},
    {"jinde\\balik.lnp", Damage::NoDocumentThere},
};

class ListedRows final : public lect32::DocumentGroupPaneLink {
public:
    void SetRows(const std::vector<lect32::DocumentGroupRow>&) override {}
    void Close() override {}
};

const char* const kSamples[] = {"ukazka", "prirucka", "chranene"};

using lect32_test::BytesOf;
using lect32_test::WriteBytes;

// A package file with the given bytes as its record type 2 (none: no such record).
bool WritePackage(const std::string& path, const std::vector<uint8_t>* list) {
    lect32::VazaziFile package;
    if (package.Create(path.c_str(), 1) != 0) return false;
    bool written = package.SetTitle("Bal\xED\xE8" "ek") != 0;
    if (list) {
        lect32::MemWriter record;
        record.Begin();
        record.WriteBytesLong(list->data(), static_cast<uint32_t>(list->size()));
        written = record.End() == 0 && written && package.WriteRecordByType(2, 0, record) == 1;
    }
    package.Close();
    return written;
}

class ReaderPackageRefusalTest : public ::testing::Test {
protected:
    ReaderPackageRefusalTest() : harness(running_reader::GoldenScreen()) {}
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        for (const char* name : kSamples) ASSERT_TRUE(running_reader::BuildSample(scratch, name));
        ASSERT_TRUE(running_reader::BuildSample(scratch, "balik"));
        for (const Case& c : kCases) ASSERT_NO_FATAL_FAILURE(make(c));
    }
    void TearDown() override {
        if (running) running_reader::End(harness);
    }

    // The case's file as the host names it.
    fs::path host(const Case& c) const {
        std::string name = c.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        return scratch.host(name);
    }

    void make(const Case& c) {
        const fs::path path = host(c);
        switch (c.damage) {
            case Damage::Empty: WriteBytes(path, {}); return;
            case Damage::RandomBytes: WriteBytes(path, lect32_test::PseudoRandomBytes(4096)); return;
            case Damage::CutShort: {
                std::vector<char> bytes = BytesOf(scratch.host("balik.lnp"));
                ASSERT_GT(bytes.size(), 1237u) << "the sample package is longer than the cut";
                bytes.resize(1237);
                WriteBytes(path, bytes);
                return;
            }
            case Damage::LastBytesCut: {
                std::vector<char> bytes = BytesOf(scratch.host("balik.lnp"));
                bytes.resize(bytes.size() - 8);
                WriteBytes(path, bytes);
                return;
            }
            case Damage::NoList: ASSERT_TRUE(WritePackage(scratch.windows(c.name), nullptr)); return;
            case Damage::UnreadableList: {
                const std::vector<uint8_t> garbage{0xFF, 0xFF, 0xFF, 0x7F, 0x01};
                ASSERT_TRUE(WritePackage(scratch.windows(c.name), &garbage));
                return;
            }
            case Damage::NoDocumentThere:
                fs::create_directories(scratch.host("jinde"));
                fs::copy_file(scratch.host("balik.lnp"), path);
                return;
        }
    }

    // The reason the box gives after "Dokument ... nelze otevřít.".
    std::string reason(const Case& c) const {
        switch (c.damage) {
            case Damage::Empty: return Cp("Soubor je prázdný.");
            case Damage::RandomBytes: return Cp("Soubor není balíčkem dokumentů Tarvo Lecternu.");
            // Its index names records past the part that is left.
            case Damage::CutShort: return Cp("Soubor je poškozený: jeho tabulky záznamů si odporují.");
            case Damage::LastBytesCut: return Cp("Soubor je poškozený: je kratší, než uvádí jeho tabulky záznamů.");
            case Damage::NoList: return Cp("Soubor neobsahuje seznam dokumentů.");
            case Damage::UnreadableList: return Cp("Seznam dokumentů v souboru je poškozený.");
            case Damage::NoDocumentThere: {
                std::string text = Cp("Žádný z dokumentů, které balíček uvádí, nebyl nalezen:");
                for (const char* name : kSamples) text += std::string("\n") + name + ".lcn";
                return text;
            }
        }
        return {};
    }
    std::string expectedText(const Case& c) const {
        return "Dokument " + scratch.windows(c.name) + Cp(" nelze otevřít.\n\n") + reason(c);
    }

    void start(const std::string& document) {
        ASSERT_TRUE(running_reader::Start(scratch, harness, document));
        running = true;
    }
    void end() {
        running_reader::End(harness);
        running = false;
    }
    void openFromDialog(const std::string& path) {
        harness.answerOpenFile(path);
        running_reader::PressThroughLoop(VK_CONTROL, 'O');
    }
    static lect32::DocumentGroup& group() { return lect32::NavigatePartsInForce().documentGroup.group(); }
    static lect32::DocumentGroupPane& pane() { return lect32::NavigatePartsInForce().listPanes.group; }
    static std::string shownDocument() {
        if (!lect32::NavigatePartsInForce().program.openDocument.IsOpen()) return {};
        char path[MAX_PATH] = {};
        lect32::NavigatePartsInForce().program.linkedDocuments.GetMemberPath(0, path);
        return path;
    }
    // Nothing was written beside the package either (a save goes through a file beside it).
    void expectUntouched(const Case& c, const std::vector<char>& before) const {
        EXPECT_EQ(BytesOf(host(c)), before) << "the package is as it was";
        EXPECT_FALSE(fs::exists(host(c).string() + ".new"));
    }

    winplat::test::Harness harness;
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
    std::vector<open_fixture::SeenBox> boxes;
    bool running = false;
};

TEST_F(ReaderPackageRefusalTest, APackageNamedOnTheCommandLineThatDoesNotOpenIsToldAndTheReaderStartsEmpty) {
    // The reader started with no arguments, to compare with.
    ASSERT_TRUE(running_reader::StartWithArguments(harness, {}));
    running = true;
    const winplat::test::Image empty = harness.screenshot();
    ASSERT_FALSE(lect32::NavigatePartsInForce().program.openDocument.IsOpen());
    end();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<char> before = BytesOf(host(c));
        boxes.clear();
        open_fixture::answerBox(harness, boxes, IDOK);
        ASSERT_NO_FATAL_FAILURE(start(c.name));
        EXPECT_EQ(harness.answersQueued(), 0u) << "the reader says nothing";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, expectedText(c));
        EXPECT_EQ(boxes[0].caption, "Chyba");
        EXPECT_EQ(shownDocument(), "");
        EXPECT_EQ(group().GetCount(), 0);
        EXPECT_EQ(pane().GetItemCount(), 0);
        EXPECT_TRUE(IsWindowVisible(Chrome().frame)) << "the reader goes on";
        EXPECT_TRUE(harness.screenshot() == empty) << "the reader looks as it does started with no document";
        end();
        expectUntouched(c, before);
    }
}

TEST_F(ReaderPackageRefusalTest, APackageChosenWithCtrlOThatDoesNotOpenIsToldAndTheShownGroupStays) {
    ASSERT_NO_FATAL_FAILURE(start("balik.lnp"));
    ASSERT_EQ(group().GetCount(), 3);
    ASSERT_EQ(shownDocument(), scratch.windows("ukazka.lcn"));
    const winplat::test::Image shown = harness.screenshot();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<char> before = BytesOf(host(c));
        boxes.clear();
        open_fixture::answerBox(harness, boxes, IDOK);
        openFromDialog(scratch.windows(c.name));
        EXPECT_EQ(harness.answersQueued(), 0u) << "Ctrl+O opens the dialog and the reader says why";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, expectedText(c));
        EXPECT_EQ(boxes[0].caption, "Chyba");
        EXPECT_EQ(shownDocument(), scratch.windows("ukazka.lcn")) << "the document shown stays";
        EXPECT_EQ(group().GetCount(), 3) << "and its group";
        EXPECT_EQ(group().GetPackageName(), scratch.windows("balik.lnp"));
        EXPECT_EQ(pane().GetItemCount(), 3);
        EXPECT_TRUE(harness.screenshot() == shown) << "the reader looks as it did";
        expectUntouched(c, before);
    }
}

// Two of the three documents are not beside the package: it opens with the one that is, and one
// warning names the other two, on the command line and through Ctrl+O alike.
TEST_F(ReaderPackageRefusalTest, APackageWithMissingDocumentsOpensWithTheOthersAndNamesTheMissingOnce) {
    fs::create_directories(scratch.host("cast"));
    fs::copy_file(scratch.host("balik.lnp"), scratch.host("cast/balik.lnp"));
    fs::copy_file(scratch.host("prirucka.lcn"), scratch.host("cast/prirucka.lcn"));
    const std::vector<char> before = BytesOf(scratch.host("cast/balik.lnp"));
    const std::string package = scratch.windows("cast\\balik.lnp");
    const std::string warning = Cp("Tyto dokumenty balíčku ") + package + Cp(" nebyly nalezeny:\n\n") +
                                "ukazka.lcn\nchranene.lcn";
    const auto expectOpened = [&] {
        EXPECT_EQ(harness.answersQueued(), 0u);
        ASSERT_EQ(boxes.size(), 1u) << "told once";
        EXPECT_EQ(boxes[0].text, warning);
        EXPECT_EQ(boxes[0].caption, Cp("Upozornění"));
        EXPECT_EQ(shownDocument(), scratch.windows("cast\\prirucka.lcn"));
        EXPECT_EQ(group().GetCount(), 3) << "the missing stay listed";
        EXPECT_EQ(group().GetPackageName(), package);
        EXPECT_EQ(pane().GetItemCount(), 1);
        EXPECT_FALSE(group().IsModified());
    };
    open_fixture::answerBox(harness, boxes, IDOK);
    ASSERT_NO_FATAL_FAILURE(start("cast\\balik.lnp"));
    expectOpened();

    // A plain document opens without a word (a box would fail the test as a loop unanswered).
    openFromDialog(scratch.windows("ukazka.lcn"));
    ASSERT_EQ(shownDocument(), scratch.windows("ukazka.lcn"));
    boxes.clear();
    open_fixture::answerBox(harness, boxes, IDOK);
    openFromDialog(package);
    expectOpened();
    end();
    EXPECT_EQ(BytesOf(scratch.host("cast/balik.lnp")), before);
}

// The warning names at most ten missing documents and counts the rest: ten are all named, eleven
// name ten and count one; with none there the package is refused, naming the first ten alike.
TEST_F(ReaderPackageRefusalTest, TheWarningNamesTenMissingDocumentsAndCountsTheRest) {
    struct Bound {
        int missing;
        const char* tail;  // after the tenth name
    };
    for (const Bound& bound : {Bound{10, ""}, Bound{11, "\na dal\x9A\xED: 1"}}) {
        SCOPED_TRACE(bound.missing);
        const std::string folder = "mnoho" + std::to_string(bound.missing);
        fs::create_directories(scratch.host(folder));
        std::vector<std::string> names;
        for (int n = 0; n <= bound.missing; ++n) {
            names.push_back("d" + std::to_string(n) + ".lcn");
            fs::copy_file(scratch.host("ukazka.lcn"), scratch.host(folder + "/" + names.back()));
        }
        // The package as the reader saves it, of every document; all but the first go then.
        ListedRows rows;
        lect32::DocumentGroupHost host;
        host.showDocument = [](const std::string&) { return true; };
        host.choosePackageName = [&](std::string& path) {
            path = scratch.windows(folder + "\\balik.lnp");
            return true;
        };
        lect32::DocumentGroup writer(host, rows);
        for (size_t n = 1; n < names.size(); ++n) {
            ASSERT_EQ(writer.AddDocument(scratch.windows(folder + "\\" + names[n]),
                                         scratch.windows(folder + "\\" + names[0])), 1);
        }
        ASSERT_TRUE(writer.SavePackage());
        for (size_t n = 1; n < names.size(); ++n) fs::remove(scratch.host(folder + "/" + names[n]));
        boxes.clear();
        open_fixture::answerBox(harness, boxes, IDOK);
        ASSERT_NO_FATAL_FAILURE(start(folder + "\\balik.lnp"));
        ASSERT_EQ(boxes.size(), 1u);
        // The header, a blank line, a line for each of the first ten in list order, then the count.
        std::vector<std::string> lines;
        std::string text = boxes[0].text;
        for (size_t at = 0; at != std::string::npos;) {
            const size_t next = text.find('\n', at);
            lines.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
            at = next == std::string::npos ? next : next + 1;
        }
        const size_t tail = *bound.tail ? 1 : 0;
        ASSERT_EQ(lines.size(), 2 + 10 + tail) << text;
        EXPECT_EQ(lines[0], Cp("Tyto dokumenty balíčku ") + scratch.windows(folder + "\\balik.lnp") + Cp(" nebyly nalezeny:"));
        EXPECT_EQ(lines[1], "");
        for (size_t n = 1; n <= 10; ++n) {
            const std::string name = "\\" + names[n];
            const std::string& line = lines[1 + n];
            const bool named = line == names[n] ||
                               (line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0);
            EXPECT_TRUE(named) << line << " names " << names[n];
        }
        if (tail) {
            EXPECT_EQ("\n" + lines.back(), bound.tail);
        }
        end();
    }
}

}  // namespace
