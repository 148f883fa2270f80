/*
 * Draws, measures and explodes entities through one path. DrawEntityIfShown and DrawEntity filter
 * out what is not shown, ResolvePen sets the colour, width and line type, and each kind then goes
 * to a primitive here or to its kind renderer. Every straight piece ends in DrawClippedSegment,
 * which either widens the extents or clips to pixels and then draws solid, in the scaled dash
 * pattern or in a system pen style. DrawScreenLine writes into the bitmap directly when it can and
 * falls back to the canvas otherwise. When exploding, the same routines call AddLine instead,
 * which adds two-point polylines to the target until a memory error or the piece limit.
 */
#include "display/entity_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawing/entity_geometry.h"
#include "winplat/debug.h"

namespace linework {
namespace {

// Texts longer than this are cut when they are drawn.
constexpr size_t kMaxDrawnText = 127;

// The kind is shown as the high nibble of the kind byte; snprintf cuts the message at 128 bytes.
void SayNotFinite(const EntityRecord& entity, EntityHandle handle) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "Linework: entity %u (kind 0x%02X, layer %u) is not drawn: a coordinate is not a finite number\n",
                  handle, entity.KindAndFlags() & 0xF0u, entity.Layer());
    OutputDebugStringA(line);
}

}  // namespace

EntityPainter::EntityPainter(winforms::Canvas* canvas, const ViewState& view, const LayerTable& layers,
                             const DisplaySettings& settings, KindRenderers renderers)
    : canvas_(canvas), view_(view), layers_(layers), settings_(settings), renderers_(renderers),
      window_(ClipWindow::Of(view)) {}

void EntityPainter::ViewChanged() { window_ = ClipWindow::Of(view_); }

void EntityPainter::SetExplodeTarget(Drawing* drawing, HeadFields head, uint8_t style, size_t pieceLimit) {
    explodeTarget_ = drawing;
    explodeHead_ = head;
    explodeStyle_ = style;
    explodeLimit_ = pieceLimit;
    explodePieces_ = 0;
}

double EntityPainter::PixelSize() const {
    return modes.printing ? settings_.printerScale : view_.GetViewTransform().scale;
}

void EntityPainter::DrawEntityIfShown(const EntityRecord& entity, int mode, EntityHandle handle) {
    // Returns only when the display is off while output goes to a screen; extents measuring and
    // other screenless work still run.
    if (!modes.displayOn && !modes.noScreenOutput) return;
    // Rotated views show 3-D polylines only: the kind byte read as signed leaves out the kinds
    // from 0x80 on as well as those below 0x70.
    if (view_.ViewKind() != 0 && static_cast<int8_t>(entity.KindAndFlags()) < 0x70) return;
    if (entity.Erased()) return;
    // Inserts skip DrawEntity's hidden-layer test and pen resolution; they go to the insert
    // routine with explode off and the mode passed on.
    if (entity.Kind() != EntityKind::BlockInsert) return DrawEntity(entity, mode, handle);
    if (!HasFiniteGeometry(entity)) return SayNotFinite(entity, handle);
    renderers_.insert->DrawBlockInsert(*this, false, InsertView(entity), mode);
}

