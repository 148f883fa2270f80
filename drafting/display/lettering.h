// The text and dimension routines with the fonts and the dimension settings they use, owned as
// one: what a drawing surface puts in place of the placeholders for texts and dimensions.
#ifndef LINEWORK_DISPLAY_LETTERING_H
#define LINEWORK_DISPLAY_LETTERING_H

#include <string>

#include "display/dimension_drawing.h"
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

    // The routines of 'others' with texts and dimensions drawn here.
    KindRenderers With(PlaceholderRenderers& others) {
        KindRenderers renderers = KindRenderers::AllOf(others);
        renderers.text = &text;
        renderers.dimension = &dimension;
        return renderers;
    }
};

}  // namespace linework

#endif
