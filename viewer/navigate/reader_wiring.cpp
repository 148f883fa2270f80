#include "navigate/reader_wiring.h"

#include <string>

#include "navigate/command_targets.h"
#include "navigate/document_open_steps.h"
#include "navigate/first_document.h"
#include "navigate/main_commands.h"
#include "navigate/navigation_command_targets.h"
#include "navigate/navigation_kernel.h"
#include "navigate/navigation_messages.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "page/document_pages.h"
#include "page/page_window.h"
#include "page/sound_player.h"
#include "shell/command_line.h"
#include "shell/navigation_window.h"
#include "shell/reader_services.h"
#include "shell/recent_documents.h"
#include "shell/shown_page_window.h"
#include "text/embedded_fonts.h"
#include "winplat/module.h"

namespace lect32 {
namespace {

std::string FirstMemberPath() {
    char path[MAX_PATH] = {};
    if (!Program().openDocument.IsOpen()) return {};
    Program().linkedDocuments.GetMemberPath(0, path);
    return path;
}

// What the open commands ask of the rest of the reader: the recent list and the command states;
// the document group answers as an empty one until packages open.
class ReaderOpenParts final : public OpenCommandParts {
public:
    std::string DocumentPath() const override { return FirstMemberPath(); }
    void RememberRecent(const std::string& path) override { AddRecentDocument(path.c_str()); }
    void UpdateCommandStates() override {
        if (Services().updateCommandStates) Services().updateCommandStates();
    }
};

// The pages of the open document, for the one page window of the chrome.
DocumentPages& Pages() {
    static DocumentPages pages(Program().openDocument);
    return pages;
}

HWND CreateReaderPageWindow(HWND main) {
    DocumentPages& pages = Pages();
    pages.SetMainWindow(main);
    pages.hooks.windowCreated = [](PageWindow& window) {
        ProgramPageWindows().Push(window.Window());
        SetShownPageWindow(&window);
    };
    pages.hooks.windowDestroyed = [](PageWindow& window) {
        ProgramPageWindows().Remove(window.Window());
        ForgetShownPageWindow(window);
    };
    pages.hooks.historyBack = [] { ProgramNavigation().GoBack(); };
    PageWindowParams params = DocumentPageParams(pages);
    return CreateWindowExA(0, "LCNPAGE", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, main, nullptr,
                           GetModuleHandleA(nullptr), &params);
}

}  // namespace

void WireReader() {
    static ReaderOpenParts openParts;
    SetOpenCommandParts(&openParts);
    // The caption and the chapter bar name the program's documents (a test may have named others).
    SetCaptionDocument(&ProgramCaption());
    ReaderServices& services = Services();
    services.processCommandLine = [](const std::string& line) { return ProcessCommandLine(line.c_str()) != 0; };
    services.openFirstDocument = [](const std::string& line) { return OpenFirstDocument(line.c_str()) != 0; };
    services.createNavigationWindow = [](HINSTANCE instance, HWND) { return CreateNavigationWindow(instance); };
    SetNavigationSink(&ProgramNavigationMessages());
    services.createPageWindow = CreateReaderPageWindow;
    // Navigation carries out Back, Home, the full history and the related pages; the other
    // commands' targets do nothing until popups, printing, the search and the rest join, and
    // their commands stay disabled.
    static NavigationCommandTargets targets(ProgramNavigation());
    SetCommandTargets(&targets);
    ProgramNavigation().History().onHistoryChanged = UpdateBackHomeStates;
    services.onCommand = OnMainCommand;
    services.updateCommandStates = UpdateCommandStates;
    services.enableMenuItems = EnableMenuItems;
    services.documentOpen = [] { return Program().openDocument.IsOpen(); };
    services.firstMemberPath = FirstMemberPath;
    services.removeEmbeddedFonts = RemoveEmbeddedFonts;
    services.closeSoundPlayer = [] { GetSoundPlayer().Close(); };
}

}  // namespace lect32
