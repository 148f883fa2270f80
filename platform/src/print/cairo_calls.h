// cairo's calls as the PDF printer makes them, taken from libcairo.so.2 when the first PDF file is
// started rather than linked with the layer: cairo and the libraries it needs in turn (pixman, xcb's
// shm and render extensions) are then mapped by the programs that print to PDF, and never slow the
// start of those that do not. Each pointer has the type of the call of its name in cairo's headers.
#ifndef WINPLAT_SRC_PRINT_CAIRO_CALLS_H
#define WINPLAT_SRC_PRINT_CAIRO_CALLS_H

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

namespace winplat::print {

#define WINPLAT_CAIRO_CALLS(X)                                                                                      \
    X(cairo_clip) X(cairo_create) X(cairo_destroy) X(cairo_fill) X(cairo_font_face_destroy)                         \
    X(cairo_font_face_set_user_data) X(cairo_ft_font_face_create_for_ft_face) X(cairo_ft_font_face_set_synthesize)  \
    X(cairo_get_source) X(cairo_glyph_path) X(cairo_identity_matrix) X(cairo_image_surface_create)                  \
    X(cairo_image_surface_get_data) X(cairo_image_surface_get_stride) X(cairo_line_to) X(cairo_move_to)             \
    X(cairo_new_path) X(cairo_paint) X(cairo_pattern_set_filter) X(cairo_pdf_surface_create)                        \
    X(cairo_pdf_surface_restrict_to_version) X(cairo_pdf_surface_set_metadata) X(cairo_pdf_surface_set_size)        \
    X(cairo_rectangle) X(cairo_restore) X(cairo_save) X(cairo_scale) X(cairo_set_font_face) X(cairo_set_font_size)  \
    X(cairo_set_line_cap) X(cairo_set_line_width) X(cairo_set_source_rgb) X(cairo_set_source_surface)               \
    X(cairo_show_page) X(cairo_show_text_glyphs) X(cairo_status) X(cairo_stroke) X(cairo_surface_destroy)           \
    X(cairo_surface_finish) X(cairo_surface_flush) X(cairo_surface_mark_dirty) X(cairo_surface_status)

struct CairoCalls {
#define WINPLAT_CAIRO_POINTER(name) decltype(&::name) name = nullptr;
    WINPLAT_CAIRO_CALLS(WINPLAT_CAIRO_POINTER)
#undef WINPLAT_CAIRO_POINTER
};

// The library's file name as the dynamic loader finds it.
constexpr const char* kCairoLibrary = "libcairo.so.2";

// The calls, the library loaded on the first use and kept for the rest of the process; null, with
// the reason in 'why', when it cannot be loaded or lacks a call.
const CairoCalls* cairoCalls(std::string& why);
// The calls of a library of another name (tests ask for one that is not there); not kept.
const CairoCalls* loadCairoCalls(const char* library, CairoCalls& calls, std::string& why);

// Whether this process has cairo mapped (the PDF printer loaded it).
bool cairoLoaded();

}  // namespace winplat::print

#endif
