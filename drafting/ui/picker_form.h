// TForm2, "BMP dialog": the small modal form the main form opens at the mouse. It draws its own
// cells for the pick lists (view rotation, layers, colours, widths, line styles, line types,
// widths within a range) and the bitmap grid, and it is the program's own message box: a
// picture, the text in Label1 and up to three buttons, Button1..Button3, whose number becomes the
// answer. The cells' rules are in picker_rules.h.
#ifndef LINEWORK_UI_PICKER_FORM_H
#define LINEWORK_UI_PICKER_FORM_H

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "display/colour_table.h"
#include "drawing/layer_table.h"
#include "drawing/system_variable_image.h"
#include "ui/picker_rules.h"
#include "winforms/forms.h"

namespace linework {

// What the pick lists read besides the system-variable image.
struct PickerSources {
    SystemVariableImage* image = nullptr;
    std::function<ColourTable()> colours;                            // the pen colours shown
    std::function<std::array<double, kLayerCount>()> layerCounts;   // entities per layer
    std::function<void()> viewChanged;                               // the view angles changed
    std::function<std::string(int)> message;                         // a message table text
};

class PickerForm : public winforms::Form {
public:
    static constexpr int kMessageBoxKind = pick::kMessageBox;

    explicit PickerForm(winforms::Component* owner);

    void SetSources(PickerSources sources) { sources_ = std::move(sources); }

    // Shows pick list 'kind' (0..6) modally with its top-right corner at the mouse cursor and
    // puts the cursor back afterwards. Kind 6 offers widths rangeLow..rangeHigh and gives the one
    // chosen (-1: none), leaving the current width; the other kinds give their current item.
    int ShowPickList(int kind, const std::string& caption, const std::string& hint, int rangeLow = 0,
                     int rangeHigh = 0);
    // Shows the bitmap divided into columns x rows by grid lines (XOR in 'gridColour'), the
    // cursor on the centre of the preselected cell when one is given (from 1), at the place the
    // picker was left last (centred the first time); the cell clicked, from 1, or none.
    std::optional<POINT> ShowBitmapPicker(const winforms::Bitmap& bitmap, int columns, int rows, COLORREF gridColour,
                                          std::optional<POINT> preselected);
    const PickerGrid& Grid() const { return grid_; }

    winforms::Label& Label1() { return *label1_; }
    winforms::Image& Picture() { return *picture_; }
    winforms::Button& Buttons(int n) { return *buttons_.at(static_cast<size_t>(n - 1)); }

    int kind = 0;
    // The button to make the default when the box shows (1..3, else 1); after the box, the
    // number of the button pressed, 0 when it was closed otherwise.
    int answer = 0;

private:
    void FormShow();
    void FormPaint();
    void FormMouseDown(winforms::MouseButton button, winforms::ShiftState shift, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp();
    void ItemCellClick(int cell);
    void RotationCellClick(int cell);
    void LayerCellClick(int cell, winforms::MouseButton button, winforms::ShiftState shift);
    void ShowBoxParts(bool show);
    int ShowAtCursor();
    // Painting (picker_form_paint.cpp).
    void PaintCell(winforms::Canvas& canvas, int cell, bool down);
    void PaintCellText(winforms::Canvas& canvas, const RECT& rect, const std::string& text, COLORREF colour);
    void PaintLayerMarks(winforms::Canvas& canvas, const RECT& rect, int layer);
    void PaintAxes(winforms::Canvas& canvas);
    void PaintBitmapGrid(winforms::Canvas& canvas);
    bool CellDown(int cell) const;
    COLORREF CellTextColour(int cell) const;
    std::string CellText(int cell) const;
    int ViewKind() const;
    void ButtonClick(winforms::Component& sender);
    void FormKeyDown(WORD& key);
    // The button Enter presses: the default one when it shows, else the first that shows.
    winforms::Button* EnterButton();

    winforms::Label* label1_;
    winforms::Image* picture_;
    std::array<winforms::Button*, 3> buttons_{};

    PickerSources sources_;
    PickerGrid grid_;
    int pressedCell_ = -1;          // the cell the mouse button is held on
    std::optional<bool> dragHidden_;  // a right-button drag over layers: the hidden state given
    int lastDragCell_ = -1;
    int rangeLow_ = 0, rangeHigh_ = 0;
    int rangeCurrent_ = -1;          // kind 6: the item shown current
    int rangeChoice_ = -1;           // kind 6: the item chosen (a second click on the current one)
    ColourTable colours_;
    std::array<double, kLayerCount> layerCounts_{};
    winforms::Bitmap gridBitmap_;   // kind 7: the bitmap with its grid
    int gridColumns_ = 1, gridRows_ = 1;
    std::optional<POINT> gridAnswer_;
    std::optional<POINT> gridPlace_;  // where the bitmap picker was left
};

}  // namespace linework

#endif
