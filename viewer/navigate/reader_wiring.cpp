#include "navigate/reader_wiring.h"
#include "navigate/list_pane_wiring.h"
#include "navigate/tree_pane.h"

#include <cstdint>
#include <memory>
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
#include "page/window/document_pages.h"
#include "page/layout/document_view.h"
#include "page/media/embedded_files.h"
#include "page/media/object_sounds.h"
#include "page/window/page_tips.h"
#include "page/window/page_window.h"
#include "page/view/popup_stack.h"
#include "page/popups/popup_window.h"
#include "page/media/sound_player.h"
#include "page/view/text_object_printing.h"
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

std::string FirstMemberPath(ProgramObjects& program) {
    char path[MAX_PATH] = {};
    if (!program.openDocument.IsOpen()) return {};
    program.linkedDocuments.GetMemberPath(0, path);
    return path;
}

// What the open commands ask of the rest of the reader: its document group, the recent list and
// the command states.
class ReaderOpenParts final : public OpenCommandParts {
public:
    ReaderOpenParts(NavigateParts& reader, ReaderServices& services) : reader_(reader), services_(services) {}
    bool OfferGroupSave() override { return reader_.documentGroup.OfferSave(); }
    bool OpenPackage(const std::string& path) override { return reader_.documentGroup.OpenPackage(path); }
    void EmptyGroup() override { reader_.documentGroup.group().Clear(); }
    std::string PackagePath() const override { return reader_.documentGroup.group().GetPackageName(); }
    std::string DocumentPath() const override { return FirstMemberPath(reader_.program); }
    void RememberRecent(const std::string& path) override { AddRecentDocument(reader_.shell.mainWindow, path.c_str()); }
    void UpdateCommandStates() override {
        if (services_.updateCommandStates) services_.updateCommandStates();
    }

private:
    NavigateParts& reader_;
    ReaderServices& services_;
};

// The page layer reads and paints a page of another member of the linked set only with that
// member the active document, since the styles, colours and fonts its rows name are that
// member's: this is its one way to the reader's set. The switch carries members signed, as a
// view's document slot does; the set takes them as bytes. A member that does not open leaves the
// previous one active; the page layer sees that in the active member and refuses the read.
void WireDocumentActivation(DocumentPages& pages, LinkedDocumentSet& set) {
    pages.activation = {[&set] { return static_cast<int8_t>(set.GetActiveMember()); },
                        [&set](int8_t member) { set.Activate(static_cast<uint8_t>(member)); }};
}

// Every window that shows a page's content answers the tool tip, like the tool bar and the
// chapter bar: the tip of the same reader watches it while it lives and its mouse moves start the
// tip's timer.
void WirePageTips(DocumentPages& pages, ToolTipState& tip) {
    pages.tips = {[&tip](HWND window) { ToolTipWatchWindow(tip, window); },
                  [&tip](HWND window) { ToolTipForgetWindow(tip, window); }, [&tip](HWND) { ToolTipStartTimer(tip); }};
}

// What the pages ask of the linked set: a link number means something only in the member whose
// page holds it, and with more than one member a page number alone no longer names a page (the
// page-name tips stay off then).
void WireLinkedMembers(NavigateParts& parts) {
    DocumentPages& pages = parts.documentPages;
    LinkedDocumentSet& set = parts.program.linkedDocuments;
    pages.hooks.resolveMember = [&set](uint8_t document, uint8_t link) { return set.ResolveLink(document, link); };
    pages.hooks.memberCount = [&set] { return size_t{set.GetMemberCount()}; };
    // The copy and print permissions the commands offer are the active member's.
    pages.hooks.documentActivated = [&parts](uint8_t) { UpdateCommandStates(parts); };
}

// Before any document brings its own, pages are drawn with the built-in styles, colours and
// faces: an empty page is then white, not whatever an empty colour table gives.
HWND CreateReaderPageWindow(NavigateParts& parts, HWND main) {
    TextParts& text = parts.text;
    if (text.styleSheet.CountStyles() == 0)
        BuildDefaultStyleSheet(text.colours, text.documentFonts, text.styleSheet);
    DocumentPages& pages = parts.documentPages;
    pages.SetMainWindow(main);
    pages.hooks.windowCreated = [&list = parts.pageWindows, &shell = parts.shell](PageWindow& window) {
        list.Push(window.Window());
        SetShownPageWindow(shell, &window);
    };
    pages.hooks.windowDestroyed = [&list = parts.pageWindows, &shell = parts.shell](PageWindow& window) {
        list.Remove(window.Window());
        ForgetShownPageWindow(shell, window);
        // A popup's page going leaves the page below it shown.
        if (PageWindow* current = PageWindowList::PageWindowOf(list.GetCurrent());
            current && current != &window)
            SetShownPageWindow(shell, current);
    };
    pages.hooks.historyBack = [&navigation = parts.navigation] { navigation.GoBack(); };
    WireLinkedMembers(parts);
    PageWindowParams params = DocumentPageParams(pages, parts.text, parts.page);
    // The popups' pages are the open document's too; only the main page window's pages are
    // looked up in the contents tree.
    parts.page.popups.SetPageParams(params);
    params.panes = &parts.treePanes;
    return CreateWindowExA(0, "LCNPAGE", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, main, nullptr,
                           GetModuleHandleA(nullptr), &params);
}

}  // namespace

