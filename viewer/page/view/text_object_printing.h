// A page's text object printed when a button of the page asks (object command 116), by the
// reader's printer of text objects the page was handed (PageServices::textObjectPrinter). Without
// one a request is refused, and said in the debug output.
#ifndef LECT32_PAGE_TEXT_OBJECT_PRINTING_H
#define LECT32_PAGE_TEXT_OBJECT_PRINTING_H

#include <cstdint>

namespace lect32 {

class Page;

// True when the text object of the page was printed.
bool PrintTextObject(Page& page, uint16_t object);

}  // namespace lect32

#endif
