/*
 * Serves a page window and its view with the open record file's pages, page names and properties,
 * switching linked members around each read. Every read goes through inMember, which activates the
 * requested member through 'activation', runs the read and restores the member that was active
 * before. ReadPage splits a page record into the window's parts and keeps its keyword and relation
 * lists in lastRead_. Page windows are listed in creation order, so the last one listed is
 * current. Each empty hook falls back to a single-document answer. DocumentPageParams wires a
 * reader's parts into the params a page window is made with.
 */
#include "page/window/document_pages.h"

#include <utility>

#include "page/page_parts.h"
#include "page/model/document_properties.h"
#include "page/layout/document_view.h"
#include "page/view/popup_stack.h"
#include "page/layout/table_object_row.h"
#include "page/view/text_object_frame.h"
#include "store/containers/mem_reader.h"
#include "store/records/vazazi_file.h"
#include "text/colour_table.h"
#include "text/style_sheet.h"
#include "text/text_parts.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: document pages");

// The id list at the end of the properties record is the program's own business, not the pages'.
class IgnoredIds final : public PropertiesIdList {
public:
    // Each member does nothing, so the id list is neither kept nor written by these pages.
    void Load(MemReader&) override {}
    void Save(MemWriter&) const override {}
    void Clear() override {}
};

// Builds the prefix of refusal messages, for example "page 7" for page 7.
std::string pageText(int16_t page) { return "page " + std::to_string(page); }

}  // namespace

DocumentPages::DocumentPages(VazaziFile& document) : document_(document), names_(document) {}

DocumentPages::~DocumentPages() = default;

bool DocumentPages::inMember(uint8_t document, const std::function<bool()>& read) const {
    // 255 reads in whichever member is active, with no switch.
    if (document == kActiveMember) return read();
    const DocumentActivation& switcher = activation;
    if (!switcher.active || !switcher.activate) {
        // Nothing above has set up the linked documents: the open document is the one opened.
        if (document != 0) return refuse(false, "another member of the linked documents cannot be reached");
        return read();
    }
    // Members are cast to int8_t for the switch, and no switch is made when the member is already
    // active.
    const int8_t previous = switcher.active();
    const auto member = static_cast<int8_t>(document);
    if (previous == member) return read();
    switcher.activate(member);
    // Reading active() back confirms that the switch took; if it did not, the read is refused
    // without running.
    if (switcher.active() != member) return refuse(false, "the member cannot be made the active document");
    const bool done = read();
    // The previous member is restored whatever 'read' answered.
    switcher.activate(previous);
    return done;
}

bool DocumentPages::readRecord(int16_t page, PageRecordParts& parts) {
    if (!document_.IsOpen()) return refuse(false, "no document is open");
    MemReader record;
    // Any answer other than 1 counts as a missing record.
    if (document_.ReadRecord(kPageTable, page, record) != 1)
        return refuse(false, pageText(page) + " has no record that can be read");
    if (!SplitPageRecord({record.data(), record.size()}, parts)) return refuse(false, pageText(page) + " is damaged");
    return true;
}

std::string DocumentPages::nameOf(int16_t page) const {
    char name[DocStringTable::kBufferSize] = {};
    const int length = names_.ReadString(page, name);
    return std::string(name, static_cast<size_t>(length));
}

void DocumentPages::readProperties(DocumentProperties& properties) const {
    IgnoredIds ids;
    properties.Read(document_, document_.formatVersion(), ids);
}

bool DocumentPages::ReadPageRecord(int16_t page, uint8_t document, PageRecordParts& parts) {
    return inMember(document, [&] { return readRecord(page, parts); });
}

bool DocumentPages::ReadPage(int16_t page, uint8_t document, PageContent& out) {
    PageRecordParts parts;
    std::string name;
    // The name is read inside the same switch as the record, so both come from the same member.
    const bool read = inMember(document, [&] {
        if (!readRecord(page, parts)) return false;
        name = nameOf(page);
        return true;
    });
    // On failure 'out' and lastRead_ are left untouched, so lastRead_ still holds the page read
    // before.
    if (!read) return false;
    out.name = std::move(name);
    out.style = parts.style;
    out.content = std::move(parts.content);
    out.lists = PageLists{parts.keywords, parts.relations};
    lastRead_ = LastReadPage{page, document, std::move(parts.keywords), std::move(parts.relations)};
    return true;
}

