// The view, layer and display commands' host in the running program: zooms, regeneration and the
// backdrop go to the drawing side, which keeps the view history; the drawing file's tables are
// the form's.
#ifndef LINEWORK_UI_FORM_VIEW_HOST_H
#define LINEWORK_UI_FORM_VIEW_HOST_H

#include "script/commands_view.h"
#include "ui/drafting_operations.h"

namespace linework {

class FormViewHost final : public ViewCommandHost {
public:
    explicit FormViewHost(DraftingOperations& drafting) : drafting_(drafting) {}

    void ClearSurface() override { drafting_.PaintBackground(); }
    void Regenerate() override { drafting_.RegenerateDrawing(); }
    void ZoomByFactor(double factor) override { drafting_.ZoomByFactor(factor); }
    void ZoomExtents() override { drafting_.ZoomExtents(); }
    void PreviousView() override { drafting_.PreviousView(); }
    DrawingTables* Tables() override { return &tables_; }

private:
    DraftingOperations& drafting_;
    DrawingTables tables_;
};

}  // namespace linework

#endif
