// The view, layer and display commands' host in the running program: zooms, regeneration and the
// backdrop go to the drawing side, which keeps the view history; the "draw" words paint on the
// paint box; the mouse is the platform's.
#ifndef LINEWORK_UI_FORM_VIEW_HOST_H
#define LINEWORK_UI_FORM_VIEW_HOST_H

#include <optional>

#include "script/commands_view.h"
#include "ui/canvas_surface.h"
#include "ui/drafting_operations.h"
#include "winforms/graphic_controls.h"

namespace linework {

class FormViewHost final : public ViewCommandHost {
public:
    FormViewHost(DraftingOperations& drafting, winforms::PaintBox& paintBox)
        : drafting_(drafting), paintBox_(paintBox) {}

    std::pair<int, int> CursorPosition() override;
    void SetCursorPosition(int x, int y) override { SetCursorPos(x, y); }
    void ShowMouseCursor(bool on) override;
    // The paint box's canvas takes its DC when it is asked for, so it is asked for each time.
    DrawingSurface* Surface() override { return &surface_.emplace(paintBox_.GetCanvas()); }
    void ClearSurface() override { drafting_.PaintBackground(); }
    void Regenerate() override { drafting_.RegenerateDrawing(); }
    void ZoomByFactor(double factor) override { drafting_.ZoomByFactor(factor); }
    void ZoomExtents() override { drafting_.ZoomExtents(); }
    void PreviousView() override { drafting_.PreviousView(); }

private:
    DraftingOperations& drafting_;
    winforms::PaintBox& paintBox_;
    std::optional<CanvasSurface> surface_;
    bool mouseHidden_ = false;  // the display count is changed once per switch, never stacked
};

}  // namespace linework

#endif
