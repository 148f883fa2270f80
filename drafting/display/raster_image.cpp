/*
 * Draws PCX raster image entities by reading, at each redraw, only the rows and bytes of the
 * picture file that fall inside the clip window. DrawRasterImage draws the frame and decides
 * whether pixels are drawn. DrawPixels then finds the visible columns and rows with
 * FindVisiblePart, checks the 128-byte header with ReadPictureLayout, and for each visible row
 * finds its bytes through the drawing's row table, reads them, decodes them with DecodeRowBytes
 * and hands them to RowPainter. The stored_ and decoded_ buffers are members, reused row after
 * row. The other free functions are small frame and bitmap helpers.
 */
#include "display/raster_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/entity_painter.h"
#include "drawing/file_handle.h"
#include "drawing/file_names.h"
#include "drawing/pcx_row_index.h"
#include "winplat/byte_reader.h"
#include "winplat/refusal.h"

namespace linework {
namespace {

// Each refusal below passes its fallback value through refuse, which returns it along with the
// reason; refuse.log records a reason without returning a value.
constexpr winplat::Refuser refuse("linework: raster image");
// DrawPixels reads exactly this many bytes from offset 0, and ReadPictureLayout refuses a header
// shorter than this.
constexpr size_t kHeaderSize = 128;
// An image smaller than this on the screen, or larger than the other, draws no pixels.
constexpr double kSmallest = 0.5;
// Both limits are compared with the whole image's width and height in screen pixels, not with a
// single pixel's size.
constexpr double kLargest = 32768;

class PictureFile final : public PictureBytes {
public:
    explicit PictureFile(FileHandle file) : file_(std::move(file)) {
        DWORD high = 0;
        // GetFileSize splits the size into a low and a high word; a failure reported as
        // INVALID_FILE_SIZE leaves the size 0, so every later Read fails.
        const DWORD low = GetFileSize(file_.get(), &high);
        size_ = low == INVALID_FILE_SIZE ? 0 : (static_cast<uint64_t>(high) << 32 | low);
    }
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, std::span<uint8_t> bytes) override {
        // The checks are ordered so that size_ - offset cannot wrap; offsets past 0x7FFFFFFF are
        // refused because SetFilePointer is given only a signed 32-bit low part and no high part.
        if (offset > size_ || bytes.size() > size_ - offset || offset > 0x7FFFFFFF) return false;
        if (SetFilePointer(file_.get(), static_cast<LONG>(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
            return false;
        }
        DWORD read = 0;
        // A short read counts as a failure, which keeps the exact-count rule of
        // PictureBytes::Read.
        return ReadFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
               read == bytes.size();
    }

private:
    FileHandle file_;
    uint64_t size_ = 0;
};

// The part of the image a redraw covers, in image columns and rows, with the steps it takes.
struct VisiblePart {
    // All four indexes are inclusive; the steps skip columns and rows that share one screen pixel
    // on a reduced view.
    int firstColumn = 0, lastColumn = 0;
    int firstRow = 0, lastRow = 0;
    int rowStep = 1;
    int columnStep = 1;
};

int ClampedIndex(double value, int last) {
    if (!(value > 0)) return 0;
    return value >= last ? last : static_cast<int>(value);
}

// The visible part, none when the image lies wholly outside the window or is too small or too
// large on the screen. Columns and rows partly in the window count as visible.
std::optional<VisiblePart> FindVisiblePart(const ClipWindow& window, const RasterImageView& image,
                                           const RasterSettings& settings) {
    // pw and ph are one image pixel's size in screen pixels, so a zero, negative or NaN size
    // rejects the image.
    const double pw = image.PixelWidth() / window.scale, ph = image.PixelHeight() / window.scale;
    const int columns = image.LastColumn() + 1, rows = image.LastRow() + 1;
    if (!(pw > 0) || !(ph > 0) || columns <= 0 || rows <= 0) return std::nullopt;
    // Example: 400 columns at pw 0.001 are 0.4 screen pixels wide, below kSmallest, so no pixels
    // are drawn.
    const double width = columns * pw, height = rows * ph;
    if (width > kLargest || height > kLargest || width < kSmallest || height < kSmallest) return std::nullopt;
    const Point topLeft = image.TopLeft();
    // These are the world extents of the whole image, with x growing right and y growing up from
    // the top-left corner; they reject an image that lies wholly outside the window.
    const double right = topLeft.x + columns * image.PixelWidth();
    const double bottom = topLeft.y - rows * image.PixelHeight();
    if (topLeft.x > window.worldRight || right < window.originX || bottom > window.worldTop ||
        topLeft.y < window.originY) {
        return std::nullopt;
    }
    VisiblePart part;
    // Example: PixelWidth 2, topLeft.x 10 and originX 15 give floor(2.5) = 2, so column 2, which
    // is partly inside, is the first one drawn.
    part.firstColumn = ClampedIndex(std::floor((window.originX - topLeft.x) / image.PixelWidth()), image.LastColumn());
    part.lastColumn = ClampedIndex(std::floor((window.worldRight - topLeft.x) / image.PixelWidth()), image.LastColumn());
    // Rows count downward from the top edge, so the window's top gives the first row and its
    // bottom gives the last.
    part.firstRow = ClampedIndex(std::floor((topLeft.y - window.worldTop) / image.PixelHeight()), image.LastRow());
    part.lastRow = ClampedIndex(std::floor((topLeft.y - window.originY) / image.PixelHeight()), image.LastRow());
    // Example: ph 0.3 gives 1/0.3 = 3.33, truncated to 3 and doubled to 6 unless fullQuality is
    // set; columns are never doubled.
    if (ph < 1) part.rowStep = static_cast<int>(1 / ph) * (settings.fullQuality ? 1 : 2);
    if (pw < 1) part.columnStep = static_cast<int>(1 / pw);
    return part;
}

// The colour index of column c of a decoded row whose first byte holds column 'firstColumn''s
// byte.
uint8_t IndexAt(std::span<const uint8_t> decoded, int bitsPerPixel, int firstByte, int c) {
    // One-bit rows keep the leftmost pixel in the high bit: column 10 with firstByte 0 is bit 5 of
    // byte 1.
    if (bitsPerPixel == 1) {
        const uint8_t byte = decoded[static_cast<size_t>(c / 8 - firstByte)];
        return static_cast<uint8_t>((byte >> (7 - c % 8)) & 1);
    }
    // Even columns sit in the high nibble; firstByte is subtracted because 'decoded' begins at the
    // first byte of the visible range.
    const uint8_t byte = decoded[static_cast<size_t>(c / 2 - firstByte)];
    return static_cast<uint8_t>(c % 2 == 0 ? byte >> 4 : byte & 0x0F);
}

int PixelsPerByte(int bitsPerPixel) { return bitsPerPixel == 1 ? 8 : 2; }

}  // namespace

// Returns null when the file cannot be opened; the size is taken once, when the file is opened.
std::unique_ptr<PictureBytes> OpenPictureFile(const std::string& fileName) {
    FileHandle file = OpenForReading(fileName);
    if (!file) return nullptr;
    return std::make_unique<PictureFile>(std::move(file));
}

std::optional<PictureLayout> ReadPictureLayout(std::span<const uint8_t> header, int lastColumn) {
    winplat::ByteReader reader(header);
    // Fields are read at their PCX header offsets: manufacturer at 0, encoding at 2, bits per
    // pixel at 3, the 16-colour palette from 16, planes at 65 and bytes per line at 66.
    const uint8_t manufacturer = reader.u8();
    reader.skip(1);
    const uint8_t encoding = reader.u8();
    const uint8_t bits = reader.u8();
    reader.seek(16);
    PictureLayout layout;
    for (COLORREF& colour : layout.palette) {
        const uint8_t r = reader.u8(), g = reader.u8(), b = reader.u8();
        colour = RGB(r, g, b);
    }
    reader.seek(65);
    const uint8_t planes = reader.u8();
    const int bytesPerLine = reader.u16();
    // The reader's state is checked only after every field is read, so a short header is caught
    // here rather than at each read.
    if (!reader.ok() || header.size() < kHeaderSize) return refuse(std::optional<PictureLayout>{}, "the picture's header is short");
    // Manufacturer 10 marks a PCX file; encoding 0 means raw rows and 1 means run-length encoded
    // rows.
    if (manufacturer != 10 || encoding > 1) return refuse(std::optional<PictureLayout>{}, "not a PCX picture");
    if (!IsDrawnPcxKind(bits, planes)) {
        return refuse(std::optional<PictureLayout>{}, "only single-plane pictures of 1 or 4 bits per pixel are drawn");
    }
    // Example: 100 bytes per line at 1 bit hold 800 pixels, so lastColumn 799 passes and 800 is
    // refused.
    if (lastColumn < 0 || bytesPerLine * PixelsPerByte(bits) <= lastColumn) {
        return refuse(std::optional<PictureLayout>{}, "the picture's rows are shorter than the image");
    }
    layout.bitsPerPixel = bits;
    layout.encoded = encoding == 1;
    layout.rowBytes = static_cast<uint32_t>(bytesPerLine);
    return layout;
}

size_t DecodeRowBytes(std::span<const uint8_t> stored, bool encoded, size_t first, std::span<uint8_t> out) {
    if (!encoded) {
        // Unencoded rows are copied from 'first' on; a start past the stored bytes writes nothing.
        if (first >= stored.size()) return 0;
        const size_t count = std::min(out.size(), stored.size() - first);
        std::copy_n(stored.begin() + static_cast<ptrdiff_t>(first), count, out.begin());
        return count;
    }
    const size_t end = first + out.size();
    size_t position = 0;  // decoded bytes so far
    size_t written = 0;
    // position counts decoded bytes from the start of the row; bytes before 'first' are decoded
    // only to find where runs fall, and are not written.
    for (size_t at = 0; at < stored.size() && position < end;) {
        uint8_t byte = stored[at++];
        size_t run = 1;
        if (byte >= 0xC0) {
            // A count byte with no value byte after it ends decoding.
            if (at == stored.size()) break;
            // A count byte of 0xC0 gives a run of 0, which writes nothing but still uses up its
            // value byte.
            run = byte & 0x3Fu;
            byte = stored[at++];
        }
        // The part of this run inside [first, end), never past the buffer.
        const size_t from = std::max(position, first), to = std::min(position + run, end);
        // Example: with first 3, out size 2 and stored bytes C5 AA, the run covers positions 0 to
        // 4, so positions 3 and 4 are written and the loop stops at position 5.
        for (size_t p = from; p < to; ++p) out[written++] = byte;
        position += run;
    }
    return written;
}

double ImageRightX(const RasterImageView& image) { return image.TopLeft().x + image.LastColumn() * image.PixelWidth(); }

double ImageBottomY(const RasterImageView& image) { return image.TopLeft().y - image.LastRow() * image.PixelHeight(); }

void DrawWorldRect(EntityPainter& painter, double x1, double y1, double x2, double y2) {
    painter.DrawClippedSegment(x1, y1, x2, y1);
    painter.DrawClippedSegment(x2, y1, x2, y2);
    painter.DrawClippedSegment(x2, y2, x1, y2);
    painter.DrawClippedSegment(x1, y2, x1, y1);
}

void DrawScreenRectangle(EntityPainter& painter, int x1, int y1, int x2, int y2) {
    winforms::Canvas* canvas = painter.Canvas();
    if (!canvas) return;
    // Without a canvas nothing is drawn.
    canvas->Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

bool LoadBitmapFile(winforms::Bitmap& bitmap, const std::string& fileName, int& status) {
    // Loading into a local bitmap first leaves 'bitmap' unchanged when the file cannot be read.
    winforms::Bitmap loaded;
    if (!loaded.LoadFromFile(fileName)) {
        status = 2;
        return refuse(false, "the bitmap file cannot be read");
    }
    bitmap = std::move(loaded);
    return true;
}

void PrepareBitmapCanvas(winforms::Bitmap& bitmap, const winforms::Canvas& canvas, int width, int height) {
    // The bitmap is resized only when its size differs; then the top-left width-by-height area of
    // the canvas is copied into it.
    if (bitmap.Width() != width || bitmap.Height() != height) bitmap.SetSize(width, height);
    const RECT box{0, 0, width, height};
    bitmap.GetCanvas().CopyRect(box, canvas, box);
}

RasterImageDrawer::RasterImageDrawer(const Drawing& drawing, std::string programFolder, const RasterSettings& settings)
    : drawing_(drawing), programFolder_(std::move(programFolder)), settings_(settings), opener_(OpenPictureFile) {}

void RasterImageDrawer::DrawRasterImage(EntityPainter& painter, const RasterImageView& image, int /*mode*/) {
    const DisplayModes& modes = painter.modes;
    // The frame is drawn while dragging or when display bit 0x02 is set, unless screen output is
    // off; while extents are collected it is always drawn, so the frame alone supplies the image's
    // extent.
    const bool framed = (!modes.noScreenOutput && (modes.dragDrawing || (image.Display() & 0x02) != 0)) ||
                        modes.collectExtents;
    if (framed) {
        const Point topLeft = image.TopLeft();
        // The frame runs one image pixel past the right and bottom edges, because those edges are
        // the near sides of the last column and row.
        DrawWorldRect(painter, topLeft.x, topLeft.y, ImageRightX(image) + image.PixelWidth(),
                      ImageBottomY(image) - image.PixelHeight());
    }
    // Pixels are never drawn while collecting extents, while dragging or with screen output off,
    // nor unless referenced drawings are shown.
    if (modes.collectExtents || modes.dragDrawing || modes.noScreenOutput || !modes.showReferencedDrawings) return;
    // Formats from 16 up, and a painter without a canvas, get the frame only; the mode argument is
    // not used.
    if (image.Format() >= 16 || !painter.Canvas()) return;
    DrawPixels(painter, image);
}

namespace {

// Draws the decoded colour indexes of one image row as pixels or cells on the screen.
struct RowPainter {
    winforms::Canvas& canvas;
    const ClipWindow& window;
    const RasterImageView& image;
    const PictureLayout& layout;
    COLORREF ink;  // the colour of a one-bit image
    int gridGap;

    void Paint(std::span<const uint8_t> decoded, int firstByte, int row, const VisiblePart& part) {
        const Point topLeft = image.TopLeft();
        const double pw = image.PixelWidth(), ph = image.PixelHeight();
        const double screenWidth = pw / window.scale;
        // top and bottom are the screen rows of this image row's upper and lower edges.
        const int32_t top = window.Row(topLeft.y - row * ph);
        const int32_t bottom = window.Row(topLeft.y - (row + 1) * ph);
        // Pixels at least two screen pixels wide are filled as rectangles; narrower ones set a
        // single screen pixel at their top-left corner.
        const bool cells = screenWidth >= 2;
        // Example: gridGap 3 and a cell 6 screen pixels wide give 6/2 = 3 >= 3, so each cell loses
        // its right column and bottom row.
        const int shrink = gridGap > 0 && screenWidth / 2 >= gridGap ? 1 : 0;
        // 0xFF is never a colour index, which is at most 15, so the first visible index always
        // sets the colour; after that the colour changes only when the index changes.
        uint8_t shownIndex = 0xFF;
        COLORREF colour = ink;
        for (int c = part.firstColumn; c <= part.lastColumn; c += part.columnStep) {
            const uint8_t index = GroupIndex(decoded, firstByte, c, part);
            // Index 0 is transparent and leaves the screen as it was.
            if (index == 0) continue;
            if (index != shownIndex) {
                shownIndex = index;
                // One-bit images use the pen colour taken at the start of DrawPixels rather than
                // their palette.
                colour = layout.bitsPerPixel == 1 ? ink : layout.palette[index];
            }
            const int32_t left = window.Column(topLeft.x + c * pw);
            if (!cells) {
                canvas.SetPixel(left, top, colour);
                continue;
            }
            const int32_t right = window.Column(topLeft.x + (c + 1) * pw);
            canvas.GetBrush().SetColor(colour);
            // The brush colour is changed here, which is why DrawPixels restores it after the last
            // row.
            canvas.FillRect(RECT{left, top, right - shrink, bottom - shrink});
        }
    }

    // At a reduction several image pixels fall on one screen pixel: the first that is not
    // transparent stands for them, so thin lines of a scan survive.
    uint8_t GroupIndex(std::span<const uint8_t> decoded, int firstByte, int c, const VisiblePart& part) const {
        // A group ends at the last visible column, so the final group may be shorter than
        // columnStep.
        const int last = std::min(c + part.columnStep - 1, part.lastColumn);
        for (int k = c; k <= last; ++k) {
            const uint8_t index = IndexAt(decoded, layout.bitsPerPixel, firstByte, k);
            if (index != 0) return index;
        }
        return 0;
    }
};

}  // namespace

// Returns false when nothing is visible or a check fails before any row is drawn; once rows are
// being drawn, a bad row stops the drawing but the call still returns true.
bool RasterImageDrawer::DrawPixels(EntityPainter& painter, const RasterImageView& image) {
    const std::optional<VisiblePart> part = FindVisiblePart(painter.Window(), image, settings_);
    if (!part) return false;
    const RowTableHandle handle = image.RowTable();
    if (handle == 0 || !drawing_.rowTables.Holds(handle)) return refuse(false, "the image has no row index");
    const RowTable& rows = *drawing_.rowTables[handle];
    // Row r's stored bytes run from rows[r] to rows[r + 1], so the table needs LastRow + 2
    // entries.
    if (rows.size() < static_cast<size_t>(image.LastRow()) + 2) return refuse(false, "the row index is short");
    std::unique_ptr<PictureBytes> picture =
        opener_(CompleteFileName({}, image.FileName(), programFolder_));
    if (!picture) return refuse(false, "the picture cannot be opened for reading");
    std::array<uint8_t, kHeaderSize> header{};
    if (!picture->Read(0, header)) return refuse(false, "the picture's header cannot be read");
    const std::optional<PictureLayout> layout = ReadPictureLayout(header, image.LastColumn());
    if (!layout) return false;
    const int perByte = PixelsPerByte(layout->bitsPerPixel);
    // Example: at 4 bits, columns 5 to 12 give firstByte 2 and a last byte of 6, so 5 bytes are
    // decoded.
    const int firstByte = part->firstColumn / perByte;
    const size_t byteCount = static_cast<size_t>(part->lastColumn / perByte - firstByte + 1);
    // An encoded byte covers at least one decoded byte, except a run of nothing, which no sane
    // encoder writes: a row stored in more than twice its decoded size is cut there.
    const size_t storedLimit = layout->encoded ? 2 * static_cast<size_t>(layout->rowBytes) : byteCount;
    // Encoded rows are read from their start, because runs cannot be entered in the middle of a
    // row; unencoded rows need only the visible bytes.
    stored_.resize(storedLimit);
    decoded_.assign(byteCount, 0);
    // Display bit 0x01 inverts every decoded byte, so a one-bit image swaps its set and clear
    // pixels.
    const bool invert = (image.Display() & 0x01) != 0;
    winforms::Canvas& canvas = *painter.Canvas();
    const COLORREF savedBrush = canvas.GetBrush().Color();
    RowPainter rowPainter{canvas, painter.Window(), image, *layout, canvas.GetPen().Color(), settings_.gridGap};
    for (int row = part->firstRow; row <= part->lastRow; row += part->rowStep) {
        const uint64_t begin = rows[static_cast<size_t>(row)], end = rows[static_cast<size_t>(row) + 1];
        // Offsets outside the file end the redraw at this row; rows already painted stay on the
        // screen.
        if (end < begin || end > picture->Size()) {
            refuse.log("a row of the picture lies beyond its file");
            break;
        }
        // Unencoded rows are already read from the visible range's first byte, so they are decoded
        // with first set to 0 below.
        const uint64_t from = layout->encoded ? begin : begin + static_cast<uint64_t>(firstByte);
        // An empty or reversed range reads nothing, and the read length is capped at storedLimit.
        const size_t length = static_cast<size_t>(std::min<uint64_t>(end > from ? end - from : 0, storedLimit));
        std::span<uint8_t> stored(stored_.data(), length);
        if (!picture->Read(from, stored)) break;
        // Clearing each row leaves any byte a short row did not write at index 0, which is
        // transparent, so no pixels from the previous row show through.
        std::fill(decoded_.begin(), decoded_.end(), 0);
        const size_t decoded = DecodeRowBytes(stored, layout->encoded, layout->encoded ? firstByte : 0, decoded_);
        if (invert) {
            for (size_t i = 0; i < decoded; ++i) decoded_[i] = static_cast<uint8_t>(~decoded_[i]);
        }
        rowPainter.Paint(decoded_, firstByte, row, *part);
    }
    canvas.GetBrush().SetColor(savedBrush);
    return true;
}

}  // namespace linework
