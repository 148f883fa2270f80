// The main form's pick lists on the picker form: what they read, how they open, and the tool
// buttons that open one (54, the view rotation) or act on the current properties with them (31..40,
// the property presets A..J). A list the user opens with the mouse is replaced by its hook script
// (TOPLAYER, TOPCOLOR, TOPWIDTH, TOPSLINE, TOPTLINE) when the program folder has one, so that a
// kit can bring lists of its own.
#include <array>

#include "drawing/drawing_statistics.h"
#include "drawing/file_names.h"
#include "drawing/layer_table.h"
#include "drawing/view_transform.h"
#include "ui/main_form.h"
#include "ui/message_boxes.h"
#include "ui/pick_list_commands.h"
#include "ui/picker_form.h"
#include "ui/simple_drafting.h"

namespace linework {
namespace {

constexpr int kViewRotationButton = 54;
constexpr int kFirstPresetButton = 31;
constexpr int kLastPresetButton = 40;
constexpr int kPresetUnsetMessage = 62;

// The caption and hint messages of each kind.
struct PickListTexts {
    int caption;
    int hint;
};
constexpr std::array<PickListTexts, 7> kPickListTexts{{{9, 10}, {31, 32}, {12, 13}, {15, 16}, {18, 19}, {21, 22}, {15, 16}}};

// The hook scripts of kinds 1..5.
constexpr std::array<const char*, 5> kPickListHooks{{"TOPLAYER", "TOPCOLOR", "TOPWIDTH", "TOPSLINE", "TOPTLINE"}};

std::array<int32_t, kLayerCount> LayerWords(const SystemVariableImage& image) {
    std::array<int32_t, kLayerCount> words{};
    for (int n = 0; n < kLayerCount; ++n) words[static_cast<size_t>(n)] = image.Integer(LayerTable::kFirstWord + n);
    return words;
}

std::array<int32_t, 5> CurrentFive(const SystemVariableImage& image) {
    std::array<int32_t, 5> values{};
    for (int i = 0; i < 5; ++i) values[static_cast<size_t>(i)] = image.Integer(CurrentProperties::kFirst + i);
    return values;
}

}  // namespace

void MainForm::ConnectPickLists() {
    PickerSources sources;
    sources.image = &engine_->image;
    sources.colours = [this] {
        return simpleDrafting_ ? simpleDrafting_->Colours() : DefaultColourTable(GetSysColor(COLOR_BTNFACE));
    };
    sources.layerCounts = [this] { return CountEntitiesPerLayer(engine_->drawing); };
    sources.viewChanged = [this] { drafting_->UpdateViewTransform(); };
    sources.message = [this](int n) { return std::string(texts_.Message(n)); };
    picker_->SetSources(std::move(sources));
    AddPickListCommands(*this);
    ConnectTopPanelPickLists();
}

void MainForm::ConnectTopPanelPickLists() {
    struct Field {
        const char* name;
        int kind;
    };
    static constexpr std::array<Field, 8> kFields{{{"Label3", pick::kColours},
                                                  {"Panel1", pick::kColours},
                                                  {"Label4", pick::kWidths},
                                                  {"Image1", pick::kWidths},
                                                  {"Label5", pick::kLineStyles},
                                                  {"Image2", pick::kLineStyles},
                                                  {"Label6", pick::kLineTypes},
                                                  {"Image3", pick::kLineTypes}}};
    for (const Field& field : kFields) {
        if (auto* control = dynamic_cast<winforms::Control*>(FindComponent(field.name)))
            control->OnClick = [this, kind = field.kind](winforms::Component&) { OpenPickList(kind); };
    }
    if (auto* scale = dynamic_cast<winforms::Control*>(FindComponent("Label2")))
        scale->OnClick = [this](winforms::Component&) { RunScriptFile("SCALE"); };
    if (auto* layer = dynamic_cast<winforms::Control*>(FindComponent("Label7"))) {
        layer->OnClick = [this](winforms::Component&) {
            const ToolModifiers held = ToolModifiersNow();
            LayerFieldClick(held.alt, held.ctrl, (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0);
        };
    }
}

// Alt locks or unlocks the current layer, Ctrl hides or shows it (the drawing is drawn again when
// the layer holds entities, unless Shift is held); without either the layer list opens.
void MainForm::LayerFieldClick(bool alt, bool ctrl, bool shift) {
    if (!alt && !ctrl) {
        OpenPickList(pick::kLayers);
        return;
    }
    LayerTable layers(engine_->image);
    const uint8_t current = static_cast<uint8_t>(engine_->image.Integer(CurrentProperties::kFirst) & 0xFF);
    if (alt) {
        layers.SetWord(current, layers.Word(current) ^ layer_flag::kLocked);
    } else {
        layers.SetWord(current, layers.Word(current) ^ layer_flag::kHidden);
        const std::array<double, kLayerCount> counts = CountEntitiesPerLayer(engine_->drawing);
        if (counts[current] != 0 && !shift) drafting_->RegenerateDrawing();
    }
    drafting_->RefreshPanels();
}

void MainForm::OpenPickList(int kind) {
    if (kind >= pick::kLayers && kind <= pick::kLineTypes) {
        const std::string hook = kPickListHooks[static_cast<size_t>(kind - pick::kLayers)];
        const std::string path = CompleteFileName("", hook + ".LKP", programFolder_);
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            if (RunScriptFile(hook)) drafting_->RefreshPanels();
            return;
        }
    }
    ShowPickList(kind);
}

int MainForm::ShowPickList(int kind, int rangeLow, int rangeHigh) {
    if (!picker_ || kind < pick::kRotation || kind > pick::kWidthRange) return -1;
    const PickListTexts& texts = kPickListTexts[static_cast<size_t>(kind)];
    const std::array<int32_t, kLayerCount> layersBefore = LayerWords(engine_->image);
    const bool savedSwitch = timerHookSwitch_;
    timerHookSwitch_ = false;
    pickListOpen_ = true;
    const int result = picker_->ShowPickList(kind, std::string(texts_.Message(texts.caption)),
                                             std::string(texts_.Message(texts.hint)), rangeLow, rangeHigh);
    pickListOpen_ = false;
    timerHookSwitch_ = savedSwitch;
    // Layers hidden or shown in the list show so on the drawing at once.
    if (kind == pick::kLayers && LayerWords(engine_->image) != layersBefore) drafting_->RegenerateDrawing();
    if (kind >= pick::kLayers && kind <= pick::kLineTypes) drafting_->RefreshPanels();
    return result;
}

bool MainForm::PickerButtonClick(int n) {
    if (n == kViewRotationButton) {
        const std::optional<ViewTransform> before = ReadView(engine_->image, kCurrentViewDouble);
        ShowPickList(pick::kRotation);
        const std::optional<ViewTransform> after = ReadView(engine_->image, kCurrentViewDouble);
        if (before && after && !SameView(*before, *after)) {
            drafting_->RegenerateDrawing();
        } else if (before) {
            WriteView(engine_->image, kCurrentViewDouble, *before);
            drafting_->UpdateViewTransform();
        }
        return true;
    }
    if (n < kFirstPresetButton || n > kLastPresetButton) return false;
    const std::array<int32_t, 5>& preset = presets_[static_cast<size_t>(n - kFirstPresetButton)];
    if (preset[0] < 0) {
        if (boxes_) boxes_->ShowInfoMessage(texts_.Message(kPresetUnsetMessage));
        return true;
    }
    for (int i = 0; i < 5; ++i) engine_->image.SetInteger(CurrentProperties::kFirst + i, preset[static_cast<size_t>(i)]);
    drafting_->RefreshPanels();
    return true;
}

// Ctrl with the right button on a preset: the current properties are stored there, or the preset
// emptied when it holds them already.
bool MainForm::PickerButtonRightClick(int n, ToolModifiers held) {
    if (n < kFirstPresetButton || n > kLastPresetButton) return false;
    if (!held.ctrl) return true;
    std::array<int32_t, 5>& preset = presets_[static_cast<size_t>(n - kFirstPresetButton)];
    const std::array<int32_t, 5> current = CurrentFive(engine_->image);
    if (preset == current) {
        preset[0] = -1;
    } else {
        preset = current;
    }
    return true;
}

}  // namespace linework
