// What the navigation kernel's tests share: documents the document writer builds, opened through
// the program's own open steps into a linked set of the test's own; a page window that records
// what it is asked and answers as LCNPAGE does (a page already shown is not shown again; a
// document opening empties it); popups that record; a main window that records the commands it
// gets; and a spy on every checked open.
#ifndef LECT32_TESTS_NAVIGATE_NAVIGATION_FIXTURE_H
#define LECT32_TESTS_NAVIGATE_NAVIGATION_FIXTURE_H

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "navigate/document_open_steps.h"
#include "store/system/store_parts.h"
#include "navigate/navigation_kernel.h"
#include "navigate/program_objects.h"
#include "shell/command_line.h"
#include "shell/main_caption.h"
#include "shell/main_chrome.h"
#include "shell/main_window.h"
#include "shell/shell_open_steps.h"
#include "shell/view_settings.h"
#include "store/system/document_paths.h"
#include "store/records/vazazi_file.h"
#include "viewer/shell/open_fixture.h"
#include "viewer/shell/stand_in_main.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"
#include "../text/text_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

namespace navigation_fixture {

// Every open the kernel asks for, then the real one (or a refusal, for a path named in 'refused').
class SpyOpener final : public lect32::CheckedDocumentOpen {
public:
    // The spy keeps a reference to the real opener, so the fixture declares the open sequence
    // before it.
    explicit SpyOpener(lect32::CheckedDocumentOpen& real) : real_(real) {}
    int OpenDocumentChecked(const char* path, bool checkDisplay) override {
        // Paths are recorded as given, with " +display" added when a display check is asked for;
        // the tests expect no suffix, so the kernel asks without one.
        opens.push_back(std::string(path) + (checkDisplay ? " +display" : ""));
        // The key is matched exactly, so a refusal meant for a lowered path must be entered
        // lowered; a refused path never reaches the real open.
        if (refused.count(path)) return 0;
        return real_.OpenDocumentChecked(path, checkDisplay);
    }
    std::vector<std::string> opens;
    std::map<std::string, bool> refused;

private:
    lect32::CheckedDocumentOpen& real_;
};

// A page window over the open document: a page exists when member 0's record file has it (other
// members when listed in 'memberPages'); marks scroll to 'markPositions' (mark 0 to the top).
class RecordingPages final : public lect32::NavigationPages {
public:
    explicit RecordingPages(lect32::VazaziFile& document) : document_(document) {}

    bool HasWindow() const override { return window; }
    lect32::ShownPosition Shown() const override { return shown; }
    bool PageExists(int16_t page, uint8_t member) override {
        // A negative page never exists, and neither does any page while member 0's record file is
        // closed.
        if (member == 0) return page >= 0 && document_.IsOpen() && document_.HasRecord(page);
        // Only the presence of the (member, page) key counts; the mapped bool is ignored.
        return memberPages.count({member, page}) != 0;
    }
    bool ShowPage(int16_t page, uint8_t member) override {
        // Asking for the page already shown returns false and leaves no call behind, so tests see
        // only real page changes.
        if (page == shown.page && member == shown.member) return false;
        calls.push_back("show " + std::to_string(page) + " of " + std::to_string(member));
        shown = {page, member, 0};
        return true;
    }
    bool ShowContentsItem(int16_t item, uint8_t member) override {
        calls.push_back("contents " + std::to_string(item) + " of " + std::to_string(member));
        // A contents item takes the place of a page, so the page becomes -1 and the scroll goes
        // back to 0.
        shown = {-1, member, 0};
        return true;
    }
    void ClosePage() override {
        calls.push_back("close");
        shown = {};
    }
    bool ScrollToMark(uint16_t mark) override {
        calls.push_back("mark " + std::to_string(mark));
        // For a mark not listed, operator[] inserts it with 0, which scrolls to the top.
        shown.scroll = mark == 0 ? 0 : markPositions[mark];
        return true;
    }
    void ScrollToPosition(int32_t position) override {
        calls.push_back("scroll " + std::to_string(position));
        shown.scroll = position;
    }
    void LayoutView() override { calls.push_back("layout"); }
    lect32::RelatedPages GetRelatedPages() const override { return related; }

    // What the open sequence's page step does to the chrome's window.
    void Empty() { shown = {}; }

