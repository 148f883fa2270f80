// The selection engine behind the selection interface that scripts and the object selection
// call: a script's "sel" runs a pass with the script's settings and so marks what it takes, and
// the erase that ends an object selection erases what the passes marked. The edits of what was
// marked (transforms, change, explode, block) and their undo go to the selection editor; a pass by
// crossing window leaves its box as the window the stretch moves points inside.
#ifndef LINEWORK_DISPLAY_ENGINE_SELECTION_EDITS_H
#define LINEWORK_DISPLAY_ENGINE_SELECTION_EDITS_H

#include <functional>
#include <string>

#include "display/explode_pieces.h"
#include "display/lettering.h"
#include "display/selection_engine.h"
#include "drawing/entity_adders.h"
#include "drawing/layer_table.h"
#include "drawing/selection_edits.h"
#include "drawing/selection_editor.h"
#include "files/drawing_file_reader.h"

namespace linework {

class EngineSelectionEdits : public SelectionEdits {
public:
    // 'pixelSize' gives the view's world units per pixel (arcs are flattened and entities picked
    // by it); none: picks take 1, arcs the scale of the view the system variables hold.
    EngineSelectionEdits(SelectionEngineCore& core, AdderContext& adders, std::function<double()> pixelSize = {});

    void SelectEntities(SelectionSettings& settings) override;
    void SelectPickMethod(SelectionSettings& settings) override;
    void SelectionSettingsChanged(const SelectionSettings& settings) override;
    void EraseSelection() override;
    void SetEditMode(int mode) override { editMode_ = mode; }
    std::string DefineBlockFromSelection(std::string_view name, Point base) override;
    void ExplodeSelection() override;
    void ChangeSelectedEntities(uint32_t mask) override;
    void MoveSelection(double dx, double dy) override;
    void RotateSelection(double angle, Point base) override;
    void ScaleSelection(double fx, double fy, Point base) override;
    void StretchSelection(double dx, double dy) override;
    void SetEditWindow(Point a, Point b) override { editor_.SetEditWindow(a, b); }
    void UndoEdit(uint8_t code) override;

    SelectionEditor& Editor() { return editor_; }
    PainterPieces& Pieces() { return pieces_; }
    int EditMode() const { return editMode_; }

private:
    // The engine takes the script's settings: method, mode, filters, box, range and switches.
    void TakeSettings(const SelectionSettings& settings);

    SelectionEngineCore& core_;
    AdderContext& adders_;
    std::function<double()> pixelSize_;
    SelectionEditor editor_;
    PainterPieces pieces_;
    int editMode_ = 0;
};

// A selection engine of its own over the drawing of 'adders', with no window to show it: what the
// batch runner and a form without the drawing side select with. Its explode breaks entities up
// as the drawing routines do: texts in the stroke fonts of 'programFolder' (a Windows folder
// ending in a separator), polylines with end symbols in the line styles of 'tables' (none: all
// zero).
class QuietSelection {
public:
    explicit QuietSelection(AdderContext& adders, std::string programFolder = {}, DrawingTables* tables = nullptr);
    QuietSelection(const QuietSelection&) = delete;
    QuietSelection& operator=(const QuietSelection&) = delete;

    SelectionEdits& Edits() { return edits_; }
    SelectionEngineCore& Core() { return core_; }

private:
    LayerTable layers_;
    SelectionOutput output_;
    SelectionEngineCore core_;
    PlaceholderRenderers placeholders_;
    Lettering lettering_;
    EngineSelectionEdits edits_;
};

}  // namespace linework

#endif
