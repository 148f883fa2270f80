#include "ui/script_dialog.h"

#include <string>

#include "drawing/text_helpers.h"
#include "winplat/host.h"

namespace linework {
namespace {

constexpr int kRowPitch = 33;
constexpr unsigned kTimeoutTickMs = 250;
constexpr COLORREF kFormGrey = RGB(192, 192, 192);

struct KindRange {
    int first;  // child index of control 1
    int count;
};

// Kinds 1..9 in script numbering; the form (kind 8) has no child index.
constexpr KindRange kKinds[] = {
    {0, ScriptDialog::kEach},
    {ScriptDialog::kFirstLabel, ScriptDialog::kEach},
    {ScriptDialog::kFirstEdit, ScriptDialog::kEach},
    {ScriptDialog::kFirstButton, ScriptDialog::kEach},
    {ScriptDialog::kFirstCheckBox, ScriptDialog::kEach},
    {ScriptDialog::kFirstRadioButton, ScriptDialog::kEach},
    {ScriptDialog::kFirstRadioGroup, ScriptDialog::kRadioGroups},
    {-1, 1},
    {ScriptDialog::kFirstComboBox, ScriptDialog::kEach},
};

int Row(int k) { return (k - 1) * kRowPitch; }

}  // namespace

int ScriptDialog::CountOf(int kind) {
    if (kind < 1 || kind > static_cast<int>(std::size(kKinds))) return 0;
    return kKinds[kind - 1].count;
}

std::optional<int> ScriptDialog::ChildOf(int kind, int index) {
    if (index < 1 || index > CountOf(kind)) return std::nullopt;
    const int first = kKinds[kind - 1].first;
    if (first < 0) return std::nullopt;
    return first + index - 1;
}

ScriptDialog::ScriptDialog(winforms::Component* owner, ScriptRuntime& runtime)
    : winforms::Form(owner), runtime_(runtime) {
    SetName("Form3");
    SetCaption("LKP dialog");
    SetBorderStyle(winforms::BorderStyle::Dialog);
    SetFormStyle(winforms::FormStyle::StayOnTop);
    SetColor(kFormGrey);
    SetPosition(winforms::Position::ScreenCenter);
    SetClientWidth(kDesignWidth);
    SetClientHeight(kDesignHeight);
    SetKeyPreview(true);
    Build();
    savedFont_ = GetFont();
    for (size_t i = 0; i < ControlCount(); ++i) madeColours_.push_back(Controls(i).Color());
    OnClose = [this](winforms::Component&, winforms::CloseAction&) { FormClose(); };
    OnKeyDown = [this](winforms::Component&, WORD& key, winforms::ShiftState) { FormKeyDown(key); };
    OnShow = [this](winforms::Component&) { FormShow(); };
    OnDeactivate = [this](winforms::Component&) { FormDeactivate(); };
    OnClick = [this](winforms::Component&) { Run(kFreeAreaLine); };
    OnPaint = [this](winforms::Component&) { FormPaint(); };
    OnMouseMove = [this](winforms::Component&, winforms::ShiftState, int, int) {
        if (showMouseCursor) showMouseCursor();
    };
    runtime_.dialogCloser = [this] { ForceClose(); };
}

ScriptDialog::~ScriptDialog() {
    runtime_.dialogCloser = nullptr;
    // Destroying the controls moves the focus: no event may reach a form half gone.
    for (size_t i = 0; i < ControlCount(); ++i) {
        winforms::Control& control = Controls(i);
        control.OnClick = nullptr;
        if (auto* windowed = dynamic_cast<winforms::WinControl*>(&control)) {
            windowed->OnExit = nullptr;
            windowed->OnKeyPress = nullptr;
        }
    }
    OnClose = nullptr;
    OnKeyDown = nullptr;
    OnShow = nullptr;
    OnDeactivate = nullptr;
    OnClick = nullptr;
    OnPaint = nullptr;
    OnMouseMove = nullptr;
    timer_->SetOnTimer(nullptr);
}

template <typename T>
T& ScriptDialog::Made(const std::string& name, int left, int top, int width, int height) {
    T& made = Add<T>();
    made.SetName(name);
    made.SetParent(this);
    made.SetBounds(left, top, width, height);
    made.SetVisible(false);
    return made;
}

// Hidden controls in the child order the lines of DLG.LKM follow; each kind has a column of its
// own, so a script that only shows and captions them gets a usable form.
void ScriptDialog::Build() {
    auto event = [this](winforms::Component& sender) {
        ControlEvent(static_cast<winforms::Control&>(sender).ChildIndex());
    };
    // Leaving an edit happens inside the press of what takes the focus: its line runs once that
    // press is done, so that a button pressed to leave the edit still gets its click.
    auto leave = [this](winforms::Component& sender) {
        if (focusing_) return;
        PostMessageA(Handle(), kLeaveMessage, static_cast<WPARAM>(static_cast<winforms::Control&>(sender).ChildIndex()), 0);
    };
    auto n = [](const char* kind, int k) { return kind + std::to_string(k); };
    for (int k = 1; k <= kEach; ++k) {
        bevels_[Slot(k)] = &Made<winforms::Bevel>(n("Bevel", k), 4, 4, kDesignWidth - 8, kDesignHeight - 8);
        bevels_[Slot(k)]->SetEnabled(false);  // a click on a bevel is a click on the free area
    }
    for (int k = 1; k <= kEach; ++k) {
        labels_[Slot(k)] = &Made<winforms::Label>(n("Label", k), 8, 10 + Row(k), 120, 16);
        labels_[Slot(k)]->SetAutoSize(false);  // the script gives the size
        labels_[Slot(k)]->OnClick = event;
    }
    for (int k = 1; k <= kEach; ++k) {
        winforms::Edit& edit = Made<winforms::Edit>(n("Edit", k), 136, 6 + Row(k), 120, 22);
        edit.OnExit = leave;
        edit.OnKeyPress = [this](winforms::Component&, char& key) { EditKeyPress(key); };
        edits_[Slot(k)] = &edit;
    }
    for (int k = 1; k <= kEach; ++k) {
        buttons_[Slot(k)] = &Made<winforms::Button>(n("Button", k), 264, 5 + Row(k), 88, 25);
        buttons_[Slot(k)]->OnClick = event;
    }
    for (int k = 1; k <= kEach; ++k) {
        checkBoxes_[Slot(k)] = &Made<winforms::CheckBox>(n("CheckBox", k), 360, 8 + Row(k), 84, 18);
        checkBoxes_[Slot(k)]->OnClick = event;
    }
    for (int k = 1; k <= kEach; ++k) {
        radioButtons_[Slot(k)] = &Made<winforms::RadioButton>(n("RadioButton", k), 448, 8 + Row(k), 84, 18);
        radioButtons_[Slot(k)]->OnClick = event;
    }
    for (int k = 1; k <= kRadioGroups; ++k) {
        const int left = 8 + ((k - 1) % 3) * 176, top = 8 + ((k - 1) / 3) * 120;
        radioGroups_[Slot(k)] = &Made<winforms::RadioGroup>(n("RadioGroup", k), left, top, 168, 112);
        radioGroups_[Slot(k)]->OnClick = event;
    }
    for (int k = 1; k <= kEach; ++k) {
        comboBoxes_[Slot(k)] = &Made<winforms::ComboBox>(n("ComboBox", k), 136, 6 + Row(k), 120, 22);
        comboBoxes_[Slot(k)]->OnExit = leave;
    }
    player_ = &Add<winforms::MediaPlayer>();
    player_->SetName("MediaPlayer1");
    timer_ = &Add<winforms::Timer>();
    timer_->SetName("Timer1");
    timer_->SetEnabled(false);
    timer_->SetInterval(kTimeoutTickMs);
    timer_->SetOnTimer([this](winforms::Component&) { TimerTick(); });
}

LRESULT ScriptDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kLeaveMessage) return winforms::Form::WndProc(message, wParam, lParam);
    if (wParam <= static_cast<WPARAM>(kLastComboBox)) ControlEvent(static_cast<int>(wParam));
    return 0;
}

