// Pages loaded off-screen for their styles.
#include "page/window/offscreen_page_view.h"

#include "page/model/page_style_form.h"

namespace lect32 {

bool OffscreenPageView::LoadPage(PageWindowHost& host, int16_t page, uint8_t document) {
    PageContent read;
    if (!host.ReadPage(page, document, read)) return false;
    name_ = read.name;
    // Name and own style are taken before the content is parsed, so a damaged page that returns
    // false has still replaced them.
    own_ = read.style;
    winplat::ByteReader in(read.content);
    if (!DocumentView::LoadPage(in)) return false;
    defaults_ = host.DefaultStyle(document);
    merged_.SetDefaults();
    MergePageStyle(merged_, own_, defaults_);
    return true;
}

}  // namespace lect32
