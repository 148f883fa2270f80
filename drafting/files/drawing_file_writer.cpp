#include "files/drawing_file_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "drawing/block_definitions.h"
#include "drawing/file_handle.h"
#include "drawing/file_names.h"
#include "drawing/layer_names.h"
#include "winplat/base.h"
#include "winplat/refusal.h"

namespace linework {
namespace {

using namespace entity_field;
namespace df = drawing_file;

constexpr winplat::Refuser refuse("linework: saving a drawing");

constexpr int32_t kStatusWord = 8;      // integer
constexpr int32_t kLevelOptions = 312;  // integer: 0x1000 the loaded file carried levels
constexpr uint32_t kFileHasLevels = 0x1000;
constexpr int32_t kWriteFailed = 101;   // a short write, a full disk
constexpr size_t kMaxDrawingName = 127;

// Appends little-endian words and byte runs.
class FileBytes {
public:
    explicit FileBytes(std::vector<uint8_t>& out) : out_(out) {}
    void Bytes(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void Text(std::string_view text) { Bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}); }
    void Length(int16_t length) {
        const auto word = static_cast<uint16_t>(length);
        out_.push_back(static_cast<uint8_t>(word & 0xFF));
        out_.push_back(static_cast<uint8_t>(word >> 8));
    }
    void Double(double value) {
        const auto bits = std::bit_cast<uint64_t>(value);
        for (int shift = 0; shift < 64; shift += 8) out_.push_back(static_cast<uint8_t>(bits >> shift));
    }
    void Single(float value) {
        const auto bits = std::bit_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<uint8_t>(bits >> shift));
    }
    // A length byte and at most 255 characters.
    void ShortString(std::string_view text) {
        const size_t length = std::min<size_t>(text.size(), 255);
        out_.push_back(static_cast<uint8_t>(length));
        Text(text.substr(0, length));
    }
    // A length word and the bytes it counts; where they now lie (until the next append).
    std::span<uint8_t> Counted(std::span<const uint8_t> bytes) {
        Length(static_cast<int16_t>(bytes.size()));
        Bytes(bytes);
        return std::span<uint8_t>(out_).last(bytes.size());
    }
    void Reserve(size_t more) { out_.reserve(out_.size() + more); }

private:
    std::vector<uint8_t>& out_;
};

void WriteSettingBlocks(FileBytes& out, const SystemVariableImage& variables, const DrawingTables& tables) {
    for (SystemVariableImage::Block block : {SystemVariableImage::kS1, SystemVariableImage::kS2,
                                             SystemVariableImage::kS3}) {
        out.Counted(variables.Bytes().subspan(block.offset, block.size));
    }
    out.Counted(tables.endSymbols);
    out.Length(static_cast<int16_t>(df::kScaleRangesSize));
    for (const LayerScaleRanges::Range& range : tables.scaleRanges.ranges) {
        out.Single(range.upper);
        out.Single(range.lower);
    }
}

// One record without the head bytes the file leaves out (8, or 4 when it carries the level),
// its pointer fields 0 and its selection marks off; an insert is followed by its block's name.
// False for an insert whose definition is gone: the reader could not resolve it.
bool WriteRecord(FileBytes& out, const Drawing& drawing, const EntityRecord& record, bool withLevel) {
    const auto bytes = record.Bytes();
    if (bytes.size() > df::kWorkRecordSize || bytes.size() <= kEntityHeadSize) {
        refuse.log("a record larger than a file may hold is left out");
        return false;
    }
    const BlockHandle block = InsertedBlock(drawing, record);
    if (record.Kind() == EntityKind::BlockInsert && block == 0) {
        refuse.log("an insert of a block that is no longer defined is left out");
        return false;
    }
    const size_t skipped = withLevel ? kLevel : kKindAndFlags;
    // The record's bytes go out as they are, then the fields that must not are mended in place.
    std::span<uint8_t> stored = out.Counted(bytes.subspan(skipped));
    auto field = [&](size_t offset) { return stored.subspan(offset - skipped); };
    field(kKindAndFlags)[0] &= static_cast<uint8_t>(~(entity_flag::kSelected | entity_flag::kPreviousSelection));
    if (record.Kind() == EntityKind::BlockInsert) std::fill_n(field(kBlock).begin(), 4, 0);
    if (record.Kind() == EntityKind::RasterImage) std::fill_n(field(kRowTable).begin(), 4, 0);
    if (block != 0) out.ShortString(drawing.Block(block).name);
    return true;
}

