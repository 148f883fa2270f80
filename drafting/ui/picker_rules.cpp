/*
 * Holds the pick lists' rules apart from any form: each kind's cell geometry scaled by the screen
 * factor, which current-property variable a kind sets, and where a list opens. It also holds what
 * a click does to the system variable image for the rotation, layer and item lists. The functions
 * keep no state, so the form calls them for every click and paint.
 */
#include "ui/picker_rules.h"

#include <algorithm>
#include <array>

#include "drawing/angles.h"
#include "ui/screen_factor.h"

namespace linework {
namespace {

// Rotation cells are 30 pixels square before scaling; the client is 9 cells wide with the grid at
// its right.
constexpr int kRotationCell = 30;
constexpr int kRotationClientCells = 9;
constexpr int kItemWidth = 25;
constexpr int kItemHeight = 20;
constexpr int kLineTypeWidth = 128;
constexpr double kDegree = kPi / 180;

double& Slot(std::array<double, 4>& values, int i) { return values[static_cast<size_t>(i)]; }

// Index 3 holds the view distance, whose sign the display switch flips; indices 0..2 are the
// angles that columns 0..2 turn.
std::array<double, 4> ReadAngles(const SystemVariableImage& image) {
    return {image.Double(pick::kViewAngleFirst), image.Double(pick::kViewAngleFirst + 1),
            image.Double(pick::kViewAngleFirst + 2), image.Double(pick::kViewDistance)};
}

void WriteAngles(SystemVariableImage& image, const std::array<double, 4>& values) {
    for (int i = 0; i < 3; ++i) image.SetDouble(pick::kViewAngleFirst + i, NormalizeAngle(values[static_cast<size_t>(i)]));
    image.SetDouble(pick::kViewDistance, values[3]);
}

// Column 3: the standard views XY, XZ, YZ, XYZ (kinds 0..3) and the display switch.
RotationOutcome StandardViewCell(SystemVariableImage& image, int row, int viewKind) {
    std::array<double, 4> values = ReadAngles(image);
    // Picking the view already shown closes the list only for XY, XZ and YZ. XYZ is rewritten
    // every time, and row 4 flips the distance's sign.
    if (row <= 2 && viewKind == row) return RotationOutcome::Close;
    switch (row) {
        case 0: values = {0, 0, 0, values[3]}; break;
        case 1: values = {-kHalfPi, 0, 0, values[3]}; break;
        case 2: values = {-kHalfPi, -kHalfPi, 0, values[3]}; break;
        case 3: values = {-45 * kDegree, 0, 225 * kDegree, values[3]}; break;
        default: values[3] = -values[3]; break;
    }
    WriteAngles(image, values);
    return RotationOutcome::Changed;
}

uint32_t Toggled(uint32_t word, uint32_t flag) { return word ^ flag; }

}  // namespace

int PickerGrid::CellAt(int x, int y) const {
    // Points left of or above the grid, or with unset cell sizes, give -1. With left 120 and
    // 30-pixel cells, x 185, y 70 is column 2, row 2.
    if (x < left || y < 0 || cellWidth <= 0 || cellHeight <= 0) return -1;
    const int column = (x - left) / cellWidth;
    const int row = y / cellHeight;
    if (column >= columns || row >= rows) return -1;
    return row * columns + column;
}

RECT PickerGrid::CellRect(int index) const {
    const int column = index % columns;
    const int row = index / columns;
    const int x = left + column * cellWidth;
    const int y = row * cellHeight;
    return {x, y, x + cellWidth, y + cellHeight};
}

PickerGrid GridOf(int kind, double factor, int rangeHigh) {
    PickerGrid grid;
    switch (kind) {
        case pick::kRotation: {
            const int cell = ScaleByDpi(kRotationCell, factor);
            // The left offset is the width of the unused cells, leaving room for the axes while
            // the client stays 9 cells wide.
            grid = {kRotationColumns, kRotationRows, cell, cell, (kRotationClientCells - kRotationColumns) * cell, {}};
            grid.client = {kRotationClientCells * cell, kRotationRows * cell};
            return grid;
        }
        case pick::kLineTypes:
            grid = {1, pick::kLineTypeCount, ScaleByDpi(kLineTypeWidth, factor), ScaleByDpi(kItemHeight, factor), 0, {}};
            break;
        case pick::kWidthRange:
            // Just enough rows to reach rangeHigh; a negative rangeHigh counts as 0 and gives one
            // row.
            grid = {pick::kPerRow, std::max(0, rangeHigh) / pick::kPerRow + 1, ScaleByDpi(kItemWidth, factor),
                    ScaleByDpi(kItemHeight, factor), 0, {}};
            break;
        default:
            grid = {pick::kPerRow, pick::kPerRow, ScaleByDpi(kItemWidth, factor), ScaleByDpi(kItemHeight, factor), 0, {}};
            break;
    }
    grid.client = {grid.columns * grid.cellWidth, grid.rows * grid.cellHeight};
    return grid;
}

int32_t CurrentItemVariable(int kind) {
    // Layers through line types map in order onto consecutive variables from kFirst; the width
    // range shares the width variable.
    if (kind >= pick::kLayers && kind <= pick::kLineTypes) return CurrentProperties::kFirst + kind - pick::kLayers;
    if (kind == pick::kWidthRange) return CurrentProperties::kFirst + CurrentProperties::Width;
    return -1;
}

PickListPlace PlacePickList(POINT cursor, SIZE form, SIZE screen) {
    // The list opens left of the cursor with its top at the cursor, pushed right to x 0 and up to
    // fit the screen height. The cursor is then set to the form's top right corner.
    POINT at{cursor.x - form.cx, cursor.y};
    at.x = std::max<LONG>(at.x, 0);
    if (at.y + form.cy > screen.cy) at.y = std::max<LONG>(0, screen.cy - form.cy);
    return {at, {at.x + form.cx, at.y}};
}

RotationOutcome ApplyRotationCell(SystemVariableImage& image, int row, int column, int viewKind) {
    if (column == 3) return StandardViewCell(image, row, viewKind);
    // The rows step the column's angle by +1, +15, -15 and -1 degrees, and row 2 sets it to 0: 10
    // degrees in row 1 becomes 25.
    static constexpr std::array<double, kRotationRows> kSteps{1, 15, 0, -15, -1};
    std::array<double, 4> values = ReadAngles(image);
    double& angle = Slot(values, column);
    angle = row == 2 ? 0 : angle + kSteps[static_cast<size_t>(row)] * kDegree;
    WriteAngles(image, values);
    return RotationOutcome::Changed;
}

bool RotationCellDown(const SystemVariableImage& image, int row, int column, int viewKind) {
    // Standard views show pressed while current, the switch while the distance is positive, and an
    // axis cell while its angle is exactly 0.
    if (column == 3) return row == 4 ? image.Double(pick::kViewDistance) > 0 : viewKind == row;
    return row == 2 && image.Double(pick::kViewAngleFirst + column) == 0;
}

std::string RotationCellText(int row, int column) {
    static constexpr std::array<const char*, kRotationRows> kTurns{">", ">>", "", "<<", "<"};
    static constexpr std::array<const char*, 3> kAxes{"X", "Y", "Z"};
    static constexpr std::array<const char*, kRotationRows> kViews{"XY", "XZ", "YZ", "XYZ", "><"};
    if (column == 3) return kViews[static_cast<size_t>(row)];
    if (row == 2) return kAxes[static_cast<size_t>(column)];
    return kTurns[static_cast<size_t>(row)];
}

LayerOutcome ApplyLayerClick(SystemVariableImage& image, int layer, LayerClick click) {
    LayerTable layers(image);
    const uint8_t clicked = static_cast<uint8_t>(layer);
    // Alt toggles locked and wins over Ctrl, which toggles hidden. With the right button the
    // toggle runs to the end of the layer's row, each layer flipped on its own.
    if (click.alt || click.ctrl) {
        const uint32_t flag = click.alt ? layer_flag::kLocked : layer_flag::kHidden;
        const int last = click.right ? (layer / pick::kPerRow + 1) * pick::kPerRow - 1 : layer;
        for (int n = layer; n <= last; ++n) {
            const uint8_t each = static_cast<uint8_t>(n);
            layers.SetWord(each, Toggled(layers.Word(each), flag));
        }
        return LayerOutcome::Redraw;
    }
    if (click.right) {
        layers.SetWord(clicked, Toggled(layers.Word(clicked), layer_flag::kHidden));
        return LayerOutcome::DragStarted;
    }
    CurrentProperties current(image);
    // A left click on the current layer closes. On another, that layer becomes current and colour,
    // width, end symbol and line type reset to 0.
    if (current.Get(CurrentProperties::Layer) == layer) return LayerOutcome::Close;
    current.Set(CurrentProperties::Layer, layer);
    for (CurrentProperties::Property property :
         {CurrentProperties::Colour, CurrentProperties::Width, CurrentProperties::EndSymbol, CurrentProperties::LineType})
        current.Set(property, 0);
    return LayerOutcome::Redraw;
}

void SetLayerHidden(SystemVariableImage& image, int layer, bool hidden) {
    LayerTable layers(image);
    const uint8_t n = static_cast<uint8_t>(layer);
    const uint32_t word = layers.Word(n);
    // Sets or clears rather than toggles, so every layer a drag crosses ends in the same state.
    layers.SetWord(n, hidden ? word | layer_flag::kHidden : word & ~layer_flag::kHidden);
}

bool ApplyItemClick(SystemVariableImage& image, int kind, int item) {
    const int32_t variable = CurrentItemVariable(kind);
    if (variable < 0) return false;
    // False means close: the item is already current or the kind has no variable.
    if (image.Integer(variable) == item) return false;
    image.SetInteger(variable, item);
    return true;
}

POINT BitmapGridCell(int x, int y, SIZE client, int columns, int rows) {
    const int width = std::max<int>(1, client.cx);
    const int height = std::max<int>(1, client.cy);
    // Clicks are clamped into the client and multiplied in 64 bits. With a client 90 wide in 3
    // columns, x 59 gives 3 * 59 / 90 = 1, returned 1-based as column 2.
    const LONG column = static_cast<LONG>(static_cast<long long>(columns) * std::clamp(x, 0, width - 1) / width);
    const LONG row = static_cast<LONG>(static_cast<long long>(rows) * std::clamp(y, 0, height - 1) / height);
    return {column + 1, row + 1};
}

}  // namespace linework
