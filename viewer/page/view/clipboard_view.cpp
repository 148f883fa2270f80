// The reader's clipboard view.
#include "page/view/clipboard_view.h"

#include "page/page_parts.h"

namespace lect32 {

RichTextObject& GetClipboardView() { return PagePartsInForce().clipboardView; }

void ClearViewForCopy() { GetClipboardView().ClearFrame(); }

}  // namespace lect32
