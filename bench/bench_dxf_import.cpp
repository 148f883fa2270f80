// DXF import of a generated plan (LINE, LWPOLYLINE of 10 vertices, TEXT, ARC and CIRCLE, and
// INSERT of a small block in the proportions 200:50:20:20:1) of 1, 4 and 10 MB, with the display
// off. Side by side in one run: dxflib (Debian's libdxflib-dev) parsing the same file with
// callbacks that only count, and ezdxf.readfile run by the system's Python where ezdxf is
// installed. The import's peak memory is measured in a child process that does nothing else,
// beside the bytes of the records it made.
//
// Beside them, files of plain lines of the same sizes, once as one block definition and once in
// the entity section: a block's members join its list one after another, and the pair shows
// whether that costs more than adding the same lines to the drawing list.
//
// Every import starts from memory the system hands out afresh (what the last one freed is given
// back first), as a program's first import does, whatever the size.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "drawing/layer_table.h"
#include "files/dxf_import.h"
#include "winplat/paths.h"

namespace {

struct Plan {
    std::string hostPath;
    std::string windowsFolder;
};

void Group(std::string& out, int code, const std::string& value) {
    out += std::to_string(code);
    out += '\n';
    out += value;
    out += '\n';
}

std::string Real(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12f", v);
    return text;
}

// Writes the file into a folder of its own under the temporary folder.
Plan WritePlan(const std::string& folderName, const std::string& text) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "PLAN.DXF";
    std::ofstream(file, std::ios::binary) << text;
    return Plan{file.string(), winplat::files::toWindows(folder.string()) + "\\"};
}

// The plan of about 'megabytes' MB (the proportions above make about 70 MB from 200k lines),
// written once per size.
const Plan& PlanFile(int megabytes) {
    static std::map<int, Plan> plans;
    auto found = plans.find(megabytes);
    if (found != plans.end()) return found->second;
    std::string out;
    auto n = [megabytes](int full) { return full * megabytes / 70; };
    int handle = 0x100;
    // Each entity as a current writer puts it: its handle, layer and subclass markers.
    auto begin = [&out, &handle](const char* type, const char* layer, const char* subclass) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", handle++);
        Group(out, 0, type), Group(out, 5, hex), Group(out, 100, "AcDbEntity"), Group(out, 8, layer);
        Group(out, 6, "BYLAYER"), Group(out, 62, "256");
        Group(out, 100, subclass);
    };
    Group(out, 0, "SECTION"), Group(out, 2, "HEADER"), Group(out, 9, "$ACADVER"), Group(out, 1, "AC1015");
    Group(out, 0, "ENDSEC");
    Group(out, 0, "SECTION"), Group(out, 2, "BLOCKS");
    begin("BLOCK", "0", "AcDbBlockBegin");
    Group(out, 2, "CHAIR"), Group(out, 70, "0"), Group(out, 10, "0"), Group(out, 20, "0"), Group(out, 30, "0");
    for (int i = 0; i < 4; ++i) {
        begin("LINE", "0", "AcDbLine");
        Group(out, 10, Real(i)), Group(out, 20, "0"), Group(out, 30, "0");
        Group(out, 11, Real(i + 1)), Group(out, 21, "1"), Group(out, 31, "0");
    }
    begin("ENDBLK", "0", "AcDbBlockEnd");
    Group(out, 0, "ENDSEC");
    Group(out, 0, "SECTION"), Group(out, 2, "ENTITIES");
    for (int i = 0; i < n(200000); ++i) {
        begin("LINE", i % 2 ? "WALLS" : "0", "AcDbLine");
        Group(out, 10, Real(i * 0.01)), Group(out, 20, Real(i * 0.02)), Group(out, 30, "0");
        Group(out, 11, Real(i * 0.01 + 1)), Group(out, 21, Real(i * 0.02 + 1)), Group(out, 31, "0");
    }
    for (int i = 0; i < n(50000); ++i) {
        begin("LWPOLYLINE", "PIPES", "AcDbPolyline");
        Group(out, 90, "10"), Group(out, 70, "0");
        for (int k = 0; k < 10; ++k) Group(out, 10, Real(i + k * 0.5)), Group(out, 20, Real(k % 2));
    }
    for (int i = 0; i < n(20000); ++i) {
        begin("TEXT", "TEXTS", "AcDbText");
        Group(out, 10, Real(i)), Group(out, 20, "5"), Group(out, 30, "0"), Group(out, 40, "0.25");
        Group(out, 1, "Room " + std::to_string(i)), Group(out, 100, "AcDbText");
    }
    for (int i = 0; i < n(20000); ++i) {
        begin(i % 2 ? "ARC" : "CIRCLE", "0", "AcDbCircle");
        Group(out, 10, Real(i)), Group(out, 20, "9"), Group(out, 30, "0"), Group(out, 40, "0.5");
        if (i % 2) Group(out, 100, "AcDbArc"), Group(out, 50, "30"), Group(out, 51, "210");
    }
    for (int i = 0; i < n(1000); ++i) {
        begin("INSERT", "FURNITURE", "AcDbBlockReference");
        Group(out, 2, "CHAIR"), Group(out, 10, Real(i)), Group(out, 20, "12"), Group(out, 30, "0"), Group(out, 50, "90");
    }
    Group(out, 0, "ENDSEC"), Group(out, 0, "EOF");
    return plans.emplace(megabytes, WritePlan("bench_dxf_" + std::to_string(megabytes), out)).first->second;
}