void WireReader(NavigateParts& parts, ReaderServices& services) {
    parts.readerOpenParts = std::make_unique<ReaderOpenParts>(parts, services);
    parts.openCommandParts = parts.readerOpenParts.get();
    // Set with every wiring, not only when the open sequence is first made: the caption names
    // the program's linked set whatever was set before the reader started.
    parts.shell.captionDocument = &parts.caption;
    services.processCommandLine = [&store = parts.store, &shell = parts.shell](const std::string& line) {
        return ProcessCommandLine(line.c_str(), store, shell) != 0;
    };
    services.installCodecs = [&store = parts.store](const std::string& line) { InstallCodecs(store, line); };
    services.showStartScreen = [&splash = parts.shell.splash, &files = parts.page.embeddedFiles](const std::string& line) {
        ShowAutorunScreen(splash, line, 0, files);
    };
    services.endStartScreen = [&splash = parts.shell.splash] { DestroySplashBackground(splash); };
    services.showEndScreen = [&splash = parts.shell.splash, &files = parts.page.embeddedFiles] {
        ShowEndScreen(splash, files);
    };
    services.openFirstDocument = [&parts](const std::string& line) { return OpenFirstDocument(line.c_str(), parts) != 0; };
    services.createNavigationWindow = [&parts](HINSTANCE instance, HWND) {
        return CreateNavigationWindow(instance, parts.store.navigationRequests, parts.shell.navigationSink);
    };
    parts.shell.navigationSink = &parts.navigationMessages;
    parts.navigationMessages.SetExternalLinks(&parts.externalLinks);
    // A pane asking to be the current one joins the focus ring then, if it is not in it yet.
    parts.navigationMessages.makePaneCurrent = [&ring = parts.shell.paneRing](HWND pane) {
        ring.Insert(pane);
        ring.SetCurrent(pane);
    };
    services.currentPane = [&ring = parts.shell.paneRing] { return ring.Current(); };
    WireDocumentActivation(parts.documentPages, parts.program.linkedDocuments);
    WirePageTips(parts.documentPages, parts.shell.toolTip);
    services.createPageWindow = [&parts](HWND main) { return CreateReaderPageWindow(parts, main); };
    WireTreePane(parts, services);
    WireListPanes(parts);
    parts.shell.windowClassProcedures[PopupStack::kClassName] = PopupWndProc;
    parts.navigation.SetPopups(&parts.stackedPopups);
    parts.page.textObjectPrinter = [&parts](Page& page, uint16_t) { return PrintPageTextFrame(parts, page); };
    // Navigation carries out Back, Home, the full history and the related pages, and printing;
    // the other commands' targets do nothing until the search and the rest join, and
    // their commands stay disabled.
    parts.commandTargets = &parts.navigationTargets;
    parts.navigation.History().onHistoryChanged = [&parts] { UpdateBackHomeStates(parts); };
    services.onCommand = [&parts](UINT command) { OnMainCommand(parts, command); };
    // Another program's search request (WM_COPYDATA): run quietly, the pages found shown.
    services.searchRequest = [&search = parts.search](const std::string& query, DWORD flags) -> LRESULT {
        return search.SearchFor(query, flags);
    };
    services.updateCommandStates = [&parts] { UpdateCommandStates(parts); };
    services.enableMenuItems = [&parts](HMENU menu) { EnableMenuItems(parts, menu); };
    services.documentOpen = [&program = parts.program] { return program.openDocument.IsOpen(); };
    services.firstMemberPath = [&program = parts.program] { return FirstMemberPath(program); };
    services.removeEmbeddedFonts = [&fonts = parts.text.embeddedFonts] { fonts.Remove(); };
    services.closeSoundPlayer = [&sounds = parts.page.soundPlayer] { sounds.Close(); };
    services.deleteTempFiles = [&files = parts.page.embeddedFiles] { DeleteTempFiles(files); };
    // Objects without sounds of their own play the active document's.
    parts.page.objectSoundSource = [&properties = parts.program.properties] {
        return ObjectSounds{properties.ObjectSound1, properties.ObjectSound2};
    };
}

}  // namespace lect32
