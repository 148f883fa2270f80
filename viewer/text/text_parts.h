// What the text layer keeps for one reader: the open document's fonts, colours and styles, the
// fonts made for them and the formatter that lays text out with them. The reader's context owns
// one (store/parts_in_force.h); they are made in the order below and end in the reverse one, the
// formatter and the made fonts before the document's fonts are removed from the system. The parts
// reach each other through this struct, and a view is handed the struct it lays out and paints
// with (page/layout/document_view.h, ViewServices::text), so two views with two sets of parts (a
// preview, a pop-up of another document) each keep their own. Every object that lays out or paints
// text is handed its parts (or their settings) when it is made, and a free function takes them as
// a parameter: nothing in the reader asks which parts are in force (tools/layering refuses it).
#ifndef LECT32_TEXT_TEXT_PARTS_H
#define LECT32_TEXT_TEXT_PARTS_H

#include <cassert>

#include "store/system/parts_in_force.h"
#include "text/colour_table.h"
#include "text/embedded_fonts.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/link_colours.h"
#include "text/progress_windows.h"
#include "text/style_sheet.h"
#include "text/text_formatter.h"
#include "text/text_settings.h"

namespace lect32 {

struct TextParts {
    PartsInForce<TextParts> inForce{*this};
    TextSettings settings;
    DocumentFonts documentFonts;
    ColourTable colours;
    LinkColours linkColours;
    StyleSheet styleSheet;
    EmbeddedFonts embeddedFonts;
    FontCache textFonts{FontCache::Faces::Main, documentFonts, embeddedFonts, settings};
    FontCache markerFonts{FontCache::Faces::Markers, documentFonts, embeddedFonts, settings};
    TextFormatter formatter{textFonts, linkColours, settings};
    // The shell's progress windows, handed in by the reader's context; null without a shell.
    ProgressWindows* progress = nullptr;
};

// The parts an object was handed when it was made; it is never made without them.
inline TextParts& HandedTextParts(TextParts* given) {
    assert(given && "an object that lays out text is made with its reader's text parts");
    return *given;
}

}  // namespace lect32

#endif
