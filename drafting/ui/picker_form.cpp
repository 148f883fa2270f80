/*
 * Runs one modal form in three roles, chosen by its kind field: the message box, a pick list drawn
 * as a grid of cells for kinds kRotation through kWidthRange, and a picker over the cells of a
 * bitmap. ShowPickList and ShowBitmapPicker set kind and the grid, hide the box's label, picture
 * and buttons, and show the form modally. Afterwards they restore those parts and set kind back to
 * 0. While a list is open, the mouse handlers turn a cell into a call on the picker rules, which
 * write straight into the system variable image.
 */
#include "ui/picker_form.h"

#include "drawing/view_transform.h"
#include "script/runtime_services.h"
#include "ui/screen_factor.h"

namespace linework {

PickerForm::PickerForm(winforms::Component* owner) : winforms::Form(owner) {
    SetName("Form2");
    SetCaption("BMP dialog");
    SetBorderStyle(winforms::BorderStyle::Dialog);
    // Key preview lets FormKeyDown see Enter and Esc before a focused button does.
    SetKeyPreview(true);
    picture_ = &Add<winforms::Image>();
    picture_->SetName("Image1");
    picture_->SetParent(this);
    label1_ = &Add<winforms::Label>();
    label1_->SetName("Label1");
    label1_->SetAutoSize(false);
    label1_->SetTransparent(true);
    label1_->SetParent(this);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        winforms::Button& button = Add<winforms::Button>();
        button.SetName("Button" + std::to_string(i + 1));
        // The tag is the button's number 1..3, which ButtonClick copies into answer; the buttons
        // stay hidden until the caller shows the ones it needs.
        button.SetTag(static_cast<long>(i + 1));
        button.SetVisible(false);
        button.SetParent(this);
        button.OnClick = [this](winforms::Component& sender) { ButtonClick(sender); };
        buttons_[i] = &button;
    }
    OnShow = [this](winforms::Component&) { FormShow(); };
    OnPaint = [this](winforms::Component&) { FormPaint(); };
    OnMouseDown = [this](winforms::Component&, winforms::MouseButton button, winforms::ShiftState shift, int x,
                         int y) { FormMouseDown(button, shift, x, y); };
    OnMouseMove = [this](winforms::Component&, winforms::ShiftState, int x, int y) { FormMouseMove(x, y); };
    OnMouseUp = [this](winforms::Component&, winforms::MouseButton, winforms::ShiftState, int, int) {
        FormMouseUp();
    };
    OnKeyDown = [this](winforms::Component&, WORD& key, winforms::ShiftState) { FormKeyDown(key); };
}

void PickerForm::FormShow() {
    // An answer outside 1..3, such as 0 or 5, makes Button1 the default; answer is then cleared,
    // so a box closed without a button reports 0.
    if (kind != kMessageBoxKind) return;
    const int first = answer >= 1 && answer <= 3 ? answer : 1;
    answer = 0;
    winforms::Button& chosen = Buttons(first);
    chosen.SetDefault(true);
    if (chosen.Visible()) chosen.SetFocus();
}

void PickerForm::ButtonClick(winforms::Component& sender) {
    answer = static_cast<int>(sender.Tag());
    SetModalResult(winforms::mrOk);
}

winforms::Button* PickerForm::EnterButton() {
    winforms::Button* first = nullptr;
    for (winforms::Button* button : buttons_) {
        // Hidden and disabled buttons are passed over, so a hidden default loses to the first
        // visible one.
        if (!button->Visible() || !button->Enabled()) continue;
        if (button->Default()) return button;
        if (!first) first = button;
    }
    return first;
}

// The form library leaves Enter and Esc to each form: the message box takes both, as a dialog does.
void PickerForm::FormKeyDown(WORD& key) {
    if (key == VK_RETURN && kind == kMessageBoxKind) {
        if (winforms::Button* button = EnterButton()) {
            // Zeroing the key keeps Enter from being handled again after the click; when no button
            // qualifies, Enter does nothing and the box stays open.
            key = 0;
            button->Click();
        }
        return;
    }
    // Esc closes every kind: clearing rangeChoice_ makes a width range return -1, and clearing
    // answer makes the box report 0.
    if (key != VK_ESCAPE) return;
    key = 0;
    answer = 0;
    rangeChoice_ = -1;
    SetModalResult(winforms::mrCancel);
}

// The message box's own parts stay out of the way of the cells.
void PickerForm::ShowBoxParts(bool show) {
    label1_->SetVisible(show);
    picture_->SetVisible(show);
    if (!show)
        for (winforms::Button* button : buttons_) button->SetVisible(false);
}

int PickerForm::ViewKind() const {
    ViewTransform view;
    view.angle1 = sources_.image->Double(pick::kViewAngleFirst);
    view.angle2 = sources_.image->Double(pick::kViewAngleFirst + 1);
    view.angle3 = sources_.image->Double(pick::kViewAngleFirst + 2);
    // The result is compared with rows 0..3 of the rotation grid's standard-view column.
    return ViewKindOf(view);
}

