// What the text layer keeps for one reader: the open document's fonts, colours and styles, the
// fonts made for them and the formatter that lays text out with them. The reader's context owns
// one (store/parts_in_force.h); they are made in the order below and end in the reverse one, the
// formatter and the made fonts before the document's fonts are removed from the system. The parts
// reach each other through this struct, and a view is handed the struct it lays out and paints
// with (page/layout/document_view.h, ViewServices::text), so two views with two sets of parts (a
// preview, a pop-up of another document) each keep their own. Only the reader's wiring asks which
// parts are in force (TextPartsInForce below; tools/layering refuses it elsewhere); an object
// made without parts takes the ones in force through TextPartsOr.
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
    FontCache textFonts{FontCache::Faces::Main, documentFonts, embeddedFonts};
    FontCache markerFonts{FontCache::Faces::Markers, documentFonts, embeddedFonts};
    TextFormatter formatter{textFonts, linkColours};
    // The shell's progress windows, handed in by the reader's context; null without a shell.
    ProgressWindows* progress = nullptr;
};

inline TextParts& TextPartsInForce() { return PartsInForce<TextParts>::Get(); }

// The zoom, resolution, printer and tab interval of the reader in force, for what is not handed
// its parts yet (GetTextZoom, GetTextResolution, GetPrintJobDevice, TabStopList).
inline TextSettings& TextSettingsInForce() { return TextPartsInForce().settings; }

// The parts a caller handed in, or where it handed none (a tool, a test of a single view or
// table), the reader's in force when asked. Objects take their parts once, when they are made.
inline TextParts& TextPartsOr(TextParts* given) { return given ? *given : TextPartsInForce(); }

}  // namespace lect32

#endif
