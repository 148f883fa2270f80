// The stores the page machinery keeps, each one segmented text store named for what it holds: a
// page's row records and texts, and a view's per-row lists. (The contents tree keeps its items in
// a store of its own, store/containers/block_item_store.h.)
#ifndef LECT32_TEXT_ITEM_LISTS_H
#define LECT32_TEXT_ITEM_LISTS_H

#include "text/text_store.h"

namespace lect32 {

class PageItemList : public TextStore {};

class ViewItemList : public TextStore {};

}  // namespace lect32

#endif