// Shows the form modally where it was placed, the cursor moved along and put back after.
int PickerForm::ShowAtCursor() {
    const POINT cursor = winforms::Mouse::CursorPos();
    // The form is sized first because PlacePickList needs its outer size. With the cursor at (500,
    // 300) and a form 250 wide, the form goes to (250, 300) and the cursor sits at its top right.
    // With the cursor at x 100, the form is pushed to x 0 and the cursor moves to (250, 300).
    SetClientWidth(grid_.client.cx);
    SetClientHeight(grid_.client.cy);
    const PickListPlace place =
        PlacePickList(cursor, {Width(), Height()}, {winforms::Screen::Width(), winforms::Screen::Height()});
    SetBounds(place.form.x, place.form.y, Width(), Height());
    winforms::Mouse::SetCursorPos(place.cursor);
    const int result = ShowModal();
    winforms::Mouse::SetCursorPos(cursor);
    return result;
}

int PickerForm::ShowPickList(int kind, const std::string& caption, const std::string& hint, int rangeLow,
                             int rangeHigh) {
    // A missing image or a kind outside the pick-list range returns -1 without showing anything.
    if (!sources_.image || kind < pick::kRotation || kind > pick::kWidthRange) return -1;
    this->kind = kind;
    rangeLow_ = rangeLow;
    rangeHigh_ = std::min(rangeHigh, 255);
    rangeChoice_ = -1;
    // The width range works on its own copy of the current width, so choosing in it never writes
    // the width variable.
    rangeCurrent_ = sources_.image->Integer(CurrentItemVariable(pick::kWidthRange));
    pressedCell_ = -1;
    dragHidden_.reset();
    colours_ = sources_.colours ? sources_.colours() : DefaultColourTable(GetSysColor(COLOR_BTNFACE));
    // Layer entity counts are refreshed only for the layer list.
    if (kind == pick::kLayers && sources_.layerCounts) layerCounts_ = sources_.layerCounts();
    grid_ = GridOf(kind, ScreenFactor(), rangeHigh_);
    SetCaption(caption);
    SetHint(hint);
    SetShowHint(!hint.empty());
    ShowBoxParts(false);
    ShowAtCursor();
    ShowBoxParts(true);
    // Resetting kind stops painting and the mouse handlers from treating the closed form as a
    // list.
    this->kind = 0;
    // A width range returns its chosen cell, or -1. Other kinds return the variable after the
    // list, which already holds every click, even when the list was left with Esc.
    if (kind == pick::kWidthRange) return rangeChoice_;
    const int32_t variable = CurrentItemVariable(kind);
    return variable < 0 ? -1 : sources_.image->Integer(variable);
}

namespace {

// A copy of the bitmap with the lines between its cells drawn in XOR, so that they show on any
// picture.
winforms::Bitmap WithGridLines(const winforms::Bitmap& bitmap, int columns, int rows, COLORREF colour) {
    winforms::Bitmap copy(bitmap.Width(), bitmap.Height());
    winforms::Canvas& canvas = copy.GetCanvas();
    canvas.Draw(0, 0, bitmap);
    canvas.GetPen().SetColor(colour);
    canvas.GetPen().SetMode(winforms::PenMode::Xor);
    for (int c = 1; c < columns; ++c) {
        // Lines fall on integer divisions: a bitmap 100 wide in 3 columns gets lines at x 33 and
        // 66.
        const int x = c * bitmap.Width() / columns;
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, bitmap.Height());
    }
    for (int r = 1; r < rows; ++r) {
        const int y = r * bitmap.Height() / rows;
        canvas.MoveTo(0, y);
        canvas.LineTo(bitmap.Width(), y);
    }
    canvas.GetPen().SetMode(winforms::PenMode::Copy);
    return copy;
}

}  // namespace

std::optional<POINT> PickerForm::ShowBitmapPicker(const winforms::Bitmap& bitmap, int columns, int rows,
                                                  COLORREF gridColour, std::optional<POINT> preselected) {
    // An empty bitmap, or a grid with fewer than one column or row, returns no cell without
    // showing the form.
    if (bitmap.Empty() || columns < 1 || rows < 1) return std::nullopt;
    gridBitmap_ = WithGridLines(bitmap, columns, rows, gridColour);
    gridColumns_ = columns;
    gridRows_ = rows;
    gridAnswer_.reset();
    kind = pick::kBitmapGrid;
    // The list grid is emptied; only its client size is kept, for BitmapGridCell to scale clicks.
    grid_ = {};
    grid_.client = {bitmap.Width(), bitmap.Height()};
    ShowBoxParts(false);
    SetClientWidth(bitmap.Width());
    SetClientHeight(bitmap.Height());
    // The first showing is centred on the screen; later ones reuse the place where the form was
    // last left.
    const POINT at = gridPlace_.value_or(POINT{(winforms::Screen::Width() - Width()) / 2,
                                                (winforms::Screen::Height() - Height()) / 2});
    SetBounds(at.x, at.y, Width(), Height());
    if (preselected && preselected->x >= 1 && preselected->x <= columns && preselected->y >= 1 &&
        preselected->y <= rows) {
        // The cursor goes to the centre of the 1-based preselected cell: for a bitmap 90 wide in 3
        // columns, column 2 gives x = 3 * 90 / 6 = 45.
        const int x = (2 * static_cast<int>(preselected->x) - 1) * bitmap.Width() / (2 * columns);
        const int y = (2 * static_cast<int>(preselected->y) - 1) * bitmap.Height() / (2 * rows);
        winforms::Mouse::SetCursorPos(ClientToScreen({x, y}));
    }
    ShowModal();
    gridPlace_ = POINT{Left(), Top()};
    if (sources_.image) sources_.image->SetInteger(kStatusWordElement, 0);
    ShowBoxParts(true);
    kind = 0;
    gridBitmap_ = winforms::Bitmap();
    // Empty unless a left click closed the form.
    return gridAnswer_;
}

