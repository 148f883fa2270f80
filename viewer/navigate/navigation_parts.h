// What the navigation kernel acts on besides documents: the current page window, the hypertext
// popups over it and the contents tree. Each is an interface so that the parts the reader does
// not have yet are simply absent (the kernel then says why it does nothing) and tests can stand
// in recorders.
#ifndef LECT32_NAVIGATE_NAVIGATION_PARTS_H
#define LECT32_NAVIGATE_NAVIGATION_PARTS_H

#include <cstdint>
#include <string>

#include "page/window/page_window.h"
#include "winplat/types.h"

namespace lect32 {

// Where the current page window is: its page (-1 when none is shown), the member document of
// that page and the view's scroll position.
struct ShownPosition {
    int16_t page = -1;
    uint8_t member = 0;
    int32_t scroll = 0;
};

// The current page window.
class NavigationPages {
public:
    virtual ~NavigationPages() = default;
    // Whether there is a current page window at all.
    virtual bool HasWindow() const = 0;
    virtual ShownPosition Shown() const = 0;
    // Whether member 'member' of the linked set has page 'page'.
    virtual bool PageExists(int16_t page, uint8_t member) = 0;
    // Shows the page; false when it is not shown, also when it is the page shown already.
    virtual bool ShowPage(int16_t page, uint8_t member) = 0;
    // The generated contents page of a tree item (-1: the contents page "Obsah"); false when it
    // is not shown.
    virtual bool ShowContentsItem(int16_t item, uint8_t member) = 0;
    // Empties the window: no page of any document.
    virtual void ClosePage() = 0;
    // Scrolls to the row that carries mark 'mark' (0: the top); false when no row carries it.
    virtual bool ScrollToMark(uint16_t mark) = 0;
    virtual void ScrollToPosition(int32_t position) = 0;
    // Lays the page out again (before a saved position is scrolled to).
    virtual void LayoutView() = 0;
    virtual RelatedPages GetRelatedPages() const = 0;
};

// The hypertext popups over the page window.
class NavigationPopups {
public:
    virtual ~NavigationPopups() = default;
    // Closes every popup; true when one was open.
    virtual bool CloseAll() = 0;
    // Closes the popup on top; true when one was closed.
    virtual bool CloseTop() = 0;
    // Opens the page in a popup and scrolls it to the mark; 'anchor' is the screen rectangle it
    // is placed by (null: by the mouse pointer). True when it opened.
    virtual bool Open(int16_t page, uint8_t member, uint16_t mark, const RECT* anchor) = 0;
};

// What a contents-tree item leads to: a page of a member, or (page -1) its generated contents
// page.
struct TreeItemTarget {
    int16_t page = -1;
    uint8_t member = 0;
};

// The contents tree, as far as navigation asks it.
class NavigationTree {
public:
    static constexpr int16_t kNoItem = -2;
    static constexpr int16_t kContentsPage = -1;  // the item that stands for the contents page
    virtual ~NavigationTree() = default;
    // False for an item the tree does not have; item -1 is the contents page of member 0.
    virtual bool Target(int16_t item, TreeItemTarget& target) = 0;
    // Selects the item in the tree window.
    virtual void Select(int16_t item) = 0;
    // The ancestor of the item selected now whose level is 'level' (top-level items are level 1,
    // the selected item its own ancestor at its level); kNoItem when there is none.
    virtual int16_t SelectedAncestor(uint16_t level) = 0;
    // The item's text as the tree shows it.
    virtual std::string ItemText(int16_t item) = 0;
};

}  // namespace lect32

#endif
