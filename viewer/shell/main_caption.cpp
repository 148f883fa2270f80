#include "shell/main_caption.h"

#include "shell/chapter_bar.h"
#include "shell/main_children.h"
#include "shell/main_chrome.h"
#include "shell/main_window.h"
#include "shell/shell_parts.h"

namespace lect32 {
namespace {

const CaptionDocument*& captionDocument() { return ShellPartsInForce().captionDocument; }

}  // namespace

void SetCaptionDocument(const CaptionDocument* document) { captionDocument() = document; }

std::string MainCaptionText(int kind, const char* name) {
    std::string caption = kProgramCaption;
    if (name) return caption + " - [" + name + "]";
    if (!captionDocument() || !captionDocument()->IsOpen()) return caption;
    if (kind == kCaptionByPath) return caption + " - " + captionDocument()->FirstMemberPath() + " ";
    return caption + " - [" + captionDocument()->Title() + "]";
}

void SetMainCaption(int kind, const char* name) {
    ShowDocumentInChapterBar(Chrome());
    const HWND main = GetMainWindow();
    if (!main) return;
    const std::string caption = MainCaptionText(kind, name);
    SendMessageA(main, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
}

void ShowDocumentInChapterBar(const MainChrome& chrome) {
    const HWND bar = chrome.chapterBar;
    if (!bar) return;
    const bool open = captionDocument() && captionDocument()->IsOpen();
    SetChapterPath(bar, {open ? captionDocument()->Title() : std::string(kNoDocumentChapter)});
}

}  // namespace lect32
