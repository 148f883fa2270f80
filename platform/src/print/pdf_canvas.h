// The "PDF" printer's file drawn by cairo's PDF surface: the page's fills and lines as paths, its
// text as text in the fonts it was laid out with (embedded, so a reader finds and copies it), and
// whatever the page's calls drew as pixels as one picture beneath them. Pages are in device dots;
// each is the paper's size in points.
#ifndef WINPLAT_SRC_PRINT_PDF_CANVAS_H
#define WINPLAT_SRC_PRINT_PDF_CANVAS_H

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "gdi/png_output.h"
#include "gdi/vector_device.h"

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;
using cairo_font_face_t = struct _cairo_font_face;

namespace winplat::print {

class PdfCanvas final : public gdi::VectorDevice {
  public:
    PdfCanvas() = default;
    ~PdfCanvas() override;
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    // Starts the file; false when it cannot be made.
    bool open(const std::string& hostPath);
    // Starts a page of width x height dots at dpiX x dpiY dots an inch.
    void beginPage(int width, int height, int dpiX, int dpiY);
    // Ends the page, with the picture of what was drawn as pixels beneath the rest (none when it
    // is empty); false when cairo failed (the file is beyond repair then).
    bool endPage(const gdi::RgbImage& pixels);
    // Ends the file with the document's title (cp1250) and closes it; false when any write failed.
    bool finish(std::string_view title);
    // Closes the file unfinished.
    void close();
    int pages() const { return pages_; }
    void setPixelsToo(bool on) { pixelsToo_ = on; }

    bool drawsPixelsToo() const override { return pixelsToo_; }
    void fill(const gdi::ClipArea& clip, const gdi::DeviceRect& rect, RGBQUAD color) override;
    void line(const gdi::ClipArea& clip, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width,
              RGBQUAD color) override;
    bool glyphs(const gdi::ClipArea& clip, const gdi::VectorGlyphs& run) override;

  private:
    using FontKey = std::tuple<std::string, long, bool, bool>;

    bool ok() const;
    // Sets the clip for one call (save) when it cuts anything; restore() ends it.
    void clipTo(const gdi::ClipArea& clip);
    void restore();
    cairo_font_face_t* fontOf(const gdi::VectorGlyphs& run);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::map<FontKey, cairo_font_face_t*> fonts_;  // null: the file cannot be read
    gdi::DeviceRect page_;
    int pages_ = 0;
    bool pageOpen_ = false;
    bool pixelsToo_ = false;
};

}  // namespace winplat::print

#endif
