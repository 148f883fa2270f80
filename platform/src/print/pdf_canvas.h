// The "PDF" printer's file drawn by cairo's PDF surface: the page's fills and lines as paths, its
// text as text in the fonts it was laid out with (embedded, so a reader finds and copies it), its
// pictures as images of their own. A page some call drew as pixels alone (a hatch, an inversion)
// is one picture of all its pixels,
// in the order of the calls, with its text as text over it. The page's calls are kept until it
// ends, to know which it is. Pages are in device dots; each is the paper's size in points.
#ifndef WINPLAT_SRC_PRINT_PDF_CANVAS_H
#define WINPLAT_SRC_PRINT_PDF_CANVAS_H

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "gdi/png_output.h"
#include "gdi/vector_device.h"

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;
using cairo_font_face_t = struct _cairo_font_face;

namespace winplat::print {

struct CairoCalls;

class PdfCanvas final : public gdi::VectorDevice {
  public:
    PdfCanvas() = default;
    ~PdfCanvas() override;
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    // Starts the file (cairo loaded on the first one); false, with the reason logged, when it
    // cannot be made.
    bool open(const std::string& hostPath);
    // Starts a page of width x height dots at dpiX x dpiY dots an inch.
    void beginPage(int width, int height, int dpiX, int dpiY);
    // Whether the page is printed from its pixels (with its text over them).
    bool needsPixels() const { return pixelsToo_ || flushed_; }
    // Ends the page, with its pixels when needsPixels(); false when cairo failed (the file is
    // beyond repair then).
    bool endPage(const gdi::RgbImage& pixels);
    // Ends the file with the document's title (cp1250) and closes it; false when any write failed.
    bool finish(std::string_view title);
    // Closes the file unfinished.
    void close();
    int pages() const { return pages_; }
    void setPixelsToo(bool on) { pixelsToo_ = on; }

    bool drawsPixelsToo() const override { return needsPixels(); }
    void beforePixels(gdi::Surface& surface) override;
    void fill(const gdi::ClipArea& clip, const gdi::DeviceRect& rect, RGBQUAD color, gdi::PixelDrawing pixels) override;
    void line(const gdi::ClipArea& clip, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, RGBQUAD color,
              gdi::PixelDrawing pixels) override;
    bool glyphs(const gdi::ClipArea& clip, gdi::VectorGlyphs run, gdi::PixelDrawing pixels) override;
    bool outlines(const gdi::ClipArea& clip, gdi::VectorGlyphs run, gdi::PixelDrawing pixels) override;
    void picture(const gdi::ClipArea& clip, gdi::VectorPicture picture, gdi::PixelDrawing pixels) override;

  private:
    // One call the page took: a fill (rect), a line (x0 .. y1, width), a run of glyphs (as text
    // or as filled outlines) or a picture.
    struct Call {
        enum class Kind { Fill, Line, Glyphs, Outlines, Picture };
        Call(Kind k, const gdi::ClipArea& c) : kind(k), clip(c) {}
        Kind kind;
        gdi::ClipArea clip;
        RGBQUAD color{};
        gdi::DeviceRect rect{};
        int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int width = 1;
        size_t run = 0;  // into runs_ or pictures_
        gdi::PixelDrawing pixels;
    };
    using FontKey = std::tuple<std::string, long, bool, bool>;

    bool ok() const;
    // Sets the clip for one call (save) when it cuts anything; restore() ends it.
    void clipTo(const gdi::ClipArea& clip);
    void restore();
    cairo_font_face_t* fontOf(const gdi::VectorGlyphs& run);
    // A fill, a line or a picture.
    void drawShape(const Call& call);
    void drawFill(const Call& call);
    void drawLine(const Call& call);
    void drawGlyphs(const Call& call);
    void drawOutlines(const Call& call);
    bool takeRun(Call::Kind kind, const gdi::ClipArea& clip, gdi::VectorGlyphs run, gdi::PixelDrawing pixels);
    void drawPicture(const Call& call);

    const CairoCalls* api_ = nullptr;  // loaded by the first open(); set while a surface exists
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::map<FontKey, cairo_font_face_t*> fonts_;  // null: the file cannot be read
    gdi::DeviceRect page_;
    int pages_ = 0;
    bool pageOpen_ = false;
    bool pixelsToo_ = false;
    bool flushed_ = false;  // the page's calls went into its pixels
    std::vector<Call> calls_;
    std::vector<gdi::VectorGlyphs> runs_;
    std::vector<gdi::VectorPicture> pictures_;
};

}  // namespace winplat::print

#endif
