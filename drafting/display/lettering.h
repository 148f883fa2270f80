// The text and dimension routines with the fonts and the dimension settings they use, and the
// hatch and line-style routines with the drawing's line styles (their symbols are texts of the
// symbol font), owned as one: what a drawing surface puts in place of the placeholders.
#ifndef LINEWORK_DISPLAY_LETTERING_H
#define LINEWORK_DISPLAY_LETTERING_H

#include <string>

#include "display/dimension_drawing.h"
#include "display/end_symbols.h"
#include "display/hatch_drawing.h"
#include "display/kind_renderers.h"
#include "display/vector_text.h"
#include "files/vector_font.h"

namespace linework {

struct Lettering {
    // Fonts are read from "<n>.LKF" in the program folder on first use.
    explicit Lettering(std::string programFolder = {}) : fonts(std::move(programFolder)) {}
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    VectorFontSlots fonts;
    DimensionSettings dimensionSettings;
    VectorTextRenderer text{fonts};
    DimensionDrawer dimension{text, dimensionSettings};
    EndSymbolTable endSymbolTable;
    EndSymbolDrawer endSymbols{endSymbolTable, text};
    HatchDrawer hatch{&endSymbols};

    // The routines of 'others' with texts, dimensions, hatches and line styles drawn here.
    KindRenderers With(PlaceholderRenderers& others) {
        KindRenderers renderers = KindRenderers::AllOf(others);
        renderers.text = &text;
        renderers.dimension = &dimension;
        renderers.hatch = &hatch;
        renderers.endSymbol = &endSymbols;
        return renderers;
    }
};

}  // namespace linework

#endif
