// What the search core keeps for one reader: the folding table its searches compare with, set by
// each search to the case it asks for and handed to what compares (search_folding.h). The
// reader's context owns one (store/parts_in_force.h), made after the text parts and before the
// page's, and hands it to the navigation's parts, which run the searches.
#ifndef LECT32_SEARCH_SEARCH_PARTS_H
#define LECT32_SEARCH_SEARCH_PARTS_H

#include "search/search_folding.h"
#include "store/system/parts_in_force.h"

namespace lect32 {

struct SearchParts {
    PartsInForce<SearchParts> inForce{*this};
    // One of the two tables of search_folding.h, which never change: the identity for a
    // case-sensitive search, else the lower-case table.
    const FoldingTable* folding = &LowerCaseTable();
};

}  // namespace lect32

#endif
