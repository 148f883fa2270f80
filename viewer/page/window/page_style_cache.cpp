/*
 * Keeps the style of the last page asked for, with each group that the page's own style leaves
 * unset filled from the document's defaults. Get reuses it while the page and variant match and no
 * objects were copied. Otherwise it loads the page off-screen. Reset makes the next call load
 * again.
 */
#include "page/window/page_style_cache.h"

#include <algorithm>

#include "page/window/offscreen_page_view.h"

namespace lect32 {

PageStyle FillFromDefaults(const PageStyle& own, const PageStyle& defaults) {
    PageStyle out = own;
    // Each group's flag in the page's own style marks that group as set: own flags holding only
    // kColourGroup keep the page's background colour and take every other listed group from the
    // defaults.
    if (!(own.flags & PageStyle::kWidthGroup)) {
        out.width = defaults.width;
        out.layoutWord = defaults.layoutWord;
        out.margins = defaults.margins;
        out.widthMode = defaults.widthMode;
    }
    if (!(own.flags & PageStyle::kColourGroup)) out.backgroundColour = defaults.backgroundColour;
    if (!(own.flags & PageStyle::kPictureGroup)) {
        out.backgroundPicture = defaults.backgroundPicture;
        out.backgroundPictureMode = defaults.backgroundPictureMode;
    }
    if (!(own.flags & PageStyle::kGroup10)) std::copy(std::begin(defaults.group10), std::end(defaults.group10), out.group10);
    if (!(own.flags & PageStyle::kGroup20)) std::copy(std::begin(defaults.group20), std::end(defaults.group20), out.group20);
    if (!(own.flags & PageStyle::kGroup40)) {
        out.group40Word = defaults.group40Word;
        out.group40Byte = defaults.group40Byte;
    }
    return out;
}

void PageStyleCache::Reset() {
    page_ = kNoPage;
    variant_ = kNoVariant;
    copied_ = 0;
}

bool PageStyleCache::Get(PageWindowHost& host, int16_t page, uint8_t variant, uint8_t document, PageStyle& out,
                         Page* target, bool keepCopied) {
    if (page == kNoPage) {
        style_ = host.DefaultStyle(document);
        page_ = kNoPage;
    } else if (page != page_ || variant != variant_ || copied_ != 0) {
        OffscreenPageView view;
        // Counts attempts, failed loads included.
        ++loads_;
        if (!view.LoadPage(host, page, document)) {
            out.SetDefaults();
            copied_ = 0;
            return false;
        }
        style_ = FillFromDefaults(view.OwnStyle(), view.DefaultStyle());
        page_ = page;
        variant_ = variant;
        copied_ = 0;
        if (target && view.GetPage().GetCount() != 0) {
            target->CopyObjectsFrom(view.GetPage(), keepCopied, 0, Page::kAllObjects, false, 0);
            copied_ = view.GetPage().GetCount();
        }
    }
    out = style_;
    return true;
}

}  // namespace lect32
