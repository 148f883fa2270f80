// Polylines drawn in a line style of the drawing's end-symbol table: symbols of the symbol font at
// the vertices, at the ends and in rows along each segment with gaps in the line around them, one
// or two parallel lines with mitred corners and end caps, or a filled band instead of the
// parallels. The same routine draws on the screen and the printer and explodes a polyline into
// its pieces.
#ifndef LINEWORK_DISPLAY_END_SYMBOLS_H
#define LINEWORK_DISPLAY_END_SYMBOLS_H

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "display/entity_painter.h"
#include "display/kind_renderers.h"
#include "files/vector_font.h"

namespace linework {

// One line style (20 bytes stored, little-endian).
struct EndSymbolDef {
    uint16_t styleFlags = 0;
    uint8_t vertexSymbol = 0;  // below 32: none
    uint8_t lineSymbol = 0;    // end and row symbols; below 32: none
    float symbolSpacing = 0;   // negative: end-symbol flags
    float parallelDistance = 0;  // negative: a filled band between the parallels
    float symbolSize = 0;      // 0 switches every symbol off
    float gapLength = 0;
    friend bool operator==(const EndSymbolDef&, const EndSymbolDef&) = default;
};

namespace end_symbol_flag {
inline constexpr uint16_t kVertexSymbolsOnly = 0x0003;
inline constexpr uint16_t kRight = 0x0004;
inline constexpr uint16_t kLeft = 0x0008;
inline constexpr uint16_t kParallelLineType = 0x0070;
inline constexpr uint16_t kStartCap = 0x0080;
inline constexpr uint16_t kEndCap = 0x0100;
inline constexpr uint16_t kPreferredCount = 0x0600;
inline constexpr uint16_t kExactSpacing = 0x0800;
inline constexpr uint16_t kTurned = 0x1000;
inline constexpr uint16_t kAlternating = 0x2000;
inline constexpr uint16_t kSolidSymbols = 0x4000;
inline constexpr uint16_t kWorldAligned = 0x8000;
}  // namespace end_symbol_flag

inline constexpr size_t kEndSymbolRecordSize = 20;
inline constexpr int kEndSymbolCodes = 255;
inline constexpr size_t kEndSymbolBlockSize = kEndSymbolRecordSize * kEndSymbolCodes;
// More row symbols than this on one segment are not drawn (the line is drawn whole instead) and
// are not exploded.
inline constexpr double kMaxRowSymbols = 10000;

// One record from its 20 bytes; nothing (and 'why') when the bytes are short or a number is not
// finite.
std::optional<EndSymbolDef> ReadEndSymbolDef(std::span<const uint8_t> bytes, std::string& why);
std::array<uint8_t, kEndSymbolRecordSize> WriteEndSymbolDef(const EndSymbolDef& def);

// The styles of the codes 1..255 over the 5100 bytes a drawing file carries them in; code 0 is a
// plain polyline and has none. The bytes are the table's own until it is pointed at a drawing's
// block, which then is the one copy that drawing, scripts and files share: a record is read from
// it each time it is asked for, so a change there shows at the next drawing.
class EndSymbolTable {
public:
    using Block = std::array<uint8_t, kEndSymbolBlockSize>;
    EndSymbolTable() = default;
    EndSymbolTable(const EndSymbolTable&) = delete;
    EndSymbolTable& operator=(const EndSymbolTable&) = delete;

    // The drawing's block, which outlives the table.
    void Use(Block& block) { block_ = &block; }
    // An unset code, 0, and a record holding a number that is not finite give the all-zero record.
    EndSymbolDef Of(int code) const;
    // False (and 'why') for a code outside 1..255.
    bool Set(int code, const EndSymbolDef& def, std::string& why);
    // The whole table from the drawing's 5100-byte setting block; a damaged block leaves the table
    // as it was and says why.
    bool Read(std::span<const uint8_t> block, std::string& why);
    std::array<uint8_t, kEndSymbolBlockSize> Write() const { return *block_; }

private:
    Block own_{};
    Block* block_ = &own_;
};

class EndSymbolDrawer final : public EndSymbolRenderer {
public:
    EndSymbolDrawer(const EndSymbolTable& table, TextRenderer& text) : table_(table), text_(text) {}

    void DrawEndSymbolPolyline(EntityPainter& painter, bool explode, const PolylineView& polyline) override;

    // Why the last explode added nothing ("" when it did its work).
    const std::string& LastRefusal() const { return refusal_; }

private:
    struct Call;
    const EndSymbolTable& table_;
    TextRenderer& text_;
    std::string refusal_;
};

}  // namespace linework

#endif
