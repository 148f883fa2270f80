// The program's stroke fonts: plain-text .LKF files beside the program, one per font number, read
// on first use into 17 slots (0..15 for texts, 16 for the symbols of styled polylines) that stay
// loaded for the rest of the run.
//
// A file is a header line "BaseLine CapLine CellLeft CellRight FillMode" (each kept as its low
// byte, anything after the fifth number ignored), then one line per character from code 32: a
// lead character (ignored), then x y pairs up to the end of the line. Bit 7 of x is the pen-up
// bit (move without drawing); y runs upwards. Lines end in CR LF or LF alone.
#ifndef LINEWORK_FILES_VECTOR_FONT_H
#define LINEWORK_FILES_VECTOR_FONT_H

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace linework {

inline constexpr int kVectorFontSlots = 17;
inline constexpr int kSymbolFont = 16;
// Codes 32..255: at most 224 character lines count, the rest of a file is ignored.
inline constexpr int kMaxFontCharacters = 224;
// A glyph's first point is a 16-bit index, so a font holds at most this many points.
inline constexpr size_t kMaxFontPoints = 65535;

struct StrokePoint {
    uint8_t x = 0;  // bit 7: pen up
    uint8_t y = 0;
    bool PenUp() const { return (x & 0x80) != 0; }
    int X() const { return x & 0x7F; }
};

struct GlyphEntry {
    uint16_t firstPoint = 0;
    uint8_t advance = 0;  // the largest x of the glyph's points, pen-up bit removed
};

struct VectorFont {
    uint8_t baseLine = 0, capLine = 0, cellLeft = 0, cellRight = 0, fillMode = 0;
    uint8_t lastCode = 31;
    // One entry per character from code 32, then the closing entry whose first point ends the
    // last glyph.
    std::vector<GlyphEntry> glyphs;
    std::vector<StrokePoint> points;
    // The highest y of any point: the top of the box every text of the font lies in.
    uint8_t top = 0;

    // The points of the glyph of 'code' (32..lastCode); empty for any other code.
    std::span<const StrokePoint> Glyph(int code) const;
    // The advance of 'code'; codes outside 32..lastCode have the blank's.
    int Advance(int code) const;
    // The code drawn for a character: below 32 or above lastCode, the blank.
    int DrawnCode(uint8_t character) const { return character < 32 || character > lastCode ? 32 : character; }
};

// The font in the text of a .LKF file; nothing and 'why' for a damaged one (a header without
// five numbers, a word that is no number, a number without its pair, more than 65535 points).
std::optional<VectorFont> ParseVectorFont(std::span<const uint8_t> text, std::string& why);

// The 17 slots, filled on first use from "<n>.LKF" in the program folder.
class VectorFontSlots {
public:
    explicit VectorFontSlots(std::string programFolder = {}) : programFolder_(std::move(programFolder)) {}

    void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
    // The font of slot n, loading it when the slot is empty; null for a number outside the slots
    // and while the file cannot be read (each use tries again).
    const VectorFont* Font(int n);
    // Reads "<n>.LKF" into slot n: false for n outside 0..16 (the file names go up to 31 but
    // there are 17 slots), an unreadable file (its I/O result in LastIoResult) or a damaged one.
    bool Load(int n);
    // Bit n for each slot that holds a font.
    uint32_t LoadedMask() const { return loadedMask_; }
    int32_t LastIoResult() const { return ioResult_; }
    // Puts a parsed font into a slot (tests, and fonts made in memory).
    void Put(int n, VectorFont font);

private:
    void Tell(int n, const std::string& why);

    std::string programFolder_;
    std::array<std::optional<VectorFont>, kVectorFontSlots> slots_;
    std::array<bool, kVectorFontSlots> told_{};
    uint32_t loadedMask_ = 0;
    int32_t ioResult_ = 0;
};

}  // namespace linework

#endif
