// The reader's four list panes: the page's keywords ("TextIndex"), its related pages ("Relation"),
// the search results ("SearchView") and the documents of a group ("LCNGroup"). Each keeps its rows
// and says what choosing one does through its hooks, so that the panes run without the reader.
#ifndef LECT32_NAVIGATE_LIST_PANES_H
#define LECT32_NAVIGATE_LIST_PANES_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "navigate/document_group.h"
#include "navigate/list_pane.h"
#include "page/layout/page_record.h"
#include "store/strings/keyed_text_list.h"

namespace winplat {
class ByteReader;
}

namespace lect32 {

inline constexpr char kSearchViewClass[] = "SearchView";
inline constexpr char kGroupPaneClass[] = "LCNGroup";

// The keyword pane: the page's keyword items; choosing one scrolls the page to its mark.
class KeywordPane final : public ListPane {
public:
    static constexpr int kIconKind = 1;
    explicit KeywordPane(TreeAppearance& appearance) : ListPane(appearance, kIconKind) {}

    // Scrolls the page shown to the mark of the key.
    std::function<void(uint16_t key)> scrollToMark;

    void LoadKeywords(const std::vector<PageKeyword>& keywords);
    // The keyword items as a page record holds them (a byte, then the list); false, with the pane
    // empty, when they are damaged.
    bool LoadTextItems(winplat::ByteReader& in);
    void Clear();

    int GetItemCount() override { return list_.GetCount(); }
    bool DeleteItem(int n) override;
    std::string GetItemText(int n) override;
    void ActivateItem(int n) override;

protected:
    uint16_t ItemKey(int n) override;

private:
    KeyedTextList list_;
};

// The related-pages pane: rows are pages (title, page, member, link number); choosing one shows it.
class PageItemPane : public ListPane {
public:
    static constexpr int kPageIconKind = 0;
    explicit PageItemPane(TreeAppearance& appearance, int iconKind = kPageIconKind) : ListPane(appearance, iconKind) {}

    struct Hooks {
        // The member a link byte of a page of 'member' leads to.
        std::function<uint8_t(uint8_t member, uint8_t link)> resolveLink;
        // Page n's title in the member's string table ("" when it has none).
        std::function<std::string(int16_t page, uint8_t member)> pageTitle;
        std::function<void(int16_t page, uint8_t member)> goToPage;
    };
    Hooks& pageHooks() { return pageHooks_; }

    void Clear();
    // The related pages as a page record holds them (format byte, count, entries) from 'in', the
    // count bounded by what 'in' holds; rows whose page has no title are left out. False when
    // the list is cut short (the pane is then empty).
    bool LoadRelations(winplat::ByteReader& in, uint8_t member);
    // The same from the page's list as it was read.
    void LoadRelations(const std::vector<PageRelation>& relations, uint8_t member);
    std::optional<PageRefEntry> Row(int n) { return n < 0 ? std::nullopt : list_.Get(static_cast<uint16_t>(n)); }

    int GetItemCount() override { return list_.GetCount(); }
    bool DeleteItem(int n) override { return n >= 0 && list_.Remove(static_cast<uint16_t>(n)); }
    std::string GetItemText(int n) override;
    void ActivateItem(int n) override;

protected:
    PageRefList& list() { return list_; }

private:
    Hooks pageHooks_;
    PageRefList list_;
};

// The search results: the pages found by title; choosing one shows it with the query marked.
class SearchViewPane final : public PageItemPane {
public:
    static constexpr int kIconKind = 2;
    explicit SearchViewPane(TreeAppearance& appearance) : PageItemPane(appearance, kIconKind) {
        endsTrackingOnFocusLoss_ = true;
    }

    // Shows a row's page (page, member) with the query's words marked.
    std::function<void(int16_t page, uint8_t member)> showHit;

    // The rows in order; false when one could not be added (the rows before it stay).
    bool AddRow(const std::string& title, int16_t page, uint8_t member);
    void Clear() { PageItemPane::Clear(); }
    // n = -1 the next row, -2 the previous one; nothing past the ends.
    void ActivateItem(int n) override;
};

// The documents of the group ("Otevřené dokumenty"); choosing one shows that document. The group
// model reaches it as its pane link; the window is made and docked by 'dock' on the first rows.
class DocumentGroupPane final : public ListPane, public DocumentGroupPaneLink {
public:
    static constexpr int kIconKind = 3;
    explicit DocumentGroupPane(TreeAppearance& appearance) : ListPane(appearance, kIconKind) {
        endsTrackingOnFocusLoss_ = true;
    }

    // Makes and docks the pane's window (attached to this pane); false when it cannot.
    std::function<bool(DocumentGroupPane& pane)> dock;
    // Takes the pane's window out of the dock and destroys it.
    std::function<void(HWND window)> undock;
    // Shows the group's document of the entry.
    std::function<void(uint16_t entry)> showEntry;

    void SetRows(const std::vector<DocumentGroupRow>& rows) override;
    void Close() override;

    int GetItemCount() override { return list_.GetCount(); }
    bool DeleteItem(int n) override { return n >= 0 && list_.DeleteString(static_cast<uint16_t>(n), 1) != 0; }
    std::string GetItemText(int n) override;
    // The group's entry of the selected row; none without a selection.
    std::optional<uint16_t> SelectedEntry();
    void ActivateItem(int n) override;

protected:
    uint16_t ItemKey(int n) override;

private:
    KeyedTextList list_;
};

struct ListPanes {
    explicit ListPanes(TreeAppearance& appearance)
        : keywords(appearance), relations(appearance), results(appearance), group(appearance) {}
    KeywordPane keywords;
    PageItemPane relations;
    SearchViewPane results;
    DocumentGroupPane group;
};

}  // namespace lect32

#endif
