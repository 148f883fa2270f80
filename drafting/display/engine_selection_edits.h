// The selection engine behind the selection interface that scripts and the object selection
// call: a script's "sel" runs a pass with the script's settings and so marks what it takes, and
// the erase that ends an object selection erases what the passes marked. The transforms of the
// selection are not built yet and keep the interface's quiet defaults.
#ifndef LINEWORK_DISPLAY_ENGINE_SELECTION_EDITS_H
#define LINEWORK_DISPLAY_ENGINE_SELECTION_EDITS_H

#include <functional>

#include "display/selection_engine.h"
#include "drawing/entity_adders.h"
#include "drawing/layer_table.h"
#include "drawing/selection_edits.h"

namespace linework {

class EngineSelectionEdits : public SelectionEdits {
public:
    // 'pixelSize' gives the view's world units per pixel (arcs are flattened by it); none: 1.
    EngineSelectionEdits(SelectionEngineCore& core, AdderContext& adders, std::function<double()> pixelSize = {});

    void SelectEntities(SelectionSettings& settings) override;
    void SelectPickMethod(SelectionSettings& settings) override;
    void SelectionSettingsChanged(const SelectionSettings& settings) override;
    void EraseSelection() override;

private:
    // The engine takes the script's settings: method, mode, filters, box, range and switches.
    void TakeSettings(const SelectionSettings& settings);

    SelectionEngineCore& core_;
    AdderContext& adders_;
    std::function<double()> pixelSize_;
};

// A selection engine of its own over the drawing of 'adders', with no window to show it: what the
// batch runner and a form without the drawing side select with.
class QuietSelection {
public:
    explicit QuietSelection(AdderContext& adders);
    QuietSelection(const QuietSelection&) = delete;
    QuietSelection& operator=(const QuietSelection&) = delete;

    SelectionEdits& Edits() { return edits_; }
    SelectionEngineCore& Core() { return core_; }

private:
    LayerTable layers_;
    SelectionOutput output_;
    SelectionEngineCore core_;
    EngineSelectionEdits edits_;
};

}  // namespace linework

#endif