void EntityPainter::DrawEntity(const EntityRecord& entity, int mode, EntityHandle handle) {
    if (layers_.Has(entity.Layer(), layer_flag::kNotDrawn) && !modes.drawAllLayers) return;
    if (!HasFiniteGeometry(entity)) return SayNotFinite(entity, handle);
    // When extents are being collected no pen is resolved, so entities of the invisible line type
    // are still measured.
    if (!modes.collectExtents && !ResolvePen(entity, mode)) return;
    visitEntity(entity, Overloaded{
        [&](const PolylineView& polyline) {
            // The hatch test comes first. While collecting extents, a line-style polyline falls
            // through to the plain outline.
            if (polyline.Style() >= 8 && polyline.SegmentCount() >= 2) {
                renderers_.hatch->DrawHatchedPolyline(*this, false, polyline);
            } else if (!modes.collectExtents && polyline.EndSymbol() != 0 && polyline.SegmentCount() != 0) {
                renderers_.endSymbol->DrawEndSymbolPolyline(*this, false, polyline);
            } else {
                // The polyline's segments run inside SkippingRepeats, so a segment that exactly
                // repeats the one before it is not written twice.
                SkippingRepeats([&] { DrawPolyline(polyline); });
            }
        },
        [&](const Polyline3DView& polyline) { SkippingRepeats([&] { DrawPolyline3D(polyline); }); },
        [&](const ArcView& arc) { SkippingRepeats([&] { DrawArc(arc); }); },
        [&](const TextView& text) { DrawText(text, text.Text()); },
        [&](const AttributeDefinitionView& attribute) { DrawText(attribute, attribute.Tag()); },
        [&](const DimensionView& dimension) { renderers_.dimension->DrawDimension(*this, false, dimension); },
        [&](const RasterImageView& image) {
            // The image's display bit 2 hides it while the drag overlay runs.
            if (modes.dragDrawing && (image.Display() & 0x04) != 0) return;
            renderers_.image->DrawRasterImage(*this, image, mode);
        },
        [&](const ReferenceView& reference) { DrawReference(reference); },
        [&](const EntityView&) {},  // inserts come through DrawEntityIfShown; other kinds draw nothing
    });
}

template <class Draw>
void EntityPainter::SkippingRepeats(Draw draw) {
    skipRepeats_ = true;
    // Clearing haveLast_ keeps the first segment from being compared with the last segment of some
    // earlier entity.
    haveLast_ = false;
    draw();
    skipRepeats_ = false;
}

bool EntityPainter::WritesStraight() const {
    const winforms::Pen& pen = canvas_->GetPen();
    // Direct writes are taken only with a bitmap set and a one-pixel solid copy pen; any other
    // width, style or mix mode needs the canvas.
    return straight_ && pen.Width() == 1 && pen.Style() == winforms::PenStyle::Solid &&
           pen.Mode() == winforms::PenMode::Copy;
}

bool EntityPainter::ResolvePen(const EntityRecord& entity, int mode) {
    colour_ = EffectiveColour(entity, layers_, entity.Layer());
    if (modes.showWidths) {
        width_ = EffectiveWidth(entity, layers_, entity.Layer());
    } else if (modes.printing) {
        // When printing, the width comes from the printer pen table for the entity's colour, not
        // from the entity.
        width_ = PrinterPenWidth(colour_, settings_.colours, settings_.printerPens);
    } else {
        width_ = 1;
    }
    width_ = std::max(width_, 1);  // a width of 0 draws as the one-pixel pen
    // While dragging, or when keepPen is set, the colour the caller chose stays; the width below
    // is still set.
    if (canvas_ && !modes.dragDrawing && !modes.keepPen) {
        const ColourTable& colours = settings_.colours;
        bool highlighted = entity.Selected() && !modes.suppressHighlight &&
                           colours.highlight != colours.Background();
        // Mode 1 erases by drawing in the background colour. The highlight is used only when it
        // differs from the background, since otherwise a selected entity would vanish.
        SetPenColour(mode == 1 ? colours.Background() : highlighted ? colours.highlight : colours[colour_]);
    }
    if (canvas_ && canvas_->GetPen().Width() != width_) canvas_->GetPen().SetWidth(width_);
    lineType_ = ResolveLineType(entity);
    // An invisible line type stops the entity in DrawEntity; the pen has already been set by then.
    if (lineType_ == line_type::kInvisible) return false;
    thinSolid_ = width_ == 1 && lineType_ == line_type::kSolid;
    return true;
}

