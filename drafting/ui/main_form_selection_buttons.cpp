// The fixed tool buttons of the selection (66..79) and the right button's values of the
// selection filters, the ortho angle (29) and the line command (56).
//
//   66 selects everything (on active layers; message 104 says when some entities were left out)
//   67, 69, 70 the window, crossing-window and fence methods: a selection step with that method
//   68 the single pick (with the single-pick step waiting in single-pick mode, it ends the step)
//   71..76 filter 0..5 off: selects by it once (the level range, the kind, the current layer,
//          colour, both, the previous selection); with Ctrl and the right button the filter flips;
//          the right button alone opens on 73 the layer list, on 74 the colour list, on 75 both in turn
//   77 the last entity; 78, 79 selecting adds / removes
#include <cmath>
#include <cstdio>

#include "drawing/angles.h"
#include "drawing/layer_table.h"
#include "drawing/number_input.h"
#include "ui/main_form.h"
#include "ui/picker_rules.h"
#include "ui/simple_drafting.h"
#include "ui/step_kinds.h"
#include "ui/system_dialog.h"

namespace linework {
namespace {

constexpr int kFirstSelectionButton = 66;
constexpr int kLastSelectionButton = 79;
constexpr int kFirstFilterButton = 71;
constexpr int kLastFilterButton = 76;
constexpr uint16_t kSelectAll = 35;  // "#"
constexpr int kInactiveLeftOutMessage = 104;
constexpr int kWindowPrompt = 106, kPickPrompt = 107, kCrossingPrompt = 109, kFencePrompt = 111;
constexpr int32_t kWindowSound = 29, kCrossingSound = 32, kFenceSound = 0;
constexpr int kLevelCaption = 113, kLevelFromLabel = 114, kLevelToLabel = 115;
constexpr int kKindCaption = 117, kKindLabel = 118;
constexpr int kOrthoCaption = 55, kOrthoLabel = 56;
constexpr int kLineCaption = 70, kLineLabel = 71;
constexpr int32_t kOrthoAngleDouble = 566;
constexpr int32_t kOrthoByte = 66, kOrthoAngleByte = 67;
constexpr int kSinglePickMode = 2;
constexpr int kLargestVertexLimit = 255;

struct WindowMethod {
    int button;
    uint16_t method;
    int32_t sound;
    int prompt;
};
constexpr WindowMethod kWindowMethods[] = {
    {67, selection_method::kWindow, kWindowSound, kWindowPrompt},
    {69, selection_method::kCrossing, kCrossingSound, kCrossingPrompt},
    {70, selection_method::kFence, kFenceSound, kFencePrompt},
};

std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

bool AnyOnInactiveLayer(const Drawing& drawing, const LayerTable& layers) {
    for (EntityHandle handle = drawing.head; handle != 0; handle = drawing[handle].Next()) {
        const EntityRecord& entity = drawing[handle];
        if (!entity.Erased() && layers.Has(entity.Layer(), layer_flag::kInactive)) return true;
    }
    return false;
}

}  // namespace

// One pass with the method, the method there was kept; the screen shows what changed.
void MainForm::SelectOnce(uint16_t method) {
    DrawingSelection& selection = simpleDrafting_->Selection();
    const int before = selection.Method();
    selection.SetMethod(method);
    selection.SelectEntities();
    selection.SetMethod(before);
    paintBox_->Invalidate();
}

// A selection step with a window method: the one waiting takes it, or a new one starts.
void MainForm::StartWindowMethod(int button) {
    for (const WindowMethod& window : kWindowMethods) {
        if (window.button != button) continue;
        CommandStates& steps = simpleDrafting_->Commands();
        DrawingSelection& selection = simpleDrafting_->Selection();
        selection.ForgetPickedEntity();
        selection.SelectPickMethod();
        PushRequest push = StepRequest(command_kind::kObjectSelection);
        push.set1.prompt = texts_.Message(window.prompt);
        if (steps.PushCommandState(push) != PushResult::Pushed) return;
        steps.SetWindowSelectionMethod(window.method, window.button, window.sound, window.prompt);
    }
}

void MainForm::SinglePickClick() {
    CommandStates& steps = simpleDrafting_->Commands();
    DrawingSelection& selection = simpleDrafting_->Selection();
    if (steps.SelectionStepActive() && steps.EditButtonsMode() == kSinglePickMode &&
        selection.Method() == selection_method::kPick) {
        // As the right button (button 1 of the mouse's numbering) ends it.
        drafting_->AcceptPointAt(0, 0, winforms::MouseButton::Right, false);
        return;
    }
    selection.ForgetPickedEntity();
    selection.SelectPickMethod();
    PushRequest push = StepRequest(command_kind::kObjectSelection);
    push.set1.prompt = texts_.Message(kPickPrompt);
    steps.PushCommandState(push);
}

bool MainForm::SelectionButtonClick(int n) {
    if (n < kFirstSelectionButton || n > kLastSelectionButton) return false;
    if (!simpleDrafting_) return true;
    SelectionEngineCore& core = simpleDrafting_->Selection().Core();
    if (n == 66) {
        SelectOnce(kSelectAll);
        if (AnyOnInactiveLayer(engine_->drawing, LayerTable(engine_->image)) && boxes_)
            boxes_->ShowInfoMessage(texts_.Message(kInactiveLeftOutMessage));
    } else if (n == 67 || n == 69 || n == 70) {
        StartWindowMethod(n);
    } else if (n == 68) {
        SinglePickClick();
    } else if (n <= kLastFilterButton) {
        const int filter = n - kFirstFilterButton;
        if (!core.state.filters[static_cast<size_t>(filter)]) {
            SpeedButton(n).SetDown(false);
            SelectOnce(static_cast<uint16_t>(selection_method::kZRange + filter));
        } else {
            SpeedButton(n).SetDown(true);
        }
    } else if (n == 77) {
        SelectOnce(selection_method::kLast);
    } else {
        core.SetAddMode(n == 78);
    }
    return true;
}

std::optional<std::pair<double, double>> MainForm::AskTexts(const std::string& caption, const std::string& label1,
                                                           const std::string& label2, double value1, double value2) {
    if (!systemDialog_) return std::nullopt;
    AskedValues asked{caption, label1, label2, NumberText(value1), label2.empty() ? std::string() : NumberText(value2)};
    const bool timerSwitch = std::exchange(timerHookSwitch_, false);
    const std::optional<AskedValues> answered = systemDialog_->AskValues(asked);
    timerHookSwitch_ = timerSwitch;
    if (!answered) return std::nullopt;
    const NumberGrammar& grammar = engine_->numberInput.grammar;
    const std::optional<double> first = EvaluateNumberInput(answered->value1, grammar);
    if (!first) return std::nullopt;
    if (label2.empty()) return std::pair{*first, value2};
    const std::optional<double> second = EvaluateNumberInput(answered->value2, grammar);
    if (!second) return std::nullopt;
    return std::pair{*first, *second};
}

// The level range of filter 0: a range whose lower end lies above its upper one is refused.
void MainForm::AskLevelRange() {
    SelectionState& state = simpleDrafting_->Selection().Core().state;
    const auto asked = AskNumbers(kLevelCaption, kLevelFromLabel, kLevelToLabel, state.zLower, state.zUpper);
    if (!asked || !(asked->first <= asked->second)) return;
    state.zLower = static_cast<float>(asked->first);
    state.zUpper = static_cast<float>(asked->second);
}

// The kind of filter 1 as kind.subkind: 1..15 with a tenth 0..9 (0 any sub-kind).
void MainForm::AskKindFilter() {
    SelectionState& state = simpleDrafting_->Selection().Core().state;
    const auto asked = AskNumbers(kKindCaption, kKindLabel, 0, state.kind + state.subKind / 10.0, 0);
    if (!asked) return;
    const double kind = std::trunc(asked->first);
    const double tenths = std::round((asked->first - kind) * 10);
    if (!(kind >= 1 && kind <= 15) || !(tenths >= 0 && tenths <= 9)) return;
    state.kind = static_cast<uint8_t>(kind);
    state.subKind = static_cast<uint8_t>(tenths);
}

// The ortho angle in the user's angle unit; a new one switches the angle ortho on.
void MainForm::AskOrthoAngle() {
    SystemVariableImage& image = engine_->image;
    const int32_t unit = engine_->numberInput.grammar.angleMode;
    const double current = RadiansToUserAngle(unit, image.Double(kOrthoAngleDouble));
    const std::string unitName = simpleDrafting_ ? simpleDrafting_->Tracker().readout.AngleName() : std::string();
    const auto asked = AskTexts(std::string(texts_.Message(kOrthoCaption)),
                                std::string(texts_.Message(kOrthoLabel)) + " " + unitName, "", current, 0);
    if (!asked || asked->first == current) return;
    image.SetDouble(kOrthoAngleDouble, NormalizeAngle(UserAngleToRadians(unit, asked->first)));
    image.SetByte(kOrthoByte, 0);
    image.SetByte(kOrthoAngleByte, 1);
    drafting_->RefreshPanels();
}

// How many segments the line button draws before the next point starts a new line.
void MainForm::AskLineSegments() {
    CommandSettings& settings = simpleDrafting_->Commands().settings;
    const auto asked = AskNumbers(kLineCaption, kLineLabel, 0, settings.vertexLimit, 0);
    if (!asked || !(asked->first >= 1 && asked->first <= kLargestVertexLimit)) return;
    settings.vertexLimit = static_cast<int>(asked->first);
}

// The filters by layer, by colour and by both are set from the current layer and colour, so their
// buttons' right button picks those: true when the filter has lists.
bool MainForm::FilterPickLists(int filter) {
    constexpr int kLayerFilter = 2, kColourFilter = 3, kBothFilter = 4;
    if (filter == kLayerFilter || filter == kBothFilter) OpenPickList(pick::kLayers);
    if (filter == kColourFilter || filter == kBothFilter) OpenPickList(pick::kColours);
    return filter >= kLayerFilter && filter <= kBothFilter;
}

void MainForm::SelectionKeyPressed(int key, bool ctrl) {
    constexpr int kFirstFilterKey = 6, kLastFilterKey = 11;
    if (key >= kFirstFilterKey && key <= kLastFilterKey && ctrl) {
        if (simpleDrafting_) simpleDrafting_->Selection().Core().ToggleFilter(key - kFirstFilterKey);
        return;
    }
    // Keys 1..11 stand for buttons 66..76, keys 12..14 for 77..79: one run of buttons.
    SelectionButtonClick(kFirstSelectionButton - 1 + key);
}

bool MainForm::SelectionButtonRightClick(int n, ToolModifiers held) {
    const bool filter = n >= kFirstFilterButton && n <= kLastFilterButton;
    if (!filter && n != 29 && n != 56) return false;
    if (filter && !held.ctrl && FilterPickLists(n - kFirstFilterButton)) return true;
    if (!simpleDrafting_) return true;
    if (n == 29) {
        AskOrthoAngle();
    } else if (n == 56) {
        AskLineSegments();
    } else if (held.ctrl) {
        simpleDrafting_->Selection().Core().ToggleFilter(n - kFirstFilterButton);
    } else if (n == kFirstFilterButton) {
        AskLevelRange();
    } else if (n == kFirstFilterButton + 1) {
        AskKindFilter();
    }
    return true;
}

}  // namespace linework
