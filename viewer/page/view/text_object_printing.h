// Who prints a page's text object when a button of the page asks (object command 116): the
// reader's printing, handed in by the program around the pages once it is there. Without one a
// request is refused, and said in the debug output.
#ifndef LECT32_PAGE_TEXT_OBJECT_PRINTING_H
#define LECT32_PAGE_TEXT_OBJECT_PRINTING_H

#include <cstdint>
#include <functional>

namespace lect32 {

class Page;

// true when the text object of the page was printed.
using TextObjectPrinter = std::function<bool(Page& page, uint16_t object)>;
void SetTextObjectPrinter(TextObjectPrinter printer);
bool PrintTextObject(Page& page, uint16_t object);

}  // namespace lect32

#endif
