// The page window's questions about the contents tree, answered by the program's tree: the item
// of the page shown (selected, its path sent), where an item leads, its title, and the generated
// contents page of an item, one row per child.
#ifndef LECT32_NAVIGATE_CONTENTS_TREE_PANES_H
#define LECT32_NAVIGATE_CONTENTS_TREE_PANES_H

#include <functional>

#include "page/window/page_panes.h"

namespace lect32 {

class ContentsTree;

class ContentsTreePanes final : public PagePanes {
public:
    explicit ContentsTreePanes(ContentsTree& tree) : tree_(tree) {}

    int16_t SelectItemFor(int16_t page, uint8_t document) override;
    std::optional<ContentsTarget> ItemTarget(int16_t item, uint8_t document) override;
    std::string ItemText(int16_t item) override;
    size_t WriteContentsList(int16_t item, uint8_t document, const std::array<uint8_t, 4>& params,
                             RichTextObject& view) override;

    // The keyword and related-pages panes take the lists of each page read, and empty with it.
    void TakeLists(PageLists lists) override;
    void EmptyLists() override;
    std::function<void(const PageLists& lists)> listsTaken;
    std::function<void()> listsEmptied;

private:
    ContentsTree& tree_;
};

}  // namespace lect32

#endif
