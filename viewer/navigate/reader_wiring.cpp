#include "navigate/reader_wiring.h"
#include "navigate/list_pane_wiring.h"
#include "navigate/tree_pane.h"

#include <cstdint>
#include <string>

#include "navigate/command_targets.h"
#include "navigate/document_external_links.h"
#include "shell/codec_installation.h"
#include "shell/pane_focus_ring.h"
#include "shell/splash_screen.h"
#include "navigate/document_open_steps.h"
#include "navigate/first_document.h"
#include "navigate/main_commands.h"
#include "navigate/navigate_parts.h"
#include "navigate/reader_search.h"
#include "navigate/navigation_command_targets.h"
#include "navigate/navigation_kernel.h"
#include "navigate/navigation_messages.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "navigate/program_printing.h"
#include "navigate/stacked_popups.h"
#include "text/text_parts.h"
#include "page/view/document_pages.h"
#include "page/view/document_view.h"
#include "page/media/embedded_files.h"
#include "page/objects/object_sounds.h"
#include "page/window/page_tips.h"
#include "page/window/page_window.h"
#include "page/popups/popup_stack.h"
#include "page/popups/popup_window.h"
#include "page/media/sound_player.h"
#include "page/printing/text_object_printing.h"
#include "shell/command_line.h"
#include "shell/navigation_window.h"
#include "shell/reader_services.h"
#include "shell/recent_documents.h"
#include "shell/shown_page_window.h"
#include "shell/tool_tip.h"
#include "shell/window_classes.h"
#include "text/embedded_fonts.h"
#include "winplat/module.h"

