// A page loaded without a window, to learn its merged page style (the style cache loads pages so).
#ifndef LECT32_PAGE_OFFSCREEN_PAGE_VIEW_H
#define LECT32_PAGE_OFFSCREEN_PAGE_VIEW_H

#include <cstdint>
#include <string>

#include "page/model/page_style.h"
#include "page/window/page_style_cache.h"
#include "page/window/page_window.h"
#include "page/view/rich_text_object.h"

namespace lect32 {

class OffscreenPageView : public RichTextObject {
public:
    using RichTextObject::RichTextObject;

    // Page 'page' of member document 'document': its name, rows and objects, own style, and the
    // style merged with the document's defaults. False when the page cannot be read or its
    // content is damaged.
    bool LoadPage(PageWindowHost& host, int16_t page, uint8_t document);

    const std::string& Name() const { return name_; }
    const PageStyle& MergedStyle() const { return merged_; }
    const PageStyle& OwnStyle() const { return own_; }
    const PageStyle& DefaultStyle() const { return defaults_; }

private:
    std::string name_;
    PageStyle merged_;
    PageStyle own_;
    PageStyle defaults_;
};

}  // namespace lect32

#endif
