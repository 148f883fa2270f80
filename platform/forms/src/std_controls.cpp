/*
 * Thin wrappers over the platform's EDIT, BUTTON and COMBOBOX windows. Each constructor sets
 * default bounds and creates its native window straight away through CreateHandle, so the other
 * methods can send messages to handle_. Notifications that the parent receives through WM_COMMAND
 * arrive at Notified, which refreshes caption_ and fires OnChange or Click. ColouredControl
 * supplies the brush and DC colours that the parent returns for the WM_CTLCOLOR messages, which is
 * how the control's colour and font colour take effect.
 */
#include "winforms/std_controls.h"

#include "winforms/event_loop.h"
#include "winforms/form.h"
#include "winplat/controls.h"
#include "winplat/draw.h"

namespace winforms {

namespace {
// The closed combo box's list drops this far below its field.
constexpr int kDroppedHeight = 160;
}  // namespace

// The brush is made on first use and kept until the colour changes. The DC's background and text
// colours are set on every call.
HBRUSH ColouredControl::ColourFor(HDC dc) {
    if (!brush_) brush_.reset(CreateSolidBrush(Color()));
    SetBkColor(dc, Color());
    SetTextColor(dc, GetFont().Color());
    return brush_.get();
}

// Dropping the brush makes the next ColourFor build one in the new colour.
void ColouredControl::ColorChanged() {
    brush_.reset();
    Invalidate();
}

Edit::Edit(Component* owner) : ColouredControl(owner) {
    bounds_ = {0, 0, 121, 21};
    SetColor(GetSysColor(COLOR_WINDOW));
    SetTabStop(true);
    CreateHandle("EDIT", WS_BORDER | ES_AUTOHSCROLL);
}

// Reads the live window text into a buffer with room for the terminator, then cuts it to the count
// actually copied. Example: "abc" gives length 3, a 4-byte buffer and a result of size 3.
std::string Edit::Text() const {
    const int length = GetWindowTextLengthA(handle_);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(handle_, text.data(), length + 1)));
    return text;
}

void Edit::SetMaxLength(unsigned length) {
    maxLength_ = length;
    SendMessageA(handle_, EM_LIMITTEXT, length, 0);
}

void Edit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    SendMessageA(handle_, EM_SETREADONLY, readOnly, 0);
}

// Start 0 and end -1 select all of the text.
void Edit::SelectAll() { SendMessageA(handle_, EM_SETSEL, 0, -1); }

// Default runs first, so the selection is made after the control's own focus handling.
LRESULT Edit::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default(message, wParam, lParam);
    if (message == WM_SETFOCUS && autoSelect_) SelectAll();
    return result;
}

// caption_ is kept as a copy of the window text after each change.
void Edit::Notified(WORD code) {
    if (code != EN_CHANGE) return;
    caption_ = Text();
    if (OnChange) OnChange(*this);
}

Button::Button(Component* owner) : ColouredControl(owner) {
    bounds_ = {0, 0, 75, 25};
    SetTabStop(true);
    CreateHandle("BUTTON", BS_PUSHBUTTON);
}

void Button::SetDefault(bool isDefault) {
    default_ = isDefault;
    // TRUE redraws the button in its new style.
    SendMessageA(handle_, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// A button with a modal result passes it to its form before the click handlers run.
void Button::Click() {
    EventLoop::EventScope scope;
    if (modalResult_ != mrNone) {
        if (Form* form = ParentForm()) form->SetModalResult(modalResult_);
    }
    Control::Click();
}

void Button::Notified(WORD code) {
    if (code == BN_CLICKED) Click();
}

CheckBox::CheckBox(Component* owner) : ColouredControl(owner) {
    bounds_ = {0, 0, 97, 17};
    SetTabStop(true);
    CreateHandle("BUTTON", BS_AUTOCHECKBOX);
}

// The state is read from the window, not kept in a field.
bool CheckBox::Checked() const { return SendMessageA(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
    SendMessageA(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::Notified(WORD code) {
    if (code == BN_CLICKED) Click();
}

RadioButton::RadioButton(Component* owner) : ColouredControl(owner) {
    bounds_ = {0, 0, 113, 17};
    SetTabStop(true);
    // BS_RADIOBUTTON does not check itself, so SetChecked does the checking and clears the
    // siblings.
    CreateHandle("BUTTON", BS_RADIOBUTTON);
}

bool RadioButton::Checked() const { return SendMessageA(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Unchecks every other RadioButton under the same parent, so all radio buttons of one parent form
// one group.
void RadioButton::SetChecked(bool checked) {
    SendMessageA(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!checked || !Parent()) return;
    for (size_t i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<RadioButton*>(&Parent()->Controls(i));
        if (other && other != this) SendMessageA(other->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void RadioButton::Notified(WORD code) {
    if (code != BN_CLICKED) return;
    SetChecked(true);
    Click();
}

ComboBox::ComboBox(Component* owner, ComboStyle style) : ColouredControl(owner), style_(style) {
    // The window is created taller by kDroppedHeight so the list has room to drop, and bounds_ is
    // then cut to the field's measured height. Example: it is created 21 + 160 = 181 high.
    bounds_ = {0, 0, 145, 21 + kDroppedHeight};
    SetColor(GetSysColor(COLOR_WINDOW));
    SetTabStop(true);
    CreateHandle("COMBOBOX", WS_VSCROLL | (style == ComboStyle::DropDown ? CBS_DROPDOWN : CBS_DROPDOWNLIST));
    RECT field{};
    GetWindowRect(handle_, &field);
    bounds_.bottom = bounds_.top + (field.bottom - field.top);  // the field; the list is dropped
}

void ComboBox::Add(const std::string& item) {
    items_.push_back(item);
    SendMessageA(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void ComboBox::Clear() {
    items_.clear();
    SendMessageA(handle_, CB_RESETCONTENT, 0, 0);
}

// Returns -1 when no item is selected.
int ComboBox::ItemIndex() const { return static_cast<int>(SendMessageA(handle_, CB_GETCURSEL, 0, 0)); }

void ComboBox::SetItemIndex(int index) {
    // caption_ follows the new selection; an index of -1 clears it.
    SendMessageA(handle_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    caption_ = Text();
}

std::string ComboBox::Text() const {
    const int length = GetWindowTextLengthA(handle_);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(handle_, text.data(), length + 1)));
    return text;
}

void ComboBox::Notified(WORD code) {
    if (code == CBN_SELCHANGE) {
        const int index = ItemIndex();
        // The text is taken from items_ because the window text may not show the new choice yet at
        // CBN_SELCHANGE. An out-of-range index falls back to the window text.
        caption_ = index >= 0 && static_cast<size_t>(index) < items_.size() ? items_[static_cast<size_t>(index)] : Text();
        if (OnChange) OnChange(*this);
        Click();
    } else if (code == CBN_EDITCHANGE) {
        caption_ = Text();
        if (OnChange) OnChange(*this);
    }
}

void ComboBox::BoundsChanged() {
    // The window's height is the field's; the list keeps the room it was made with.
    RECT field{};
    GetWindowRect(handle_, &field);
    bounds_.bottom = bounds_.top + (field.bottom - field.top);
    WinControl::BoundsChanged();
}

}  // namespace winforms
