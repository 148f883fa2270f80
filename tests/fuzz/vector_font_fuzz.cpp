// The drafting program's stroke fonts (.LKF) under fuzzing: the bytes are a font file in the
// program folder, loaded into its slot as a text's first use loads it. What must hold for a font
// that loads: one glyph entry per character and a closing one, glyphs that follow each other
// inside the points, at most 65535 points, each glyph's advance its largest x and the font's top
// its highest y; a file that does not load leaves the slot empty. Seeds are the fonts the build
// makes (tools/lkfonts/make_lkf.py) when they are there, and small fonts of the reader's edge rules.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "files/vector_font.h"
#include "fuzz_entry.h"
#include "fuzz_scratch.h"

namespace {

namespace fs = std::filesystem;

void check(bool holds) {
    if (!holds) __builtin_trap();
}

FuzzBytes Bytes(std::string_view text) { return FuzzBytes(text.begin(), text.end()); }

// The program folder of the run, as the program names it (drive C: is the host root).
struct Folder {
    fs::path host = fuzzScratchPath("Lkf_fuzz");
    Folder() {
        std::error_code ignored;
        fs::create_directories(host, ignored);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(host, ignored);
    }
    std::string windows() const {
        std::string path = "C:" + host.string() + "/";
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
};

void checkFont(const linework::VectorFont& font) {
    check(font.lastCode >= 31);
    const size_t characters = static_cast<size_t>(font.lastCode) - 31;
    check(characters <= linework::kMaxFontCharacters);
    check(font.glyphs.size() == characters + 1);
    check(font.points.size() <= linework::kMaxFontPoints);
    check(font.glyphs.back().firstPoint == font.points.size());
    uint8_t top = 0;
    for (const linework::StrokePoint& p : font.points) top = std::max(top, p.y);
    check(font.points.empty() || font.top == top);
    for (int code = 0; code <= 255; ++code) {
        const std::span<const linework::StrokePoint> glyph = font.Glyph(code);
        if (code < 32 || code > font.lastCode) {
            check(glyph.empty() && font.Advance(code) == font.Advance(32));
            continue;
        }
        const size_t index = static_cast<size_t>(code - 32);
        check(font.glyphs[index].firstPoint <= font.glyphs[index + 1].firstPoint);
        int widest = 0;
        for (const linework::StrokePoint& p : glyph) widest = std::max(widest, p.X());
        check(font.Advance(code) == widest);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder folder;
    {
        std::ofstream out(folder.host / "3.LKF", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return 0;
    }
    linework::VectorFontSlots slots(folder.windows());
    const bool loaded = slots.Load(3);
    check(loaded == ((slots.LoadedMask() & (1u << 3)) != 0));
    if (loaded) checkFont(*slots.Font(3));
    return 0;
}

std::vector<FuzzBytes> fuzzSeeds() {
    std::vector<FuzzBytes> seeds{
        // A header, the blank and two glyphs with pen-up moves; LF line ends.
        Bytes("9 0 0 6 0\n  134 0\n!  3 9 3 2 131 1 3 0\n\"  130 9 2 6 133 9 5 6\n"),
        // CR LF, a number after the five of the header, an empty glyph line.
        Bytes("0 9 0 6 0 7\r\n  134 0\r\n\r\nx 128 0 6 9 0 0\r\n"),
        // A header alone.
        Bytes("21 -9 -5 5 1\r\n"),
    };
#ifdef LINEWORK_FONTS_DIR
    for (const char* name : {"0.LKF", "1.LKF", "2.LKF", "16.LKF"}) {
        std::ifstream in(fs::path(LINEWORK_FONTS_DIR) / name, std::ios::binary);
        FuzzBytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!bytes.empty()) seeds.push_back(std::move(bytes));
    }
#endif
    return seeds;
}
