// What the page window shows beside a page and asks of the parts of the reader around it: the
// contents tree (the item that targets a page, an item's target and text, the list of an item's
// children written into the page), the keyword pane and the relation pane (the page's keyword
// items and related pages as they were read with it), and the notes (told which page is shown).
//
// The page window always calls these; the reader's contents tree, panes and notes fill them in.
// Until they do, PagePanes itself answers as a reader without them: no contents item targets a
// page, only the contents page of the whole document (item -1) can be shown and it lists nothing,
// and the page's lists are kept here, as read, for the panes to take.
#ifndef LECT32_PAGE_PAGE_PANES_H
#define LECT32_PAGE_PAGE_PANES_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "page/layout/page_record.h"

namespace lect32 {

class RichTextObject;

// The keyword items and related pages of a page, as its record holds them.
struct PageLists {
    std::vector<PageKeyword> keywords;
    std::vector<PageRelation> relations;
    bool operator==(const PageLists&) const = default;
};

// Where a contents item leads: a page of a member document, or no page (the item only groups
// its children, which are then listed on a generated page).
struct ContentsTarget {
    int16_t page = -1;
    uint8_t member = 0;
};

class PagePanes {
public:
    // Item numbers of the contents tree: the contents page of member 0, and no item at all.
    static constexpr int16_t kContentsPageItem = -1;
    static constexpr int16_t kNoItem = -2;

    virtual ~PagePanes() = default;

    // ---- the contents tree
    // Selects the item that targets the page and opens its ancestors; its number, or kNoItem.
    virtual int16_t SelectItemFor(int16_t /*page*/, uint8_t /*document*/) { return kNoItem; }
    // Where the item leads; none for an item the tree does not have. The contents page of the
    // whole document leads to no page until a tree says otherwise.
    virtual std::optional<ContentsTarget> ItemTarget(int16_t item, uint8_t /*document*/) {
        if (item == kContentsPageItem) return ContentsTarget{};
        return std::nullopt;
    }
    // The item's title (cp1250); the page window names the contents page of the document itself.
    virtual std::string ItemText(int16_t /*item*/) { return {}; }
    // Writes the children of the item into the view as a list, laid out by the four contents
    // parameters of the page's style; how many it wrote.
    virtual size_t WriteContentsList(int16_t /*item*/, uint8_t /*document*/, const std::array<uint8_t, 4>& /*params*/,
                                     RichTextObject& /*view*/) {
        return 0;
    }

    // ---- the keyword and relation panes
    // The lists of the page just read; replaced by the next page's, emptied when a page closes.
    virtual void TakeLists(PageLists lists) { lists_ = std::move(lists); }
    virtual void EmptyLists() { lists_ = PageLists{}; }
    // The panes measure their rows again (a contents page was shown in the window).
    virtual void MeasureLists() {}
    virtual void ShowListTips() {}
    virtual void HideListTips() {}
    const PageLists& Lists() const { return lists_; }

    // ---- the notes
    // The page now shown, for the notes' indicator.
    virtual void PageShown(int16_t /*page*/, uint8_t /*document*/) {}

private:
    PageLists lists_;
};

}  // namespace lect32

#endif
