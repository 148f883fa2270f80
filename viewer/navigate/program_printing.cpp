#include "navigate/program_printing.h"

#include <algorithm>

#include "navigate/navigation_kernel.h"
#include "navigate/program_objects.h"
#include "page/objects/object_text_frame.h"
#include "page/model/page.h"
#include "page/printing/print_document.h"
#include "shell/chrome_page_window.h"
#include "shell/main_chrome.h"
#include "shell/view_settings.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr size_t kTitleSize = 256;
constexpr winplat::Refuser refuse("lect32: printing");

}  // namespace

bool ProgramPrintHost::PrintAllowed() { return program_.properties.AllowPrint != 0; }

HWND ProgramPrintHost::MainWindow() { return chrome_.main; }

PageWindow* ProgramPrintHost::CurrentPageWindow() { return ChromePageWindow(chrome_); }

std::string ProgramPrintHost::JobTitle() {
    LinkedDocumentSet& set = program_.linkedDocuments;
    char title[kTitleSize] = {};
    if (VazaziFile* first = set.OpenMember(0)) first->GetTitle(title);
    set.CloseMember();
    return title;
}

int ProgramPrintHost::PageCount(uint8_t document) {
    LinkedDocumentSet& set = program_.linkedDocuments;
    const VazaziFile* member = set.OpenMember(document);
    const int count = member ? member->GetNumberedRecordCount() : 0;
    set.CloseMember();
    return count;
}

uint8_t ProgramPrintHost::MemberCount() {
    return static_cast<uint8_t>(std::min<uint16_t>(program_.linkedDocuments.GetMemberCount(), UINT8_MAX));
}

void ProgramPrintHost::ClosePopups() { navigation_.CloseAllPopups(); }

bool ProgramPrintHost::FixedResolution() {
    ViewSettings settings;
    GetViewSettings(settings);
    return (settings.switches & ViewSettings::kFixedResolution) != 0;
}

int PrintOpenDocument(NavigationKernel& navigation, ProgramObjects& program, MainChrome& chrome) {
    ProgramPrintHost host(navigation, program, chrome);
    return PrintDocument(host);
}

bool PrintPageTextFrame(NavigationKernel& navigation, ProgramObjects& program, MainChrome& chrome, Page& page) {
    ObjectTextFrame* frame = page.GetTextFrame();
    RichTextObject* view = frame ? frame->PrintableView() : nullptr;
    if (!view) return refuse(false, "the page has no text frame to print");
    ProgramPrintHost host(navigation, program, chrome);
    return PrintDocument(host, view) == 1;
}

}  // namespace lect32