int EntityPainter::ResolveLineType(const EntityRecord& entity) const {
    // A point polyline, a 3-D polyline without segments and any kind without its own type count as
    // type 1. Arcs keep only their low three bits. The "+ 0" turns the byte into an int.
    int own = visitEntity(entity, Overloaded{
        [](const PolylineView& polyline) { return polyline.IsPoint() ? 1 : polyline.LineType() + 0; },
        [](const Polyline3DView& polyline) { return polyline.SegmentCount() == 0 ? 1 : polyline.LineType() + 0; },
        [](const ArcView& arc) { return arc.LineType() & 7; },
        [](const EntityView&) { return 1; },
    });
    // By-layer reads bits 16 to 18 of the layer word; for example, a word of 0x00030000 gives type
    // 3.
    int resolved = own != line_type::kByLayer ? own : static_cast<int>((layers_.Word(entity.Layer()) >> 16) & 7);
    // Type 7 has no pattern of its own and draws exactly as solid, last pixel included.
    return resolved == line_type::kNoPattern ? line_type::kSolid : resolved;
}

void EntityPainter::SetLineType(int lineType) {
    lineType_ = lineType;
    thinSolid_ = width_ == 1 && lineType_ == line_type::kSolid;
}

void EntityPainter::SetPenColour(COLORREF colour) {
    winforms::Pen& pen = canvas_->GetPen();
    // Compared first, so an unchanged colour is not set on the pen again.
    if (pen.Color() != colour) pen.SetColor(colour);
}

void EntityPainter::DrawPolyline(const PolylineView& polyline) {
    if (polyline.IsPoint()) return DrawPoint(polyline);
    // Restarting here makes the dash pattern begin at vertex 0 and run on across every vertex of
    // the polyline.
    patternRestart_ = true;
    Point from = polyline.Vertex(0);
    // SegmentCount segments join SegmentCount + 1 vertices, from 0 through SegmentCount.
    for (int i = 1; i <= polyline.SegmentCount(); ++i) {
        Point to = polyline.Vertex(i);
        DrawClippedSegment(from.x, from.y, to.x, to.y);
        from = to;
    }
}

void EntityPainter::DrawPoint(const PolylineView& point, bool explode) {
    Point p = point.Vertex(0);
    uint8_t style = point.Style();
    patternRestart_ = true;
    auto square = [&](double h) {
        DrawWorldSegment(explode, p.x - h, p.y - h, p.x + h, p.y - h);
        DrawWorldSegment(explode, p.x + h, p.y - h, p.x + h, p.y + h);
        DrawWorldSegment(explode, p.x + h, p.y + h, p.x - h, p.y + h);
        DrawWorldSegment(explode, p.x - h, p.y + h, p.x - h, p.y - h);
    };
    double size = point.AuxiliarySize();
    // The bits combine. For a size of 4 at (0, 0), style 0x0C draws the square from (-2, -2) to
    // (2, 2) and the cross from (-4, 0) to (4, 0) and from (0, -4) to (0, 4).
    if (style & 0x01) DrawWorldSegment(explode, p.x, p.y, p.x, p.y);
    // A half-width of one pixel size makes a square two pixels across at any zoom.
    if (style & 0x02) square(PixelSize());
    if (style & 0x04) square(size / 2);
    if (style & 0x08) {
        DrawWorldSegment(explode, p.x - size, p.y, p.x + size, p.y);
        DrawWorldSegment(explode, p.x, p.y - size, p.x, p.y + size);
    }
    if (style & 0x10) {
        DrawWorldSegment(explode, p.x - size, p.y - size, p.x + size, p.y + size);
        DrawWorldSegment(explode, p.x - size, p.y + size, p.x + size, p.y - size);
    }
}

void EntityPainter::DrawPolyline3D(const Polyline3DView& polyline) {
    // Shown through the view's rotation and perspective; a piece with an end behind the eye is
    // left out.
    patternRestart_ = true;
    Point from;
    Point3 v = polyline.Vertex(0);
    // Each vertex is projected once, and whether it was shown is carried over as the start of the
    // next piece.
    bool fromShown = view_.ProjectPoint3D(v.x, v.y, v.z, from);
    for (int i = 1; i <= polyline.SegmentCount(); ++i) {
        Point to;
        v = polyline.Vertex(i);
        bool toShown = view_.ProjectPoint3D(v.x, v.y, v.z, to);
        if (fromShown && toShown) DrawClippedSegment(from.x, from.y, to.x, to.y);
        from = to;
        fromShown = toShown;
    }
}

