// Raster image entities: a PCX picture placed in the drawing and drawn at every redraw from its
// file, never held in memory. The entity's row index (made when the picture was loaded) gives the
// file offset of every row, so a redraw reads and decodes only the rows and bytes that fall in the
// window: a scanned map sheet zoomed in on one corner costs a few rows, not the whole sheet.
//
// Only single-plane pictures of 1 bit (set pixels in the entity's colour) and 4 bits per pixel
// (two pixels a byte, high nibble first, colours from the 16-entry palette of the header) are
// drawn; any other picture shows its frame only. Colour index 0 is transparent. The file is opened
// read-only and its attributes are never touched.
#ifndef LINEWORK_DISPLAY_RASTER_IMAGE_H
#define LINEWORK_DISPLAY_RASTER_IMAGE_H

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/kind_renderers.h"
#include "drawing/drawing.h"
#include "drawing/entity_views.h"
#include "winforms/bitmap.h"

namespace linework {

class EntityPainter;

// The drawing's settings for rasters.
struct RasterSettings {
    // Every image row on a reduced view, rather than every second of those that fall on one
    // screen row.
    bool fullQuality = false;
    // Enlarged image pixels are drawn one screen pixel smaller, leaving a grid between them, once
    // half a pixel's screen size reaches this many screen pixels; 0 draws no grid.
    int gridGap = 0;
};

// The bytes of a picture, read where they are asked for.
class PictureBytes {
public:
    virtual ~PictureBytes() = default;
    virtual uint64_t Size() const = 0;
    // Exactly bytes.size() bytes from 'offset'; false (and the buffer's content undefined) when
    // the picture is shorter or cannot be read.
    virtual bool Read(uint64_t offset, std::span<uint8_t> bytes) = 0;
};

// A picture file opened read-only; null when it cannot be opened.
std::unique_ptr<PictureBytes> OpenPictureFile(const std::string& fileName);

// What the header of a picture tells the drawing: only pictures this routine draws have one.
struct PictureLayout {
    int bitsPerPixel = 1;   // 1 or 4
    bool encoded = false;   // rows are run-length encoded
    uint32_t rowBytes = 0;  // decoded bytes of one row
    std::array<COLORREF, 16> palette{};
};

// The layout of the 128-byte header when the picture is a single-plane 1-bit or 4-bit PCX whose
// rows hold at least the image's columns; none otherwise (the reason goes to the debug output).
std::optional<PictureLayout> ReadPictureLayout(std::span<const uint8_t> header, int lastColumn);

// Decodes a row's bytes (as stored, from the row's first byte) and writes the decoded bytes from
// 'first' on into 'out', up to its size: runs (a byte from 0xC0, its low six bits counting copies
// of the next byte) are cut at the end of 'out', and decoding stops there. The count written,
// which is short when the stored row ends early.
size_t DecodeRowBytes(std::span<const uint8_t> stored, bool encoded, size_t first, std::span<uint8_t> out);

// The image's right edge (the left edge of its last column) and its bottom (the top of its last
// row); the frame reaches one image pixel further.
double ImageRightX(const RasterImageView& image);
double ImageBottomY(const RasterImageView& image);

// The rectangle's four sides as clipped segments (or their extents, when those are collected).
void DrawWorldRect(EntityPainter& painter, double x1, double y1, double x2, double y2);

// A filled rectangle on the painter's canvas with its current pen and brush; corners in either
// order.
void DrawScreenRectangle(EntityPainter& painter, int x1, int y1, int x2, int y2);

// Loads a bitmap file (a Windows name) into 'bitmap'; on failure 'status' becomes 2 and the
// bitmap is left as it was.
bool LoadBitmapFile(winforms::Bitmap& bitmap, const std::string& fileName, int& status);

// Sizes 'bitmap' to the paint box and copies what the canvas shows into it.
void PrepareBitmapCanvas(winforms::Bitmap& bitmap, const winforms::Canvas& canvas, int width, int height);

class RasterImageDrawer final : public RasterImageRenderer {
public:
    using Opener = std::function<std::unique_ptr<PictureBytes>(const std::string& fileName)>;

    // Picture names without a folder are looked for in the program folder (which ends in a
    // separator); the row indexes are the drawing's.
    RasterImageDrawer(const Drawing& drawing, std::string programFolder, const RasterSettings& settings);

    // Where pictures are opened (files by default).
    void SetOpener(Opener opener) { opener_ = std::move(opener); }
    void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }

    void DrawRasterImage(EntityPainter& painter, const RasterImageView& image, int mode) override;

private:
    bool DrawPixels(EntityPainter& painter, const RasterImageView& image);

    const Drawing& drawing_;
    std::string programFolder_;
    const RasterSettings& settings_;
    Opener opener_;
    std::vector<uint8_t> stored_;   // one row as stored
    std::vector<uint8_t> decoded_;  // its decoded bytes in the visible range
};

}  // namespace linework

#endif