// About 'megabytes' MB of LINE entities, all in one block definition or all in the entity section.
const Plan& LinesFile(int megabytes, bool inBlock) {
    static std::map<std::pair<int, bool>, Plan> plans;
    auto found = plans.find({megabytes, inBlock});
    if (found != plans.end()) return found->second;
    std::string out;
    Group(out, 0, "SECTION"), Group(out, 2, "BLOCKS");
    if (inBlock) Group(out, 0, "BLOCK"), Group(out, 8, "0"), Group(out, 2, "SITE"), Group(out, 70, "0");
    std::string lines;
    for (int i = 0; lines.size() < (size_t{1} << 20) * megabytes; ++i) {
        Group(lines, 0, "LINE"), Group(lines, 8, i % 2 ? "WALLS" : "0");
        Group(lines, 10, Real(i * 0.01)), Group(lines, 20, Real(i * 0.02));
        Group(lines, 11, Real(i * 0.01 + 1)), Group(lines, 21, Real(i * 0.02 + 1));
    }
    if (inBlock) out += lines, Group(out, 0, "ENDBLK");
    Group(out, 0, "ENDSEC"), Group(out, 0, "SECTION"), Group(out, 2, "ENTITIES");
    if (!inBlock) out += lines;
    Group(out, 0, "ENDSEC"), Group(out, 0, "EOF");
    const std::string name = "bench_dxf_lines_" + std::to_string(megabytes) + (inBlock ? "_block" : "");
    return plans.emplace(std::pair{megabytes, inBlock}, WritePlan(name, out)).first->second;
}

struct Store : linework::DxfServices {
    std::map<int32_t, std::string> lines;
    std::string StoreLine(int32_t n) override { return lines.count(n) ? lines[n] : std::string(); }
    void SetStoreLine(int32_t n, std::string_view text) override { lines[n] = std::string(text); }
};

// One import; the bytes of the records it made.
size_t ImportOnce(const Plan& plan) {
    linework::Drawing drawing;
    linework::SystemVariableImage variables;
    linework::UndoRecorder undo;
    linework::ResetDrawingSettings(variables);
    variables.SetInteger(linework::kDxfImportOptions, 0x0C);
    linework::AdderContext context{.drawing = drawing, .variables = variables, .undo = undo,
                                   .programFolder = plan.windowsFolder, .textLine = {}, .drawMode = 0};
    Store store;
    linework::ImportDxf(context, store, "PLAN");
    size_t bytes = 0;
    for (linework::EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) bytes += drawing[at].Size();
    return bytes;
}

