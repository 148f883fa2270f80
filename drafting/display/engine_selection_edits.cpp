/*
 * Adapts the selection interface to the selection engine core. Each selection call copies the
 * script's settings into the core's state and runs the core's pass, and the core's selected count
 * is kept in step with the drawing's marks. Edits of what was marked go to the selection editor,
 * and each edit sets the count to zero afterwards; only undo counts again from the marks.
 * QuietSelection builds such an engine with its own layer table, output and lettering over one
 * drawing.
 */
#include "display/engine_selection_edits.h"

#include <cstddef>
#include <utility>

#include "drawing/deletion_and_undo.h"
#include "drawing/selection_marks.h"

namespace linework {

// pieces_ is built from the member pixelSize_, which already holds the moved-in function, not from
// the parameter. This works only because pixelSize_ is declared before pieces_; reordering the
// members would hand pieces_ an unconstructed function.
EngineSelectionEdits::EngineSelectionEdits(SelectionEngineCore& core, AdderContext& adders,
                                           std::function<double()> pixelSize)
    : core_(core), adders_(adders), pixelSize_(std::move(pixelSize)), editor_(adders), pieces_(pixelSize_) {}

void EngineSelectionEdits::TakeSettings(const SelectionSettings& settings) {
    SelectionState& state = core_.state;
    state.method = settings.method;
    state.addMode = settings.addMode != 0;
    // Walks the engine's filter count, so settings.filters must have at least that many entries;
    // any nonzero entry switches its filter on.
    for (size_t n = 0; n < state.filters.size(); ++n) state.filters[n] = settings.filters[n] != 0;
    state.kind = static_cast<uint8_t>(settings.kind);
    state.subKind = static_cast<uint8_t>(settings.subKind);
    state.zLower = settings.lowerLevel;
    state.zUpper = settings.upperLevel;
    state.cornerA = {settings.x1, settings.y1};
    state.cornerB = {settings.x2, settings.y2};
    state.pickBoxSize = settings.pickBox;
    state.replacePick = settings.replacePick != 0;
    state.countLimit = settings.countLimit;
    core_.pick.allLayers = settings.allLayers != 0;
}

void EngineSelectionEdits::SelectEntities(SelectionSettings& settings) {
    TakeSettings(settings);
    CurrentProperties current(adders_.variables);
    // The current layer and colour come from the system variables and are narrowed to a byte each.
    core_.current = {static_cast<uint8_t>(current.Get(CurrentProperties::Layer)),
                     static_cast<uint8_t>(current.Get(CurrentProperties::Colour))};
    // Without a pixel-size function, picks take 1 world unit per pixel.
    core_.pick.pixelSize = pixelSize_ ? pixelSize_() : 1.0;
    // Erase, clear and undo change the marks outside the passes: the count starts from the marks.
    core_.state.count = CountSelected(adders_.drawing);
    core_.SelectEntities();
    // Only a crossing pass replaces the stretch window, and only after the pass has run; other
    // methods leave the previous window in place.
    if (core_.state.method == select_method::kCrossing) editor_.SetEditWindow(core_.state.cornerA, core_.state.cornerB);
}

void EngineSelectionEdits::SelectPickMethod(SelectionSettings& settings) {
    TakeSettings(settings);
    core_.SelectPickMethod();
    // The core may settle on another method, so the method it ends with is written back for the
    // script to see.
    settings.method = static_cast<uint16_t>(core_.state.method);
}

// A changed add mode forgets the picked entity and shows on its two buttons.
void EngineSelectionEdits::SelectionSettingsChanged(const SelectionSettings& settings) {
    // The old add mode must be kept before TakeSettings overwrites it, or the change could not be
    // detected.
    const bool add = core_.state.addMode;
    TakeSettings(settings);
    if (core_.state.addMode != add) core_.SetAddMode(core_.state.addMode);
}

void EngineSelectionEdits::EraseSelection() {
    linework::EraseSelection(adders_);
    core_.state.count = 0;
}

std::string EngineSelectionEdits::DefineBlockFromSelection(std::string_view name, Point base) {
    std::string refusal;
    editor_.DefineBlock(name, base, &refusal);
    // Returns the editor's refusal text to the caller; the count is zeroed whether or not a block
    // was defined.
    core_.state.count = 0;
    return refusal;
}

void EngineSelectionEdits::ExplodeSelection() {
    editor_.Explode(pieces_);
    core_.state.count = 0;
}

void EngineSelectionEdits::ChangeSelectedEntities(uint32_t mask) {
    editor_.Change(mask);
    core_.state.count = 0;
}

void EngineSelectionEdits::MoveSelection(double dx, double dy) {
    editor_.Move(dx, dy);
    core_.state.count = 0;
}

void EngineSelectionEdits::RotateSelection(double angle, Point base) {
    editor_.Rotate(angle, base);
    core_.state.count = 0;
}

void EngineSelectionEdits::ScaleSelection(double fx, double fy, Point base) {
    editor_.Scale(fx, fy, base);
    core_.state.count = 0;
}

void EngineSelectionEdits::StretchSelection(double dx, double dy) {
    editor_.Stretch(dx, dy);
    core_.state.count = 0;
}

void EngineSelectionEdits::UndoEdit(uint8_t code) {
    editor_.Undo(code);
    // Undo can bring marks back, so the count is taken from the drawing rather than zeroed.
    core_.state.count = CountSelected(adders_.drawing);
}

QuietSelection::QuietSelection(AdderContext& adders, std::string programFolder, DrawingTables* tables)
    : layers_(adders.variables),
      core_(adders.drawing, layers_, output_),
      lettering_(std::move(programFolder)),
      edits_(core_, adders) {
    // Without tables, the lettering's end-symbol table keeps its own all-zero block.
    if (tables) lettering_.endSymbolTable.Use(tables->endSymbols);
    // This is done in the body because it needs both lettering_ and edits_ to be fully
    // constructed.
    edits_.Pieces().SetRenderers(lettering_.With(placeholders_));
}

}  // namespace linework
