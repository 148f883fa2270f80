// The edits of the selected entities with their one level of undo: move, rotate, scale and
// stretch, change of properties, explode and the block made from the selection. Each transform
// leaves the entities it changed as the previous selection, so that undo can find them again and
// turn them back; the inverse records its own undo data, so undoing twice repeats the edit.
#ifndef LINEWORK_DRAWING_SELECTION_EDITOR_H
#define LINEWORK_DRAWING_SELECTION_EDITOR_H

#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/entity_adders.h"
#include "drawing/entity_transforms.h"

namespace linework {

// The classes of entities an explode breaks up, as the explode selector names them.
namespace explode_class {
inline constexpr int kNone = 0;
inline constexpr int kPoint = 1;             // into its marker strokes
inline constexpr int kPolyline = 2;          // three or more vertices: one line per segment
inline constexpr int kEndSymbolPolyline = 3; // into the symbol strokes
inline constexpr int kHatch = 4;             // a patterned polyline of three or more vertices
inline constexpr int kArc = 5;               // into the polyline of the arc
inline constexpr int kText = 6;              // into its stroke polylines
inline constexpr int kDimension = 7;
inline constexpr int kInsert = 20;           // into its placed block entities (one level)
}  // namespace explode_class

// Whether the class covers the entity: a polyline with an end symbol and three vertices is covered
// by 3 (its symbols) and by 2 (its segments), a hatch by 4 and 2. A plain two-point line, an
// attribute definition, a reference and a picture are covered by none.
bool ExplodeCovers(int selector, const EntityRecord& record);

// Makes the pieces of the kinds whose pieces come from their drawing (arcs, texts, dimensions,
// hatches, end symbols, point markers). The default makes none.
class PieceMaker {
public:
    virtual ~PieceMaker() = default;
    // Adds the pieces of the entity at the head of the drawing list; the number added, or -1 when
    // this kind cannot be broken up here (the entity then stays as it is).
    virtual int MakePieces(AdderContext& /*context*/, EntityHandle /*entity*/) { return -1; }
};

struct EditSettings {
    TransformSwitches transforms;
    // Which class the explode breaks up; 0 every class, each entity by the first of its classes
    // (in the order 20, 7, 6, 5, 4, 3, 2, 1) that gives pieces.
    int explodeSelector = 0;
    // The change of colour, width and line type takes the layer's value for an entity whose own
    // is 0, and for every entity when the current value is 0.
    bool changeByLayer = false;
};

enum class BlockOutcome { Cleared, Made, Redefined, Refused, NoMemory };

class SelectionEditor {
public:
    explicit SelectionEditor(AdderContext& context) : context_(context) {}
    SelectionEditor(const SelectionEditor&) = delete;
    SelectionEditor& operator=(const SelectionEditor&) = delete;

    EditSettings settings;

    // The crossing window of the stretch command (ordered when it is used).
    void SetEditWindow(Point a, Point b) { window_ = {a.x, a.y, b.x, b.y}; }
    Box EditWindow() const { return window_; }

    void Move(double dx, double dy);
    // An angle beyond a full turn either way is reduced to its remainder first.
    void Rotate(double angle, Point base);
    // Factors whose product is 0 both become 1.
    void Scale(double fx, double fy, Point base);
    void Stretch(double dx, double dy);
    // Gives the selected entities the current properties that 'mask' names (1 layer, 2 colour,
    // 4 width, 8 end symbol, 16 line type, 32 point marker, 64 pattern, 128 font). No undo.
    void Change(uint32_t mask);
    // Breaks up the selected entities of the selector's class; the number broken up.
    int Explode(PieceMaker& pieces);
    // The selected entities become the block 'name' with base point 'base'. 'refusal' receives
    // the name of the block that a selected insert shows and that uses 'name' (then nothing
    // changes but the selection, which is cleared). With no selected entity a block can hold
    // (none, or only references and pictures) no block is made or emptied either.
    BlockOutcome DefineBlock(std::string_view name, Point base, std::string* refusal = nullptr);
    // Undoes block, move, rotate, scale or stretch by its code; false for another code.
    bool Undo(uint8_t code);

private:
    template <class Edit>
    void TransformSelection(Edit edit);
    void ReselectPrevious();
    void UndoBlock();
    void ChangeOne(EntityRecord& record, uint32_t mask);
    int ExplodeOne(EntityHandle at, PieceMaker& pieces);
    int ExplodeAs(int kind, EntityHandle at, PieceMaker& pieces);
    int ExplodePolyline(EntityHandle at);

    AdderContext& context_;
    Box window_;
    // The last transform's data.
    double dx_ = 0, dy_ = 0, angle_ = 0, fx_ = 1, fy_ = 1;
    Point base_;
};

}  // namespace linework

#endif