PageStyle DocumentPages::DefaultStyle(uint8_t document) {
    DocumentProperties properties;
    // The lambda always answers true, so an unreachable member leaves the properties default-built
    // and their PageDefaults are returned.
    inMember(document, [&] {
        readProperties(properties);
        return true;
    });
    return properties.PageDefaults;
}

bool DocumentPages::CopyAllowed(uint8_t document) {
    DocumentProperties properties;
    const bool read = inMember(document, [&] {
        readProperties(properties);
        return true;
    });
    // Copying is allowed only when the member was reached and its AllowCopy is nonzero; an
    // unreachable member forbids it.
    return read && properties.AllowCopy != 0;
}

uint8_t DocumentPages::ResolveMember(uint8_t document, uint8_t link) {
    // With no hook, the link resolves to the document itself, as it would for a single document.
    return hooks.resolveMember ? hooks.resolveMember(document, link) : document;
}

uint8_t DocumentPages::ResolveLink(uint8_t source, uint8_t linkNumber) const {
    // This asks the same hook as ResolveMember, so both answers always agree.
    return hooks.resolveMember ? hooks.resolveMember(source, linkNumber) : source;
}

void DocumentPages::ActivateDocument(uint8_t document) {
    const DocumentActivation& switcher = activation;
    const auto member = static_cast<int8_t>(document);
    // 255 never switches, and neither does a missing switch; the hook hears of the member either
    // way, after any switch.
    if (document != kActiveMember && switcher.active && switcher.activate && switcher.active() != member)
        switcher.activate(member);
    if (hooks.documentActivated) hooks.documentActivated(document);
}

void DocumentPages::PageWindowCreated(PageWindow& window) {
    // Appending makes the new window the current one before the hook is told.
    windows_.push_back(&window);
    if (hooks.windowCreated) hooks.windowCreated(window);
}

void DocumentPages::PageWindowDestroyed(PageWindow& window) {
    // Erasing removes every entry for the window, so the one made before it becomes current again.
    std::erase(windows_, &window);
    if (hooks.windowDestroyed) hooks.windowDestroyed(window);
}

// A null popup stack counts as no popup open.
bool DocumentPages::PopupOpen() const { return popups && popups->GetCount() > 0; }

uint8_t DocumentPages::TopPopupMember() const { return popups ? popups->GetTopMember() : PopupStack::kNoDocument; }

uint8_t DocumentPages::CurrentDocument() const {
    const PageWindow* current = CurrentWindow();
    return current ? current->Document() : 0;
}

std::string DocumentPages::PageName(uint8_t document, int16_t page) const {
    std::string name;
    // An unreachable member leaves the name empty.
    inMember(document, [&] {
        name = nameOf(page);
        return true;
    });
    return name;
}

void DocumentPages::HistoryBack() {
    if (hooks.historyBack) hooks.historyBack();
}

void DocumentPages::MakeCurrentPane(HWND view) {
    if (hooks.currentPane) hooks.currentPane(view);
}

PageWindowParams DocumentPageParams(DocumentPages& pages, TextParts& text, PageParts& parts) {
    const ColourTable* colours = &text.colours;
    const StyleSheet* styles = &text.styleSheet;
    PageWindowParams params;
    params.host = &pages;
    params.input = &pages;
    // Pictures, the picture cache, media and painter: the open document's and the reader's.
    params.view = ViewServices{styles, colours, TableObjectReader(colours, {}, &text, &parts.tables), &text};
    params.page.store = &parts.store;
    params.page.sounds = &parts.soundPlayer;
    params.page.cursors = &parts.cursors;
    params.page.tempFiles = &parts.tempFiles;
    params.page.popups = &parts.popups;
    params.page.clipboardView = &parts.clipboardView;
    params.page.activation = &pages.activation;
    params.page.tips = &pages.tips;
    params.page.navigation = &parts.store.navigationRequests;
    params.page.objectSounds = &parts.objectSoundSource;
    params.page.textObjectPrinter = &parts.textObjectPrinter;
    params.page.linkStep = &parts.linkStep;
    params.page.timedTicks = &parts.timedTicks;
    params.page.embeddedFiles = &parts.embeddedFiles;
    // The frame maker is made last because MakeTextObjectFrames copies params.page and
    // params.view. Its copies hold every field set above, but an empty makeFrame.
    params.page.makeFrame = MakeTextObjectFrames(params.page, params.view);
    params.banner = BannerServices{styles, colours, &text, &parts.bannerClosingQuery};
    return params;
}

}  // namespace lect32
