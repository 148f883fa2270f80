/*
 * A modal dialog, built in code, that asks for one or two text values. AskValues fills the
 * caption, labels and texts, hides the second row when its label is empty, places the form at the
 * mouse cursor and shows it. OK returns a copy of the request holding both edits' texts, and any
 * other result gives no value. Enter and Escape in the edits set the modal result, and each typed
 * character is filtered after the form has noted whether it came from the keypad's decimal key.
 */
#include "ui/system_dialog.h"

#include "drawing/text_helpers.h"

namespace linework {
namespace {

// Controls are inset 8 pixels on each side, so they are 244 pixels wide.
constexpr int kWidth = 260;
constexpr int kLabelTop1 = 8, kEditTop1 = 26, kLabelTop2 = 54, kEditTop2 = 72;
constexpr int kOneValueHeight = 86, kTwoValuesHeight = 132;

}  // namespace

SystemDialog::SystemDialog(winforms::Component* owner) : winforms::Form(owner) {
    SetName("Form4");
    SetCaption("System dialog");
    SetBorderStyle(winforms::BorderStyle::Dialog);
    // The form owns each control through Add; only the returned pointers are kept.
    auto label = [this](const char* name, int top) {
        winforms::Label& made = Add<winforms::Label>();
        made.SetName(name);
        made.SetParent(this);
        made.SetBounds(8, top, kWidth - 16, 16);
        return &made;
    };
    auto edit = [this](const char* name, int top) {
        winforms::Edit& made = Add<winforms::Edit>();
        made.SetName(name);
        made.SetParent(this);
        made.SetBounds(8, top, kWidth - 16, 22);
        return &made;
    };
    label1_ = label("Label1", kLabelTop1);
    edit1_ = edit("Edit1", kEditTop1);
    label2_ = label("Label2", kLabelTop2);
    edit2_ = edit("Edit2", kEditTop2);
    edit1_->OnKeyDown = [this](winforms::Component&, WORD& key, winforms::ShiftState) { Edit1KeyDown(key); };
    edit2_->OnKeyDown = [this](winforms::Component&, WORD& key, winforms::ShiftState) { Edit2KeyDown(key); };
    // The keypad's decimal key gives a point whatever the keyboard's layout; the note is for the
    // character that key gives.
    SetKeyPreview(true);
    // Key down comes before the key press of the same key, so the flag is set here and then read
    // by the filter.
    OnKeyDown = [this](winforms::Component&, WORD& key, winforms::ShiftState) { keypadDecimal_ = key == kKeypadDecimal; };
    auto filter = [this](winforms::Component&, char& key) {
        FilterEditKey(key, keypadDecimal_, false);
        // The flag is cleared after each character so that it applies to one key only.
        keypadDecimal_ = false;
    };
    edit1_->OnKeyPress = filter;
    edit2_->OnKeyPress = filter;
    OnShow = [this](winforms::Component&) { FormShow(); };
}

SystemDialog::~SystemDialog() {
    // The handlers capture 'this', so they are dropped before the form goes away.
    OnKeyDown = nullptr;
    OnShow = nullptr;
    edit1_->OnKeyDown = nullptr;
    edit2_->OnKeyDown = nullptr;
    edit1_->OnKeyPress = nullptr;
    edit2_->OnKeyPress = nullptr;
}

// The second edit takes the focus for a moment (shown for it), so that the first one gets a
// fresh focus with its text selected.
void SystemDialog::FormShow() {
    const bool shown = edit2_->Visible();
    edit2_->SetVisible(true);
    edit2_->SetFocus();
    // The visibility is restored so that a one-value dialog keeps its second edit hidden.
    edit2_->SetVisible(shown);
    edit1_->SetFocus();
    edit1_->SelectAll();
}

// Enter goes on to the second value when there is one, else accepts.
void SystemDialog::Edit1KeyDown(WORD& key) {
    if (key == VK_ESCAPE) {
        // Zeroing the key consumes it, so the edit does not act on it any further.
        key = 0;
        SetModalResult(winforms::mrCancel);
    } else if (key == VK_RETURN) {
        key = 0;
        if (edit2_->Visible()) {
            edit2_->SetFocus();
            edit2_->SelectAll();
        } else {
            SetModalResult(winforms::mrOk);
        }
    }
}

void SystemDialog::Edit2KeyDown(WORD& key) {
    if (key != VK_ESCAPE && key != VK_RETURN) return;
    SetModalResult(key == VK_RETURN ? winforms::mrOk : winforms::mrCancel);
    key = 0;
}

std::optional<AskedValues> SystemDialog::AskValues(const AskedValues& asked) {
    // Two rows are shown only when a second label is given.
    const bool two = !asked.label2.empty();
    SetCaption(asked.caption);
    label1_->SetCaption(asked.label1);
    edit1_->SetText(asked.value1);
    label2_->SetCaption(asked.label2);
    edit2_->SetText(asked.value2);
    label2_->SetVisible(two);
    edit2_->SetVisible(two);
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    // The form's top-left corner is placed at the mouse cursor, or at 0,0 if the position cannot
    // be read.
    SetBounds(cursor.x, cursor.y, kWidth, two ? kTwoValuesHeight : kOneValueHeight);
    if (ShowModal() != winforms::mrOk) return std::nullopt;
    // The copy keeps the caption and labels; a hidden second edit returns 'value2' unchanged.
    AskedValues answered = asked;
    answered.value1 = edit1_->Text();
    answered.value2 = edit2_->Text();
    return answered;
}

}  // namespace linework
