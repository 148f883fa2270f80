// Raster image drawing under fuzzing. The input is four selector bytes and a PCX picture: the
// picture is indexed as a load indexes it, then drawn from bytes that may differ from those it was
// indexed from (a picture replaced by another after the drawing was loaded): cut short and with one
// byte changed, as the selectors say, at a zoom and with the display bits they give. What must
// hold for any input: nothing crashes, hangs or reads outside the picture, the row buffers or the
// canvas (the sanitizers watch that).
//
// Seeds: small 1-bit and 4-bit pictures made below; tests/fuzz/repro/raster_image_fuzz keeps
// ImageMagick's pictures of the drawing tests and damaged variants.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "display/entity_painter.h"
#include "display/raster_image.h"
#include "drawing/entity_builders.h"
#include "drawing/layer_table.h"
#include "drawing/pcx_row_index.h"
#include "drawing/view_transform.h"
#include "fuzz_entry.h"
#include "winforms/bitmap.h"

namespace {

class InputPicture final : public linework::PictureBytes {
public:
    explicit InputPicture(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool Read(uint64_t offset, std::span<uint8_t> out) override {
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
        std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
};

constexpr double kZooms[] = {1, 4, 0.5, 0.2, 0.05, 16, 1000, 1e-6};

void Draw(std::span<const uint8_t> selectors, std::span<const uint8_t> picture) {
    const linework::PcxImageInfo info =
        linework::IndexPcxBytes(picture, static_cast<uint16_t>((selectors[1] & 0x07) << 8));
    if (!info.rows) return;
    // The picture as the redraw finds it: cut to a share of its length and one byte changed.
    std::vector<uint8_t> changed(picture.begin(), picture.end());
    changed.resize(changed.size() * (selectors[2] + 1u) / 256u);
    if (!changed.empty()) changed[(selectors[3] * 7u) % changed.size()] ^= selectors[3];
    linework::Drawing drawing;
    linework::EntityRecord record = linework::MakeRasterImage(
        "F:\\P.PCX", {-3, 40}, info.lastColumn, info.lastRow, 1, 1, info.flags, {.colour = 7});
    linework::AttachRowTable(drawing, record, *info.rows);
    const linework::EntityHandle image = linework::PushEntity(drawing, std::move(record));

    linework::SystemVariableImage variables;
    linework::ResetDrawingSettings(variables);
    linework::LayerTable layers{variables};
    linework::LayerScaleRanges ranges;
    linework::ViewState view{variables};
    linework::ViewTransform transform;
    transform.scale = 1 / kZooms[selectors[0] % std::size(kZooms)];
    transform.originX = (selectors[0] >> 3) - 4;
    if (!view.SetViewTransform(transform)) return;
    view.UpdateViewTransform({1024, 768}, {65, 49}, layers, ranges);
    linework::RasterSettings settings{.fullQuality = (selectors[1] & 0x08) != 0, .gridGap = selectors[1] >> 4};
    linework::RasterImageDrawer drawer(drawing, {}, settings);
    drawer.SetOpener([&](const std::string&) { return std::make_unique<InputPicture>(changed); });
    linework::PlaceholderRenderers placeholders;
    linework::KindRenderers renderers = linework::KindRenderers::AllOf(placeholders);
    renderers.image = &drawer;
    linework::DisplaySettings display;
    winforms::Bitmap bitmap(64, 48);
    linework::EntityPainter painter(&bitmap.GetCanvas(), view, layers, display, renderers);
    painter.DrawEntity(drawing[image]);
}

FuzzBytes Picture(uint8_t bits, uint16_t bytesPerLine, uint16_t rows, std::span<const uint8_t> row) {
    FuzzBytes bytes(128, 0);
    bytes[0] = 10;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = bits;
    bytes[8] = static_cast<uint8_t>(bytesPerLine * (bits == 1 ? 8 : 2) - 1);
    bytes[10] = static_cast<uint8_t>(rows - 1);
    for (int i = 0; i < 48; ++i) bytes[16 + i] = static_cast<uint8_t>(i * 5);
    bytes[65] = 1;
    bytes[66] = static_cast<uint8_t>(bytesPerLine);
    for (uint16_t r = 0; r < rows; ++r) bytes.insert(bytes.end(), row.begin(), row.end());
    return bytes;
}

FuzzBytes WithSelectors(std::initializer_list<uint8_t> selectors, FuzzBytes picture) {
    picture.insert(picture.begin(), selectors);
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    std::span<const uint8_t> input(data, size);
    Draw(input.first(4), input.subspan(4));
    return 0;
}

std::vector<FuzzBytes> fuzzSeeds() {
    const uint8_t mono[] = {0xC2, 0xF0, 0x0F, 0xC1, 0xAA};
    const uint8_t colours[] = {0x12, 0xC3, 0x45, 0x67, 0xC4, 0x00};
    return {
        WithSelectors({0, 0x03, 255, 0}, Picture(1, 4, 12, mono)),
        WithSelectors({1, 0x21, 200, 9}, Picture(1, 4, 12, mono)),
        WithSelectors({1, 0x12, 255, 0}, Picture(4, 8, 9, colours)),
        WithSelectors({3, 0x08, 255, 3}, Picture(4, 8, 30, colours)),
        WithSelectors({4, 0x00, 128, 0}, Picture(1, 4, 60, mono)),
    };
}
