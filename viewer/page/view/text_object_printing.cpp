/*
 * Hands a print request for a page's text object to the text object printer in the page's
 * services, answering what that printer answers; a null or empty printer is refused with false.
 */
#include "page/view/text_object_printing.h"

#include "page/model/page.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: printing a text object");

}  // namespace

bool PrintTextObject(Page& page, uint16_t object) {
    const TextObjectPrinter* printer = page.Services().textObjectPrinter;
    if (!printer || !*printer) return refuse(false, "no printing is at hand");
    return (*printer)(page, object);
}

}  // namespace lect32
