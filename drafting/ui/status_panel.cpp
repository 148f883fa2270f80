/*
 * Turns the drawing's settings image into the top panel's captions, pictures and stored-view
 * buttons. RefreshStatusPanel reads the current properties and the layer table from the image,
 * then writes the scale caption, the colour swatch, three pictures and the layer label. A control
 * is written only when its value changes, and a picture is reloaded only when its number differs
 * from the one recorded in StatusPanelState, which the caller keeps between calls.
 * RefreshViewButtons compares each stored view in the image with the current view and sets each
 * button's state and font.
 */
#include "ui/status_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/tracking_settings.h"
#include "drawing/layer_names.h"
#include "drawing/layer_table.h"

namespace linework {

namespace {

// Pixels left free at the label's right edge when the layer text is fitted.
constexpr int kFitSpare = 4;
constexpr COLORREF kEmptyViewGrey = 0x808080;

// Ten significant digits hide floating-point noise: a scale of 0.02 gives 1/0.02 and the caption
// "1:50", and a scale of 2.5 gives "2.5:1".
std::string General(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// 'shown' changes only after a successful load, so the next call with the same number tries the
// file again.
void LoadPicture(winforms::Image* image, int& shown, std::string_view stem, int number,
                 const std::string& programFolder) {
    if (!image || number == shown) return;
    // A missing picture leaves the old one; the number is tried again at the next change.
    if (!image->Picture().LoadFromFile(programFolder + StatusPictureName(stem, number))) return;
    image->PictureChanged();
    shown = number;
}

// Only a new text repaints the control.
void SetCaptionIfNew(winforms::Control& control, const std::string& caption) {
    if (control.Caption() != caption) control.SetCaption(caption);
}

}  // namespace

std::string ScaleCaption(double scale) {
    // A drawing whose file carries no scale (0, as older files and imports have) has none to show.
    if (!(scale > 0)) return "1:?";
    if (scale < 1 && scale > 0) return "1:" + General(1 / scale);
    // A scale of exactly 1 gives "1:1".
    return General(scale) + ":1";
}

std::string StatusPictureName(std::string_view stem, int number) {
    return "BMP\\" + std::string(stem) + std::to_string(number) + ".BMP";
}

// 'name' is a copy so that it can be cut; if even an empty name does not fit, the result is the
// caption and number alone.
std::string FitLayerText(std::string_view caption, int layer, std::string name,
                         const std::function<int(std::string_view)>& textWidth, int available) {
    const std::string head = std::string(caption) + std::to_string(layer) + "\n";
    while (!name.empty() && textWidth(head + name) > available - kFitSpare) name.pop_back();
    return head + name;
}

void RefreshStatusPanel(const StatusPanelParts& parts, StatusPanelState& state, const SystemVariableImage& image,
                        const ColourTable& colours) {
    CurrentProperties current(const_cast<SystemVariableImage&>(image));
    const LayerTable layers(const_cast<SystemVariableImage&>(image));
    if (parts.scale) SetCaptionIfNew(*parts.scale, ScaleCaption(image.Double(tracking_var::kDrawingScale)));
    // An out-of-range layer is clamped so that the layer table and the layer name are read at a
    // valid index.
    const int layer = std::clamp(current.Get(CurrentProperties::Layer), 0, kLayerCount - 1);
    int colour = std::clamp(current.Get(CurrentProperties::Colour), 0, 255);
    // A current colour of 0 takes the colour from the low byte of the layer's word.
    if (colour == 0) colour = static_cast<int>(layers.Word(static_cast<uint8_t>(layer)) & 0xFF);
    if (parts.swatch) {
        // The top byte is masked off so that the comparison with the swatch's colour sees only the
        // RGB part.
        const COLORREF shown = colours[static_cast<uint8_t>(colour)] & 0xFFFFFF;
        if (parts.swatch->Color() != shown) parts.swatch->SetColor(shown);
        SetCaptionIfNew(*parts.swatch, std::to_string(colour));
    }
    // A width of 14, for example, shows picture 10.
    const int width = std::min(current.Get(CurrentProperties::Width), kLargestWidthPicture);
    LoadPicture(parts.width, state.width, "WIDTH", width, parts.programFolder);
    LoadPicture(parts.endSymbol, state.endSymbol, "SLINE", current.Get(CurrentProperties::EndSymbol),
                parts.programFolder);
    LoadPicture(parts.lineType, state.lineType, "TLINE", current.Get(CurrentProperties::LineType),
                parts.programFolder);
    if (!parts.layer) return;
    // With no drawing-file callback, the label shows no name.
    const std::string name =
        parts.drawingFile ? ReadLayerName(parts.drawingFile(), static_cast<uint8_t>(layer)) : std::string();
    winforms::Label& label = *parts.layer;
    // A one-pixel bitmap serves only to measure text in the label's font.
    winforms::Bitmap scratch(1, 1);
    winforms::Canvas& measure = scratch.GetCanvas();
    measure.SetFont(label.GetFont());
    auto textWidth = [&](std::string_view text) {
        // The widest line of the text.
        int widest = 0;
        // With '<=', a text ending in a line break also measures its empty last line; "7\nWALLS"
        // measures "7" and then "WALLS".
        for (size_t start = 0; start <= text.size();) {
            size_t end = std::min(text.find('\n', start), text.size());
            widest = std::max(widest, measure.TextWidth(text.substr(start, end - start)));
            start = end + 1;
        }
        return widest;
    };
        // The label grows with its text: the room it may take is the rest of its panel.
    const int room = label.Parent() ? label.Parent()->Width() - label.Left() : label.Width();
    SetCaptionIfNew(label, FitLayerText(parts.layerCaption ? parts.layerCaption() : std::string(), layer, name, textWidth, room));
    // The hint keeps the full name even when the caption cuts it.
    label.SetHint(std::to_string(layer) + " " + name);
    label.SetShowHint(true);
}

void RefreshViewButtons(const ViewButtons& buttons, const SystemVariableImage& image, const ViewTransform& current) {
    // Button n reads the view stored at kCurrentViewDouble + 10*n, so each slot lies ten doubles
    // past the previous one.
    for (int n = 1; n <= kViewButtons; ++n) {
        winforms::SpeedButton* button = buttons[static_cast<size_t>(n - 1)];
        if (!button) continue;
        const std::optional<ViewTransform> stored = ReadView(image, kCurrentViewDouble + 10 * n);
        winforms::Font font = button->GetFont();
        if (stored) {
            if (button->GroupIndex() != n) button->SetGroupIndex(n);
            // AllowAllUp lets the only button in its group be raised again.
            if (!button->AllowAllUp()) button->SetAllowAllUp(true);
            if (button->Down() != SameView(*stored, current)) button->SetDown(SameView(*stored, current));
            font.SetColor(RGB(0, 0, 0));
            font.SetStyle(winforms::FontBold);
        } else {
            if (button->Down()) button->SetDown(false);
            font.SetColor(kEmptyViewGrey);
            font.SetStyle(0);
        }
        // The font is written back only when it changed, which avoids a repaint.
        if (!(font == button->GetFont())) button->SetFont(font);
    }
}

}  // namespace linework