void EntityPainter::DrawArc(const ArcView& arc) {
    if (modes.noScreenOutput && !modes.collectExtents && !modes.printing && settings_.fixedArcSegments == 0) return;
    Point c = arc.Centre();
    double r = arc.Radius();
    // Tests the circle's box against the window, so an arc entirely outside costs four
    // comparisons. For example, with the window's right edge at 100, a centre at x = 105 with r =
    // 10 reaches 95 and is kept. The test is skipped without screen output so that extents see
    // every arc.
    if (!modes.noScreenOutput && !(window_.originX <= c.x + r && c.x - r <= window_.worldRight &&
                                   window_.originY <= c.y + r && c.y - r <= window_.worldTop)) {
        return;
    }
    // A full circle is measured by two corners of its box, with no flattening; partial arcs are
    // flattened.
    if (modes.collectExtents && arc.IsCircle()) return DrawClippedSegment(c.x - r, c.y - r, c.x + r, c.y + r);
    int count = FlattenArc(arc, PixelSize(), settings_.fixedArcSegments, arcPoints_);
    // FlattenArc's count is a number of segments, so the run holds count + 1 points.
    DrawVertexRun(std::span<const Point>(arcPoints_.data(), static_cast<size_t>(count) + 1), false);
}

void EntityPainter::DrawText(const TextFieldsView& text, std::string_view stored, bool explode) {
    TextRequest request;
    request.explode = explode;
    request.showInsertionMark = modes.showInsertionMarks;
    request.font = text.Font();
    // The override replaces every text, and it is not cut to the 127-character limit that stored
    // texts are.
    request.text = modes.textOverride ? overrideText : stored.substr(0, kMaxDrawnText);
    request.justification = text.Justification();
    request.verticalAlignment = text.VerticalAlignment();
    request.at = text.Insertion();
    request.height = text.Height();
    request.width = text.CharWidth();
    request.angle = text.Angle();
    renderers_.text->DrawVectorText(*this, request);
}

void EntityPainter::DrawReference(const ReferenceView& reference) {
    Point at = reference.Insertion();
    if (modes.showInsertionMarks && !modes.noScreenOutput) DrawPointMarker('^', at.x, at.y);
    if (modes.showReferencedDrawings && !modes.dragDrawing) renderers_.reference->DrawReferencedDrawing(*this, reference);
}