// A button outside event mode only closes the form; in event mode every control runs its line.
void ScriptDialog::ControlEvent(int childIndex) {
    if (childIndex < kFirstLabel || childIndex > kLastComboBox) return;
    const bool button = childIndex >= kFirstButton && childIndex < kFirstButton + kEach;
    if (button) {
        lastButton_ = childIndex - kFirstButton + 1;
        if (!eventMode_) {
            Close();
            return;
        }
    }
    Run(childIndex);
}

void ScriptDialog::Run(int line) {
    if (!runLine) return;
    if (runningLine_) {
        if (pending_.size() < kMaxPending) pending_.push_back(line);
        return;
    }
    runningLine_ = true;
    runLine(line);
    for (size_t i = 0; i < pending_.size(); ++i) runLine(pending_[i]);
    pending_.clear();
    runningLine_ = false;
}

// In event mode the close runs line 1 (not after a forced close); the dialog's result is the
// button pressed last.
void ScriptDialog::FormClose() {
    ScriptDialogState& state = runtime_.Dialog();
    if (!forced_) state.result = lastButton_;
    state.open = false;
    timer_->SetEnabled(false);
    const bool runClose = eventMode_ && lastButton_ >= 0;
    eventMode_ = false;
    if (runClose) {
        lastButton_ = 0;
        Run(kCloseLine);
    }
}

void ScriptDialog::FormKeyDown(WORD& key) {
    keypadDecimal_ = key == kKeypadDecimal;
    if (key == VK_ESCAPE) {
        key = 0;
        Close();
    }
}

