// The open document's pages as a page window and its view ask for them: page records read and
// taken apart, page names from the document's string table, the default page style and the copy
// permission from its properties record, and the page window list.
//
// The document is the program's open record file, the active member of the linked documents.
// Members are bytes, 255 meaning the active one. Another member is read through the document
// activation (DocumentPages::activation): it is made active for the read and the previous one made
// active again after. Without that switch only the open document can be read, as member 0 (the
// document that was opened) or 255.
//
// What only the layers above know (the linked set's link maps and size, the history, the view
// settings, the reader closing, who wants to hear of page windows and activations) comes through
// the hooks; each empty hook answers as a reader of one document would.
#ifndef LECT32_PAGE_DOCUMENT_PAGES_H
#define LECT32_PAGE_DOCUMENT_PAGES_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "page/layout/page_record.h"
#include "page/window/page_tips.h"
#include "page/window/page_window.h"
#include "page/view/rich_text_object.h"
#include "store/strings/doc_string_table.h"

namespace lect32 {

class PopupStack;

class DocumentProperties;
class VazaziFile;
struct TextParts;

struct DocumentPageHooks {
    // A page window was made (it is now the current one), or is going.
    std::function<void(PageWindow&)> windowCreated;
    std::function<void(PageWindow&)> windowDestroyed;
    // A member was made the active document for a page window (after the switch, when there is one).
    std::function<void(uint8_t member)> documentActivated;
    // The member that link number 'link' of member 'document' names; empty: the document itself.
    std::function<uint8_t(uint8_t document, uint8_t link)> resolveMember;
    // Members of the linked set; empty: one.
    std::function<size_t()> memberCount;
    std::function<void()> historyBack;
    // Whether the reader is closing; empty: never.
    std::function<bool()> closing;
    // The view settings' option byte; empty: 0.
    std::function<uint8_t()> viewOptions;
    // A page's view became the pane that takes the keys.
    std::function<void(HWND view)> currentPane;
};

// The keyword items and related pages of the page read last (the page window shows neither).
struct LastReadPage {
    int16_t page = -1;
    uint8_t document = 0;
    std::vector<PageKeyword> keywords;
    std::vector<PageRelation> relations;
};

class DocumentPages final : public PageWindowHost, public RichTextHost {
public:
    static constexpr uint8_t kActiveMember = 255;
    // Page n is numbered record n.
    static constexpr int kPageTable = 2;

    // 'document' is the program's open record file and must outlive this object.
    explicit DocumentPages(VazaziFile& document);
    ~DocumentPages() override;
    DocumentPages(const DocumentPages&) = delete;
    DocumentPages& operator=(const DocumentPages&) = delete;

    // ---- what the page window asks
    // Record 'page' of member 'document' split into the page window's parts, its name the
    // document's string 'page'; false (and the debug output says why) when the member cannot be
    // reached or the record is missing or damaged.
    bool ReadPage(int16_t page, uint8_t document, PageContent& out) override;
    // The member's default page style (its properties' defaults when it has no properties record).
    PageStyle DefaultStyle(uint8_t document) override;
    uint8_t ResolveMember(uint8_t document, uint8_t link) override;
    HWND MainWindow() override { return main_; }
    bool CopyAllowed(uint8_t document) override;
    void ActivateDocument(uint8_t document) override;
    void PageWindowCreated(PageWindow& window) override;
    void PageWindowDestroyed(PageWindow& window) override;
    bool ViewerClosing() override { return hooks.closing && hooks.closing(); }

    // ---- what the page's view asks
    // The program's popups: a link followed while one is open goes to the top popup's member.
    bool PopupOpen() const override;
    uint8_t TopPopupMember() const override;
    uint8_t ViewOptions() const override { return hooks.viewOptions ? hooks.viewOptions() : 0; }
    size_t MemberCount() const override { return hooks.memberCount ? hooks.memberCount() : 1; }
    // The member the current page window shows; 0 without one.
    uint8_t CurrentDocument() const override;
    // String 'page' of member 'document'; empty when it has none or the member cannot be reached.
    std::string PageName(uint8_t document, int16_t page) const override;
    uint8_t ResolveLink(uint8_t source, uint8_t linkNumber) const override;
    void HistoryBack() override;
    void MakeCurrentPane(HWND view) override;
    bool Closing() const override { return hooks.closing && hooks.closing(); }

    // ---- for the program around it
    // The whole record of the page: content, keyword items, related pages and own style.
    bool ReadPageRecord(int16_t page, uint8_t document, PageRecordParts& parts);
    const LastReadPage& LastRead() const { return lastRead_; }
    // The window a timed page named PageWindow::kExitPageName tells to end the program.
    void SetMainWindow(HWND window) { main_ = window; }
    // The page window made last and not yet destroyed (a popup's page goes before the page below
    // it); null when there is none.
    PageWindow* CurrentWindow() const { return windows_.empty() ? nullptr : windows_.back(); }

    DocumentPageHooks hooks;
    // The switch between the members of the reader's linked documents; the views of the windows
    // made with DocumentPageParams paint with it too.
    DocumentActivation activation;
    // The reader's tool tip, told of the windows' views.
    PageTipHooks tips;
    // The reader's popup stack, whose top popup's member counts as the one shown (null: none).
    const PopupStack* popups = nullptr;

private:
    // Runs 'read' with member 'document' the active one, the previous one active again after;
    // false when the member cannot be made active, else what 'read' answers.
    bool inMember(uint8_t document, const std::function<bool()>& read) const;
    bool readRecord(int16_t page, PageRecordParts& parts);
    std::string nameOf(int16_t page) const;
    // The active member's properties record.
    void readProperties(DocumentProperties& properties) const;

    VazaziFile& document_;
    mutable DocStringTable names_;
    HWND main_ = nullptr;
    std::vector<PageWindow*> windows_;  // in the order they were made
    LastReadPage lastRead_;
};

// What an LCNPAGE window needs to show pages of the open document: 'pages' as its host and its
// view's host, the open document's picture table and the reader's picture cache, the text parts
// 'text' (their style sheet, colours and formatter lay the pages, banners, tables and text
// frames out), its tables read for the view and its text objects shown in text frames. The
// document's tables (styles, colours, fonts, picture names) must be loaded, as opening a document
// loads them; 'pages' must outlive the windows made with the result. The pages play their sounds
// on the sound player of 'parts' and copy through its clipboard view: the page parts of the reader
// the windows belong to, which outlive them too.
struct PageParts;
PageWindowParams DocumentPageParams(DocumentPages& pages, TextParts& text, PageParts& parts);

}  // namespace lect32

#endif
