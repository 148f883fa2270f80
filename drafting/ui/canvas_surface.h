// The drawing surface of the "draw" script words over a canvas: the words' brush, pen and font
// settings become the canvas's, their figures its calls, in screen pixels.
#ifndef LINEWORK_UI_CANVAS_SURFACE_H
#define LINEWORK_UI_CANVAS_SURFACE_H

#include "script/commands_view.h"
#include "winforms/canvas.h"

namespace linework {

// Adapts the script's DrawingSurface to a canvas held by reference, so the canvas must outlive the
// surface. Each setting stays on the canvas's brush, pen or font and applies to every later figure
// until it is set again.
class CanvasSurface final : public DrawingSurface {
public:
    explicit CanvasSurface(winforms::Canvas& canvas) : canvas_(canvas) {}

    // Only the low 24 bits of the colour reach the brush. For example, 0x12FF8000 is set as
    // 0xFF8000.
    void SetBrushColour(uint32_t colour) override { canvas_.GetBrush().SetColor(colour & 0xFFFFFF); }
    void SetBrushStyle(int style) override;
    void SetPenColour(uint32_t colour) override { canvas_.GetPen().SetColor(colour & 0xFFFFFF); }
    void SetPenWidth(int width) override { canvas_.GetPen().SetWidth(width); }
    void SetPenStyle(int style) override;
    void SetPenMode(int mode) override;
    void SetFontColour(uint32_t colour) override { canvas_.GetFont().SetColor(colour & 0xFFFFFF); }
    void SetFontSize(int points) override { canvas_.GetFont().SetSize(points); }
    // The face is copied into a std::string because the font's setter takes a string.
    void SetFontFace(std::string_view face) override { canvas_.GetFont().SetName(std::string(face)); }
    // Only the low four bits of the style reach the font, so a style of 0x13 is set as 0x03.
    void SetFontStyle(int style) override { canvas_.GetFont().SetStyle(static_cast<uint8_t>(style & 0x0F)); }
    void Line(int x1, int y1, int x2, int y2) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Triangle(int x1, int y1, int x2, int y2, int x3, int y3) override;
    // Text is drawn at (x, y) with no clip; ClippedText limits the text to its rectangle.
    void Text(int x, int y, std::string_view text) override { canvas_.TextOut(x, y, text); }
    void ClippedText(int left, int top, int right, int bottom, int x, int y, std::string_view text) override;

private:
    winforms::Canvas& canvas_;
};

}  // namespace linework

#endif
