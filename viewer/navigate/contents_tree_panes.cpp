/*
 * Answers the page window's contents-tree questions by forwarding each one to the shared
 * ContentsTree and converting its answers into the page window's types. TakeLists and EmptyLists
 * first run the PagePanes behaviour and then call the optional listsTaken or listsEmptied
 * callback, so observers only see the lists after the base class has handled them.
 */
#include "navigate/contents_tree_panes.h"

#include "navigate/contents_tree.h"
#include "page/view/rich_text_object.h"
#include "text/text_store.h"

namespace lect32 {

int16_t ContentsTreePanes::SelectItemFor(int16_t page, uint8_t document) {
    const uint16_t item = tree_.SelectPageItem(page, document, true);
    // The tree's own "no item" value becomes kNoItem. Any other item index is narrowed to int16_t.
    return item == ContentsTree::kNoPageItem ? kNoItem : static_cast<int16_t>(item);
}

std::optional<ContentsTarget> ContentsTreePanes::ItemTarget(int16_t item, uint8_t /*document*/) {
    TreeItemTarget target;
    if (!tree_.Target(item, target)) return std::nullopt;
    return ContentsTarget{target.page, target.member};
}

void ContentsTreePanes::TakeLists(PageLists lists) {
    PagePanes::TakeLists(std::move(lists));
    // Lists() is read after the base call, so the callback gets the lists as stored rather than
    // the moved-from argument.
    if (listsTaken) listsTaken(Lists());
}

void ContentsTreePanes::EmptyLists() {
    PagePanes::EmptyLists();
    if (listsEmptied) listsEmptied();
}

std::string ContentsTreePanes::ItemText(int16_t item) { return tree_.GetItemText(item); }

// Each child a paragraph of its own, in the plain row format: the child list carries its level's
// character format in its text.
size_t ContentsTreePanes::WriteContentsList(int16_t item, uint8_t document, const std::array<uint8_t, 4>& /*params*/,
                                            RichTextObject& view) {
    TextStore text;
    const int written = tree_.WriteChildList(text, item, document);
    // Every row is appended with the same all-zero header. The row's formatting travels in its
    // text bytes.
    const std::array<uint8_t, RowRecord::kHeaderSize> record{};
    size_t rows = 0;
    for (uint16_t n = 0; n < text.GetItemCount(); ++n) {
        const std::string bytes = text.CopyItem(n);
        const std::span<const uint8_t> row(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (view.AppendRow(record, row)) ++rows;
    }
    // If the tree's write reports failure, the count is 0, even though rows already appended to
    // the view stay there.
    return written < 0 ? 0 : rows;
}

}  // namespace lect32
