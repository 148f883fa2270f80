// The two vector imports under fuzzing: the bytes are read once as a plotter file and once as a
// slide into a drawing that holds an entity already, and the result is dumped, which reads every
// record that was added. What must hold for any input: nothing crashes, hangs or reads outside the
// file or a record (the sanitizers watch that), no polyline is added with more vertices than a
// record holds, and the slide's status is one a load may leave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/entity_dump.h"
#include "drawing/layer_table.h"
#include "files/hpgl_import.h"
#include "files/slide_reader.h"
#include "fuzz_entry.h"

namespace {

struct Target {
    linework::Drawing drawing;
    linework::SystemVariableImage variables;
    linework::UndoRecorder undo;
    linework::AdderContext context{.drawing = drawing, .variables = variables, .undo = undo, .programFolder = "F:\\",
                                   .textLine = {}, .drawMode = 0};
    Target() {
        linework::ResetDrawingSettings(variables);
        const std::array<linework::Point, 2> line{linework::Point{0, 0}, linework::Point{1, 1}};
        linework::AddPolyline(context, line, false, true);
    }
    void Check() {
        for (linework::EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) {
            const linework::EntityRecord& record = drawing[at];
            if (record.Kind() == linework::EntityKind::Polyline &&
                record.Size() < linework::PolylineRecordSize(record.VertexCount()))
                std::abort();
        }
        linework::DumpDrawing(drawing);
    }
};

FuzzBytes Bytes(std::string_view text) { return FuzzBytes(text.begin(), text.end()); }

void Append16(FuzzBytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

FuzzBytes SlideSeed(bool oldHeader) {
    FuzzBytes bytes = Bytes(std::string_view("AutoCAD Slide\r\n\x1a\0", 17));
    bytes.push_back(0x56);
    bytes.push_back(oldHeader ? 1 : 2);
    Append16(bytes, 640);
    Append16(bytes, 480);
    if (oldHeader) {
        const FuzzBytes aspect{0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0};  // 1.0 and three bytes
        bytes.insert(bytes.end(), aspect.begin(), aspect.end());
    } else {
        const FuzzBytes aspect{0x80, 0x96, 0x98, 0x00, 2, 0, 0x34, 0x12};  // 1e7, fill word, test word
        bytes.insert(bytes.end(), aspect.begin(), aspect.end());
    }
    for (uint16_t word : {10, 10, 20, 20}) Append16(bytes, word);  // a vector
    const FuzzBytes records{5, 0xFE, 0xFD, 2, 0xFB, 2, 0xFE, 6, 0xFF, 0, 0xFD, 0, 0, 0xFF, 0xFF,
                            0, 0xFD, 1, 0, 1, 0,   0, 0xFD, 2, 0, 0, 0,   0, 0xFD, 0, 0, 0xFF, 0xFF, 0, 0xFC};
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> file(data, size);
    {
        Target target;
        std::vector<std::string> log;
        linework::ImportHpglBytes(target.context, file, log);
        target.Check();
    }
    {
        Target target;
        linework::DrawingMessages quiet;
        const int32_t status = linework::LoadSlideBytes(target.context, quiet, file);
        if (status != 0 && status != 99 && status != 100) std::abort();
        target.Check();
    }
    return 0;
}

std::vector<FuzzBytes> fuzzSeeds() {
    return {Bytes("IN;SP1;PU100,100;PD200,100,200,200;PA50,50;AA0,0,90;CI50;LT2;PW0.5;"
                  "PM0;PD10,0,10,10,0,10;PM2;FP;SI0.2,0.3;DI1,1;LO5;CS2;LBHello\x03;DT$;LBa;b$PR1,1;"),
            SlideSeed(false), SlideSeed(true)};
}
