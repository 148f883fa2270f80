// What the picker form's cells are and what a click on one does, apart from the form that draws
// them: the cell grid of each kind, the place of a pick list at the mouse, the view-rotation
// cells and the layer cells' switches. Everything here works on the system-variable image, so a
// script sees each change the moment it is made.
#ifndef LINEWORK_UI_PICKER_RULES_H
#define LINEWORK_UI_PICKER_RULES_H

#include <cstdint>
#include <optional>
#include <string>

#include "drawing/layer_table.h"
#include "drawing/system_variable_image.h"
#include "winplat/draw.h"

namespace linework {

namespace pick {
inline constexpr int kRotation = 0;
inline constexpr int kLayers = 1;
inline constexpr int kColours = 2;
inline constexpr int kWidths = 3;
inline constexpr int kLineStyles = 4;
inline constexpr int kLineTypes = 5;
inline constexpr int kWidthRange = 6;
inline constexpr int kBitmapGrid = 7;
inline constexpr int kMessageBox = 8;

inline constexpr int kPerRow = 16;
inline constexpr int kLineTypeCount = 7;
inline constexpr int kFirstLineTypeText = 23;  // messages 23..29
inline constexpr int32_t kViewAngleFirst = 588;  // doubles 588..590: view angles 1..3
inline constexpr int32_t kViewDistance = 591;   // double: view value 6, its sign the display switch
inline constexpr int32_t kAxisColourFirst = 282;  // integers 282..284: the axis colours
}  // namespace pick

// The cells of a kind in client pixels: 'columns' x 'rows' cells from (left, 0).
struct PickerGrid {
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int left = 0;
    SIZE client{0, 0};

    int Count() const { return columns * rows; }
    // The cell under a client point, by row then column (-1: none).
    int CellAt(int x, int y) const;
    RECT CellRect(int index) const;
};

// The grid of a kind at a screen factor; kind 6 has rows enough for items 0..rangeHigh.
PickerGrid GridOf(int kind, double factor, int rangeHigh = 0);

// The integer variable holding the kind's current item (633..637; 6 shares the width's), or -1.
int32_t CurrentItemVariable(int kind);

// A pick list's top-right corner at the cursor: the form kept on the screen (left not below 0,
// moved up when the bottom would leave it) and the cursor moved along with it.
struct PickListPlace {
    POINT form;
    POINT cursor;
};
PickListPlace PlacePickList(POINT cursor, SIZE form, SIZE screen);

// The view-rotation cells: rows 0..4, columns 0..2 turn view angle 1..3, column 3 the standard
// views and the display switch.
inline constexpr int kRotationRows = 5;
inline constexpr int kRotationColumns = 4;
enum class RotationOutcome { Changed, Close };
// What the cell does to the view in the image; the view kind is that of the view shown now.
RotationOutcome ApplyRotationCell(SystemVariableImage& image, int row, int column, int viewKind);
// Whether the cell shows pressed for the view in the image (the mouse aside).
bool RotationCellDown(const SystemVariableImage& image, int row, int column, int viewKind);
std::string RotationCellText(int row, int column);

// A layer cell clicked. Alt toggles the locked bit, Ctrl the hidden bit; with the right button
// these go on to the end of the row. The right button alone starts a drag that gives every cell
// entered the clicked layer's new hidden state. A plain left click makes another layer current
// (its properties then come from the layer) or closes on the current one.
struct LayerClick {
    bool right = false;
    bool alt = false;
    bool ctrl = false;
};
enum class LayerOutcome { Redraw, Close, DragStarted };
LayerOutcome ApplyLayerClick(SystemVariableImage& image, int layer, LayerClick click);
void SetLayerHidden(SystemVariableImage& image, int layer, bool hidden);

// A plain item click on kinds 2..5: makes it current (true: redraw) or, the current one, closes
// (false).
bool ApplyItemClick(SystemVariableImage& image, int kind, int item);

// The bitmap grid's answer for a click: column and row from 1.
POINT BitmapGridCell(int x, int y, SIZE client, int columns, int rows);

}  // namespace linework

#endif
