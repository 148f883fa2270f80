// The main form's component tree, made in loops under the names the program's scripts and
// message table use.
#include <type_traits>

#include "winplat/debug.h"
#include "ui/command_buttons.h"
#include "ui/main_form.h"
#include "ui/form_layout.h"

namespace linework {

namespace {

// Creates the main form's panels, buttons, labels, script-driven controls, menus, timers, players
// and dialogs, each through Made, and stores pointers to them in members that later methods use.
// Click handlers capture an index and send it to RunIconLine, RunPanelLine, RunMenuLine or the
// tool and command button methods, so a control's number is set by its place in these loops.
// LayOutRightButtons needs the right panel built, then sizes the buttons to fit it and calls
// ApplyToolPictures for the pitch it chose. ApplyHints dereferences edit1_ and walks
// topPanelHinted_, so it must run after BuildTopPanel and BuildBottomPanel.
constexpr int kTopPanelHeight = 20;
constexpr int kBottomPanelHeight = 24;
constexpr int kLeftPanelWidth = 97;
constexpr int kRightPanelWidth = 122;
constexpr int kButtonSize = 24;
constexpr int kLeftColumns = 4;
constexpr int kRightIconGroup = 38;
constexpr int kLeftIconGroup = 39;
constexpr int kPickWindowGroup = 2000;
constexpr int kFirstSwitchGroup = 1000;  // as the command steps' latching buttons

// The owner holds the new component. SetParent is compiled only for Control types and runs only
// for a non-null parent, so menu items, timers, players and dialogs pass nullptr and get a name
// but no parent.
template <class T>
T& Made(winforms::Component& owner, winforms::WinControl* parent, const std::string& name) {
    T& made = owner.Add<T>();
    made.SetName(name);
    if constexpr (std::is_base_of_v<winforms::Control, T>) {
        if (parent) made.SetParent(parent);
    }
    return made;
}

// The size is the height for Top and Bottom docking and the width for every other alignment.
winforms::Panel& MadePanel(winforms::Form& form, const std::string& name, winforms::Align align, int size) {
    winforms::Panel& panel = Made<winforms::Panel>(form, &form, name);
    panel.SetAlign(align);
    if (align == winforms::Align::Top || align == winforms::Align::Bottom) {
        panel.SetHeight(size);
    } else {
        panel.SetWidth(size);
    }
    return panel;
}

}  // namespace

void MainForm::BuildTopPanel() {
    topPanel_ = &MadePanel(*this, "HorniPanel", winforms::Align::Top, kTopPanelHeight);
    struct Part {
        const char* name;
        const char* caption;
        int width;
        bool image;
    };
    // In the order of their hints in the message table (Label1, the command prompt, is first).
    static const Part parts[] = {
        {"Label2", "1:?", 64, false}, {"Label3", "Barva", 40, false},  {"Panel1", "", 18, false},
        {"Label4", "Tlou\x9a\x9dka", 56, false}, {"Image1", "", 24, true}, {"Label5", "Styl", 30, false},
        {"Image2", "", 24, true},    {"Label6", "Typ", 26, false},    {"Image3", "", 24, true},
    };
    // Each part sits 4 pixels after the one before it: Label2 at 4, Label3 at 72, Panel1 at 116,
    // Label4 at 138, and so on, until left is 346 after Image3.
    int left = 4;
    for (const Part& part : parts) {
        winforms::Control* control = nullptr;
        if (part.image) {
            control = &Made<winforms::Image>(*this, topPanel_, part.name);
        } else if (std::string_view(part.name) == "Panel1") {
            winforms::Panel& swatch = Made<winforms::Panel>(*this, topPanel_, part.name);
            swatch.SetBevelOuter(winforms::BevelCut::Lowered);
            control = &swatch;
        } else {
            winforms::Label& label = Made<winforms::Label>(*this, topPanel_, part.name);
            label.SetTransparent(true);
            label.SetCaption(part.caption);
            control = &label;
        }
        // A y of 3 and a height of 20 - 6 = 14 leave 3 pixels above and below inside the panel.
        control->SetBounds(left, 3, part.width, kTopPanelHeight - 6);
        // Only the label parts get this. They keep the width taken from the table rather than
        // sizing to their captions.
        if (winforms::Label* label = dynamic_cast<winforms::Label*>(control)) label->SetAutoSize(false);
        // Push order matters: ApplyHints gives the control at index k the hint ControlHint(k + 1).
        topPanelHinted_.push_back(control);
        left += part.width + 4;
    }
    // Label7 stays out of topPanelHinted_, so ApplyHints gives it no hint. It starts 8 pixels past
    // the last part, at 354, and keeps its own width.
    winforms::Label& layer = Made<winforms::Label>(*this, topPanel_, "Label7");
    layer.SetTransparent(true);
    layer.SetCaption("Vrstva");
    layer.SetBounds(left + 8, 3, layer.Width(), kTopPanelHeight - 6);
}

void MainForm::BuildBottomPanel() {
    bottomPanel_ = &MadePanel(*this, "DolniPanel", winforms::Align::Bottom, kBottomPanelHeight);
    bottomPanel_->SetBevelOuter(winforms::BevelCut::None);
    label1_ = &Made<winforms::Label>(*this, bottomPanel_, "Label1");
    label1_->SetTransparent(true);
    // With zero width and hidden, Label1 is overlapped by Edit1, which starts at x 0.
    label1_->SetBounds(2, 4, 0, kBottomPanelHeight - 8);
    label1_->SetVisible(false);
    edit1_ = &Made<winforms::Edit>(*this, bottomPanel_, "Edit1");
    // The edit takes 22 of the panel's 24 pixels and sits 1 pixel from the top.
    edit1_->SetBounds(0, 1, 640, kBottomPanelHeight - 2);
    edit1_->SetTabStop(true);
    // Label1 is the first of the top panel's hinted controls, in front of Label2.
    topPanelHinted_.insert(topPanelHinted_.begin(), label1_);
}

void MainForm::BuildLeftPanel() {
    leftPanel_ = &MadePanel(*this, "LevyPanel", winforms::Align::Left, kLeftPanelWidth);
    // SpeedButton141 onward go to index 140 + k, so a button's index is its number minus one, as
    // on the right panel. They form a grid of 4 columns of 24 pixels: k = 5 lands at column 1, row
    // 1, which is (25, 25). Their icon lines are numbered after the right panel's kRightIcons.
    for (int k = 0; k < kLeftIcons; ++k) {
        winforms::SpeedButton& button =
            Made<winforms::SpeedButton>(*this, leftPanel_, "SpeedButton" + std::to_string(141 + k));
        button.SetBounds(1 + (k % kLeftColumns) * kButtonSize, 1 + (k / kLeftColumns) * kButtonSize, kButtonSize,
                         kButtonSize);
        // Sharing one group keeps at most one left icon down, and AllowAllUp lets a second click
        // release it.
        button.SetGroupIndex(kLeftIconGroup);
        button.SetAllowAllUp(true);
        // An icon button shows once a script gives it its picture.
        button.SetVisible(false);
        button.OnClick = [this, k](winforms::Component&) { RunIconLine(kRightIcons + k + 1); };
        speedButtons_[static_cast<size_t>(140 + k)] = &button;
    }
}

void MainForm::BuildRightPanel() {
    rightPanel_ = &MadePanel(*this, "PravyPanel", winforms::Align::Right, kRightPanelWidth);
    // Tool button n goes to index n - 1 and shows its number as caption until ApplyToolPictures
    // gives it a picture.
    for (int n = 1; n <= kToolButtons; ++n) {
        winforms::SpeedButton& button =
            Made<winforms::SpeedButton>(*this, rightPanel_, "SpeedButton" + std::to_string(n));
        button.SetCaption(std::to_string(n));
        button.SetShowHint(true);
        // The routing is chosen once, when the button is made. Later changes to CommandButtonOf do
        // not move a handler.
        if (CommandButtonOf(n)) {
            button.OnClick = [this, n](winforms::Component&) { CommandButtonClick(n); };
        } else {
            button.OnClick = [this, n](winforms::Component&) { ToolButtonClick(n, ToolModifiersNow()); };
        }
        button.OnMouseUp = [this, n](winforms::Component&, winforms::MouseButton pressed, winforms::ShiftState shift,
                                     int, int) {
            // Only a right-button release acts, and only Alt and Ctrl are passed on. Shift is
            // dropped.
            if (pressed != winforms::MouseButton::Right) return;
            ToolButtonRightClick(n, {shift.has(winforms::Shift::Alt), shift.has(winforms::Shift::Ctrl)});
        };
        // The pick-window kinds: one at most is down, and a click on it lets it up. The grid, snap
        // and window-selection buttons stay down while on.
        if (n >= 42 && n <= 53) {
            button.SetGroupIndex(kPickWindowGroup);
            button.SetAllowAllUp(true);
        } else if (n == 27 || n == 30 || n == 41) {
            // Each switch gets a group of its own (1027, 1030 or 1041) with no other member, so
            // with AllowAllUp every click toggles it down or up by itself.
            button.SetGroupIndex(kFirstSwitchGroup + n);
            button.SetAllowAllUp(true);
        }
        speedButtons_[static_cast<size_t>(n - 1)] = &button;
    }
    // SpeedButton81 onward go to index 80 + k and run icon line k + 1.
    for (int k = 0; k < kRightIcons; ++k) {
        winforms::SpeedButton& button =
            Made<winforms::SpeedButton>(*this, rightPanel_, "SpeedButton" + std::to_string(81 + k));
        button.SetGroupIndex(kRightIconGroup);
        button.SetAllowAllUp(true);
        button.SetVisible(false);
        button.OnClick = [this, k](winforms::Component&) { RunIconLine(k + 1); };
        speedButtons_[static_cast<size_t>(80 + k)] = &button;
    }
    // The panel controls a script shows: 16 of each kind, in this child order.
    auto panelClick = [this](winforms::Component& sender) {
        // The line number is the sender's child index under the right panel, which follows
        // creation order: tool buttons, then icons, then the kinds in array order. Reordering
        // anything made on this panel shifts which line each control runs.
        RunPanelLine(static_cast<winforms::Control&>(sender).ChildIndex());
    };
    const char* kinds[] = {"PanelBevel", "PanelLabel", "PanelEdit", "PanelButton", "PanelCheckBox", "PanelComboBox"};
    for (const char* kind : kinds) {
        for (int i = 1; i <= kPanelControlsEach; ++i) {
            const std::string name = kind + std::to_string(i);
            winforms::Control* control = nullptr;
            const std::string_view k(kind);
            // Each name in kinds needs one matching line here, because control is dereferenced
            // right after.
            if (k == "PanelBevel") control = &Made<winforms::Bevel>(*this, rightPanel_, name);
            if (k == "PanelLabel") control = &Made<winforms::Label>(*this, rightPanel_, name);
            if (k == "PanelEdit") control = &Made<winforms::Edit>(*this, rightPanel_, name);
            if (k == "PanelButton") control = &Made<winforms::Button>(*this, rightPanel_, name);
            if (k == "PanelCheckBox") control = &Made<winforms::CheckBox>(*this, rightPanel_, name);
            if (k == "PanelComboBox") control = &Made<winforms::ComboBox>(*this, rightPanel_, name);
            control->SetVisible(false);
            // Bevels and combo boxes get no click handler, so they never run a panel line.
            if (k != "PanelBevel" && k != "PanelComboBox") control->OnClick = panelClick;
        }
    }
    // This player keeps no member pointer. Only its name reaches it.
    Made<winforms::MediaPlayer>(*this, nullptr, "MediaPlayer2");
}

void MainForm::LayOutRightButtons() {
    // The icon buttons follow the tool buttons; those a script has shown count in the fit.
    int shownIcons = 0;
    // shownIcons is the highest visible icon number, not a count. With icons 1 and 3 shown it is
    // 3, so hidden icon 2 keeps a slot in the fit.
    for (int k = 1; k <= kRightIcons; ++k) {
        if (SpeedButton(kToolButtons + k).Visible()) shownIcons = k;
    }
    const RECT area = rightPanel_->ClientRect();
    const int margin = 1;
    // The area given to FitButtons is the client rect less a 1-pixel margin on each side.
    const ButtonGrid grid = FitButtons(kToolButtons + shownIcons, area.right - 2 * margin, area.bottom - 2 * margin);
    for (int k = 0; k < kToolButtons + kRightIcons; ++k) {
        // Every slot is placed row by row, hidden icons included. With 5 columns, k = 7 goes to
        // column 2, row 1, at (1 + 2·pitch, 1 + pitch).
        SpeedButton(k + 1).SetBounds(margin + (k % grid.columns) * grid.pitch, margin + (k / grid.columns) * grid.pitch,
                                     grid.pitch, grid.pitch);
    }
    ApplyToolPictures(grid.pitch);
}

void MainForm::ApplyToolPictures(int pitch) {
    constexpr int kLarge = 24, kSmall = 16, kBorder = 2;
    // A pitch of 26 or more takes 24-pixel pictures. A pitch of 25 falls back to 16.
    const int size = pitch >= kLarge + kBorder ? kLarge : kSmall;
    // An unchanged size skips the reload. toolPictureSize_ changes only after a good load, so a
    // failed load is tried again on the next layout.
    if (size == toolPictureSize_) return;
    winforms::Bitmap strip;
    // The strip must hold kToolButtons squares side by side. If it is short or missing, every
    // button keeps its numeric caption.
    if (!strip.LoadFromFile(programFolder_ + "BMP\\TOOLS" + std::to_string(size) + ".BMP") ||
        strip.Width() < kToolButtons * size || strip.Height() < size) {
        OutputDebugStringA("Linework: no tool button pictures; the buttons keep their numbers\n");
        return;
    }
    toolPictureSize_ = size;
    for (int n = 1; n <= kToolButtons; ++n) {
        winforms::SpeedButton& button = SpeedButton(n);
        winforms::Bitmap& glyph = button.Glyph();
        glyph.SetSize(size, size);
        // Button n copies the n-th square of the strip. For n = 3 and size 16, source x runs from
        // 32 to 48.
        glyph.GetCanvas().CopyRect({0, 0, size, size}, strip.GetCanvas(), {(n - 1) * size, 0, n * size, size});
        // The caption is cleared so only the picture shows. GlyphChanged follows because the
        // bitmap was edited in place.
        button.SetCaption("");
        button.GlyphChanged();
    }
}

void MainForm::BuildMenus() {
    mainMenu_ = &Made<winforms::MainMenu>(*this, nullptr, "MainMenu1");
    for (int top = 0; top < kTopMenus; ++top) {
        // Tops are named mma, mmb, and so on. Items are numbered straight through all tops from 1:
        // top 1, item 2 is mm(kMenuItems + 3).
        const char letter = static_cast<char>('a' + top);
        winforms::MenuItem& head = Made<winforms::MenuItem>(*this, nullptr, std::string("mm") + letter);
        head.SetCaption(std::string(1, letter));
        // The letters only name the tops until the start-up script captions them; the bar shows
        // a top once a script captions it, and the others when that script has run.
        head.SetVisible(false);
        mainMenu_->Items().Add(head);
        topMenus_.push_back(&head);
        for (int item = 0; item < kMenuItems; ++item) {
            const int i = top * kMenuItems + item + 1;
            winforms::MenuItem& entry = Made<winforms::MenuItem>(*this, nullptr, "mm" + std::to_string(i));
            // An item shows once a script gives it a caption.
            entry.SetVisible(false);
            entry.OnClick = [this, top, item](winforms::Component&) { RunMenuLine(top, item); };
            head.Add(entry);
            menuItems_.push_back(&entry);
        }
    }
    // The bar is attached only after every top and item has been added.
    SetMenu(mainMenu_);
    popupMenu_ = &Made<winforms::PopupMenu>(*this, nullptr, "PopupMenu1");
    for (int i = 1; i <= kPopupItems; ++i) {
        winforms::MenuItem& entry = Made<winforms::MenuItem>(*this, nullptr, "ppm" + std::to_string(i));
        entry.SetVisible(false);
        // A popup item only records its 1-based number in popupAnswer_. It runs nothing itself.
        entry.OnClick = [this, i](winforms::Component&) { popupAnswer_ = i; };
        popupMenu_->Items().Add(entry);
        popupItems_.push_back(&entry);
    }
}

// Both timers start disabled, Timer1 with a 1 ms interval and Timer2 with 0. MediaPlayer1,
// MediaPlayer3 and the print dialogs are made by name only, with no member pointer.
void MainForm::BuildNonVisual() {
    timer1_ = &Made<winforms::Timer>(*this, nullptr, "Timer1");
    timer1_->SetEnabled(false);
    timer1_->SetInterval(1);
    timer1_->SetOnTimer([this](winforms::Component&) { Timer1Timer(); });
    timer2_ = &Made<winforms::Timer>(*this, nullptr, "Timer2");
    timer2_->SetEnabled(false);
    timer2_->SetInterval(0);
    timer2_->SetOnTimer([this](winforms::Component&) { Timer2Timer(); });
    Made<winforms::MediaPlayer>(*this, nullptr, "MediaPlayer1");
    Made<winforms::MediaPlayer>(*this, nullptr, "MediaPlayer3");
    soundPlayer_ = &Made<winforms::MediaPlayer>(*this, nullptr, "PromptSoundPlayer");
    openDialog_ = &Made<winforms::OpenDialog>(*this, nullptr, "OpenDialog1");
    saveDialog_ = &Made<winforms::SaveDialog>(*this, nullptr, "SaveDialog1");
    Made<winforms::PrintDialog>(*this, nullptr, "PrintDialog1");
    Made<winforms::PrinterSetupDialog>(*this, nullptr, "PrinterSetupDialog1");
}

void MainForm::ApplyHints() {
    // Hint 0 goes to the command edit. Then Label1 gets 1, Label2 gets 2, and so on through Image3
    // at 10.
    edit1_->SetHint(texts_.ControlHint(0));
    for (size_t k = 0; k < topPanelHinted_.size(); ++k) {
        topPanelHinted_[k]->SetHint(texts_.ControlHint(static_cast<int>(k + 1)));
    }
    for (int n = 1; n <= kToolButtons; ++n) SpeedButton(n).SetHint(texts_.ToolButtonHint(n));
}

}  // namespace linework
