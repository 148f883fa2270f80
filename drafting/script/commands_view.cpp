// The view, layer and display commands: a word each, most of them with "get" and "set" forms
// whose values go to or come from the targets and values of the following words.
#include "script/commands_view.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "drawing/drawing_statistics.h"
#include "drawing/geometry.h"
#include "drawing/layer_table.h"
#include "script/memory_status.h"
#include "script/script_commands.h"
#include "script/system_variables.h"
#include "winplat/byte_reader.h"
#include "winplat/paths.h"

namespace linework {

// Drive 0 asks about the current folder and 1..26 name a drive letter, e.g. 3 gives "C:\"; the
// first three characters of the full path (the root) are resolved to a host path for statvfs. The
// pair is (bytes free to an ordinary user, total bytes), both counted in f_frsize units; a path
// that can't be resolved or read gives nullopt.
std::optional<std::pair<double, double>> ViewCommandHost::DiskSpace(int drive) {
    const std::string root = drive == 0 ? std::string(".") : std::string(1, static_cast<char>('A' + drive - 1)) + ":\\";
    const std::optional<std::string> full = winplat::files::fullPath(root);
    if (!full) return std::nullopt;
    const std::optional<std::string> host = winplat::files::resolve(full->substr(0, 3));
    struct statvfs status {};
    if (!host || statvfs(host->c_str(), &status) != 0) return std::nullopt;
    const double unit = static_cast<double>(status.f_frsize);
    return std::pair{static_cast<double>(status.f_bavail) * unit, static_cast<double>(status.f_blocks) * unit};
}

// One shared, default-built host, made on the first call and kept for the whole run.
ViewCommandHost& NoViewHost() {
    static ViewCommandHost none;
    return none;
}

// Each record is 20 bytes: a 16-bit word, two bytes, then four floats read as raw 32-bit patterns,
// at offset (record - 1) * kLineDefinitionSize. A record outside 1..kLineDefinitions, or a read
// that runs past the block (reader.ok() false), gives nullopt.
std::optional<LineDefinition> ReadLineDefinition(std::span<const uint8_t, 5100> block, int record) {
    if (record < 1 || record > kLineDefinitions) return std::nullopt;
    winplat::ByteReader reader(block);
    reader.seek(static_cast<size_t>(record - 1) * kLineDefinitionSize);
    LineDefinition definition;
    definition.word = reader.u16();
    definition.byte1 = reader.u8();
    definition.byte2 = reader.u8();
    for (float& value : definition.values) value = std::bit_cast<float>(reader.u32());
    if (!reader.ok()) return std::nullopt;
    return definition;
}

namespace {

// Writes the lowest byte first, e.g. 0x1234 with bytes 2 gives 0x34 then 0x12; the span must hold
// at least that many bytes.
void Put(std::span<uint8_t> at, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

// The same layout ReadLineDefinition reads: the word at offsets 0..1, the bytes at 2 and 3, the
// floats at 4, 8, 12 and 16. An out-of-range record returns false and leaves the block as it was.
bool WriteLineDefinition(std::span<uint8_t, 5100> block, int record, const LineDefinition& definition) {
    if (record < 1 || record > kLineDefinitions) return false;
    std::span<uint8_t> at = block.subspan(static_cast<size_t>(record - 1) * kLineDefinitionSize, kLineDefinitionSize);
    Put(at, definition.word, 2);
    at[2] = definition.byte1;
    at[3] = definition.byte2;
    for (size_t i = 0; i < 4; ++i) Put(at.subspan(4 + 4 * i), std::bit_cast<uint32_t>(definition.values[i]), 4);
    return true;
}

namespace {

using Result = CommandResult;
constexpr Result kNext = Result::Next;

// c.state.view must be set before any view command runs.
ViewCommandHost& Host(CommandContext& c) { return *c.state.view; }
bool Is(CommandContext& c, int k, std::string_view word) { return c.Word(k).text == word; }
// A value given at word k (a word with a value there).
bool Given(CommandContext& c, int k) { return c.Has(k) && c.Word(k).hasValue; }
// A missing word k means there is nothing to store, and counts as success; otherwise StoreTarget's
// result.
bool Store(CommandContext& c, int k, double value) { return !c.Has(k) || c.engine.StoreTarget(k, value); }
// Commands that store to targets end here, so a failed store stops the run.
Result Done(CommandContext& c) { return c.engine.Failed() ? Result::StopRun : kNext; }

// Word 1 chooses get, set, or showing the mouse cursor; if it is none of these, an "on" or "off"
// in word 2 switches the cross-hair. Any other form does nothing.
Result Cursor(CommandContext& c) {
    ViewCommandHost& host = Host(c);
    if (Is(c, 1, "get")) {
        const auto [x, y] = host.CursorPosition();
        Store(c, 2, x);
        Store(c, 3, y);
    } else if (Is(c, 1, "set")) {
        host.SetCursorPosition(c.Num(2), c.Num(3));
    } else if (Is(c, 1, "off") || Is(c, 1, "on")) {
        host.ShowMouseCursor(Is(c, 1, "on"));
    } else if (Is(c, 2, "off") || Is(c, 2, "on")) {
        host.ShowCrossHair(Is(c, 2, "on"));
    }
    return Done(c);
}

// A missing or negative value leaves that setting as it is; brush styles outside 0..7 are ignored.
void DrawBrush(CommandContext& c, DrawingSurface& s) {
    if (Given(c, 2) && c.Val(2) >= 0) s.SetBrushColour(static_cast<uint32_t>(c.Num(2)));
    if (Given(c, 3) && c.Val(3) >= 0 && c.Val(3) < 8) s.SetBrushStyle(c.Num(3));
}

// Only the low four bits of the style are kept, e.g. 19 becomes 3; the face changes whenever word
// 4 is present.
void DrawFont(CommandContext& c, DrawingSurface& s) {
    if (Given(c, 2) && c.Val(2) >= 0) s.SetFontColour(static_cast<uint32_t>(c.Num(2)));
    if (Given(c, 3) && c.Val(3) > 0) s.SetFontSize(c.Num(3));
    if (c.Has(4)) s.SetFontFace(c.NameWord(4));
    if (Given(c, 5) && c.Val(5) >= 0) s.SetFontStyle(c.Num(5) & 0x0F);
}

// Pen styles are taken only in 0..6 and modes only in 0..15.
void DrawPen(CommandContext& c, DrawingSurface& s) {
    if (Given(c, 2) && c.Val(2) >= 0) s.SetPenColour(static_cast<uint32_t>(c.Num(2)));
    if (Given(c, 3) && c.Val(3) >= 0) s.SetPenWidth(c.Num(3));
    if (Given(c, 4) && c.Val(4) >= 0 && c.Val(4) < 7) s.SetPenStyle(c.Num(4));
    if (Given(c, 5) && c.Val(5) >= 0 && c.Val(5) < 16) s.SetPenMode(c.Num(5));
}

// With "rectangle" at word 4, words 5..8 give the clipping rectangle, words 2..3 the text
// position, and the text starts at word 9.
void DrawText(CommandContext& c, DrawingSurface& s) {
    if (Is(c, 4, "rectangle")) {
        s.ClippedText(c.Num(5), c.Num(6), c.Num(7), c.Num(8), c.Num(2), c.Num(3), c.Join(9));
    } else {
        s.Text(c.Num(2), c.Num(3), c.Join(4));
    }
}

Result Draw(CommandContext& c) {
    DrawingSurface* surface = Host(c).Surface();
    // An unknown drawing word falls through every branch and draws nothing.
    if (!surface) return kNext;  // no window: nothing to draw on
    DrawingSurface& s = *surface;
    const std::string_view what = c.Word(1).text;
    if (what == "brush") {
        DrawBrush(c, s);
    } else if (what == "fnt") {
        DrawFont(c, s);
    } else if (what == "pen") {
        DrawPen(c, s);
    } else if (what == "line") {
        s.Line(c.Num(2), c.Num(3), c.Num(4), c.Num(5));
    } else if (what == "rectangle") {
        s.Rectangle(c.Num(2), c.Num(3), c.Num(4), c.Num(5));
    } else if (what == "ellipse") {
        s.Ellipse(c.Num(2), c.Num(3), c.Num(4), c.Num(5));
    } else if (what == "triangle") {
        s.Triangle(c.Num(2), c.Num(3), c.Num(4), c.Num(5), c.Num(6), c.Num(7));
    } else if (what == "text") {
        DrawText(c, s);
    }
    return Done(c);
}

Result Cls(CommandContext& c) {
    Host(c).ClearSurface();
    return kNext;
}

// The value lambda changes a setting only when a value is given and not negative, so "redraw set
// -1 -1 -1 4 file" loads the file into backdrop slot 4 and leaves the rest. Mode 1 sets
// displaySwitch1, mode 2 offscreen; 0 or any other value clears both.
Result RedrawSet(CommandContext& c) {
    ViewCommandHost& host = Host(c);
    ViewCommandSettings& s = host.settings;
    auto value = [&](int k) -> std::optional<int32_t> {
        if (Given(c, k) && c.Val(k) >= 0) return c.Num(k);
        return std::nullopt;
    };
    if (auto hold = value(2)) s.holdRegeneration = *hold != 0;
    if (auto mode = value(3)) {
        s.displaySwitch1 = *mode == 1;
        s.offscreen = *mode == 2;
        host.SetOffscreenDrawing(s.offscreen);
    }
    if (auto backdrop = value(4)) s.backdrop = *backdrop != 0;
    if (auto slot = value(5)) {
        if (*slot > 9) return c.Fail(kValueOutOfRange);
        s.backdropSlot = *slot;
    }
    // The file is loaded after the slot is set, so a slot given in the same command is the one
    // used.
    if (c.Has(6)) {
        const std::string file = c.Name(6);
        if (c.engine.Failed()) return Result::StopRun;
        host.LoadBackdrop(s.backdropSlot, file);
    }
    return Done(c);
}

Result Redraw(CommandContext& c) {
    ViewCommandHost& host = Host(c);
    if (Is(c, 1, "get")) {
        const ViewCommandSettings& s = host.settings;
        Store(c, 2, s.holdRegeneration ? 1 : 0);
        // Mode is read back as 2 * offscreen + displaySwitch1, the same numbers set takes.
        Store(c, 3, 2 * (s.offscreen ? 1 : 0) + (s.displaySwitch1 ? 1 : 0));
        Store(c, 4, s.backdrop ? 1 : 0);
        Store(c, 5, s.backdropSlot);
        return Done(c);
    }
    if (Is(c, 1, "set")) return RedrawSet(c);
    // Without get or set, a nonzero word 1 turns the backdrop on before regenerating.
    if (Given(c, 1) && c.Val(1) != 0) host.settings.backdrop = true;
    host.Regenerate();
    return kNext;
}

// Zooming in divides by the step and zooming out multiplies by it.
Result ZoomIn(CommandContext& c) {
    Host(c).ZoomByFactor(1 / kZoomStep);
    return kNext;
}

Result ZoomOut(CommandContext& c) {
    Host(c).ZoomByFactor(kZoomStep);
    return kNext;
}

Result ZoomAll(CommandContext& c) {
    Host(c).ZoomExtents();
    return kNext;
}

Result ZoomPrevious(CommandContext& c) {
    Host(c).PreviousView();
    return kNext;
}

// The corners are read from the values of words 2..5 and written back, ordered, into their
// targets.
Result SortBox(CommandContext& c) {
    Box box{c.Val(2), c.Val(3), c.Val(4), c.Val(5)};
    NormalizeBox(box);
    Store(c, 2, box.x1);
    Store(c, 3, box.y1);
    Store(c, 4, box.x2);
    Store(c, 5, box.y2);
    return Done(c);
}

// The high bound is checked only after the low one has passed. The whole stored list is copied
// out, point i from values 2i and 2i+1, sorted between the two bounds (word 4 nonzero for the
// other order) and written back.
Result SortPointList(CommandContext& c) {
    auto low = c.InRange(2, 0, 255);
    auto high = low ? c.InRange(3, 0, 255) : std::nullopt;
    if (!high) return Result::StopRun;
    std::vector<Point> points(StoredValues::kPointListPoints);
    for (size_t i = 0; i < points.size(); ++i) points[i] = {c.PointValue(int(2 * i)), c.PointValue(int(2 * i + 1))};
    SortPoints(points, *low, *high, c.Val(4) != 0);
    for (size_t i = 0; i < points.size(); ++i) {
        c.PointValue(int(2 * i)) = points[i].x;
        c.PointValue(int(2 * i + 1)) = points[i].y;
    }
    return kNext;
}

Result Sort(CommandContext& c) {
    if (Is(c, 1, "w")) return SortBox(c);
    if (Is(c, 1, "xy")) return SortPointList(c);
    // "#" sorts the number variables between two indexes in 0..999; an unknown sort word does
    // nothing.
    if (Is(c, 1, "#")) {
        auto low = c.InRange(2, 0, 999);
        auto high = low ? c.InRange(3, 0, 999) : std::nullopt;
        if (!high) return Result::StopRun;
        SortNumberArray(c.engine.variables.numbers, *low, *high);
    }
    return kNext;
}

// The stored list holds x and y interleaved, so this counts values, not points.
constexpr int kListValues = 2 * StoredValues::kPointListPoints;

// "+" moves values from at upward, dropping the last, so at and at + 1 then hold the same value;
// "-" moves them down onto at, leaving the last one doubled.
Result StoredPoints(CommandContext& c) {
    if (Is(c, 1, "+") || Is(c, 1, "-")) {
        auto at = c.InRange(2, 0, kListValues - 2);
        if (!at) return Result::StopRun;
        if (Is(c, 1, "+")) {
            for (int i = kListValues - 1; i > *at; --i) c.PointValue(i) = c.PointValue(i - 1);
        } else {
            for (int i = *at; i < kListValues - 1; ++i) c.PointValue(i) = c.PointValue(i + 1);
        }
        return kNext;
    }
    // Any other form fills every value, x and y alike, e.g. start 0 and step 0.5 give x0 = 0, y0 =
    // 0.5, x1 = 1.
    const double start = c.Val(1), step = c.Val(2);
    for (int i = 0; i < kListValues; ++i) c.PointValue(i) = start + i * step;
    return kNext;
}

// The record is read, changed only in the given words, and written back, so a set keeps every
// field it does not name.
Result LineDefinitions(CommandContext& c) {
    auto record = c.InRange(1, 1, kLineDefinitions);
    if (!record) return Result::StopRun;
    DrawingTables& tables = c.state.files->Tables();
    std::optional<LineDefinition> definition = ReadLineDefinition(tables.endSymbols, *record);
    if (Is(c, 2, "get")) {
        Store(c, 3, definition->word);
        Store(c, 4, definition->byte1);
        Store(c, 5, definition->byte2);
        for (int i = 0; i < 4; ++i) Store(c, 6 + i, definition->values[static_cast<size_t>(i)]);
        return Done(c);
    }
    if (!Is(c, 2, "set")) return kNext;
    if (Given(c, 3)) {
        auto word = c.InRange(3, 0, 65535);
        if (!word) return Result::StopRun;
        definition->word = static_cast<uint16_t>(*word);
    }
    for (int k = 4; k <= 5; ++k) {
        if (!Given(c, k)) continue;
        auto byte = c.Byte(k);
        if (!byte) return Result::StopRun;
        (k == 4 ? definition->byte1 : definition->byte2) = *byte;
    }
    for (int i = 0; i < 4; ++i) {
        if (Given(c, 6 + i)) definition->values[static_cast<size_t>(i)] = static_cast<float>(c.Val(6 + i));
    }
    WriteLineDefinition(tables.endSymbols, *record, *definition);
    return kNext;
}

// Each word from 2 on names a layer; "off" sets the hidden flag and "on" clears it. A bad layer
// stops the run, with the layers before it already changed.
Result Layer(CommandContext& c) {
    const bool off = Is(c, 1, "off");
    if (!off && !Is(c, 1, "on")) return kNext;
    LayerTable layers(c.engine.image);
    for (int k = 2; k <= c.Last(); ++k) {
        auto layer = c.Byte(k);
        if (!layer) return Result::StopRun;
        const uint32_t word = layers.Word(*layer);
        layers.SetWord(*layer, off ? word | layer_flag::kHidden : word & ~layer_flag::kHidden);
    }
    return kNext;
}

// The pair is (lower, upper) on the command line; the drawing keeps it (upper, lower).
Result LayerZoom(CommandContext& c) {
    auto layer = c.Byte(1);
    if (!layer) return Result::StopRun;
    LayerScaleRanges::Range& range = c.state.files->Tables().scaleRanges.ranges[*layer];
    if (Is(c, 2, "get")) {
        Store(c, 3, range.lower);
        Store(c, 4, range.upper);
        return Done(c);
    }
    if (Is(c, 2, "set")) {
        range.lower = static_cast<float>(c.Val(3));
        range.upper = static_cast<float>(c.Val(4));
    }
    return kNext;
}

// The memory status into its seven doubles; the status word says whether it could be read.
void MemoryStatusToVariables(CommandContext& c) {
    const std::optional<MemoryStatus> status = ReadMemoryStatus();
    // Failure leaves -1 in the status word here, where "os mem status" leaves 1.
    c.engine.runtime.SetStatusWord(status ? 0 : -1);
    if (!status) return;
    const std::array<double, 7> values = status->Values();
    // The seven values go to consecutive doubles starting at sysvar::kMemoryStatus.
    for (size_t i = 0; i < values.size(); ++i) c.engine.image.SetDouble(sysvar::kMemoryStatus + int32_t(i), values[i]);
}

Result Info(CommandContext& c) {
    if (Is(c, 1, "layer")) {
        StoreEntitiesPerLayer(c.engine.drawing, c.engine.image);
    } else if (Is(c, 1, "mem")) {
        MemoryStatusToVariables(c);
    } else if (Is(c, 1, "gdb")) {
        ComputeDrawingStatistics(c.engine.drawing, c.engine.image,
                                 static_cast<int32_t>(c.engine.image.Double(statistics_slot::kInputCounter)));
    } else if (Is(c, 1, "dsk")) {
        // The drive is 0..26 as DiskSpace takes it; a space that can't be read stores -1 in both
        // targets.
        auto drive = c.InRange(2, 0, 26);
        if (!drive) return Result::StopRun;
        const auto space = Host(c).DiskSpace(*drive);
        Store(c, 3, space ? space->first : -1);
        Store(c, 4, space ? space->second : -1);
    }
    return Done(c);
}

// Get stores the pick window then each snap word at words 3 on; set needs a kind in 0..12 and
// changes only the snap words given.
Result ObjectSnap(CommandContext& c) {
    ViewCommandSettings& s = Host(c).settings;
    if (Is(c, 1, "get")) {
        Store(c, 2, s.pickWindow);
        for (size_t i = 0; i < s.snapWords.size(); ++i) Store(c, 3 + int(i), s.snapWords[i]);
        return Done(c);
    }
    if (Is(c, 1, "set")) {
        auto kind = c.InRange(2, 0, 12);
        if (!kind) return Result::StopRun;
        s.pickWindow = *kind;
        for (size_t i = 0; i < s.snapWords.size(); ++i) {
            if (Given(c, 3 + int(i))) s.snapWords[i] = c.Num(3 + int(i));
        }
    }
    return kNext;
}

Result Hcp(CommandContext& c) {
    ViewCommandSettings& s = Host(c).settings;
    if (Is(c, 1, "get")) {
        Store(c, 2, s.hcp);
        return Done(c);
    }
    // A value of 0 or below is ignored without failing; above that it must fit 1..65535.
    if (Is(c, 1, "set") && c.Val(2) > 0) {
        auto value = c.InRange(2, 1, 65535);
        if (!value) return Result::StopRun;
        s.hcp = static_cast<uint16_t>(*value);
    }
    return kNext;
}

// Lets "index", "db" and "3d" be accepted and do nothing.
Result Nothing(CommandContext&) { return kNext; }

constexpr CommandEntry kViewCommands[] = {
    {"cursor", Cursor},   {"draw", Draw},         {"cls", Cls},         {"redraw", Redraw},   {"z+", ZoomIn},
    {"z-", ZoomOut},      {"zall", ZoomAll},      {"zprev", ZoomPrevious}, {"sort", Sort},     {"svxy", StoredPoints},
    {"udsl", LineDefinitions}, {"layer", Layer},  {"layzoom", LayerZoom}, {"info", Info},     {"osnap", ObjectSnap},
    {"hcp", Hcp},         {"index", Nothing},     {"db", Nothing},      {"3d", Nothing},
};

}  // namespace

std::span<const CommandEntry> ViewCommands() { return kViewCommands; }

}  // namespace linework
