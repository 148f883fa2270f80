// What the text layer keeps for one reader: the open document's fonts, colours and styles, the
// fonts made for them and the formatter that lays text out with them. The reader's context owns
// one (store/parts_in_force.h); they are made in the order below and end in the reverse one, the
// formatter and the made fonts before the document's fonts are removed from the system.
#ifndef LECT32_TEXT_TEXT_PARTS_H
#define LECT32_TEXT_TEXT_PARTS_H

#include "store/system/parts_in_force.h"
#include "text/colour_table.h"
#include "text/embedded_fonts.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/link_colours.h"
#include "text/progress_windows.h"
#include "text/style_sheet.h"
#include "text/text_formatter.h"

namespace lect32 {

struct TextParts {
    PartsInForce<TextParts> inForce{*this};
    DocumentFonts documentFonts;
    ColourTable colours;
    LinkColours linkColours;
    StyleSheet styleSheet;
    EmbeddedFonts embeddedFonts;
    FontCache textFonts{FontCache::Faces::Main};
    FontCache markerFonts{FontCache::Faces::Markers};
    TextFormatter formatter;
    // The shell's progress windows, handed in by the reader's context; null without a shell.
    ProgressWindows* progress = nullptr;
};

inline TextParts& TextPartsInForce() { return PartsInForce<TextParts>::Get(); }

}  // namespace lect32

#endif