// The peak resident memory (MB) of a child that only imports, and the records' bytes (MB).
std::pair<double, double> PeakMemory(const Plan& plan) {
    int pipes[2];
    if (pipe(pipes) != 0) return {0, 0};
    const pid_t child = fork();
    if (child == 0) {
        const double bytes = static_cast<double>(ImportOnce(plan));
        (void)!write(pipes[1], &bytes, sizeof bytes);
        _exit(0);
    }
    double entityBytes = 0;
    (void)!read(pipes[0], &entityBytes, sizeof entityBytes);
    close(pipes[0]);
    close(pipes[1]);
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    return {usage.ru_maxrss / 1024.0, entityBytes / (1 << 20)};
}

// The memory the last import freed given back to the system, untimed.
void GiveMemoryBack(benchmark::State& state) {
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

void BM_ImportDxf(benchmark::State& state) {
    const Plan& plan = PlanFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GiveMemoryBack(state);
        benchmark::DoNotOptimize(ImportOnce(plan));
    }
    const auto [peak, entities] = PeakMemory(plan);
    state.counters["peak_MB"] = peak;
    state.counters["records_MB"] = entities;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(plan.hostPath)) / (1 << 20);
}
BENCHMARK(BM_ImportDxf)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

// Plain lines as the members of one block.
void BM_ImportDxfBlockLines(benchmark::State& state) {
    const Plan& plan = LinesFile(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        GiveMemoryBack(state);
        benchmark::DoNotOptimize(ImportOnce(plan));
    }
}
BENCHMARK(BM_ImportDxfBlockLines)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

// The peer: the same lines into the drawing list.
void BM_ImportDxfLinesPeer(benchmark::State& state) {
    const Plan& plan = LinesFile(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        GiveMemoryBack(state);
        benchmark::DoNotOptimize(ImportOnce(plan));
    }
}
BENCHMARK(BM_ImportDxfLinesPeer)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

// The peer: dxflib parsing the file, its callbacks counting entities.
class Counting : public DL_CreationAdapter {
public:
    long count = 0;
    void addLine(const DL_LineData&) override { ++count; }
    void addPolyline(const DL_PolylineData&) override { ++count; }
    void addVertex(const DL_VertexData&) override {}
    void addText(const DL_TextData&) override { ++count; }
    void addArc(const DL_ArcData&) override { ++count; }
    void addCircle(const DL_CircleData&) override { ++count; }
    void addInsert(const DL_InsertData&) override { ++count; }
};

void BM_DxflibParsePeer(benchmark::State& state) {
    const Plan& plan = PlanFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Counting counting;
        DL_Dxf dxf;
        if (!dxf.in(plan.hostPath, &counting)) state.SkipWithError("dxflib could not read the file");
        benchmark::DoNotOptimize(counting.count);
    }
}
BENCHMARK(BM_DxflibParsePeer)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

// The peer: ezdxf.readfile in the system's Python, timed from inside the interpreter.
void BM_EzdxfReadfilePeer(benchmark::State& state) {
    if (std::system("/usr/bin/python3 -c 'import ezdxf' > /dev/null 2>&1") != 0) {
        state.SkipWithError("ezdxf is not installed (python3-ezdxf)");
        return;
    }
    const Plan& plan = PlanFile(static_cast<int>(state.range(0)));
    const std::string command = "/usr/bin/python3 -c \"import time, ezdxf; t = time.perf_counter(); ezdxf.readfile('" +
                                plan.hostPath + "'); print(time.perf_counter() - t)\"";
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        double seconds = 0;
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) state.SkipWithError("ezdxf did not run");
        if (pipe) pclose(pipe);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_EzdxfReadfilePeer)->Arg(1)->Arg(4)->Arg(10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
