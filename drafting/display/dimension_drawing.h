// Dimensions: two ends with extension lines and ticks or arrows, the value text formatted from the
// stored measurement and the drawing's dimension settings, and the dimension line broken around
// the text (an arc for angular dimensions). The same routine draws, collects extents and explodes
// a dimension into lines, an arc and a text.
#ifndef LINEWORK_DISPLAY_DIMENSION_DRAWING_H
#define LINEWORK_DISPLAY_DIMENSION_DRAWING_H

#include <array>
#include <string>

#include "display/entity_painter.h"
#include "display/kind_renderers.h"
#include "display/vector_text.h"
#include "drawing/number_text.h"

namespace linework {

// Bits of a dimension's flag byte.
namespace dimension_flag {
inline constexpr uint8_t kFixedText = 0x01;
inline constexpr uint8_t kStyleMask = 0x0C;
inline constexpr uint8_t kRadius = 0x04;
inline constexpr uint8_t kDiameter = 0x08;
inline constexpr uint8_t kAngular = 0x0C;
inline constexpr uint8_t kNoValue = 0x10;
inline constexpr uint8_t kArrows = 0x20;
inline constexpr uint8_t kTextAlong = 0x40;
inline constexpr uint8_t kUnbroken = 0xC0;  // with bit 6: the line is not broken, the text on it
}  // namespace dimension_flag

struct DimensionSettings {
    double valueFactor = 1.0;
    double extensionOffset = 5.0;   // the gap between the measured point and its extension line
    double extensionBeyond = 1.5;   // how far the extension line passes the dimension line
    double tickSize = 1.25;
    double arrowSize = 2.5;
    double textHeight = 2.0;
    double textWidth = 1.6;
    int textFont = 0;
    int lengthFormat = 2;  // two decimals
    int angleFormat = 4;   // four decimals
    bool markFixedDimensions = true;
    int angleUnit = 0;  // 0 degrees, 1 grads, 2 radians
    // 0..2 the angle units' names, 5 the diameter prefix, 6 the radius prefix.
    std::array<std::string, 7> unitNames{"st", "gr", "rad", "", "", "o", "R"};
};

// The text a dimension shows: the value (angle with its unit name, radius and diameter with their
// prefix), "*" when 'markFixed' and the value is fixed, then the suffix.
std::string DimensionText(const DimensionView& dimension, const DimensionSettings& settings, bool markFixed);

class DimensionDrawer final : public DimensionRenderer {
public:
    DimensionDrawer(VectorTextRenderer& text, const DimensionSettings& settings) : text_(text), settings_(settings) {}

    void DrawDimension(EntityPainter& painter, bool explode, const DimensionView& dimension) override;
    // The arc of an angular dimension about the crossing of its extension lines; false when they
    // are parallel.
    bool DimensionArc(EntityPainter& painter, bool explode, const DimensionView& dimension);

private:
    void DrawEnd(EntityPainter& painter, bool explode, const DimensionView& dimension, Point measured, Point end,
                 Point other);
    void DrawText(EntityPainter& painter, bool explode, const DimensionView& dimension);
    void DrawLine(EntityPainter& painter, bool explode, const DimensionView& dimension);
    bool Stopped(const EntityPainter& painter, bool explode) const;

    VectorTextRenderer& text_;
    const DimensionSettings& settings_;
};

}  // namespace linework

#endif