void EntityPainter::DrawVertexRun(std::span<const Point> points, bool explode) {
    patternRestart_ = true;
    for (size_t i = 1; i < points.size(); ++i) {
        // The explode limit is checked before every segment, so a long run stops at the first
        // refused piece.
        if (explode && ExplodeStopped()) return;
        DrawWorldSegment(explode, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
}

void EntityPainter::DrawStroke(std::span<const Point> points) {
    if (points.size() < 2) return;
    // A stroke goes whole only when it is solid and every point lies inside the window; otherwise
    // DrawVertexRun clips it piece by piece.
    bool whole = canvas_ && !modes.noScreenOutput && lineType_ == line_type::kSolid;
    for (size_t i = 0; whole && i < points.size(); ++i) whole = window_.Contains(points[i].x, points[i].y);
    if (!whole) return DrawVertexRun(points, false);
    strokePixels_.clear();
    for (const Point& p : points) strokePixels_.push_back({window_.Column(p.x), window_.Row(p.y)});
    if (thinSolid_) {
        // The pen leaves out the last pixel of what it draws; the last segment takes it in.
        size_t n = strokePixels_.size();
        PixelSegment last{strokePixels_[n - 2].x, strokePixels_[n - 2].y, strokePixels_[n - 1].x, strokePixels_[n - 1].y};
        ExtendLastPixel(last);
        // Only the last point is moved, so the stroke ends one pixel further on and its final
        // pixel is drawn.
        strokePixels_[n - 1] = {last.x2, last.y2};
    }
    // Written straight, segment by segment, a stroke lays the pixels the canvas's polyline lays:
    // each segment leaves out its last pixel, which the next one begins with.
    size_t drawn = 0;
    if (WritesStraight()) {
        const COLORREF colour = canvas_->GetPen().Color();
        for (; drawn + 1 < strokePixels_.size(); ++drawn) {
            const POINT a = strokePixels_[drawn], b = strokePixels_[drawn + 1];
            // Stops at the first segment the bitmap refuses. For example, with 4 pixels, a refusal
            // at the second segment leaves drawn = 1, and the canvas then draws points 1 to 3.
            if (!straight_->DrawSolidLine(a.x, a.y, b.x, b.y, colour)) break;
        }
        if (drawn + 1 == strokePixels_.size()) return;
    }
    // The subspan starts at the last point written straight, so the canvas picks up exactly where
    // the direct writes stopped.
    canvas_->Polyline(std::span<const POINT>(strokePixels_).subspan(drawn));
}

void EntityPainter::WidenExtents(double x, double y) {
    // The start values make the first point set all four bounds.
    extents.x1 = std::min(extents.x1, x);
    extents.y1 = std::min(extents.y1, y);
    extents.x2 = std::max(extents.x2, x);
    extents.y2 = std::max(extents.y2, y);
}

void EntityPainter::DrawClippedSegment(double x1, double y1, double x2, double y2) {
    if (modes.noScreenOutput) {
        if (modes.collectExtents) {
            WidenExtents(x1, y1);
            WidenExtents(x2, y2);
        }
        return;
    }
    std::optional<PixelSegment> s = ClipWorldSegment(window_, x1, y1, x2, y2, thinSolid_);
    if (!s) return;
    // Solid goes straight out, a nonzero pattern scale uses the painter's own dashes, and the
    // system pen style is the last resort.
    if (lineType_ == line_type::kSolid) return DrawScreenLine(s->x1, s->y1, s->x2, s->y2);
    if (settings_.patternScale != 0) return DrawPatternedLine(s->x1, s->y1, s->x2, s->y2);
    if (!canvas_) return;
    canvas_->GetPen().SetStyle(SystemPenStyle(lineType_));
    DrawScreenLine(s->x1, s->y1, s->x2, s->y2);
    // The pen is put back to solid so that later pieces and entities don't inherit the dash style.
    canvas_->GetPen().SetStyle(winforms::PenStyle::Solid);
}

void EntityPainter::DrawWorldSegment(bool explode, double x1, double y1, double x2, double y2) {
    // Exploded pieces are neither clipped nor drawn; they become entities in world coordinates.
    if (explode) return AddLine(x1, y1, x2, y2);
    DrawClippedSegment(x1, y1, x2, y2);
}

void EntityPainter::DrawScreenLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!canvas_) return;
    if (WritesStraight()) {
        // A segment counts as repeated only while skipping is on and its two ends match the last
        // segment in the same order.
        const bool repeated = skipRepeats_ && haveLast_ && lastFrom_.x == x1 && lastFrom_.y == y1 &&
                              lastTo_.x == x2 && lastTo_.y == y2;
        if (repeated) return;
        if (straight_->DrawSolidLine(x1, y1, x2, y2, canvas_->GetPen().Color())) {
            // Outside a skipping run nothing is remembered, so no later run can match a stale
            // segment.
            haveLast_ = skipRepeats_;
            lastFrom_ = POINT{x1, y1};
            lastTo_ = POINT{x2, y2};
            return;
        }
    }
    // After a canvas draw the last segment is forgotten, since it was not written straight.
    haveLast_ = false;
    const POINT points[2] = {{x1, y1}, {x2, y2}};
    canvas_->Polyline(points);
}

