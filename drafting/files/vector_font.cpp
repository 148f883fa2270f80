/*
 * Loads stroke fonts from plain-text files into numbered slots on demand. ReadFontFile reads a
 * whole file, LineScanner splits it into lines, and ParseVectorFont reads the header and then one
 * character per line into a flat point array with a glyph index per character.
 * VectorFontSlots::Font triggers Load on first use of a slot, and Load reads, parses and stores
 * the font with Put. Failures are reported once per slot through Tell and are retried on every
 * later use.
 */
#include "files/vector_font.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "drawing/file_handle.h"
#include "drawing/file_names.h"
#include "winplat/base.h"
#include "winplat/byte_reader.h"
#include "winplat/debug.h"

namespace linework {
namespace {

// A font file is a few ten kilobytes; a file beyond this is nothing the program made.
constexpr uint64_t kMaxFontFileSize = 4u << 20;

// One line of the file at a time, without its CR LF or LF; the bytes come through the bounded
// reader.
class LineScanner {
public:
    explicit LineScanner(std::span<const uint8_t> text) : reader_(text) {}

    // The next line; false at the end of the text (a last line without a line end counts).
    bool Next(std::string& line) {
        // Only an exhausted reader ends the scan, so an empty line between lines is still returned
        // as a line.
        if (reader_.remaining() == 0) return false;
        line.clear();
        while (reader_.remaining() != 0) {
            char c = static_cast<char>(reader_.u8());
            if (c == '\n') break;
            line += c;
        }
        // Only a CR directly before the LF is removed; other CRs stay in the line and count as
        // blanks.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++number_;
        return true;
    }
    int Number() const { return number_; }

private:
    winplat::ByteReader reader_;
    int number_ = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The integers of 'line' from 'at' to its end; false with 'why' at a word that is no integer.
bool ReadIntegers(const std::string& line, size_t at, std::vector<int32_t>& numbers, std::string& why) {
    numbers.clear();
    while (true) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        if (at == line.size()) return true;
        size_t start = at;
        bool negative = false;
        // A lone sign with no digits counts as a word that is no number.
        if (line[at] == '-' || line[at] == '+') negative = line[at++] == '-';
        int64_t value = 0;
        size_t digits = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
            value = value * 10 + (line[at++] - '0');
            // The value is checked before the sign is applied, so both 2147483648 and -2147483648
            // are refused; eleven digits, even with leading zeros, are refused too.
            if (++digits > 10 || value > std::numeric_limits<int32_t>::max()) {
                why = "a number too large at column " + std::to_string(start + 1);
                return false;
            }
        }
        // A word such as "12a" is refused, and the column reported is the 1-based start of the
        // word.
        if (digits == 0 || (at < line.size() && !IsBlank(line[at]))) {
            why = "a word that is no number at column " + std::to_string(start + 1);
            return false;
        }
        numbers.push_back(static_cast<int32_t>(negative ? -value : value));
    }
}

// Each of the first five blank-separated words must be exactly one integer, and anything after the
// fifth is never looked at.
bool ReadHeader(const std::string& line, VectorFont& font, std::string& why) {
    // Only the first five words count; a comment may follow them.
    size_t at = 0;
    std::array<int32_t, 5> fields{};
    for (int32_t& field : fields) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        size_t end = at;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        std::vector<int32_t> one;
        if (end == at || !ReadIntegers(line.substr(at, end - at), 0, one, why) || one.size() != 1) {
            why = "the header line has not five numbers";
            return false;
        }
        field = one[0];
        at = end;
    }
    // Only the low byte is kept, so 300 becomes 44 and -1 becomes 255.
    font.baseLine = static_cast<uint8_t>(fields[0]);
    font.capLine = static_cast<uint8_t>(fields[1]);
    font.cellLeft = static_cast<uint8_t>(fields[2]);
    font.cellRight = static_cast<uint8_t>(fields[3]);
    font.fillMode = static_cast<uint8_t>(fields[4]);
    return true;
}

// One character line: its lead character, then x y pairs.
bool ReadCharacter(const std::string& line, VectorFont& font, std::vector<int32_t>& numbers, std::string& why) {
    GlyphEntry entry;
    // The glyph's first point is the current point count, taken before its own points are
    // appended.
    entry.firstPoint = static_cast<uint16_t>(font.points.size());
    // Parsing starts at index 1, which skips the lead character whatever it is; an empty line
    // gives a glyph with no points and advance 0.
    if (!line.empty() && !ReadIntegers(line, 1, numbers, why)) return false;
    if (line.empty()) numbers.clear();
    if (numbers.size() % 2 != 0) {
        why = "a number without its pair";
        return false;
    }
    if (font.points.size() + numbers.size() / 2 > kMaxFontPoints) {
        why = "more than " + std::to_string(kMaxFontPoints) + " points";
        return false;
    }
    for (size_t i = 0; i < numbers.size(); i += 2) {
        // Only the low byte of each number is kept, so the pen-up bit in x comes from values 128
        // and above.
        StrokePoint point{static_cast<uint8_t>(numbers[i]), static_cast<uint8_t>(numbers[i + 1])};
        entry.advance = std::max<uint8_t>(entry.advance, static_cast<uint8_t>(point.X()));
        font.top = std::max(font.top, point.y);
        font.points.push_back(point);
    }
    font.glyphs.push_back(entry);
    return true;
}