void PickerForm::FormMouseDown(winforms::MouseButton button, winforms::ShiftState shift, int x, int y) {
    if (kind == pick::kBitmapGrid) {
        if (button != winforms::MouseButton::Left) return;
        // Any left click inside the bitmap picks its 1-based cell and closes at once.
        gridAnswer_ = BitmapGridCell(x, y, grid_.client, gridColumns_, gridRows_);
        SetModalResult(winforms::mrOk);
        return;
    }
    if (kind > pick::kWidthRange) return;
    const int cell = grid_.CellAt(x, y);
    if (cell < 0) return;
    // Layers take the left and right buttons with their modifiers; every other list answers only
    // to the left button.
    if (kind == pick::kLayers) return LayerCellClick(cell, button, shift);
    if (button != winforms::MouseButton::Left) return;
    // The pressed cell is drawn sunken until the mouse comes up.
    pressedCell_ = cell;
    if (kind == pick::kRotation) return RotationCellClick(cell);
    ItemCellClick(cell);
}

void PickerForm::FormMouseMove(int x, int y) {
    // Only a drag begun by a right click on a layer acts here. Each new cell gets the hidden state
    // of the first, and lastDragCell_ keeps a cell from being rewritten on every move inside it.
    if (!dragHidden_ || kind != pick::kLayers) return;
    const int cell = grid_.CellAt(x, y);
    if (cell < 0 || cell == lastDragCell_) return;
    lastDragCell_ = cell;
    SetLayerHidden(*sources_.image, cell, *dragHidden_);
    Invalidate();
}

void PickerForm::FormMouseUp() {
    // Ends any layer drag; a redraw is needed only when a cell was drawn pressed.
    dragHidden_.reset();
    lastDragCell_ = -1;
    if (pressedCell_ < 0) return;
    pressedCell_ = -1;
    Invalidate();
}

// Colours, widths, line styles and line types: another item becomes current, the current one
// closes the list. Kind 6 keeps its choice apart and ignores items outside its range.
void PickerForm::ItemCellClick(int cell) {
    if (kind == pick::kWidthRange) {
        if (cell < rangeLow_ || cell > rangeHigh_) return;
        if (cell == rangeCurrent_) {
            rangeChoice_ = cell;
            return SetModalResult(winforms::mrOk);
        }
        rangeCurrent_ = cell;
        return Invalidate();
    }
    // A click that changes the value redraws, and a click on the current item closes. Colour 3
    // clicked to 5 stays open, and 5 clicked again closes.
    if (!ApplyItemClick(*sources_.image, kind, cell)) return SetModalResult(winforms::mrOk);
    Invalidate();
}

void PickerForm::RotationCellClick(int cell) {
    const int row = cell / kRotationColumns;
    const int column = cell % kRotationColumns;
    // A repeated standard view closes the list. Every other rotation cell changes the angles, and
    // viewChanged lets the owner follow while the list stays open.
    if (ApplyRotationCell(*sources_.image, row, column, ViewKind()) == RotationOutcome::Close) {
        pressedCell_ = -1;
        return SetModalResult(winforms::mrOk);
    }
    if (sources_.viewChanged) sources_.viewChanged();
    Invalidate();
}

void PickerForm::LayerCellClick(int cell, winforms::MouseButton button, winforms::ShiftState shift) {
    using winforms::Shift;
    if (button == winforms::MouseButton::Middle) return;
    const LayerClick click{button == winforms::MouseButton::Right, shift.has(Shift::Alt), shift.has(Shift::Ctrl)};
    switch (ApplyLayerClick(*sources_.image, cell, click)) {
        case LayerOutcome::Close: return SetModalResult(winforms::mrOk);
        case LayerOutcome::DragStarted:
            // Read after the toggle, the clicked layer's hidden state is what the drag copies onto
            // the layers it crosses.
            dragHidden_ = LayerTable(*sources_.image).Has(static_cast<uint8_t>(cell), layer_flag::kHidden);
            lastDragCell_ = cell;
            break;
        case LayerOutcome::Redraw: break;
    }
    Invalidate();
}

}  // namespace linework
