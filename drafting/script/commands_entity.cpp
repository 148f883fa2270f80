// The script's entity walk: "etsv" steps through the selected entities and copies the current one
// out to system variables (entity_variable) and the stored point list; "svte" writes them back or
// makes a new entity of them; the other commands redraw, unselect or retext the current entity.
// Without a current entity, or with one of another kind, a command does nothing.
#include <vector>

#include "drawing/block_definitions.h"
#include "drawing/entity_views.h"
#include "drawing/layer_table.h"
#include "drawing/saved_properties.h"
#include "script/script_adds.h"

namespace linework {
namespace {

using Result = CommandResult;
using namespace entity_field;
namespace var = entity_variable;
constexpr Result kNext = Result::Next;
// The drawing modes passed to DrawEntity in this file: kDraw paints the entity and kErase removes
// its image before the record changes.
constexpr int kDraw = 0;
constexpr int kErase = 1;
// Texts are cut to this length because each is stored after a single length byte, as ReplaceText
// and Ebatr write it.
constexpr size_t kMaxShortString = 255;
// The limit on all attribute values of an insert together, each counted with its length byte.
constexpr size_t kMaxAttributeBytes = 256;
// The byte of the system-variable image that Ebatr sets to 1 when new attribute values would not
// fit.
constexpr int32_t kInsertOverflowSwitch = 3;

// The record the command works on: the current entity, when it lies in the drawing list.
EntityRecord* Current(CommandContext& c) {
    // Returns null both when no entity is current (handle 0) and when the current handle is no
    // longer linked in the drawing list. The latter can happen after an entity is moved out, so
    // the list is walked from its head each call.
    Drawing& drawing = c.DrawingList();
    if (drawing.current == 0) return nullptr;
    for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next())
        if (at == drawing.current) return &drawing[at];
    return nullptr;
}

// --- copying out ("etsv") and back ("svte")

// The point list of each kind, in the order scripts index it: the places of the kind, then its
// sizes and turn. A 3-D polyline gives its vertices' x and y; their heights stay as they are.
std::vector<double> PointList(const EntityRecord& record) {
    // Example: an arc gives six values (centre x, y, start x, y, end x, y). An insert with two
    // attributes gives nine: x, y, x scale, y scale, rotation, then two attribute points.
    std::vector<double> list;
    auto add = [&](std::initializer_list<double> values) { list.insert(list.end(), values); };
    auto addPoint = [&](Point p) { add({p.x, p.y}); };
    visitEntity(record, Overloaded{
        [&](const PolylineView& v) {
            for (int i = 0; i < v.VertexCount(); ++i) addPoint(v.Vertex(i));
        },
        [&](const Polyline3DView& v) {
            // Only x and y go out; SetPointList keeps each vertex's existing z.
            for (int i = 0; i < v.VertexCount(); ++i) add({v.Vertex(i).x, v.Vertex(i).y});
        },
        [&](const ArcView& v) {
            addPoint(v.Centre());
            addPoint(v.Start());
            addPoint(v.End());
        },
        [&](const TextFieldsView& v) {
            addPoint(v.Insertion());
            add({v.Height(), v.Angle(), v.CharWidth()});
        },
        [&](const DimensionView& v) {
            // The dimension's points come first and its value last, so the value sits at index 2 ×
            // kPointCount.
            for (int i = 0; i < DimensionView::kPointCount; ++i) addPoint(v.DimensionPoint(i));
            add({v.Value()});
        },
        [&](const InsertView& v) {
            addPoint(v.Insertion());
            add({v.XScale(), v.YScale(), v.Rotation()});
            for (int i = 0; i < v.AttributeCount(); ++i) addPoint(v.AttributePosition(i));
        },
        [&](const ReferenceView& v) {
            addPoint(v.Insertion());
            add({v.XScale(), v.YScale(), v.Rotation()});
        },
        [&](const RasterImageView& v) {
            addPoint(v.TopLeft());
            add({v.PixelWidth(), v.PixelHeight()});
        },
        [](const UnknownEntityView&) {},
    });
    return list;
}

// Writes 'list' (as long as PointList gives for the record) back in the same order.
void SetPointList(EntityRecord& record, std::span<const double> list) {
    // 'list' must hold at least as many values as PointList gives for this record; CopyIn sizes it
    // that way. point() reads x before y because a braced initialiser evaluates its elements left
    // to right.
    size_t at = 0;
    auto next = [&] { return list[at++]; };
    auto point = [&] { return Point{next(), next()}; };
    editEntity(record, Overloaded{
        [&](PolylineWriter w) {
            for (int i = 0; i < w.VertexCount(); ++i) w.SetVertex(i, point());
        },
        [&](Polyline3DWriter w) {
            for (int i = 0; i < w.VertexCount(); ++i) {
                const Point p = point();
                w.SetVertex(i, {p.x, p.y, w.Vertex(i).z});
            }
        },
        [&](ArcWriter w) {
            w.SetCentre(point());
            w.SetStart(point());
            w.SetEnd(point());
        },
        [&]<class View>(TextFieldsWriter<View> w) {
            w.SetInsertion(point());
            w.SetHeight(next());
            w.SetAngle(next());
            w.SetCharWidth(next());
        },
        [&](DimensionWriter w) {
            for (int i = 0; i < DimensionView::kPointCount; ++i) w.SetDimensionPoint(i, point());
            w.SetValue(next());
        },
        [&](InsertWriter w) {
            w.SetInsertion(point());
            w.SetXScale(next());
            w.SetYScale(next());
            w.SetRotation(next());
            for (int i = 0; i < w.AttributeCount(); ++i) w.SetAttributePosition(i, point());
        },
        [&](ReferenceWriter w) {
            w.SetInsertion(point());
            w.SetXScale(next());
            w.SetYScale(next());
            w.SetRotation(next());
        },
        [&](RasterImageWriter w) {
            w.SetTopLeft(point());
            w.SetPixelWidth(next());
            w.SetPixelHeight(next());
        },
        [](UnknownEntityWriter) {},
    });
}

// The kind's own integer variables (style, end symbol, justification, flags, counts).
void CopyOutKindFields(SystemVariableImage& image, const EntityRecord& record) {
    visitEntity(record, Overloaded{
        [&](const PolylineView& v) {
            image.SetInteger(var::kCount, v.VertexCount());
            image.SetInteger(var::kStyle, v.Style());
            image.SetInteger(var::kEndSymbol, v.EndSymbol());
        },
        [&](const Polyline3DView& v) {
            image.SetInteger(var::kCount, v.VertexCount());
            image.SetInteger(var::kStyle, v.Style());
            image.SetInteger(var::kEndSymbol, v.EndSymbol());
        },
        [&](const ArcView& v) { image.SetInteger(var::kStyle, v.LineType()); },
        [&](const TextView& v) { image.SetInteger(var::kJustifyFont, v.JustifyAndFont()); },
        [&](const AttributeDefinitionView& v) {
            image.SetInteger(var::kJustifyFont, v.JustifyAndFont());
            image.SetInteger(var::kFlags, v.Flags());
        },
        [&](const DimensionView& v) { image.SetInteger(var::kStyle, v.Style()); },
        [&](const InsertView& v) {
            image.SetInteger(var::kCount, v.AttributeCount());
            image.SetInteger(var::kDisplay, v.Display());
        },
        [&](const RasterImageView& v) {
            image.SetInteger(var::kFlags, v.Flags());
            image.SetInteger(var::kLastColumn, v.LastColumn());
            image.SetInteger(var::kLastRow, v.LastRow());
        },
        [](const EntityView&) {},
    });
}

void CopyOut(CommandContext& c, const EntityRecord& record) {
    SystemVariableImage& image = c.engine.image;
    // Every integer variable from kKind to kDisplay is zeroed first. Fields the new entity's kind
    // does not set therefore read 0, not the values of the previous entity.
    for (int32_t k = var::kKind; k <= var::kDisplay; ++k) image.SetInteger(k, 0);
    const EntityView head(record);
    // The kind number is the kind-and-flags word without its low four bits; Create shifts it back
    // by four. Example: a word of 0x35 gives kind 3.
    image.SetInteger(var::kKind, record.KindAndFlags() >> 4);
    image.SetInteger(var::kLayer, head.Layer());
    image.SetInteger(var::kColour, head.Colour());
    image.SetInteger(var::kWidth, head.Width());
    CopyOutKindFields(image, record);
    const std::vector<double> list = PointList(record);
    // Point values beyond this entity's list keep whatever an earlier command left there.
    for (size_t i = 0; i < list.size(); ++i) c.PointValue(static_cast<int>(i)) = list[i];
}

// An integer variable that a byte field takes; the failure when it lies outside 0..255.
std::optional<uint8_t> ByteVariable(CommandContext& c, int32_t k) {
    int32_t value = c.engine.image.Integer(k);
    // Values from 0 to 255 pass. Anything else records kValueOutOfRange through Fail, and the
    // caller sees an empty result.
    if (value >= 0 && value <= 255) return static_cast<uint8_t>(value);
    c.Fail(kValueOutOfRange);
    return std::nullopt;
}

// The byte variables svte writes, each checked before any is written.
struct ByteFields {
    // These three are read for every kind and have no default.
    std::optional<uint8_t> layer, colour, width;
    // The kind-specific bytes default to 0, so Valid passes for kinds that never read them.
    std::optional<uint8_t> style = 0, endSymbol = 0, justify = 0, display = 0;
    bool Valid() const { return layer && colour && width && style && endSymbol && justify && display; }
};

ByteFields ReadByteFields(CommandContext& c, EntityKind kind) {
    ByteFields f{ByteVariable(c, var::kLayer), ByteVariable(c, var::kColour), ByteVariable(c, var::kWidth)};
    // Only the bytes the record's kind writes are range-checked. A bad kStyle, for example, does
    // not stop svte on a text.
    switch (kind) {
        case EntityKind::Polyline:
        case EntityKind::Polyline3D:
            f.style = ByteVariable(c, var::kStyle);
            f.endSymbol = ByteVariable(c, var::kEndSymbol);
            break;
        case EntityKind::Arc:
        case EntityKind::Dimension: f.style = ByteVariable(c, var::kStyle); break;
        case EntityKind::Text:
        case EntityKind::AttributeDefinition: f.justify = ByteVariable(c, var::kJustifyFont); break;
        case EntityKind::BlockInsert: f.display = ByteVariable(c, var::kDisplay); break;
        // Other kinds write no style, justification or display byte, and their fields stay 0
        // unread.
        default: break;
    }
    return f;
}

// 'flags' is written only to attribute definitions and raster images; every other kind ignores it.
void WriteKindFields(EntityRecord& record, const ByteFields& f, uint16_t flags) {
    editEntity(record, Overloaded{
        [&](PolylineWriter w) {
            w.SetStyle(*f.style);
            w.SetEndSymbol(*f.endSymbol);
        },
        [&](Polyline3DWriter w) {
            w.SetStyle(*f.style);
            w.SetEndSymbol(*f.endSymbol);
        },
        [&](ArcWriter w) { w.SetLineType(*f.style); },
        [&](DimensionWriter w) { w.SetStyle(*f.style); },
        [&](TextWriter w) { w.SetJustifyAndFont(*f.justify); },
        [&](AttributeDefinitionWriter w) {
            w.SetJustifyAndFont(*f.justify);
            w.SetFlags(flags);  // a record without its flag word keeps none
        },
        [&](InsertWriter w) { w.SetDisplay(*f.display); },
        [&](RasterImageWriter w) { w.SetFlags(flags); },
        [](ReferenceWriter) {},
        [](UnknownEntityWriter) {},
    });
}

// Writes the variables back into the record; false (the record unchanged) after a failure.
bool CopyIn(CommandContext& c, EntityRecord& record) {
    const ByteFields fields = ReadByteFields(c, record.Kind());
    // All byte variables are checked before anything is written, so a single out-of-range value
    // leaves the whole record as it was.
    if (!fields.Valid()) return false;
    UnknownEntityWriter head(record);
    head.SetLayer(*fields.layer);
    head.SetColour(*fields.colour);
    head.SetWidth(*fields.width);
    // The flags variable is cut to 16 bits by unsigned conversion. Example: 70000 is written as
    // 4464.
    WriteKindFields(record, fields, static_cast<uint16_t>(c.engine.image.Integer(var::kFlags)));
    // The list is sized from the record itself, not from kCount. svte can move a polyline's
    // vertices but can never change how many it has.
    std::vector<double> list(PointList(record).size());
    for (size_t i = 0; i < list.size(); ++i) list[i] = c.PointValue(static_cast<int>(i));
    SetPointList(record, list);
    return true;
}

// Unlinks the entity from the drawing list and frees it.
void Unlink(Drawing& drawing, EntityHandle entity) {
    // The walk tracks the predecessor that MoveEntityToBlock takes; the predecessor is 0 when the
    // entity is the head. An entity not found in the list is left alone.
    EntityHandle previous = 0;
    for (EntityHandle at = drawing.head; at != 0; previous = at, at = drawing[at].Next()) {
        if (at != entity) continue;
        MoveEntityToBlock(drawing, entity, previous, 0);
        return;
    }
}

Result Etsv(CommandContext& c) {
    Drawing& drawing = c.DrawingList();
    // Bit 1 of word 1 removes the current entity before moving on, and bit 2 has the host mark the
    // next one found. Example: 3 deletes the current entity and marks the next selected one.
    const int32_t bits = c.Num(1);
    EntityHandle from = drawing.head;
    if (EntityRecord* current = Current(c)) {
        // The successor is read before Unlink, because Unlink frees the current record.
        from = current->Next();
        if (bits & 1) Unlink(drawing, drawing.current);
    }
    EntityHandle next = from;
    while (next != 0 && !drawing[next].Selected()) next = drawing[next].Next();
    // After the last selected entity, current becomes 0 and kKind 0, which ends the walk for the
    // script. The next etsv then starts again at the head.
    drawing.current = next;
    if (next == 0) {
        c.engine.image.SetInteger(var::kKind, 0);
        return kNext;
    }
    CopyOut(c, drawing[next]);
    if (bits & 2) c.Host().MarkEntity(drawing, next);
    return kNext;
}

// --- "svte create"

std::string CurrentName(const EntityRecord* current, EntityKind kind, const Drawing& drawing) {
    // Gives the default text for "svte create": the current entity's text, block name or file
    // name, but only when it is the same kind as the one being made. A block handle no longer held
    // gives an empty name.
    if (!current || current->Kind() != kind) return {};
    switch (kind) {
        case EntityKind::Text: return std::string(TextView(*current).Text());
        case EntityKind::Dimension: return std::string(DimensionView(*current).Text());
        case EntityKind::BlockInsert: {
            BlockHandle block = InsertView(*current).Block();
            return drawing.blocks.Holds(block) ? drawing.Block(block).name : std::string();
        }
        case EntityKind::DrawingReference: return std::string(ReferenceView(*current).FileName());
        case EntityKind::RasterImage: return std::string(RasterImageView(*current).FileName());
        default: return {};
    }
}

Result Create(CommandContext& c) {
    const EntityRecord* current = Current(c);
    int32_t kindNumber = c.Num(2);
    // A word 2 that is not positive means "the kind in kKind", which needs a current entity;
    // without one nothing is made and the run goes on.
    if (c.Val(2) <= 0) {
        if (!current) return kNext;
        kindNumber = c.engine.image.Integer(var::kKind);
    }
    // Kind numbers fit in four bits, as CopyOut made them. Example: 2 becomes the kind word 0x20.
    if (kindNumber < 1 || kindNumber > 15) return c.Fail(kValueOutOfRange);
    const auto kind = static_cast<EntityKind>(kindNumber << 4);
    // Word 3, when positive, gives the vertex count; otherwise kCount does.
    int32_t count = c.Val(3) > 0 ? c.Num(3) : c.engine.image.Integer(var::kCount);
    std::string text = c.Has(4) ? c.Name(4) : CurrentName(current, kind, c.DrawingList());
    auto layer = ByteVariable(c, var::kLayer), colour = ByteVariable(c, var::kColour);
    auto width = ByteVariable(c, var::kWidth), style = ByteVariable(c, var::kStyle);
    auto justify = ByteVariable(c, var::kJustifyFont);
    // All five byte variables must be in range, even those the chosen kind never uses.
    if (c.engine.Failed() || !layer || !colour || !width || !style || !justify) return Result::StopRun;
    auto p = [&](int i) { return c.PointValue(i); };
    auto at = [&](int i) { return Point{p(i), p(i + 1)}; };
    SavedProperties saved(c.engine.image);
    CurrentProperties properties(c.engine.image);
    properties.Set(CurrentProperties::Layer, *layer);
    properties.Set(CurrentProperties::Colour, *colour);
    properties.Set(CurrentProperties::Width, *width);
    // The low three bits of the style become the line type. The bits above them decide
    // AddPolyline's third argument. Example: a style of 10 gives line type 2 and a third argument
    // of true.
    properties.Set(CurrentProperties::LineType, *style & 7);
    AdderContext& a = c.adders;
    switch (kind) {
        case EntityKind::Polyline: {
            // The count is checked here, not earlier, because only polylines read it. Each vertex
            // i comes from point values 2i and 2i+1.
            if (count < 1 || count > kMaxPolylineVertices) return c.Fail(kValueOutOfRange);
            // The end symbol is passed as read, without the 0..255 check the other bytes get.
            properties.Set(CurrentProperties::EndSymbol, c.engine.image.Integer(var::kEndSymbol));
            std::vector<Point> vertices;
            for (int i = 0; i < count; ++i) vertices.push_back(at(2 * i));
            ScriptAdd(c, [&] { AddPolyline(a, vertices, (*style >> 3) != 0, true); });
            break;
        }
        // The centre, start and end points come from the same value positions etsv wrote them to
        // for an arc.
        case EntityKind::Arc: ScriptAdd(c, [&] { AddArc(a, at(0), at(2), at(4)); }); break;
        // Values 2, 4 and 3 are passed in that order, while PointList gives a text's height, angle
        // and character width at 2, 3 and 4.
        case EntityKind::Text: ScriptAdd(c, [&] { AddText(a, text, *justify, at(0), p(2), p(4), p(3)); }); break;
        case EntityKind::AttributeDefinition: {
            AttributeStrings strings{c.engine.store.GetTextLine(1), c.engine.store.GetTextLine(2),
                                     c.engine.store.GetTextLine(3),
                                     static_cast<uint16_t>(c.engine.image.Integer(var::kFlags))};
            ScriptAdd(c, [&] { AddAttributeDefinition(a, strings, *justify, at(0), p(2), p(4), p(3)); });
            break;
        }
        case EntityKind::Dimension: {
            DimensionGeometry geometry;
            for (size_t i = 0; i < geometry.points.size(); ++i) geometry.points[i] = at(2 * static_cast<int>(i));
            geometry.value = p(10);
            ScriptAdd(c, [&] { AddDimension(a, geometry, *style, text); });
            break;
        }
        case EntityKind::BlockInsert: {
            // A name with no block definition makes nothing and is not a failure.
            BlockHandle block = FindBlockDef(c.DrawingList(), text);
            if (block != 0) ScriptAdd(c, [&] { AddBlockInsert(a, block, p(2), p(3), p(4), at(0)); });
            break;
        }
        case EntityKind::DrawingReference:
            ScriptAdd(c, [&] { AddDrawingReference(a, text, p(2), p(3), p(4), at(0)); });
            break;
        case EntityKind::RasterImage: {
            const auto flags = static_cast<uint16_t>(c.engine.image.Integer(var::kFlags));
            // Raster images are placed through PlacePicture rather than ScriptAdd.
            PlacePicture(c, flags, text, at(0), p(2), p(3));
            break;
        }
        // Kind numbers from 1 to 15 without a case here fail as out of range.
        default: return c.Fail(kValueOutOfRange);
    }
    return kNext;
}

Result Svte(CommandContext& c) {
    if (c.Word(1).text == "create") return Create(c);
    EntityRecord* current = Current(c);
    if (!current) return kNext;
    Drawing& drawing = c.DrawingList();
    // The entity is erased before CopyIn and drawn after it. The screen then matches the record
    // whether or not the write succeeded.
    c.adders.draw.DrawEntity(drawing, *current, kErase);
    const bool written = CopyIn(c, *current);
    c.adders.draw.DrawEntity(drawing, *current, kDraw);
    return written ? kNext : Result::StopRun;
}

// --- the other entity commands

Result Edraw(CommandContext& c) {
    EntityRecord* current = Current(c);
    if (!current) return kNext;
    c.Host().HideCursor();
    // Word 1 is passed straight on as the drawing mode, so 0 draws the entity and 1 erases it, by
    // the constants above.
    c.adders.draw.DrawEntity(c.DrawingList(), *current, c.Num(1));
    c.Host().RepaintGrid();
    return kNext;
}

Result Eunsel(CommandContext& c) {
    EntityRecord* current = Current(c);
    if (!current) return kNext;
    // The selection is toggled, not only cleared, so a second eunsel selects the entity again.
    current->SetSelected(!current->Selected());
    return kNext;
}

// The record in the current entity's place: its handle stays, so every reference to it (the
// walk, the picked entity, the list links) still names it.
void Replace(CommandContext& c, std::vector<uint8_t> bytes) {
    EntityRecord record = EntityRecord::FromBytes(bytes);
    Drawing& drawing = c.DrawingList();
    // Bytes that do not form a valid record leave the entity and the screen unchanged.
    if (!record) return;
    // Callers have checked that an entity is current. The old image is erased first because
    // drawing[current] names the new record once ReplaceEntity has run.
    c.adders.draw.DrawEntity(drawing, drawing[drawing.current], kErase);
    ReplaceEntity(drawing, drawing.current, std::move(record));
    c.adders.draw.DrawEntity(drawing, drawing[drawing.current], kDraw);
}

Result ReplaceText(CommandContext& c, EntityKind kind, size_t textOffset) {
    EntityRecord* current = Current(c);
    if (!current || current->Kind() != kind) return kNext;
    std::string text = c.Join(1);
    if (c.engine.Failed()) return Result::StopRun;
    // A longer text is cut silently. Example: 300 bytes become the first 255.
    text.resize(std::min(text.size(), kMaxShortString));
    auto bytes = current->Bytes();
    // Only the bytes before the text field are kept; whatever followed the old text is not copied
    // into the new record.
    std::vector<uint8_t> replaced(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(textOffset));
    replaced.push_back(static_cast<uint8_t>(text.size()));
    replaced.insert(replaced.end(), text.begin(), text.end());
    Replace(c, std::move(replaced));
    return kNext;
}
Result Etext(CommandContext& c) { return ReplaceText(c, EntityKind::Text, kText); }
Result Edim(CommandContext& c) { return ReplaceText(c, EntityKind::Dimension, kDimensionText); }

// Attribute value w1 (1 for the first) of the current insert becomes the text of words 2..; values
// beyond 256 bytes in all set the insert-overflow switch and change nothing.
Result Ebatr(CommandContext& c) {
    EntityRecord* current = Current(c);
    if (!current || current->Kind() != EntityKind::BlockInsert) return kNext;
    InsertView view(*current);
    const int count = view.AttributeCount();
    // An index outside 1..count fails the run. An insert with no attributes therefore always fails
    // here.
    auto index = c.InRange(1, 1, count);
    if (!index) return Result::StopRun;
    std::string value = c.Join(2);
    if (c.engine.Failed()) return Result::StopRun;
    std::vector<std::string> values;
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
        values.emplace_back(i + 1 == *index ? std::string_view(value) : view.AttributeValue(i));
        // Each value costs its length plus one byte. Example: three values of 80 bytes total 243
        // and fit, while four would total 324 and set the overflow switch.
        total += 1 + values.back().size();
    }
    if (value.size() > kMaxShortString || total > kMaxAttributeBytes) {
        c.engine.image.SetByte(kInsertOverflowSwitch, 1);
        return kNext;
    }
    // Each attribute position takes 16 bytes. The record is kept up to the end of those positions,
    // and all values are rebuilt after them in order.
    const size_t positionsEnd = kAttributePositions + 16 * static_cast<size_t>(count);
    auto bytes = current->Bytes();
    std::vector<uint8_t> replaced(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(positionsEnd));
    replaced[kAttributeCount] = static_cast<uint8_t>(count);
    for (const std::string& text : values) {
        replaced.push_back(static_cast<uint8_t>(text.size()));
        replaced.insert(replaced.end(), text.begin(), text.end());
    }
    Replace(c, std::move(replaced));
    return kNext;
}

