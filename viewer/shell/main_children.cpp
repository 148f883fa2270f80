/*
 * Creates the main window's children in a fixed order and records each handle in the shell's
 * chrome set. A missing chapter bar, side dock, splitter or tool bar fails the whole creation and
 * is logged through the refuser; a missing pane or page window is only skipped or logged. Panes
 * come from the services' maker when there is one and are plain child windows otherwise; the page
 * window exists only when the services supply a maker.
 */
#include "shell/main_children.h"

#include <cstring>

#include "shell/caption_bar.h"
#include "shell/chapter_bar.h"
#include "shell/main_chrome.h"
#include "shell/main_window.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/side_dock.h"
#include "shell/splitter.h"
#include "shell/tool_bar.h"
#include "shell/tool_tip.h"
#include "shell/window_classes.h"
#include "shell/chrome_texts.h"
#include "store/strings/language_text_list.h"
#include "store/system/store_parts.h"
#include "text/colour_table.h"
#include "text/font_faces.h"
#include "text/style_sheet.h"
#include "winplat/memory.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "text/text_parts.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: main window children");

// The chapter bar's first item: a movable zero-filled block holding the text, which the bar owns
// from then on.
void GiveFirstChapter(HWND bar, const char* text) {
    const size_t length = std::strlen(text);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 1);
    if (!block) return refuse.log("no memory for the chapter bar's first item");
    // Only the text's bytes are copied: the block is one byte longer than the text and
    // zero-filled, so its terminator is already in place.
    std::memcpy(GlobalLock(block), text, length);
    GlobalUnlock(block);
    SendMessageA(bar, kChapterPathMessage, 1, reinterpret_cast<LPARAM>(block));
}

// The pane's title is text 'titleText' of the reader's language (a shell without a store: the
// program's own).
HWND MakePane(const ShellParts& shell, HWND main, const char* className, int titleText) {
    const ReaderServices& services = shell.services;
    LanguageTextList* texts = shell.store ? &shell.store->languageTexts : nullptr;
    const std::string text = TextById(texts, static_cast<UINT>(titleText));
    // 'title' points into 'text', which lives until this function returns, so both makers below
    // get a valid string.
    const char* title = text.c_str();
    if (services.createPane) return services.createPane(main, className, title);
    // Without a pane maker the pane is a visible child of zero size at the origin, made with the
    // executable's instance.
    return CreateWindowExA(0, className, title, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, main, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

HWND MakePageWindow(const ReaderServices& services, HWND main) {
    return services.createPageWindow ? services.createPageWindow(main) : nullptr;
}

}  // namespace

bool CreateMainChildren(ShellParts& shell, HWND main) {
    MainChrome& chrome = shell.chrome;
    const ReaderServices& services = shell.services;
    chrome.main = main;
    SetMainWindow(shell, main);
    SetUpCaptionMenuBar(main, kMainMenuId);
    // A null tool tip does not fail the creation.
    chrome.toolTip = CreateToolTip(main);

    chrome.chapterBar = CreateChapterBar(main);
    // On this and each later early return, the windows made so far stay recorded in the chrome
    // set.
    if (!chrome.chapterBar) return refuse(false, "the chapter bar cannot be made");
    // The bar starts out saying that no document is open.
    GiveFirstChapter(chrome.chapterBar, kNoDocumentChapter);

    chrome.dock = CreateSideDock(main);
    if (!chrome.dock) return refuse(false, "the side dock cannot be made");
    // Texts 3341, 3342 and 3340 give the panes' titles in the reader's language. A pane that
    // cannot be made stays null and is kept out of the dock below.
    chrome.textIndexPane = MakePane(shell, main, kTextIndexClass, 3341);
    chrome.relationPane = MakePane(shell, main, kRelationClass, 3342);
    chrome.treePane = MakePane(shell, main, kTreeClass, 3340);

    chrome.pageWindow = MakePageWindow(services, main);
    // The reader carries on without a page window: the splitter is then made with a null page, and
    // no page window is shown.
    if (!chrome.pageWindow) refuse.log("no page window: pages cannot be shown");

    // Panes enter the dock in this order, each with its size from main_children.h; a null pane is
    // skipped.
    if (chrome.textIndexPane) DockAddPane(chrome.dock, chrome.textIndexPane, kTextIndexPaneSize);
    if (chrome.relationPane) DockAddPane(chrome.dock, chrome.relationPane, kRelationPaneSize);
    if (chrome.treePane) DockAddPane(chrome.dock, chrome.treePane, kTreePaneSize);

    chrome.splitter = CreateSplitter(main, chrome.dock, chrome.pageWindow);
    if (!chrome.splitter) return refuse(false, "the splitter cannot be made");

    chrome.toolBar = CreateToolBar(main);
    if (!chrome.toolBar) return refuse(false, "the tool bar cannot be made");
    // The buttons and, below, the note indicator both take their images from the shell's bitmap
    // source.
    AddStandardToolbarButtons(chrome.toolBar, shell.toolBarBitmapSource);

    ToolTipWatchWindow(shell.toolTip, chrome.toolBar);
    ToolTipWatchWindow(shell.toolTip, chrome.chapterBar);
    SetStandardNoteIndicator(chrome.toolBar, shell.toolBarBitmapSource);

    // The dock, the page window and the splitter are shown only after every child exists.
    ShowWindow(chrome.dock, SW_SHOW);
    if (chrome.pageWindow) ShowWindow(chrome.pageWindow, SW_SHOW);
    ShowWindow(chrome.splitter, SW_SHOW);
    return true;
}

}  // namespace lect32