    bool window = true;
    lect32::ShownPosition shown;
    std::vector<std::string> calls;
    std::map<uint16_t, int32_t> markPositions;
    std::map<std::pair<uint8_t, int16_t>, bool> memberPages;
    lect32::RelatedPages related;

private:
    lect32::VazaziFile& document_;
};

class RecordingPopups final : public lect32::NavigationPopups {
public:
    bool CloseAll() override {
        calls.push_back("close all");
        // CloseAll reports whether any popup was open, and CloseTop returns false once the count
        // reaches zero.
        const bool was = open > 0;
        open = 0;
        return was;
    }
    bool CloseTop() override {
        calls.push_back("close top");
        if (open == 0) return false;
        --open;
        return true;
    }
    bool Open(int16_t page, uint8_t member, uint16_t mark, const RECT* anchor) override {
        calls.push_back("open " + std::to_string(page) + " of " + std::to_string(member) + " at " + std::to_string(mark) +
                        (anchor ? " anchored" : ""));
        // The anchor is copied only when one is given; otherwise the anchor from an earlier open
        // stays.
        if (anchor) this->anchor = *anchor;
        ++open;
        return true;
    }
    int open = 0;
    RECT anchor{};
    std::vector<std::string> calls;
};

// The main window's messages: WM_COMMAND ids and WM_SYSCOMMAND codes.
struct MainWindowLog {
    std::vector<UINT> commands;
    std::vector<WPARAM> systemCommands;
};

inline MainWindowLog& MainLog() {
    // One log for the whole test program outlives each test, which is why the fixture's SetUp
    // empties it.
    static MainWindowLog log;
    return log;
}

inline LRESULT CALLBACK RecordingMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) MainLog().commands.push_back(LOWORD(wParam));
    if (message == WM_SYSCOMMAND) {
        // System commands are logged and answered with 0 rather than passed on, so default
        // handling such as closing the window does not happen.
        MainLog().systemCommands.push_back(wParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// alfa: pages 2 (start), 3 (home), 5 and 7 with names; its linked-file table names beta and a
//       document that is not there. beta: pages 1 (start) and 4.
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This check can leave the test skipped, which is why the derived fixture asks IsSkipped
        // after calling this SetUp.
        REQUIRE_DOCUMENT_WRITER();
        main = stand_in_main::Install("NavigationTestMain", captionDocument, RecordingMainProc);
        MainLog() = {};
        // Shell parts are shared across tests through PartsInForce, so a flag a test left set is
        // cleared here and again in TearDown.
        lect32::ShellPartsInForce().exitOnBack = false;
        lect32::InstallShellOpenSteps(sequence, objects.propertiesRecord, objects.properties,
                                      lect32::StorePartsInForce(), lect32::TextPartsInForce(), objects.fileTables,
                                      lect32::ShellPartsInForce());
        lect32::InstallNavigateOpenSteps(sequence, objects.linkedDocuments, objects.searchAreaUnion);
        // Replaces the page step of the installed steps so that it only empties the recording page
        // window, just as opening a document empties LCNPAGE.
        sequence.SetStep(lect32::OpenStep::ClosePage, [this](lect32::OpenContext&) {
            pages.Empty();
            return true;
        });
        sequence.SetStep(lect32::OpenStep::Password, [this](lect32::OpenContext& context) {
            return lect32::PasswordAllowsOpen(objects.properties, context.path, lect32::ShellPartsInForce().documentReopened,
                                              [this](const char* password) { return dialogs.ask(main, password); });
        });
        // Alfa's table names beta and chybi.lcn, and only beta is built, so following entry 1
        // meets a missing document.
        alfa = built("alfa", R"({"name": "alfa", "title": "Alfa",
            "names": {"2": "Druhá", "3": "Domů", "5": "Pátá", "7": "Sedmá"},
            "properties": {"version": 10, "startPage": 2, "contentsPage": 3},
            "fileTables": {"documents": ["\\beta.lcn", "\\chybi.lcn"]},
            "pages": [{"number": 2}, {"number": 3}, {"number": 5}, {"number": 7}]})");
        beta = built("beta", R"({"name": "beta", "title": "Beta",
            "names": {"1": "Beta jedna", "4": "Beta čtyři"},
            "properties": {"version": 10, "startPage": 1, "contentsPage": 1},
            "pages": [{"number": 1}, {"number": 4}]})");
    }
    void TearDown() override {
        lect32::ShellPartsInForce().exitOnBack = false;
        stand_in_main::Uninstall();
        lect32::StorePartsInForce().documentPath.clear();
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
        if (main) DestroyWindow(main);
    }

    std::string built(const std::string& name, const std::string& json) {
        // A writer failure is reported without stopping SetUp, and the path is returned anyway.
        if (!open_fixture::build(scratch, name, json)) ADD_FAILURE() << "the writer failed on " << name;
        return scratch.windows(name + ".lcn");
    }
    std::string openPath() const {
        char path[MAX_PATH] = {};
        objects.openDocument.GetPath(path);
        return path;
    }
    std::string caption() const { return stand_in_main::TextOf(main); }
    // The cast to unsigned char keeps tolower clear of negative char values, which it is not
    // defined for.
    static std::string lowered(std::string path) {
        for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return path;
    }
    // The history as "page@visited" (tree items "item:n"), oldest first.
    std::vector<std::string> history() {
        std::vector<std::string> entries;
        const lect32::NavigationHistory& h = kernel.History();
        for (int16_t i = 0; i < h.GetCount(); ++i) {
            const lect32::HistoryEntry& e = h.Entry(i);
            entries.push_back((e.kind == lect32::HistoryKind::TreeItem ? "item:" : "") + std::to_string(e.target) + "@" +
                              std::to_string(e.visited));
        }
        return entries;
    }
    void openAlfa() {
        // The open's own page calls and opener records are cleared, so each test sees only what
        // its navigation asked for.
        ASSERT_EQ(kernel.OpenDocument(alfa.c_str(), false, -1), 1);
        pages.calls.clear();
        opener.opens.clear();
    }

    winplat::test::Harness harness{open_fixture::smallScreen()};
    vazazi_test::ScratchFolder scratch;
    // Declaration order is construction order: the objects come before the sequence and page
    // window that use openDocument, and the spy and pages come before the kernel.
    lect32::ProgramObjects objects{lect32::StorePartsInForce(), lect32::TextPartsInForce()};
    lect32::DocumentOpenSequence sequence{objects.openDocument, lect32::StorePartsInForce(), lect32::ShellPartsInForce()};
    lect32::LinkedSetCaption captionDocument{objects.linkedDocuments};
    SpyOpener opener{sequence};
    RecordingPages pages{objects.openDocument};
    RecordingPopups popups;
    // The kernel is given the spy rather than the sequence, so every open it makes is recorded and
    // can be refused.
    lect32::NavigationKernel kernel{opener,        objects.linkedDocuments, objects.properties, objects.fileTables,
                                   pages,         lect32::StorePartsInForce(), lect32::ShellPartsInForce()};
    open_fixture::PasswordDialogModule dialogs;
    HWND main = nullptr;
    std::string alfa;
    std::string beta;
    std::vector<open_fixture::SeenBox> boxes;
};

}  // namespace navigation_fixture

#endif
