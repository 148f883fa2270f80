// The picker form's painting: raised cells (the current item and the pressed cell sunken), the
// item numbers or texts centred, the layer marks, the view axes and the bitmap grid.
#include <algorithm>
#include <cmath>

#include "drawing/angles.h"
#include "ui/picker_form.h"
#include "ui/screen_factor.h"

namespace linework {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kRed = RGB(255, 0, 0);
// The axes' colours while the settings leave all three black.
constexpr std::array<COLORREF, 3> kAxisDefaults{RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};

COLORREF AxisColour(const SystemVariableImage& image, int axis) {
    bool anySet = false;
    for (int i = 0; i < 3; ++i) anySet = anySet || image.Integer(pick::kAxisColourFirst + i) != 0;
    if (!anySet) return kAxisDefaults[static_cast<size_t>(axis)];
    return static_cast<COLORREF>(image.Integer(pick::kAxisColourFirst + axis)) & 0xFFFFFF;
}

// Where a unit vector along an axis goes in the view with these angles (as the display turns
// points: angle 3 about z, then 1 and 2), x to the right and y up.
std::array<double, 2> TurnedAxis(const SystemVariableImage& image, int axis) {
    const double a1 = image.Double(pick::kViewAngleFirst);
    const double a2 = image.Double(pick::kViewAngleFirst + 1);
    const double a3 = image.Double(pick::kViewAngleFirst + 2);
    const double x = axis == 0 ? 1 : 0, y = axis == 1 ? 1 : 0, z = axis == 2 ? 1 : 0;
    const double t0 = x * std::cos(a3) - y * std::sin(a3);
    const double t1 = x * std::sin(a3) + y * std::cos(a3);
    const double t2 = t1 * std::sin(a1) + z * std::cos(a1);
    return {t2 * std::sin(a2) + t0 * std::cos(a2), t1 * std::cos(a1) - z * std::sin(a1)};
}

// A colour so near the cells' face that its number would not show.
bool NearFace(COLORREF colour) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int distance = 0;
    for (int shift : {0, 8, 16}) distance += std::abs(static_cast<int>((colour >> shift) & 0xFF) - static_cast<int>((face >> shift) & 0xFF));
    return distance < 48;
}

uint32_t LayerWordOf(const SystemVariableImage& image, int layer) {
    return static_cast<uint32_t>(image.Integer(LayerTable::kFirstWord + layer));
}

}  // namespace

void PickerForm::FormPaint() {
    if (kind == pick::kMessageBox || kind < pick::kRotation) return;
    winforms::Canvas& canvas = GetCanvas();
    if (kind == pick::kBitmapGrid) return PaintBitmapGrid(canvas);
    canvas.GetBrush().SetStyle(winforms::BrushStyle::Solid);
    canvas.GetBrush().SetColor(GetSysColor(COLOR_BTNFACE));
    canvas.FillRect(ClientRect());
    canvas.SetFont(GetFont());
    if (kind == pick::kRotation) PaintAxes(canvas);
    for (int cell = 0; cell < grid_.Count(); ++cell) PaintCell(canvas, cell, CellDown(cell));
}

bool PickerForm::CellDown(int cell) const {
    if (cell == pressedCell_) return true;
    if (kind == pick::kRotation)
        return RotationCellDown(*sources_.image, cell / kRotationColumns, cell % kRotationColumns, ViewKind());
    if (kind == pick::kWidthRange) return cell == rangeCurrent_;
    return sources_.image->Integer(CurrentItemVariable(kind)) == cell;
}

std::string PickerForm::CellText(int cell) const {
    if (kind == pick::kRotation) return RotationCellText(cell / kRotationColumns, cell % kRotationColumns);
    if (kind == pick::kLineTypes) return sources_.message ? sources_.message(pick::kFirstLineTypeText + cell) : "";
    return std::to_string(cell);
}