// Maps the same three system errors to their script I/O results as IoResultOfOpen; any other error
// code passes through.
int32_t IoResultOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND: return 2;
        case ERROR_PATH_NOT_FOUND: return 3;
        case ERROR_ACCESS_DENIED: return 5;
    }
    return static_cast<int32_t>(error);
}

// The whole file; false with its I/O result (100 for one too large or cut short).
bool ReadFontFile(const std::string& name, std::vector<uint8_t>& bytes, int32_t& ioResult) {
    FileHandle file = OpenForReading(name);
    if (!file) {
        ioResult = IoResultOf(GetLastError());
        return false;
    }
    DWORD high = 0;
    DWORD low = GetFileSize(file.get(), &high);
    uint64_t size = static_cast<uint64_t>(high) << 32 | low;
    // A file over 4 MiB is refused with 100 before anything is read.
    if (size > kMaxFontFileSize) {
        ioResult = 100;
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    DWORD read = 0;
    // A zero-length file skips the read and goes on to parsing, which reports it as empty.
    if (size != 0 && (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(size), &read, nullptr) || read != size)) {
        ioResult = 100;
        return false;
    }
    ioResult = 0;
    return true;
}

}  // namespace

std::span<const StrokePoint> VectorFont::Glyph(int code) const {
    if (code < 32 || code > lastCode) return {};
    size_t index = static_cast<size_t>(code - 32);
    size_t first = glyphs[index].firstPoint;
    // index + 1 always exists for a parsed font because of the closing entry. Example: code 65
    // uses entries 33 and 34, so its points run from glyphs[33].firstPoint up to
    // glyphs[34].firstPoint.
    size_t end = glyphs[index + 1].firstPoint;
    return std::span<const StrokePoint>(points).subspan(first, end - first);
}

int VectorFont::Advance(int code) const {
    int drawn = code < 32 || code > lastCode ? 32 : code;
    // When lastCode is 31, no character lines were read and the blank has no entry, so 0 is
    // returned.
    if (drawn > lastCode) return 0;  // a font without even the blank
    return glyphs[static_cast<size_t>(drawn - 32)].advance;
}

std::optional<VectorFont> ParseVectorFont(std::span<const uint8_t> text, std::string& why) {
    LineScanner lines(text);
    std::string line;
    VectorFont font;
    if (!lines.Next(line)) {
        why = "the file is empty";
        return std::nullopt;
    }
    if (!ReadHeader(line, font, why)) return std::nullopt;
    std::vector<int32_t> numbers;
    int characters = 0;
    // Reading stops after 224 character lines, and any further lines are not read.
    while (characters < kMaxFontCharacters && lines.Next(line)) {
        if (!ReadCharacter(line, font, numbers, why)) {
            why = "line " + std::to_string(lines.Number()) + ": " + why;
            return std::nullopt;
        }
        ++characters;
    }
    // Example: 95 character lines give lastCode 126; 224 lines give 255, which still fits in a
    // byte.
    font.lastCode = static_cast<uint8_t>(31 + characters);
    font.glyphs.push_back(GlyphEntry{static_cast<uint16_t>(font.points.size()), 0});
    return font;
}

const VectorFont* VectorFontSlots::Font(int n) {
    if (n < 0 || n >= kVectorFontSlots) return nullptr;
    // An empty slot is loaded on each call until it succeeds, so every use of a missing font
    // retries the file.
    if (!slots_[static_cast<size_t>(n)] && !Load(n)) return nullptr;
    return &*slots_[static_cast<size_t>(n)];
}

bool VectorFontSlots::Load(int n) {
    if (n < 0 || n >= kVectorFontSlots) {
        // Slot -1 bypasses the told_ flags, so this message is written on every call.
        Tell(-1, "font " + std::to_string(n) + " has no slot (fonts 0.." + std::to_string(kVectorFontSlots - 1) + ")");
        return false;
    }
    std::string name = CompleteFileName(".LKF", std::to_string(n), programFolder_);
    std::vector<uint8_t> bytes;
    // ReadFontFile sets ioResult_ on every call, to 0 when the read succeeds.
    if (!ReadFontFile(name, bytes, ioResult_)) {
        Tell(n, name + " cannot be read (I/O result " + std::to_string(ioResult_) + ")");
        return false;
    }
    std::string why;
    std::optional<VectorFont> font = ParseVectorFont(bytes, why);
    if (!font) {
        Tell(n, name + " is damaged: " + why);
        return false;
    }
    Put(n, std::move(*font));
    return true;
}

void VectorFontSlots::Put(int n, VectorFont font) {
    if (n < 0 || n >= kVectorFontSlots) return;
    slots_[static_cast<size_t>(n)] = std::move(font);
    // Once set, the bit is never cleared, because Put is the only place that changes a slot.
    loadedMask_ |= 1u << n;
}

// Each font that fails says so once in the debug output; texts in it keep trying.
void VectorFontSlots::Tell(int n, const std::string& why) {
    // A slot's told_ flag is never cleared, so a font that fails again after a reload stays
    // silent.
    if (n >= 0) {
        if (told_[static_cast<size_t>(n)]) return;
        told_[static_cast<size_t>(n)] = true;
    }
    OutputDebugStringA(("Linework: no stroke font: " + why + "\n").c_str());
}

}  // namespace linework
