// The DXF import under fuzzing, with the LAYER table and the BLOCKS section read: the bytes are
// imported into a drawing that holds a block already, the blocks and the drawing are dumped, which
// reads every record that was added. What must hold for any input: nothing crashes, hangs or reads
// outside the file or a record (the sanitizers watch that), and no polyline is added with more
// vertices than a record holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/entity_dump.h"
#include "drawing/layer_table.h"
#include "files/dxf_import.h"
#include "fuzz_entry.h"

namespace {

struct Quiet : linework::DxfServices {
    std::map<int32_t, std::string> store{{486, "/DASHED/HIDDEN/"}, {500, "/ARROWS/"}, {470, "/ROMANS/"}};
    std::string StoreLine(int32_t n) override { return store.count(n) ? store[n] : std::string(); }
    void SetStoreLine(int32_t n, std::string_view text) override { store[n] = std::string(text); }
};

FuzzBytes Bytes(std::string_view text) { return FuzzBytes(text.begin(), text.end()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    linework::Drawing drawing;
    linework::SystemVariableImage variables;
    linework::UndoRecorder undo;
    linework::ResetDrawingSettings(variables);
    variables.SetInteger(linework::kDxfImportOptions, 0x0C | (14 << 8));
    linework::AddBlockDef(drawing, "OLD", {0, 0});
    linework::AdderContext context{.drawing = drawing, .variables = variables, .undo = undo, .programFolder = "F:\\",
                                   .textLine = {}, .drawMode = 0};
    Quiet services;
    linework::ImportDxfBytes(context, services, std::span<const uint8_t>(data, size), "F:\\X.DXF");
    for (linework::EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) {
        if (drawing[at].Kind() == linework::EntityKind::Polyline &&
            drawing[at].Size() < linework::PolylineRecordSize(drawing[at].VertexCount()))
            std::abort();
    }
    linework::DumpDrawing(drawing);
    return 0;
}

std::vector<FuzzBytes> fuzzSeeds() {
    return {Bytes("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nWALLS\n62\n-3\n6\nHIDDEN\n0\nENDTAB\n0\nENDSEC\n"
                  "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n10\n0\n20\n0\n0\nINSERT\n2\nB\n0\nENDBLK\n"
                  "0\nBLOCK\n2\nB\n0\nATTDEF\n2\nT\n1\nv\n3\np\n40\n1\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n0\nENDSEC\n"
                  "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB\n66\n1\n0\nATTRIB\n2\nT\n1\nx\n0\nSEQEND\n"
                  "0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n42\n1\n0\nVERTEX\n10\n5\n20\n0\n0\nSEQEND\n"
                  "0\nLWPOLYLINE\n10\n0\n20\n0\n10\n1\n20\n1\n0\nELLIPSE\n11\n5\n21\n0\n40\n0.5\n"
                  "0\nMTEXT\n1\n{\\fA;Hi}\n0\nHATCH\n0\nENDSEC\n0\nEOF\n"),
            Bytes("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nSOLID\r\n10\r\n0\r\n11\r\n1\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n")};
}