namespace lect32 {
namespace {

ProgramGroup& Group() { return NavigatePartsInForce().documentGroup; }

std::string FirstMemberPath() {
    char path[MAX_PATH] = {};
    if (!Program().openDocument.IsOpen()) return {};
    Program().linkedDocuments.GetMemberPath(0, path);
    return path;
}

// What the open commands ask of the rest of the reader: the document group, the recent list and
// the command states.
class ReaderOpenParts final : public OpenCommandParts {
public:
    bool OfferGroupSave() override { return Group().OfferSave(); }
    bool OpenPackage(const std::string& path) override { return Group().OpenPackage(path); }
    void EmptyGroup() override { Group().group().Clear(); }
    std::string PackagePath() const override { return Group().group().GetPackageName(); }
    std::string DocumentPath() const override { return FirstMemberPath(); }
    void RememberRecent(const std::string& path) override { AddRecentDocument(path.c_str()); }
    void UpdateCommandStates() override {
        if (Services().updateCommandStates) Services().updateCommandStates();
    }
};

// The switch carries members signed, as a view's document slot does; the set takes them as bytes.
int8_t ActiveMember() {
    return static_cast<int8_t>(Program().linkedDocuments.GetActiveMember());
}

void ActivateMember(int8_t member) {
    // A member that does not open leaves the previous one active; the page layer sees that in
    // ActiveMember and refuses the read.
    Program().linkedDocuments.Activate(static_cast<uint8_t>(member));
}

// The page layer reads and paints a page of another member of the linked set only with that
// member the active document, since the styles, colours and fonts its rows name are that
// member's: this is its one way to the program's set.
void WireDocumentActivation(DocumentPages& pages) {
    pages.activation = {ActiveMember, ActivateMember};
}

// Every window that shows a page's content answers the tool tip, like the tool bar and the
// chapter bar: the tip watches it while it lives and its mouse moves start the tip's timer.
void WirePageTips(DocumentPages& pages) {
    pages.tips = {ToolTipWatchWindow, ToolTipForgetWindow, [](HWND) { ToolTipStartTimer(); }};
}

// What the pages ask of the linked set: a link number means something only in the member whose
// page holds it, and with more than one member a page number alone no longer names a page (the
// page-name tips stay off then).
void WireLinkedMembers(DocumentPages& pages) {
    pages.hooks.resolveMember = [](uint8_t document, uint8_t link) {
        return Program().linkedDocuments.ResolveLink(document, link);
    };
    pages.hooks.memberCount = [] { return size_t{Program().linkedDocuments.GetMemberCount()}; };
    // The copy and print permissions the commands offer are the active member's.
    pages.hooks.documentActivated = [](uint8_t) { UpdateCommandStates(); };
}

HWND CreateReaderPageWindow(NavigateParts& parts, HWND main) {
    DocumentPages& pages = parts.documentPages;
    pages.SetMainWindow(main);
    pages.hooks.windowCreated = [](PageWindow& window) {
        ProgramPageWindows().Push(window.Window());
        SetShownPageWindow(&window);
    };
    pages.hooks.windowDestroyed = [](PageWindow& window) {
        ProgramPageWindows().Remove(window.Window());
        ForgetShownPageWindow(window);
        // A popup's page going leaves the page below it shown.
        if (PageWindow* current = PageWindowList::PageWindowOf(ProgramPageWindows().GetCurrent());
            current && current != &window)
            SetShownPageWindow(current);
    };
    pages.hooks.historyBack = [] { ProgramNavigation().GoBack(); };
    WireLinkedMembers(pages);
    PageWindowParams params = DocumentPageParams(pages, TextPartsInForce(), parts.page);
    // The popups' pages are the open document's too; only the main page window's pages are
    // looked up in the contents tree.
    parts.page.popups.SetPageParams(params);
    params.panes = &parts.treePanes;
    return CreateWindowExA(0, "LCNPAGE", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, main, nullptr,
                           GetModuleHandleA(nullptr), &params);
}

}  // namespace

void WireReader() { WireReader(NavigatePartsInForce()); }

void WireReader(NavigateParts& parts) {
    static ReaderOpenParts openParts;
    SetOpenCommandParts(&openParts);
    // Set with every wiring, not only when the open sequence is first made: the caption names
    // the program's linked set whatever was set before the reader started.
    SetCaptionDocument(&ProgramCaption());
    ReaderServices& services = Services();
    services.processCommandLine = [](const std::string& line) {
        return ProcessCommandLine(line.c_str()) != 0;
    };
    services.installCodecs = [](const std::string& line) { InstallCodecs(line); };
    services.showStartScreen = [](const std::string& line) { ShowAutorunScreen(line, 0); };
    services.endStartScreen = DestroySplashBackground;
    services.showEndScreen = [] { ShowEndScreen(); };
    services.openFirstDocument = [](const std::string& line) { return OpenFirstDocument(line.c_str()) != 0; };
    services.createNavigationWindow = [](HINSTANCE instance, HWND) {
        return CreateNavigationWindow(instance);
    };
    SetNavigationSink(&ProgramNavigationMessages());
    ProgramNavigationMessages().SetExternalLinks(&ProgramExternalLinks());
    // A pane asking to be the current one joins the focus ring then, if it is not in it yet.
    ProgramNavigationMessages().makePaneCurrent = [](HWND pane) {
        ProgramPaneRing().Insert(pane);
        ProgramPaneRing().SetCurrent(pane);
    };
    services.currentPane = [] { return ProgramPaneRing().Current(); };
    WireDocumentActivation(parts.documentPages);
    WirePageTips(parts.documentPages);
    services.createPageWindow = [&parts](HWND main) { return CreateReaderPageWindow(parts, main); };
    WireTreePane();
    WireListPanes(parts);
    SetWindowClassProcedure(PopupStack::kClassName, PopupWndProc);
    ProgramNavigation().SetPopups(&ProgramStackedPopups());
    SetTextObjectPrinter([](Page& page, uint16_t) { return PrintPageTextFrame(ProgramNavigation(), page); });
    // Navigation carries out Back, Home, the full history and the related pages, and printing;
    // the other commands' targets do nothing until the search and the rest join, and
    // their commands stay disabled.
    SetCommandTargets(&parts.navigationTargets);
    ProgramNavigation().History().onHistoryChanged = UpdateBackHomeStates;
    services.onCommand = OnMainCommand;
    // Another program's search request (WM_COPYDATA): run quietly, the pages found shown.
    services.searchRequest = [&search = parts.search](const std::string& query, DWORD flags) -> LRESULT {
        return search.SearchFor(query, flags);
    };
    services.updateCommandStates = UpdateCommandStates;
    services.enableMenuItems = EnableMenuItems;
    services.documentOpen = [] { return Program().openDocument.IsOpen(); };
    services.firstMemberPath = FirstMemberPath;
    services.removeEmbeddedFonts = [] { TextPartsInForce().embeddedFonts.Remove(); };
    services.closeSoundPlayer = [&sounds = parts.page.soundPlayer] { sounds.Close(); };
    services.deleteTempFiles = DeleteTempFiles;
    // Objects without sounds of their own play the active document's.
    SetObjectSoundSource([] {
        return ObjectSounds{Program().properties.ObjectSound1, Program().properties.ObjectSound2};
    });
}

}  // namespace lect32
