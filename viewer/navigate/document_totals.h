// Totals over the documents of a linked set, for the document information.
#ifndef LECT32_NAVIGATE_DOCUMENT_TOTALS_H
#define LECT32_NAVIGATE_DOCUMENT_TOTALS_H

#include <cstdint>

namespace lect32 {

class LinkedDocumentSet;

// The pages of every member that opens, each member opened and closed in turn; members that do
// not open count nothing.
uint32_t TotalPages(LinkedDocumentSet& set);

}  // namespace lect32

#endif
