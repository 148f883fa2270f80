/*
 * Records a page's drawing calls as they arrive and replays them into cairo's PDF surface when the
 * page ends. open() loads the cairo calls and makes the surface and context, and beginPage() sizes
 * the page in points and scales dots to points. fill, line, glyphs, outlines and picture only
 * append Calls, with glyph runs and pictures kept in side vectors that Call::run indexes.
 * endPage() replays them as shapes and text, or, when the page needs pixels, paints one image of
 * the page and draws only the text over it. Font faces are cached per file, face index and
 * synthesis flags for the file's life, and finish() or close() releases everything.
 */
#include "print/pdf_canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "print/cairo_calls.h"
#include "winplat/cp1250.h"
#include "winplat/refusal.h"

namespace winplat::print {
namespace {

constexpr Refuser refuse("winplat: PDF printer");

// The printer's own FreeType library: faces are opened and closed under its lock, as FreeType
// asks of faces sharing a library; it lives as long as the process.
std::mutex& fontLock() {
    static std::mutex lock;
    return lock;
}

// Made on the first call; a failed init is kept as null, so every later fontOf opens no face.
FT_Library fontLibrary() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return library;
}

// Only the key's address matters: it names the FreeType face attached to each cairo font face.
const cairo_user_data_key_t kFaceKey{};

// Runs when cairo destroys the font face holding this face; it takes the lock because freeing a
// face touches the shared library.
void doneFace(void* face) {
    std::lock_guard lock(fontLock());
    FT_Done_Face(static_cast<FT_Face>(face));
}

// Scales each 0..255 channel to 0..1, e.g. 255 gives 1.0 and 128 about 0.502.
void setColor(const CairoCalls& api, cairo_t* cr, RGBQUAD color) {
    api.cairo_set_source_rgb(cr, color.rgbRed / 255.0, color.rgbGreen / 255.0, color.rgbBlue / 255.0);
}

// Rows of blue, green, red as a cairo picture (32-bit, the unused byte ignored).
cairo_surface_t* pictureOf(const CairoCalls& api, const std::vector<uint8_t>& bgr, int width, int height) {
    // A surface in error is returned untouched; the callers still destroy it.
    cairo_surface_t* picture = api.cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (api.cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) return picture;
    // Flushed before its memory is written directly and marked dirty afterwards, so cairo sees the
    // new pixels.
    api.cairo_surface_flush(picture);
    unsigned char* rows = api.cairo_image_surface_get_data(picture);
    const int stride = api.cairo_image_surface_get_stride(picture);
    const uint8_t* from = bgr.data();
    for (int y = 0; y < height; ++y) {
        // Rows are found by cairo's stride, which may exceed width * 4, while the input is packed
        // three bytes a pixel with no row padding. Bytes B 0x10, G 0x20, R 0x30 become 0x00302010.
        auto* row = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x, from += 3) {
            row[x] = static_cast<uint32_t>(from[2]) << 16 | static_cast<uint32_t>(from[1]) << 8 | from[0];
        }
    }
    api.cairo_surface_mark_dirty(picture);
    return picture;
}

// Each byte's text for a reader who copies it: its character, or U+FFFD for a byte that is none.
std::string charactersOf(char byte) {
    std::string utf8 = cp1250::toUtf8(std::string_view(&byte, 1));
    // A byte with no cp1250 character converts to an empty string and is given U+FFFD's three
    // UTF-8 bytes.
    return utf8.empty() ? std::string("\xEF\xBF\xBD") : utf8;
}

}  // namespace

PdfCanvas::~PdfCanvas() { close(); }