// The key down before the character said whether it came from the keypad's decimal key; the
// note is for this character only.
void ScriptDialog::EditKeyPress(char& key) {
    FilterEditKey(key, keypadDecimal_, false);
    keypadDecimal_ = false;
}

void ScriptDialog::FormShow() {
    shownAt_ = {Left(), Top()};
    FocusFirst();
}

// The visible, enabled default button takes the focus, then the first visible, enabled edit.
// Another edit takes the focus for a moment first, so that the found one gets a fresh one.
void ScriptDialog::FocusFirst() {
    for (winforms::Button* button : buttons_) {
        if (button->Visible() && button->Enabled() && button->Default()) {
            button->SetFocus();
            break;
        }
    }
    for (winforms::Edit* edit : edits_) {
        if (!edit->Visible() || !edit->Enabled()) continue;
        winforms::Edit& other = edit == edits_[0] ? *edits_[1] : *edits_[0];
        const bool visible = other.Visible(), enabled = other.Enabled();
        focusing_ = true;  // the edits left on the way are not left by the user
        other.SetVisible(true);
        other.SetEnabled(true);
        other.SetFocus();
        other.SetVisible(visible);
        other.SetEnabled(enabled);
        edit->SetFocus();
        focusing_ = false;
        return;
    }
}

// Moved since it was shown or moved last: the place is remembered and line 2 runs, once.
void ScriptDialog::FormDeactivate() {
    if (!Visible() || (Left() == shownAt_.x && Top() == shownAt_.y)) return;
    shownAt_ = {Left(), Top()};
    Run(kMoveLine);
}

void ScriptDialog::FormPaint() {
    if (!picture_.Empty()) GetCanvas().Draw(pictureAt_.x, pictureAt_.y, picture_);
}

void ScriptDialog::TimerTick() {
    // The runtime's closer closes the form when the time is up.
    runtime_.CloseScriptDialogOnTimeout(false);
}

void ScriptDialog::ShowDialog(std::optional<POINT> place, int32_t timeoutSeconds) {
    ScriptDialogState& state = runtime_.Dialog();
    state.open = true;
    state.timeoutSeconds = timeoutSeconds;
    state.startMs = winplat::host::clock().nowMs();
    state.result = 0;
    lastButton_ = 0;
    if (place) {
        const int left = place->x < 0 ? (winforms::Screen::Width() - Width()) / 2 : place->x;
        const int top = place->y < 0 ? (winforms::Screen::Height() - Height()) / 2 : place->y;
        SetPosition(winforms::Position::Designed);
        SetBounds(left, top, Width(), Height());
    }
    timer_->SetEnabled(timeoutSeconds != 0);
    if (Visible()) {
        FormShow();
    } else {
        ShowForm();
    }
    // Centred the first time only; after that where the user left it.
    SetPosition(winforms::Position::Designed);
}

void ScriptDialog::WaitClosed(const std::function<bool()>& stop) {
    winforms::Application& application = winforms::Application::Current();
    const winplat::host::ModalLoop loop{winplat::host::ModalKind::Form, Name(), Handle(), winforms::mrCancel};
    while (Visible()) {
        application.ProcessMessages();
        if (!Visible() || (stop && stop()) || application.Terminated()) return;
        if (winplat::host::modalIdle(loop).end) {
            ForceClose();
            return;
        }
        if (!winplat::host::answerer()) WaitMessage();
    }
}

void ScriptDialog::ForceClose() {
    ScriptDialogState& state = runtime_.Dialog();
    state.open = false;
    state.result = -1;
    if (!Visible()) return;
    forced_ = true;
    lastButton_ = -1;
    Close();
    forced_ = false;
}

void ScriptDialog::Reset() {
    ForceClose();
    picture_ = winforms::Bitmap();
    RestoreFont();
    SetColor(kFormGrey);
    for (size_t i = 0; i < ControlCount() && i < madeColours_.size(); ++i) Controls(i).SetColor(madeColours_[i]);
    SetCaption("LKP dialog");
    SetClientWidth(kDesignWidth);
    SetClientHeight(kDesignHeight);
    for (size_t i = 0; i < ControlCount(); ++i) Controls(i).SetVisible(false);
    eventMode_ = false;
    lastButton_ = 0;
}

bool ScriptDialog::LoadPicture(int x, int y, const std::string& path) {
    winforms::Bitmap loaded;
    if (!loaded.LoadFromFile(path)) return false;
    picture_ = std::move(loaded);
    pictureAt_ = {x, y};
    Invalidate();
    return true;
}

void ScriptDialog::ApplyFont(std::optional<uint8_t> style, std::optional<int> size, std::optional<COLORREF> colour) {
    winforms::Font font = GetFont();
    if (style) font.SetStyle(*style);
    if (size) font.SetSize(*size);
    if (colour) font.SetColor(*colour);
    SetFont(font);
    for (size_t i = 0; i < ControlCount(); ++i) Controls(i).SetFont(font);
    Invalidate();
}

}  // namespace linework
