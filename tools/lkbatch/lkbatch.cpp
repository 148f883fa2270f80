// lkbatch: runs the drafting program's script engine without windows, for tests and script
// authors.
//
//   lkbatch --dir FOLDER [--script NAME] [--line "LINE"]... [--lines FILE] [--max-lines N]
//           [--dump-sysvars] [--dump-store] [--dump-entities] [--dump-layer-names] [--dump-each]
//           [--dump-exploded] [--load DRAWING]
//
// FOLDER is the program folder (a host path) that file names are completed against. --script
// loads a program file there from line 1 and runs it; each --line is run as a typed command line
// is: cleaned, put into store line 1 (with "stop" in line 2, so the run ends quietly after it) and
// run. Texts are printed in UTF-8; "param 0" is lkbatch's own path. A store line holds 127 characters: a line longer
// than that once cleaned is refused before anything runs. Messages the run shows are printed as
// "error: ..." and "info: ..." (line breaks as " | "). --max-lines stops each run after N lines,
// as Esc would, for scripts that may not end. --dump-sysvars prints every system
// variable that is not 0 as "sv NUMBER = VALUE"; --dump-store every non-empty store line as
// "NUMBER: TEXT" ("NUMBER: (hidden)" for a line of a compiled file; the statement separator as
// "; ", a line break as " | ", other control characters as \xNN); --dump-entities the
// drawing, one line per entity (see drawing/entity_dump.h). Exits with 1 when a run
// reported an error, 2 on a usage mistake (a refused line among them). --load reads a drawing
// file (completed against FOLDER, ".LKD" by default) with its settings before any line runs;
// missing files it names are not asked for, and a load that fails prints "error: load status N".
// Scripts load and save drawings with "load" and "save". --dump-layer-names lists the names of
// the current drawing's side file (".LKL") as "layer N: NAME", named layers only. --dump-exploded
// prints each entity of the drawing (newest first) followed by the pieces exploding it gives,
// indented by two blanks (texts as their stroke polylines in the fonts of FOLDER, dimensions as
// lines, arcs and a text).
// --dump-each prints the drawing after each --line, under "== after line N", so a test sees an
// edit and its undo in one run. --lines FILE takes each line of the host file (UTF-8, blank lines
// and lines starting with "#" skipped) as a --line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/engine_selection_edits.h"
#include "display/entity_painter.h"
#include "display/lettering.h"
#include "drawing/entity_dump.h"
#include "drawing/layer_names.h"
#include "drawing/text_helpers.h"
#include "script/script_engine.h"
#include "script/script_commands.h"
#include "script/script_functions.h"
#include "winplat/cp1250.h"
#include "winplat/paths.h"
#include "winplat/user.h"

namespace {

// The engine's texts are Windows-1250; the terminal reads UTF-8.
std::string Printable(std::string_view text) {
    return winplat::cp1250::toUtf8(linework::ReplaceAllText(text, "\r\n", " | "));
}

struct BatchHost : linework::ScriptHost {
    bool failed = false;
    void ShowError(std::string_view text) override {
        failed = true;
        std::printf("error: %s\n", Printable(text).c_str());
    }
    void ShowInfo(std::string_view text) override { std::printf("info: %s\n", Printable(text).c_str()); }
    void SetCommandText(std::string_view text) override { std::printf("command: %s\n", Printable(text).c_str()); }
    bool PumpMessages() override {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return false;
    }
};

struct Options {
    std::string dir;
    std::string script;
    std::vector<std::string> lines;
    uint64_t maxLines = 0;
    bool dumpSysvars = false;
    bool dumpStore = false;
    bool dumpEntities = false;
    bool dumpLayerNames = false;
    bool dumpExploded = false;
    bool dumpEach = false;
    std::string load;
};

// The typed lines of a host file, as the store takes them (Windows-1250).
bool ReadLines(const char* path, std::vector<std::string>& lines) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "lkbatch: cannot read %s\n", path);
        return false;
    }
    std::string text;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
    std::fclose(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(winplat::cp1250::fromUtf8(line));
        start = end + 1;
    }
    return true;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--dir" && hasValue) {
            options.dir = argv[++i];
        } else if (arg == "--script" && hasValue) {
            options.script = argv[++i];
        } else if (arg == "--line" && hasValue) {
            options.lines.emplace_back(argv[++i]);
        } else if (arg == "--lines" && hasValue) {
            if (!ReadLines(argv[++i], options.lines)) return false;
        } else if (arg == "--max-lines" && hasValue) {
            options.maxLines = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--dump-sysvars") {
            options.dumpSysvars = true;
        } else if (arg == "--dump-store") {
            options.dumpStore = true;
        } else if (arg == "--load" && hasValue) {
            options.load = argv[++i];
        } else if (arg == "--dump-entities") {
            options.dumpEntities = true;
        } else if (arg == "--dump-layer-names") {
            options.dumpLayerNames = true;
        } else if (arg == "--dump-exploded") {
            options.dumpExploded = true;
        } else if (arg == "--dump-each") {
            options.dumpEach = true;
        } else {
            return false;
        }
    }
    return !options.dir.empty();
}

void DumpLayerNames(const std::string& drawingFile) {
    for (int layer = 0; layer < 256; ++layer) {
        std::string name = linework::ReadLayerName(drawingFile, static_cast<uint8_t>(layer));
        if (!name.empty()) std::printf("layer %d: %s\n", layer, winplat::cp1250::toUtf8(name).c_str());
    }
}