void WriteBlockSection(FileBytes& out, const Drawing& drawing) {
    // The walk's order puts every definition behind those it inserts (a cycle is cut where the
    // walk meets it; the reader drops the insert that would close it).
    BlockWalkScratch scratch;
    CountAllBlockEntities(drawing, scratch);
    for (BlockHandle handle : scratch.order) {
        const BlockDef& block = drawing.Block(handle);
        std::vector<uint8_t> header;
        FileBytes head(header);
        head.Double(block.base.x);
        head.Double(block.base.y);
        head.ShortString(block.name);
        out.Length(static_cast<int16_t>(-static_cast<int32_t>(header.size())));
        out.Bytes(header);
        ForEachEntity(drawing, block.head, [&](EntityHandle member) {
            const EntityRecord& record = drawing[member];
            if (!record.Erased()) WriteRecord(out, drawing, record, false);
        });
    }
    out.Length(0);
}

bool FileExists(const std::string& name) { return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

int32_t IoResultOf(DWORD error) {
    if (error == ERROR_DISK_FULL) return kWriteFailed;
    return error == 0 ? kWriteFailed : static_cast<int32_t>(error);
}

// The temporary file's name: beside the target, so the rename stays on its file system.
std::string TemporaryName(const std::string& fileName) { return fileName + ".~lk"; }

int32_t WriteNewFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    HANDLE raw = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    FileHandle file(raw == INVALID_HANDLE_VALUE ? nullptr : raw);
    if (!file) return IoResultOf(GetLastError());
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        return IoResultOf(GetLastError());
    }
    return written == bytes.size() ? 0 : kWriteFailed;
}

// The names of the current drawing's side file go beside the new name. Nothing is written when
// neither side file is there; a stale side file of the new name is overwritten with empty names.
bool CarryLayerNames(const std::string& from, const std::string& to) {
    if (from == to) return true;
    const bool source = FileExists(LayerNamesFileName(from));
    if (!source && !FileExists(LayerNamesFileName(to))) return true;
    std::array<std::string, 256> names;
    for (size_t layer = 0; source && layer < names.size(); ++layer) {
        names[layer] = ReadLayerName(from, static_cast<uint8_t>(layer));
    }
    return SaveLayerNames(to, names);
}

}  // namespace

std::vector<uint8_t> DrawingFileBytes(const Drawing& drawing, const SystemVariableImage& variables,
                                      const DrawingTables& tables, bool levels) {
    std::vector<uint8_t> bytes;
    FileBytes out(bytes);
    out.Reserve(df::kSignatureSize + 10 * 2 + df::kS1Size + df::kS2Size + df::kS3Size + df::kEndSymbolTableSize +
                df::kScaleRangesSize + drawing.entities.Arena().Reserved());
    out.Text(df::kCurrentSignature);
    for (int block = 1; block <= 3; ++block) out.Length(0);
    out.Length(levels ? 1 : 0);
    WriteSettingBlocks(out, variables, tables);
    WriteBlockSection(out, drawing);
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
        const EntityRecord& record = drawing[at];
        if (!record.Erased()) WriteRecord(out, drawing, record, levels);
    });
    return bytes;
}

int32_t ReplaceFileContents(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    const std::string temporary = TemporaryName(fileName);
    int32_t status = WriteNewFile(temporary, bytes);
    if (status == 0 && !MoveFileExA(temporary.c_str(), fileName.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        status = IoResultOf(GetLastError());
    }
    if (status != 0) {
        DeleteFileA(temporary.c_str());
        refuse.log("the file was not replaced: " + fileName);
    }
    return status;
}

int32_t SaveDrawing(DrawingFileContext& context, const std::string& fileName) {
    const std::string& wanted = fileName.empty() ? context.currentDrawing : fileName;
    const std::string name = CompleteFileName(".LKD", wanted, context.programFolder);
    int32_t status = 0;
    if (name.empty() || name.size() > kMaxDrawingName) {
        refuse.log("no drawing name, or one longer than 127 characters");
        status = ERROR_INVALID_NAME;
    } else {
        const bool levels = (static_cast<uint32_t>(context.variables.Integer(kLevelOptions)) & kFileHasLevels) != 0;
        status = ReplaceFileContents(name, DrawingFileBytes(context.drawing, context.variables, context.tables, levels));
        if (status == 0 && !CarryLayerNames(context.currentDrawing, name)) {
            refuse.log("the drawing was written, its layer names were not");
            status = kWriteFailed;
        }
    }
    context.variables.SetInteger(kStatusWord, status);
    if (status != 0) return status;
    if (context.inUse && name != context.currentDrawing) {
        context.inUse->Clear(context.currentDrawing);
        context.inUse->Mark(name);
    }
    context.currentDrawing = name;
    context.undo.SetModified(false);
    return 0;
}

}  // namespace linework
