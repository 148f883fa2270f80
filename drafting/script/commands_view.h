// The view, layer and display commands ("z+", "zall", "zprev", "redraw", "cls", "cursor", "draw",
// "layer", "layzoom", "sort", "svxy", "udsl", "info", "osnap", "hcp", ...): what the menus and
// buttons of the program's kit run. The drawing, its layers and the stored values are the
// engine's, the drawing file's tables (line definitions, the layers' scale ranges) the drawing
// files' (DrawingFiles), which load and save them; the screen (the view, the cursor, the drawing
// surface) is the program's, reached through ViewCommandHost, whose defaults do nothing, so that
// the batch runner and the tests run these words without a window.
#ifndef LINEWORK_SCRIPT_COMMANDS_VIEW_H
#define LINEWORK_SCRIPT_COMMANDS_VIEW_H

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/drawing_file_reader.h"

namespace linework {

// The surface the "draw" words paint on directly, in screen pixels (not entities: the next
// regeneration wipes them). Colours are 0x00BBGGRR.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    virtual void SetBrushColour(uint32_t) {}
    virtual void SetBrushStyle(int) {}  // 0 solid, 1 clear, 2..7 hatches
    virtual void SetPenColour(uint32_t) {}
    virtual void SetPenWidth(int) {}
    virtual void SetPenStyle(int) {}  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 clear, 6 inside
    virtual void SetPenMode(int) {}   // the binary raster operation's code minus one (12: copy)
    virtual void SetFontColour(uint32_t) {}
    virtual void SetFontSize(int) {}
    virtual void SetFontFace(std::string_view) {}  // cp1250
    virtual void SetFontStyle(int) {}              // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    virtual void Line(int, int, int, int) {}
    virtual void Rectangle(int, int, int, int) {}
    virtual void Ellipse(int, int, int, int) {}
    virtual void Triangle(int, int, int, int, int, int) {}
    virtual void Text(int, int, std::string_view) {}
    virtual void ClippedText(int, int, int, int, int, int, std::string_view) {}  // box, then x, y
};

// The program's screen and settings as these commands see them.
struct ViewCommandSettings {
    bool holdRegeneration = false;  // the interpreter does not regenerate between statements
    bool offscreen = false;         // drawing goes through the off-screen bitmap
    bool displaySwitch1 = false;
    bool backdrop = false;
    int backdropSlot = 0;  // 0..9
    uint16_t hcp = 0;      // kept for the scripts; the program reads nothing from it
    int pickWindow = 0;    // 0 none, 1..12
    std::array<int32_t, 4> snapWords{};
};

class ViewCommandHost {
public:
    virtual ~ViewCommandHost() = default;
    ViewCommandSettings settings;

    // The mouse in screen pixels; the cross-hair of the drawing.
    virtual std::pair<int, int> CursorPosition() { return {0, 0}; }
    virtual void SetCursorPosition(int, int) {}
    virtual void ShowMouseCursor(bool) {}
    virtual void ShowCrossHair(bool) {}
    // The drawing surface; none without a window.
    virtual DrawingSurface* Surface() { return nullptr; }
    // "cls": the surface cleared and the backdrop painted.
    virtual void ClearSurface() {}
    virtual void Regenerate() {}
    // Scale multiplied by 'factor' about the window's centre (below 1 zooms in), each kept in the
    // view history; the drawing's extents; the previous view of the history.
    virtual void ZoomByFactor(double) {}
    virtual void ZoomExtents() {}
    virtual void PreviousView() {}
    virtual void SetOffscreenDrawing(bool) {}
    // A bitmap file into the backdrop's numbered slot; false (the slot freed) when it cannot be
    // read.
    virtual bool LoadBackdrop(int, const std::string&) { return false; }
    // Free and total bytes of a drive (0 the current one, 1 A, ...); none when unknown.
    virtual std::optional<std::pair<double, double>> DiskSpace(int drive);
};

// The quiet host: the settings are kept, nothing is shown.
ViewCommandHost& NoViewHost();

// One 20-byte record of the end-symbol line definitions: a 16-bit value, two bytes and four
// singles, as the drawing file stores them.
struct LineDefinition {
    uint16_t word = 0;
    uint8_t byte1 = 0, byte2 = 0;
    std::array<float, 4> values{};
};
inline constexpr size_t kLineDefinitionSize = 20;
inline constexpr int kLineDefinitions = 255;
// Record 1..255 of the block; none for another number.
std::optional<LineDefinition> ReadLineDefinition(std::span<const uint8_t, 5100> block, int record);
bool WriteLineDefinition(std::span<uint8_t, 5100> block, int record, const LineDefinition& definition);

// The zoom step of "z+" and "z-".
inline constexpr double kZoomStep = 2;

}  // namespace linework

#endif