bool PdfCanvas::ok() const {
    return cr_ && api_->cairo_status(cr_) == CAIRO_STATUS_SUCCESS && api_->cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

bool PdfCanvas::open(const std::string& hostPath) {
    // Closing first drops any previous file's context, surface and fonts.
    close();
    std::string why;
    api_ = cairoCalls(why);
    if (!api_) return refuse(false, why);
    // 595 x 842 points is A4; beginPage sets each page's own size anyway.
    surface_ = api_->cairo_pdf_surface_create(hostPath.c_str(), 595, 842);
    api_->cairo_pdf_surface_restrict_to_version(surface_, CAIRO_PDF_VERSION_1_4);
    cr_ = api_->cairo_create(surface_);
    // A path cairo cannot write shows up only in the statuses ok() reads.
    if (!ok()) {
        close();
        return refuse(false, "cairo cannot write " + hostPath);
    }
    return true;
}

void PdfCanvas::beginPage(int width, int height, int dpiX, int dpiY) {
    if (!cr_) return;
    // Dots become points at 72 a dpi, e.g. 2480 dots at 300 dpi give 595.2 points.
    api_->cairo_pdf_surface_set_size(surface_, width * 72.0 / dpiX, height * 72.0 / dpiY);
    // Reset to identity first so the scale does not compound from page to page.
    api_->cairo_identity_matrix(cr_);
    api_->cairo_scale(cr_, 72.0 / dpiX, 72.0 / dpiY);
    page_ = gdi::DeviceRect{0, 0, width, height};
    pageOpen_ = true;
    // flushed_ is per page, so needsPixels() starts from pixelsToo_ alone.
    flushed_ = false;
    calls_.clear();
    runs_.clear();
    pictures_.clear();
}

bool PdfCanvas::endPage(const gdi::RgbImage& pixels) {
    if (!cr_ || !pageOpen_) return false;
    pageOpen_ = false;
    // Even when pixels are needed, an empty image makes the page fall back to shapes.
    const bool fromPixels = needsPixels() && !pixels.bgr.empty();
    if (fromPixels) {
        cairo_surface_t* picture = pictureOf(*api_, pixels.bgr, pixels.width, pixels.height);
        api_->cairo_set_source_surface(cr_, picture, 0, 0);
        // Nearest filtering keeps each dot sharp when the image is scaled down to points.
        api_->cairo_pattern_set_filter(api_->cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
        api_->cairo_paint(cr_);
        api_->cairo_surface_destroy(picture);
    }
    // Over a picture of the page only the text goes again, so a reader still finds it.
    for (const Call& call : calls_) {
        // Text is always replayed; shapes only when no image holds their pixels already.
        if (call.kind == Call::Kind::Glyphs) {
            drawGlyphs(call);
        } else if (!fromPixels) {
            drawShape(call);
        }
    }
    // Call::run indexes runs_ and pictures_, so all three are cleared together.
    calls_.clear();
    runs_.clear();
    pictures_.clear();
    api_->cairo_show_page(cr_);
    // pages_ counts only pages cairo emitted without error.
    if (!ok()) return false;
    ++pages_;
    return true;
}

void PdfCanvas::drawShape(const Call& call) {
    if (call.kind == Call::Kind::Fill) return drawFill(call);
    if (call.kind == Call::Kind::Line) return drawLine(call);
    if (call.kind == Call::Kind::Outlines) return drawOutlines(call);
    // Picture is the only kind left.
    drawPicture(call);
}

void PdfCanvas::beforePixels(gdi::Surface& surface) {
    // Runs once per page: the first time pixels are drawn, every recorded call draws its own
    // pixels into the surface, and the page then needs pixels.
    if (!pageOpen_ || flushed_) return;
    flushed_ = true;
    for (const Call& call : calls_) {
        if (call.pixels) call.pixels(surface);
    }
}

bool PdfCanvas::finish(std::string_view title) {
    if (!cr_) return false;
    const std::string utf8 = cp1250::toUtf8(title);
    // An empty title, or one with nothing to convert, sets no metadata.
    if (!utf8.empty()) api_->cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, utf8.c_str());
    // The context goes before the surface is finished, and the status is read before close()
    // destroys the surface.
    api_->cairo_destroy(cr_);
    cr_ = nullptr;
    api_->cairo_surface_finish(surface_);
    const bool written = api_->cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    close();
    return written;
}

void PdfCanvas::close() {
    if (cr_) api_->cairo_destroy(cr_);
    cr_ = nullptr;
    if (surface_) api_->cairo_surface_destroy(surface_);
    surface_ = nullptr;
    // Entries are null for fonts that could not be read; destroying a face also frees its FreeType
    // face through doneFace. pages_ is left as it is.
    for (auto& [key, face] : fonts_) {
        if (face) api_->cairo_font_face_destroy(face);
    }
    fonts_.clear();
    calls_.clear();
    runs_.clear();
    pictures_.clear();
    pageOpen_ = false;
}

void PdfCanvas::clipTo(const gdi::ClipArea& clip) {
    // The save happens even on the early return, so each restore() always has one to match.
    api_->cairo_save(cr_);
    // A rectangular clip covering the whole page writes no clip, e.g. box 0,0,w,h on a w x h page.
    if (clip.rectangular() && intersect(clip.box(), page_) == page_) return;
    api_->cairo_new_path(cr_);
    clip.forEach(clip.box(), [this](const gdi::DeviceRect& piece) {
        api_->cairo_rectangle(cr_, piece.left, piece.top, piece.right - piece.left, piece.bottom - piece.top);
    });
    api_->cairo_clip(cr_);
}

void PdfCanvas::restore() { api_->cairo_restore(cr_); }

void PdfCanvas::fill(const gdi::ClipArea& clip, const gdi::DeviceRect& rect, RGBQUAD color, gdi::PixelDrawing pixels) {
    // Calls outside a page and empty rectangles are dropped.
    if (!pageOpen_ || rect.empty()) return;
    Call call{Call::Kind::Fill, clip};
    call.color = color;
    call.rect = rect;
    call.pixels = std::move(pixels);
    calls_.push_back(std::move(call));
}

void PdfCanvas::line(const gdi::ClipArea& clip, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width,
                     RGBQUAD color, gdi::PixelDrawing pixels) {
    // Zero-length lines are dropped, which also keeps drawLine from dividing by a zero length.
    if (!pageOpen_ || (x0 == x1 && y0 == y1)) return;
    Call call{Call::Kind::Line, clip};
    call.color = color;
    call.x0 = x0, call.y0 = y0, call.x1 = x1, call.y1 = y1;
    call.width = width;
    call.pixels = std::move(pixels);
    calls_.push_back(std::move(call));
}

bool PdfCanvas::glyphs(const gdi::ClipArea& clip, gdi::VectorGlyphs run, gdi::PixelDrawing pixels) {
    return takeRun(Call::Kind::Glyphs, clip, std::move(run), std::move(pixels));
}

bool PdfCanvas::outlines(const gdi::ClipArea& clip, gdi::VectorGlyphs run, gdi::PixelDrawing pixels) {
    return takeRun(Call::Kind::Outlines, clip, std::move(run), std::move(pixels));
}

bool PdfCanvas::takeRun(Call::Kind kind, const gdi::ClipArea& clip, gdi::VectorGlyphs run, gdi::PixelDrawing pixels) {
    // Nothing to record counts as success; false means no font face could be made and nothing is
    // recorded.
    if (!pageOpen_ || run.glyphs.empty()) return true;
    if (!fontOf(run)) return false;
    Call call{kind, clip};
    // The index before the push is the run's position in runs_.
    call.run = runs_.size();
    call.pixels = std::move(pixels);
    runs_.push_back(std::move(run));
    calls_.push_back(std::move(call));
    return true;
}

void PdfCanvas::picture(const gdi::ClipArea& clip, gdi::VectorPicture picture, gdi::PixelDrawing pixels) {
    if (!pageOpen_ || picture.rect.empty()) return;
    Call call{Call::Kind::Picture, clip};
    call.run = pictures_.size();
    call.pixels = std::move(pixels);
    pictures_.push_back(std::move(picture));
    calls_.push_back(std::move(call));
}

void PdfCanvas::drawFill(const Call& call) {
    // Cut to the clip's box here: most clips are that box, and then no clip is written at all.
    const gdi::DeviceRect cut = intersect(call.rect, call.clip.box());
    if (cut.empty()) return;
    clipTo(call.clip);
    setColor(*api_, cr_, call.color);
    api_->cairo_rectangle(cr_, cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top);
    api_->cairo_fill(cr_);
    restore();
}

void PdfCanvas::drawLine(const Call& call) {
    clipTo(call.clip);
    setColor(*api_, cr_, call.color);
    // Through the pixels' centres. A one-pixel line covers its start pixel and leaves its end one
    // out, so it is drawn half a pixel back from each end; a wider one has round ends.
    double ax = static_cast<double>(call.x0) + 0.5, ay = static_cast<double>(call.y0) + 0.5;
    double bx = static_cast<double>(call.x1) + 0.5, by = static_cast<double>(call.y1) + 0.5;
    // A line from (0,0) to (10,0) has centres 0.5 and 10.5, moved back to 0 and 10, covering
    // pixels 0 to 9 with butt ends.
    if (call.width <= 1) {
        const double length = std::hypot(bx - ax, by - ay);
        const double ux = (bx - ax) / length * 0.5, uy = (by - ay) / length * 0.5;
        ax -= ux, ay -= uy, bx -= ux, by -= uy;
        api_->cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    } else {
        api_->cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    }
    // Widths 0 and 1 both draw one dot wide.
    api_->cairo_set_line_width(cr_, call.width <= 1 ? 1.0 : call.width);
    api_->cairo_move_to(cr_, ax, ay);
    api_->cairo_line_to(cr_, bx, by);
    api_->cairo_stroke(cr_);
    restore();
}

// One image of the picture's pixels, a pixel to a dot, without smoothing, as the page shows it.
void PdfCanvas::drawPicture(const Call& call) {
    const gdi::VectorPicture& picture = pictures_[call.run];
    const gdi::DeviceRect& rect = picture.rect;
    // The picture's pixels are exactly the rectangle's size.
    cairo_surface_t* image = pictureOf(*api_, picture.bgr, rect.right - rect.left, rect.bottom - rect.top);
    clipTo(call.clip);
    // The image is placed at the rectangle's corner, so its first pixel lands at rect.left,
    // rect.top.
    api_->cairo_set_source_surface(cr_, image, rect.left, rect.top);
    api_->cairo_pattern_set_filter(api_->cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    api_->cairo_rectangle(cr_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    api_->cairo_fill(cr_);
    restore();
    api_->cairo_surface_destroy(image);
}

cairo_font_face_t* PdfCanvas::fontOf(const gdi::VectorGlyphs& run) {
    const FontKey key{run.fontPath, run.faceIndex, run.syntheticBold, run.syntheticItalic};
    // A cached null answers at once, so an unreadable font is tried and logged only once.
    if (const auto known = fonts_.find(key); known != fonts_.end()) return known->second;
    cairo_font_face_t* made = nullptr;
    FT_Face face = nullptr;
    {
        std::lock_guard lock(fontLock());
        // With no FreeType library, or a file FreeType cannot open, face stays null.
        if (fontLibrary() && FT_New_Face(fontLibrary(), run.fontPath.c_str(), run.faceIndex, &face) != 0) face = nullptr;
    }
    if (face) {
        made = api_->cairo_ft_font_face_create_for_ft_face(face, 0);
        // Attaching the face ties its release to the cairo face; if attaching fails both are freed
        // here instead.
        if (api_->cairo_font_face_set_user_data(made, &kFaceKey, face, doneFace) != CAIRO_STATUS_SUCCESS) {
            api_->cairo_font_face_destroy(made);
            doneFace(face);
            made = nullptr;
        }
    }
    if (made) {
        unsigned synthesize = 0;
        if (run.syntheticBold) synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
        if (run.syntheticItalic) synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
        api_->cairo_ft_font_face_set_synthesize(made, synthesize);
    } else {
        refuse.log("the font " + run.fontPath + " cannot be embedded: its text is printed as pixels");
    }
    fonts_.emplace(key, made);
    return made;
}

void PdfCanvas::drawGlyphs(const Call& call) {
    const gdi::VectorGlyphs& run = runs_[call.run];
    cairo_font_face_t* font = fontOf(run);
    // One glyph and one cluster per byte of run.text: each cluster maps one glyph to that byte's
    // UTF-8, 1 to 3 bytes, so copied text follows the glyphs.
    std::vector<cairo_glyph_t> placed(run.glyphs.size());
    std::vector<cairo_text_cluster_t> clusters(run.glyphs.size());
    std::string utf8;
    for (size_t i = 0; i < run.glyphs.size(); ++i) {
        // Each glyph sits at its own pen x on the run's shared baseline, in dots, since the
        // context is scaled.
        placed[i] = cairo_glyph_t{run.glyphs[i], static_cast<double>(run.penX[i]), static_cast<double>(run.baseline)};
        const std::string characters = charactersOf(run.text[i]);
        clusters[i] = cairo_text_cluster_t{static_cast<int>(characters.size()), 1};
        utf8 += characters;
    }
    clipTo(call.clip);
    setColor(*api_, cr_, run.color);
    api_->cairo_set_font_face(cr_, font);
    api_->cairo_set_font_size(cr_, run.em);
    api_->cairo_show_text_glyphs(cr_, utf8.data(), static_cast<int>(utf8.size()), placed.data(), static_cast<int>(placed.size()),
                           clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
    restore();
}

// The glyphs' outlines as one filled path: shapes, with no text for a reader to find.
void PdfCanvas::drawOutlines(const Call& call) {
    const gdi::VectorGlyphs& run = runs_[call.run];
    std::vector<cairo_glyph_t> placed(run.glyphs.size());
    for (size_t i = 0; i < run.glyphs.size(); ++i)
        placed[i] = cairo_glyph_t{run.glyphs[i], static_cast<double>(run.penX[i]), static_cast<double>(run.baseline)};
    clipTo(call.clip);
    setColor(*api_, cr_, run.color);
    // takeRun only recorded runs with a face, so this returns the cached, non-null one.
    api_->cairo_set_font_face(cr_, fontOf(run));
    api_->cairo_set_font_size(cr_, run.em);
    api_->cairo_new_path(cr_);
    // The glyphs become a path that the fill paints, so no text object is written.
    api_->cairo_glyph_path(cr_, placed.data(), static_cast<int>(placed.size()));
    api_->cairo_fill(cr_);
    restore();
}

}  // namespace winplat::print
