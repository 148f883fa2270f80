#include "page/view/text_object_printing.h"

#include <utility>

#include "page/page_parts.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: printing a text object");

TextObjectPrinter& printer() { return PagePartsInForce().textObjectPrinter; }

}  // namespace

void SetTextObjectPrinter(TextObjectPrinter given) { printer() = std::move(given); }

bool PrintTextObject(Page& page, uint16_t object) {
    if (!printer()) return refuse(false, "no printing is at hand");
    return printer()(page, object);
}

}  // namespace lect32
