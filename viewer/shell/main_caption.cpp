/*
 * Builds the main window's caption from a caption document, a kind and an optional name, and each
 * time the caption is set it first makes the chapter bar name the same document.
 */
#include "shell/main_caption.h"

#include "shell/chapter_bar.h"
#include "shell/main_children.h"
#include "shell/main_chrome.h"
#include "shell/shell_parts.h"

namespace lect32 {

std::string MainCaptionText(const CaptionDocument* document, int kind, const char* name) {
    std::string caption = kProgramCaption;
    // A given name wins over the document, even when a document is open or none is.
    if (name) return caption + " - [" + name + "]";
    if (!document || !document->IsOpen()) return caption;
    // The path form has no brackets and ends with a trailing space.
    if (kind == kCaptionByPath) return caption + " - " + document->FirstMemberPath() + " ";
    return caption + " - [" + document->Title() + "]";
}

void SetMainCaption(const ShellParts& shell, int kind, const char* name) {
    ShowDocumentInChapterBar(shell.chrome, shell.captionDocument);
    const HWND main = shell.mainWindow;
    if (!main) return;
    const std::string caption = MainCaptionText(shell.captionDocument, kind, name);
    SendMessageA(main, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
}

void ShowDocumentInChapterBar(const MainChrome& chrome, const CaptionDocument* document) {
    const HWND bar = chrome.chapterBar;
    if (!bar) return;
    const bool open = document && document->IsOpen();
    SetChapterPath(bar, {open ? document->Title() : std::string(kNoDocumentChapter)});
}

}  // namespace lect32