COLORREF PickerForm::CellTextColour(int cell) const {
    const SystemVariableImage& image = *sources_.image;
    switch (kind) {
        case pick::kRotation: {
            const int column = cell % kRotationColumns;
            if (column < 3) return AxisColour(image, column);
            const bool flat = cell / kRotationColumns == 4 && image.Double(pick::kViewDistance) == 0;
            return flat ? kGrey : kBlack;
        }
        case pick::kLayers: {
            const uint32_t word = LayerWordOf(image, cell);
            if ((word & layer_flag::kLocked) != 0) return kWhite;
            return (word & layer_flag::kHidden) != 0 ? kGrey : kBlack;
        }
        case pick::kColours: {
            if (cell != 0) return colours_[static_cast<uint8_t>(cell)] & 0xFFFFFF;
            const int layer = image.Integer(CurrentItemVariable(pick::kLayers)) & 0xFF;
            return colours_[static_cast<uint8_t>(LayerWordOf(image, layer) & 0xFF)] & 0xFFFFFF;
        }
        case pick::kWidthRange: return cell < rangeLow_ || cell > rangeHigh_ ? kGrey : kBlack;
        default: return kBlack;
    }
}

void PickerForm::PaintCell(winforms::Canvas& canvas, int cell, bool down) {
    RECT rect = grid_.CellRect(cell);
    DrawEdge(canvas.Handle(), &rect, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT text = rect;
    if (down) OffsetRect(&text, 1, 1);
    const COLORREF colour = CellTextColour(cell);
    if (kind == pick::kColours && NearFace(colour)) {
        // Written in its colour still, over a shadow that lets it be read.
        RECT shadow = text;
        OffsetRect(&shadow, 1, 1);
        PaintCellText(canvas, shadow, CellText(cell), kGrey);
    }
    PaintCellText(canvas, text, CellText(cell), colour);
    if (kind == pick::kLayers) PaintLayerMarks(canvas, rect, cell);
}

void PickerForm::PaintCellText(winforms::Canvas& canvas, const RECT& rect, const std::string& text, COLORREF colour) {
    if (text.empty()) return;
    canvas.GetFont().SetColor(colour);
    canvas.GetBrush().SetStyle(winforms::BrushStyle::Clear);
    const SIZE size = canvas.TextExtent(text);
    canvas.TextOut((rect.left + rect.right - size.cx) / 2, (rect.top + rect.bottom - size.cy) / 2, text);
    canvas.GetBrush().SetStyle(winforms::BrushStyle::Solid);
}

// A hidden layer is crossed out in red; a layer with entities has a black square in its corner.
void PickerForm::PaintLayerMarks(winforms::Canvas& canvas, const RECT& rect, int layer) {
    if ((LayerWordOf(*sources_.image, layer) & layer_flag::kHidden) != 0) {
        canvas.GetPen().SetColor(kRed);
        canvas.GetPen().SetWidth(1);
        canvas.MoveTo(rect.left + 2, rect.bottom - 3);
        canvas.LineTo(rect.right - 2, rect.top + 1);
    }
    if (layerCounts_[static_cast<size_t>(layer)] == 0) return;
    const int side = std::max<int>(2, (rect.bottom - rect.top) / 4);
    canvas.GetBrush().SetColor(kBlack);
    canvas.FillRect({rect.right - 3 - side, rect.bottom - 3 - side, rect.right - 3, rect.bottom - 3});
}

// The three axes from the centre of the area left of the cells, as the view turns them.
void PickerForm::PaintAxes(winforms::Canvas& canvas) {
    const int cx = grid_.left / 2;
    const int cy = grid_.client.cy / 2;
    const double length = std::min(grid_.left, grid_.client.cy) * 0.4;
    for (int axis = 0; axis < 3; ++axis) {
        const std::array<double, 2> end = TurnedAxis(*sources_.image, axis);
        const int x = cx + static_cast<int>(std::lround(end[0] * length));
        const int y = cy - static_cast<int>(std::lround(end[1] * length));
        canvas.GetPen().SetColor(AxisColour(*sources_.image, axis));
        canvas.GetPen().SetWidth(2);
        canvas.MoveTo(cx, cy);
        canvas.LineTo(x, y);
        const RECT label{x - 8, y - 8, x + 8, y + 8};
        PaintCellText(canvas, label, RotationCellText(2, axis), AxisColour(*sources_.image, axis));
    }
    canvas.GetPen().SetWidth(1);
}

void PickerForm::PaintBitmapGrid(winforms::Canvas& canvas) {
    if (!gridBitmap_.Empty()) canvas.Draw(0, 0, gridBitmap_);
}

}  // namespace linework
