// The pieces of the kinds that break up the way they are drawn: an arc becomes the polyline of
// its flattening, a point its marker strokes; a text, a dimension, a hatched polyline and a polyline with end symbols become
// what their drawing routine adds in explode mode. An entity whose routine adds nothing (a family
// not built, an empty text) is not broken up, so nothing is lost.
#ifndef LINEWORK_DISPLAY_EXPLODE_PIECES_H
#define LINEWORK_DISPLAY_EXPLODE_PIECES_H

#include <functional>

#include "display/display_modes.h"
#include "display/kind_renderers.h"
#include "drawing/selection_editor.h"

namespace linework {

// The most pieces one entity breaks into: a solid fill, drawn as rows of lines a pixel apart,
// would otherwise fill the memory with them.
inline constexpr size_t kMaxPiecesPerEntity = 100'000;

class PainterPieces : public PieceMaker {
public:
    // 'pixelSize' gives the view's world units per pixel (arcs are flattened by it); none: the
    // scale of the view the system variables hold.
    explicit PainterPieces(std::function<double()> pixelSize = {});
    // The drawing routines of the kinds; until set the placeholders, which make no pieces.
    void SetRenderers(KindRenderers renderers) { renderers_ = renderers; }

    int MakePieces(AdderContext& context, EntityHandle entity) override;

private:
    int ArcPieces(AdderContext& context, const EntityRecord& arc);
    int DrawnPieces(AdderContext& context, const EntityRecord& entity);

    std::function<double()> pixelSize_;
    PlaceholderRenderers placeholders_;
    KindRenderers renderers_;
    DisplaySettings settings_;
};

}  // namespace linework

#endif
