// A menu's items as a test compares them: each item's command id and text, in their order.
#ifndef LECT32_TESTS_SHELL_MENU_ITEMS_H
#define LECT32_TESTS_SHELL_MENU_ITEMS_H

#include <ostream>
#include <string>
#include <vector>

#include "winplat/user.h"

namespace menu_items {

struct Item {
    UINT id;  // 0 for a separator, 0xFFFFFFFF for a drop-down
    std::string text;
    bool operator==(const Item&) const = default;
    friend void PrintTo(const Item& item, std::ostream* out) { *out << item.id << " \"" << item.text << "\""; }
};

inline const Item kSeparator{0, ""};

inline std::vector<Item> ItemsOf(HMENU menu) {
    std::vector<Item> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[300] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.push_back({GetMenuItemID(menu, i), text});
    }
    return items;
}

}  // namespace menu_items

#endif