// The definition whose own list holds the entity, 0 for an entity of the drawing list.
BlockHandle OwningBlock(const Drawing& drawing, EntityHandle entity) {
    // Each block's list is searched in full. If the entity were found in more than one list, the
    // last block found would be returned.
    BlockHandle owner = 0;
    ForEachBlock(drawing, [&](BlockHandle block) {
        ForEachEntity(drawing, drawing.Block(block).head, [&](EntityHandle at) {
            if (at == entity) owner = block;
        });
    });
    return owner;
}

// The current insert shows the named definition instead. An insert inside a definition may not
// come to show that definition, even through nested inserts: the block would contain itself.
Result Ebname(CommandContext& c) {
    Drawing& drawing = c.DrawingList();
    // Unlike Current, this checks only that the handle is held in the entity table. An insert that
    // lies inside a block definition can therefore be renamed too.
    if (drawing.current == 0 || !drawing.entities.Holds(drawing.current) ||
        drawing[drawing.current].Kind() != EntityKind::BlockInsert)
        return kNext;
    std::string name = c.Name(1);
    if (c.engine.Failed()) return Result::StopRun;
    BlockHandle block = FindBlockDef(drawing, name);
    if (block == 0) return kNext;
    // The check looks only at the definition that holds this insert; an insert in the drawing list
    // (owner 0) may show any block.
    if (BlockHandle owner = OwningBlock(drawing, drawing.current);
        owner != 0 && BlockUsesBlock(drawing, drawing.Block(owner).name, block))
        return c.Fail("Block would contain itself: " + name);
    EntityRecord& record = drawing[drawing.current];
    c.adders.draw.DrawEntity(drawing, record, kErase);
    // Only the block handle changes; the insertion point, scales and attribute values stay as they
    // were.
    InsertWriter(record).SetBlock(block);
    c.adders.draw.DrawEntity(drawing, record, kDraw);
    return kNext;
}

// The command words the script engine looks up, each mapped to its handler.
constexpr CommandEntry kEntityCommands[] = {
    {"etsv", Etsv}, {"svte", Svte},   {"edraw", Edraw}, {"eunsel", Eunsel},
    {"etext", Etext}, {"edim", Edim}, {"ebatr", Ebatr}, {"ebname", Ebname},
};

}  // namespace

std::span<const CommandEntry> EntityCommands() { return kEntityCommands; }

}  // namespace linework