// Each entity, then what the drawing routines' explode mode makes of it, with the entity's layer,
// colour and width and line type 1, as an explode gives its pieces.
void DumpExploded(const linework::Drawing& drawing, linework::SystemVariableImage& image, const std::string& folder,
                  linework::DrawingTables& tables) {
    using namespace linework;
    Drawing pieces;
    LayerTable layers(image);
    ViewState view(image);
    DisplaySettings settings;
    PlaceholderRenderers placeholders;
    Lettering lettering(folder);
    lettering.endSymbolTable.Use(tables.endSymbols);
    EntityPainter painter(nullptr, view, layers, settings, lettering.With(placeholders));
    std::string dump;
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
        const EntityRecord& entity = drawing[at];
        dump += DumpEntity(drawing, entity) + "\n";
        painter.SetExplodeTarget(&pieces, {entity.Layer(), entity.Colour(), entity.Width()}, line_type::kSolid);
        painter.ExplodeToLines(entity);
        ForEachEntity(pieces, pieces.head, [&](EntityHandle piece) { dump += "  " + DumpEntity(pieces, pieces[piece]) + "\n"; });
        FreeEntityList(pieces, pieces.head);
    });
    std::fputs(winplat::cp1250::toUtf8(dump).c_str(), stdout);
}

void DumpSysvars(linework::ScriptEngine& engine) {
    for (int32_t n = 0; n <= linework::SystemVariableImage::kLastNumber; ++n) {
        double value = engine.systemVariables.Read(n);
        if (value != 0) std::printf("sv %d = %s\n", n, linework::FormatMeasurement(-1, value).c_str());
    }
}

// A stored line as one line of output, whatever bytes it holds (a zero byte does not end it).
std::string DumpedLine(std::string_view text) {
    std::string shown;
    for (char c : Printable(linework::ReplaceAllText(text, "\x7f", "; "))) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20) {
            shown += c;
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        shown += escape;
    }
    return shown;
}

void DumpStore(const linework::ProgramStore& store) {
    for (int32_t n = 0; n < linework::ProgramStore::kSlots; ++n) {
        bool hidden = false;
        std::string_view text = store.RawLine(n, &hidden);
        if (hidden) {
            std::printf("%d: (hidden)\n", n);
        } else if (!text.empty()) {
            std::string line = std::to_string(n) + ": " + DumpedLine(text) + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
    }
}

// The typed lines as the store will hold them; nothing when one is longer than a store line, which
// would cut it (and run the cut tail as a statement of its own).
std::optional<std::vector<std::string>> CleanedLines(const std::vector<std::string>& lines) {
    std::vector<std::string> cleaned;
    for (const std::string& line : lines) {
        cleaned.push_back(linework::NormalizeProgramLine(line));
        if (cleaned.back().size() > linework::ProgramStore::kMaxLine) {
            std::fprintf(stderr, "lkbatch: line %zu is longer than %zu characters once cleaned (%zu)\n",
                         cleaned.size(), linework::ProgramStore::kMaxLine, cleaned.back().size());
            return std::nullopt;
        }
    }
    return cleaned;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: lkbatch --dir FOLDER [--script NAME] [--line \"LINE\"]... [--lines FILE] [--max-lines N] "
                     "[--dump-sysvars] [--dump-store] [--dump-entities] [--dump-layer-names] [--dump-each] "
                     "[--dump-exploded] [--load DRAWING]\n");
        return 2;
    }
    auto lines = CleanedLines(options.lines);
    if (!lines) return 2;
    std::error_code error;
    std::string folder = std::filesystem::absolute(options.dir, error).lexically_normal().string();
    std::string windowsFolder = winplat::files::toWindows(folder);
    if (windowsFolder.empty()) {
        std::fprintf(stderr, "lkbatch: no drive holds %s\n", folder.c_str());
        return 2;
    }
    if (windowsFolder.back() != '\\') windowsFolder += '\\';
    BatchHost host;
    linework::SystemVariableEffects effects;
    linework::ScriptEngine engine(host, effects, windowsFolder);
    linework::ScriptServices services;  // no windows: dialogs, menus and key waits answer empty
    linework::ScriptFunctions functions(engine, services);
    linework::ScriptCommands commands(engine);
    linework::QuietSelection selection(commands.Adders(), windowsFolder, &commands.Files().Tables());
    commands.SetSelectionEdits(selection.Edits());
    engine.SetLineLimit(options.maxLines);
    if (!options.load.empty()) {
        engine.image.SetByte(8, 1);  // a new drawing: the file's settings are taken
        if (int32_t status = commands.Files().Load(options.load, linework::NoDrawing()); status != 0) {
            std::printf("error: load status %d\n", status);
            host.failed = true;
        }
    }
    if (!options.script.empty()) {
        if (engine.LoadTextTable(linework::LoadMode::Whole, 1, options.script)) {
            engine.RunProgram();
        } else {
            std::printf("error: cannot load %s (status %d)\n", options.script.c_str(), engine.runtime.StatusWord());
            host.failed = true;
        }
    }
    int typed = 0;
    for (const std::string& line : *lines) {
        // A typed line ends the run at its end, as the program's command hook ends it.
        engine.store.SetLine(1, line);
        engine.store.SetLine(2, "stop");
        engine.RunProgram();
        if (options.dumpEach) {
            std::printf("== after line %d\n", ++typed);
            std::fputs(winplat::cp1250::toUtf8(linework::DumpDrawing(engine.drawing)).c_str(), stdout);
        }
    }
    if (options.dumpStore) DumpStore(engine.store);
    if (options.dumpSysvars) DumpSysvars(engine);
    if (options.dumpEntities) std::fputs(winplat::cp1250::toUtf8(linework::DumpDrawing(engine.drawing)).c_str(), stdout);
    if (options.dumpLayerNames) DumpLayerNames(engine.runtime.drawingName);
    if (options.dumpExploded) DumpExploded(engine.drawing, engine.image, windowsFolder, commands.Files().Tables());
    return host.failed ? 1 : 0;
}