void EntityPainter::DrawPatternedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The pattern is built once per run; later segments go on from the kept index and remainder,
    // so dashes flow around corners.
    if (patternRestart_) {
        patternRestart_ = false;
        dashes_.index = 0;
        dashes_.remainder = 0;
        dashes_.pattern = BuildDashPattern(lineType_, width_, settings_.patternScale, modes.printing);
    }
    double dx = x2 - x1, dy = y2 - y1;
    double length = std::hypot(dx, dy);
    WalkDashes(dashes_, length, [&](double from, double to) {
        // Each dash end is placed along the segment in proportion and rounded to a pixel.
        DrawScreenLine(x1 + RoundToPixel(dx * from / length), y1 + RoundToPixel(dy * from / length),
                       x1 + RoundToPixel(dx * to / length), y1 + RoundToPixel(dy * to / length));
    });
}

void EntityPainter::DrawPointMarker(char marker, double x, double y) {
    if (modes.noScreenOutput || !window_.Contains(x, y)) return;
    int32_t c = window_.Column(x), r = window_.Row(y);
    if (marker == '.') return DrawScreenLine(c, r, c + 1, r);
    int32_t h = marker == 'T' ? 2 : marker == '^' ? 4 : 3;
    // The far ends are taken one pixel further because the pen leaves out the last pixel. For h =
    // 3, the column runs from r - 3 to r + 4 and lays the rows r - 3 through r + 3.
    DrawScreenLine(c, r - h, c, r + h + 1);
    DrawScreenLine(c - h, r, c + h + 1, r);
}

void EntityPainter::AddLine(double x1, double y1, double x2, double y2) {
    if (!explodeTarget_ || ExplodeStopped()) return;
    const Point ends[2] = {{x1, y1}, {x2, y2}};
    // A piece is counted only when PushEntity reports success, and the piece limit compares
    // against this count.
    if (PushEntity(*explodeTarget_, MakePolyline(ends, explodeHead_, 0, explodeStyle_)) != 0) ++explodePieces_;
}

void EntityPainter::ExplodeToLines(const EntityRecord& entity) {
    // Handle 0 stands in the message because exploding has no handle to name.
    if (!HasFiniteGeometry(entity)) return SayNotFinite(entity, 0);
    visitEntity(entity, Overloaded{
        [&](const PolylineView& polyline) {
            // A point is checked before the hatch and line-style tests, so its marker strokes are
            // what it explodes to.
            if (polyline.IsPoint()) return DrawPoint(polyline, true);
            if (polyline.Style() >= 8 && polyline.SegmentCount() >= 2) {
                return renderers_.hatch->DrawHatchedPolyline(*this, true, polyline);
            }
            // Unlike DrawEntity, nothing here tests for extents collection, so line styles always
            // explode into their pieces.
            if (polyline.EndSymbol() != 0 && polyline.SegmentCount() != 0) {
                return renderers_.endSymbol->DrawEndSymbolPolyline(*this, true, polyline);
            }
            for (int i = 1; i <= polyline.SegmentCount() && !ExplodeStopped(); ++i) {
                Point a = polyline.Vertex(i - 1), b = polyline.Vertex(i);
                AddLine(a.x, a.y, b.x, b.y);
            }
        },
        [&](const ArcView& arc) {
            // Arcs are flattened with the same pixel size and fixed segment count as when drawn,
            // so the number of pieces follows those settings.
            int count = FlattenArc(arc, PixelSize(), settings_.fixedArcSegments, arcPoints_);
            DrawVertexRun(std::span<const Point>(arcPoints_.data(), static_cast<size_t>(count) + 1), true);
        },
        [&](const TextView& text) { DrawText(text, text.Text(), true); },
        [&](const AttributeDefinitionView& attribute) { DrawText(attribute, attribute.Tag(), true); },
        [&](const DimensionView& dimension) { renderers_.dimension->DrawDimension(*this, true, dimension); },
        [](const EntityView&) {},
    });
}

}  // namespace linework
