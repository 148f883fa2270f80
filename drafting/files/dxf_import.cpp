#include "files/dxf_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "drawing/angles.h"
#include "drawing/block_definitions.h"
#include "drawing/deletion_and_undo.h"
#include "drawing/entity_geometry.h"
#include "drawing/file_names.h"
#include "drawing/layer_table.h"
#include "drawing/number_input.h"
#include "files/dxf_run.h"
#include "files/import_log.h"
#include "drawing/file_handle.h"
#include "files/whole_file.h"
#include "winplat/base.h"
#include "winplat/byte_reader.h"

namespace linework {
namespace dxf {
namespace {

using namespace entity_field;

constexpr int32_t kStatusWord = 8;
constexpr int32_t kStatusStarting = 2;
constexpr uint8_t kUndoDxfIn = 21;
constexpr int kMessageDamaged = 121;
constexpr int kMessageLeftOut = 142;  // the import left something out: see its log (named after it)
// Coordinates and sizes beyond this leave no view that shows the entity with the rest of a
// drawing (a view is at most about 2e19 units wide, and at 1e15 a double still holds a
// hundredth of a unit), so such an entity is left out and the log names it.
constexpr double kLargestImported = 1e15;
constexpr int kMessageMissingBlock = 125;
constexpr int kMessageDuplicateBlock = 126;
constexpr size_t kMaxValue = 127;
constexpr size_t kMaxInsertValues = 256;
constexpr int32_t kFirstLayerWord = 375;

namespace store {
constexpr int32_t kTextStyles = 468, kLastTextStyle = 483;
constexpr int32_t kLineTypes = 484, kLastLineType = 489;
constexpr int32_t kEndSymbols = 490, kLastEndSymbol = 744;
constexpr int32_t kLayerNames = 745, kLastLayerName = 999;
}  // namespace store

namespace option {
constexpr int32_t kLayerTable = 0x04;
constexpr int32_t kBlocks = 0x08;
}  // namespace option

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int> ParseInteger(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A number of a numeric group; a value that is no number reads as 0.
double ParseReal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

// The strings and flag word of an attribute definition record.
struct AttributeStrings {
    std::string tag, defaultValue;
    uint16_t flags = 0;
};

AttributeStrings UnpackAttribute(const EntityRecord& record) {
    winplat::ByteReader reader(record.Bytes());
    reader.seek(kText);
    AttributeStrings out;
    auto take = [&reader] {
        auto bytes = reader.view(reader.u8());
        return std::string(bytes.begin(), bytes.end());
    };
    out.tag = take();
    out.defaultValue = take();
    reader.skip(reader.u8());
    out.flags = reader.u16();
    return out;
}

// The block's leading attribute definitions, at most 16.
std::vector<EntityHandle> LeadingAttributes(const Drawing& drawing, BlockHandle block) {
    std::vector<EntityHandle> out;
    for (EntityHandle at = drawing.Block(block).head; at != 0 && out.size() < kMaxAttributes; at = drawing[at].Next()) {
        if (drawing[at].Kind() != EntityKind::AttributeDefinition) break;
        out.push_back(at);
    }
    return out;
}

}  // namespace

bool LineSource::Fill() {
    if (!file_) return false;
    DWORD read = 0;
    if (!ReadFile(file_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &read, nullptr)) read = 0;
    at_ = 0;
    end_ = read;
    return read > 0;
}

bool LineSource::AtEnd() { return at_ >= end_ && !Fill(); }

std::string LineSource::Next() {
    std::string line;
    while (!AtEnd()) {
        const std::span<const uint8_t> data = Data();
        const uint8_t* begin = data.data() + at_;
        const uint8_t* stop = data.data() + end_;
        const uint8_t* feed = std::find(begin, stop, uint8_t{'\n'});
        line.append(begin, feed);
        at_ = static_cast<size_t>(feed - data.data());
        if (feed != stop) {
            ++at_;  // the line feed
            break;
        }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void LineSource::Rewind() {
    at_ = 0;
    if (!file_) return;
    SetFilePointer(file_, 0, nullptr, FILE_BEGIN);
    end_ = 0;
}

Run::Run(AdderContext& context, DxfServices& services, LineSource& lines, std::string_view fileName)
    : c_(context), services_(services), lines_(lines), fileName_(fileName) {}

// Groups ----------------------------------------------------------------------------------------

bool Run::ReadGroup() {
    if (lines_.AtEnd()) return false;
    const std::string codeLine = lines_.Next();
    ++lineCount_;
    if (lines_.AtEnd()) return false;
    const auto code = ParseInteger(Trimmed(codeLine));
    if (!code) return false;
    group_.code = *code;
    group_.value = lines_.Next();
    ++lineCount_;
    if (group_.value.size() > kMaxValue) group_.value.resize(kMaxValue);
    const bool numeric = (*code >= 10 && *code <= 99) || *code == 230;
    group_.real = numeric ? ParseReal(Trimmed(group_.value)) : 0.0;
    group_.integer = numeric ? SafeTrunc(group_.real) : 0;
    if (*code == 6) ApplyLineType();
    if (*code == 7) ApplyTextStyle();
    if (*code == 62) ApplyColour();
    if ((*code == 8 && !layerTableMode_) || (*code == 2 && layerTableMode_)) ApplyLayerName();
    return true;
}

// A group, or the damaged file reported (message 121 and the last line read) and the run ended.
bool Run::ReadGroupOrFail() {
    if (ended_) return false;
    if (ReadGroup()) return true;
    services_.ShowError(kMessageDamaged, std::to_string(lineCount_));
    ended_ = true;
    return false;
}

int32_t Run::StoreLineMatching(int32_t first, int32_t last, std::string_view wrapped) {
    for (int32_t n = first; n <= last; ++n) {
        if (Line(n).find(wrapped) != std::string::npos) return n;
    }
    return 0;
}

void Run::SetLine(int32_t n, std::string_view text) {
    storeLines_[static_cast<size_t>(n - kFirstStoreLine)] = std::string(text);
    services_.SetStoreLine(n, text);
}

// A line-type name is a line type (store lines 484..489) or else a style drawn with end symbols
// (490..744); each name is looked up once a run.
void Run::ApplyLineType() {
    auto found = nameAnswers_.find(group_.value);
    if (found == nameAnswers_.end()) {
        const std::string wrapped = "/" + group_.value + "/";
        const int32_t type = StoreLineMatching(store::kLineTypes, store::kLastLineType, wrapped);
        const int32_t symbol = type ? 0 : StoreLineMatching(store::kEndSymbols, store::kLastEndSymbol, wrapped);
        found = nameAnswers_.emplace(group_.value, std::pair{type, symbol}).first;
    }
    const auto [n, m] = found->second;
    if (n) {
        values_.lineType = static_cast<uint8_t>(n - (store::kLineTypes - 1));
        if (layerTableMode_) {
            const int32_t at = kFirstLayerWord + values_.layer;
            const uint32_t word = static_cast<uint32_t>(c_.variables.Integer(at));
            c_.variables.SetInteger(at, static_cast<int32_t>((word & ~0x70000u) | (uint32_t{values_.lineType} << 16)));
        }
    } else if (m) {
        values_.endSymbol = static_cast<uint8_t>(m - (store::kEndSymbols - 1));
    }
}

void Run::ApplyTextStyle() {
    if (int32_t n = StoreLineMatching(store::kTextStyles, store::kLastTextStyle, "/" + group_.value + "/")) {
        values_.font = static_cast<uint8_t>(n - store::kTextStyles);
    }
}

// Colour 256 (by layer) and 0 (by block) both read as 0, by layer. In the LAYER table a colour
// sets the layer's colour, and a negative one hides the layer.
void Run::ApplyColour() {
    const int64_t magnitude = std::abs(static_cast<int64_t>(group_.integer));
    values_.colour = static_cast<uint8_t>(magnitude % 256);
    if (!layerTableMode_ || values_.colour == 0) return;
    const int32_t at = kFirstLayerWord + values_.layer;
    uint32_t word = static_cast<uint32_t>(c_.variables.Integer(at)) & 0x3FFFFF00u;
    word |= values_.colour;
    if (group_.integer < 0) word |= 0x80000000u;
    c_.variables.SetInteger(at, static_cast<int32_t>(word));
}

// A layer name: a number 0..255 of at most three characters is that layer; a name is looked up in
// the layer-name lines, and a new one takes the next empty line.
void Run::ApplyLayerName() {
    const std::string_view name = Trimmed(group_.value);
    if (name.size() <= 3) {
        if (auto number = ParseInteger(name); number && *number >= 0 && *number <= 255) {
            values_.layer = static_cast<uint8_t>(*number);
            return;
        }
    }
    for (int32_t n = store::kLayerNames; n <= store::kLastLayerName; ++n) {
        if (Line(n) == name) {
            values_.layer = static_cast<uint8_t>(n - (store::kLayerNames - 1));
            return;
        }
    }
    while (nextFreeLayer_ < 255) {
        ++nextFreeLayer_;
        const int32_t line = store::kLayerNames - 1 + nextFreeLayer_;
        if (!Line(line).empty()) continue;
        SetLine(line, name.substr(0, kMaxValue));
        values_.layer = static_cast<uint8_t>(nextFreeLayer_);
        return;
    }
}

bool Run::SkipToCodeZero() {
    while (ReadGroupOrFail()) {
        if (group_.code == 0) return true;
    }
    return false;
}

// Up to the group with the value, which may be the one in hand.
bool Run::SkipToValue(std::string_view value) {
    if (group_.value == value) return true;
    while (ReadGroupOrFail()) {
        if (group_.value == value) return true;
    }
    return false;
}

// The run --------------------------------------------------------------------------------------

std::string Run::Import() {
    for (int32_t n = kFirstStoreLine; n <= store::kLastLayerName; ++n) storeLines_.push_back(services_.StoreLine(n));
    CommitPendingDeletes(c_);
    c_.drawing.walkPosition = c_.drawing.head;
    c_.variables.SetByte(kInsertOverflowSwitch, 0);
    while (Pass()) {
    }
    c_.variables.SetByte(kDxfAskDuplicates, 1);
    c_.undo.SetUndoOperation(kUndoDxfIn);
    if (lastLogged_ > 0) log_ += "EOF";
    return log_;
}

// One pass over the file; true when another pass must resolve blocks that use blocks defined
// after them.
bool Run::Pass() {
    lines_.Rewind();
    lineCount_ = blocksDefined_ = blocksDropped_ = 0;
    layerTableMode_ = false;
    const int32_t options = c_.variables.Integer(kDxfImportOptions);
    while (ReadGroupOrFail()) {
        if (group_.value == "EOF") return false;
        if (group_.code != 2) continue;
        const bool entities = group_.value == "ENTITIES" || (group_.value == "BLOCKS" && (options & option::kBlocks));
        if (group_.value == "LAYER" && (options & option::kLayerTable) && firstPass_) {
            if (!ReadLayerTable()) return false;
        } else if (entities) {
            if (!SkipToCodeZero() || !EntityLoop()) return false;
            if (blocksDefined_ > 0 && blocksDropped_ > 0) {
                firstPass_ = false;
                return true;
            }
        }
    }
    return false;
}

bool Run::ReadLayerTable() {
    layerTableMode_ = true;
    bool read = false;
    while ((read = ReadGroupOrFail())) {
        if (group_.code == 0 && group_.value == "ENDTAB") break;
    }
    layerTableMode_ = false;
    if (read) services_.RefreshStatusPanel();
    return read;
}

// The items of a BLOCKS or ENTITIES section up to its ENDSEC; false when the run ended.
bool Run::EntityLoop() {
    bool endSection = false;
    while (!endSection) {
        if (!Dispatch(endSection)) return false;
    }
    return true;
}

void Run::ResetEntityValues() {
    values_ = {};
    values_.font = static_cast<uint8_t>(CurrentProperties(c_.variables).Get(CurrentProperties::Font));
}

// The code-0 value in hand is taken up by its handler, which returns with the next code-0 group
// in hand; false when the run ended.
bool Run::Dispatch(bool& endSection) {
    using Handler = bool (Run::*)(std::string_view);
    struct Entry {
        std::string_view keyword;
        Handler handler;
    };
    static constexpr Entry kTable[] = {
        {"LINE", &Run::LineOrPoint},        {"3DLINE", &Run::LineOrPoint},   {"POINT", &Run::LineOrPoint},
        {"SOLID", &Run::SolidOrFace},       {"TRACE", &Run::SolidOrFace},    {"3DFACE", &Run::SolidOrFace},
        {"POLYLINE", &Run::PolylineEntry},  {"LWPOLYLINE", &Run::LightweightEntry},
        {"ARC", &Run::ArcCircleEllipse},    {"CIRCLE", &Run::ArcCircleEllipse}, {"ELLIPSE", &Run::ArcCircleEllipse},
        {"ATTDEF", &Run::TextKinds},        {"ATTRIB", &Run::TextKinds},     {"MTEXT", &Run::TextKinds},
        {"TEXT", &Run::TextKinds},          {"DIMENSION", &Run::Insert},     {"INSERT", &Run::Insert},
        {"SHAPE", &Run::Insert},            {"SEQEND", &Run::SequenceEndEntry}, {"BLOCK", &Run::BlockEntry},
        {"ENDBLK", &Run::EndBlockEntry},
    };
    if (ended_) return false;
    if (group_.code != 0 && !SkipToCodeZero()) return false;
    ResetEntityValues();
    const std::string keyword = group_.value;
    keyword_ = keyword;
    if (keyword == "ENDSEC") {
        endSection = true;
        return true;
    }
    for (const Entry& entry : kTable) {
        if (entry.keyword == keyword) return (this->*entry.handler)(keyword) && !ended_;
    }
    Log(keyword);
    return SkipToCodeZero();
}

void Run::Log(std::string_view value) {
    if (lineCount_ <= lastLogged_) return;
    if (lastLogged_ == 0) log_ += fileName_ + "\r\n";
    log_ += std::to_string(lineCount_) + ": " + std::string(value) + "\r\n";
    lastLogged_ = lineCount_;
}

// Blocks and inserts -------------------------------------------------------------------------------

bool Run::BlockEntry(std::string_view) { return BeginBlock(); }
bool Run::EndBlockEntry(std::string_view) { return EndBlock(); }
bool Run::SequenceEndEntry(std::string_view) { return SequenceEnd(); }

bool Run::BeginBlock() {
    std::string name;
    Point base{0, 0};
    while (ReadGroupOrFail() && group_.code != 0) {
        if (group_.code == 2) name = group_.value;
        if (group_.code == 10) base.x = group_.real;
        if (group_.code == 20) base.y = group_.real;
    }
    if (ended_) return false;
    if (name.empty() || FindBlockDef(c_.drawing, name) != 0) {
        if (!name.empty() && firstPass_ && c_.variables.Byte(kDxfAskDuplicates) != 0 &&
            !services_.AskQuestion(kMessageDuplicateBlock, name, false))
            c_.variables.SetByte(kDxfAskDuplicates, 0);
        return SkipToValue("ENDBLK") && SkipToCodeZero();
    }
    inBlock_ = true;
    blockName_ = name;
    blockBase_ = base;
    blockAttributes_.clear();
    blockMembers_.clear();
    return true;
}

// The block joins the definition list whole: its attribute definitions first in file order, then
// its other members newest first.
bool Run::EndBlock() {
    if (inBlock_) {
        inBlock_ = false;
        const BlockHandle block = AddBlockDef(c_.drawing, blockName_, blockBase_);
        if (block == 0) {
            c_.drawing.memoryError = ended_ = true;
            return false;
        }
        BlockAppender into(c_.drawing, block);
        for (EntityRecord& record : blockAttributes_) into.Append(std::move(record));
        for (auto it = blockMembers_.rbegin(); it != blockMembers_.rend(); ++it) into.Append(std::move(*it));
        blockAttributes_.clear();
        blockMembers_.clear();
        ++blocksDefined_;
        if (c_.drawing.memoryError) {
            ended_ = true;
            return false;
        }
    }
    return SkipToCodeZero();
}

bool Run::Insert(std::string_view keyword) {
    const bool dimension = keyword == "DIMENSION";
    std::string name;
    Point at{0, 0};
    double xScale = 1, yScale = 1, rotation = 0;
    bool attributesFollow = false;
    while (ReadGroupOrFail() && group_.code != 0) {
        switch (group_.code) {
            case 2: name = group_.value; break;
            case 10: if (!dimension) at.x = group_.real; break;
            case 20: if (!dimension) at.y = group_.real; break;
            case 12: if (dimension) at.x = group_.real; break;
            case 22: if (dimension) at.y = group_.real; break;
            case 41: xScale = group_.real; break;
            case 42: yScale = group_.real; break;
            case 50: if (!dimension) rotation = group_.real * 0.017453292519943295; break;
            case 66: attributesFollow = group_.integer != 0; break;
        }
    }
    if (ended_) return false;
    const BlockHandle block = name.empty() ? 0 : FindBlockDef(c_.drawing, name);
    if (block == 0) {
        if (inBlock_) {
            // The block needs one defined later in the file: it is read again in another pass.
            ++blocksDropped_;
            inBlock_ = false;
            blockAttributes_.clear();
            blockMembers_.clear();
            return SkipToValue("ENDBLK") && SkipToCodeZero();
        }
        if (askMissing_ && !services_.AskQuestion(kMessageMissingBlock, name, true)) askMissing_ = false;
        return true;
    }
    pending_ = Pending{};
    pending_.block = block;
    pending_.xScale = xScale;
    pending_.yScale = yScale;
    pending_.rotation = rotation;
    pending_.at = at;
    pending_.layer = values_.layer;
    pending_.colour = values_.colour;
    const std::vector<EntityHandle> attributes = LeadingAttributes(c_.drawing, block);
    if (attributes.empty()) {
        AddPendingInsert();
        return !ended_;
    }
    pending_.count = static_cast<int>(attributes.size());
    for (int i = 1; i <= pending_.count; ++i) {
        // Without attributes of its own the insert takes the definitions' default values at once.
        services_.SetStoreLine(i, attributesFollow ? std::string() : UnpackAttribute(c_.drawing[attributes[static_cast<size_t>(i - 1)]]).defaultValue);
    }
    if (!attributesFollow) AddPendingInsert();
    return !ended_;
}

bool Run::SequenceEnd() {
    if (pending_.count > 0) AddPendingInsert();
    return !ended_ && SkipToCodeZero();
}

bool Run::MatchAttribute(std::string_view tag, std::string_view value, Point position) {
    if (pending_.count == 0) return false;
    const std::vector<EntityHandle> attributes = LeadingAttributes(c_.drawing, pending_.block);
    for (size_t i = 0; i < attributes.size() && i < static_cast<size_t>(pending_.count); ++i) {
        const AttributeStrings definition = UnpackAttribute(c_.drawing[attributes[i]]);
        if (definition.tag != tag) continue;
        if (definition.flags & 0x7F) services_.SetStoreLine(static_cast<int32_t>(i + 1), value.substr(0, kMaxValue));
        pending_.positions[i] = position;
        pending_.placed[i] = true;
        return true;
    }
    return false;
}

// The pending insert with its attribute values (store lines 1..count, as many as fit 256 bytes)
// at the places its ATTRIBs gave, or where the definitions put them.
void Run::AddPendingInsert() {
    std::string values;
    int count = 0;
    for (; count < pending_.count; ++count) {
        const std::string value = services_.StoreLine(count + 1).substr(0, 255);
        if (values.size() + value.size() + 1 > kMaxInsertValues) {
            c_.variables.SetByte(kInsertOverflowSwitch, 1);
            break;
        }
        values += static_cast<char>(value.size());
        values += value;
    }
    values_.layer = pending_.layer;
    values_.colour = pending_.colour;
    pending_.count = 0;
    AddInsertRecord(pending_.block, count, values);
}

void Run::AddInsertRecord(BlockHandle block, int count, std::string_view values) {
    const BlockDef& definition = c_.drawing.Block(block);
    const std::vector<EntityHandle> attributes = LeadingAttributes(c_.drawing, block);
    EntityRecord record(EntityKind::BlockInsert, kAttributePositions + 16 * static_cast<size_t>(count) + values.size());
    if (!record) {
        c_.drawing.memoryError = ended_ = true;
        return;
    }
    record.SetDouble(kXScale, pending_.xScale);
    record.SetDouble(kYScale, pending_.yScale);
    record.SetDouble(kRotation, pending_.rotation);
    record.Store<uint32_t>(kBlock, block);
    record.SetByte(kAttributeCount, static_cast<uint8_t>(count));
    record.SetDouble(kInsertX, pending_.at.x);
    record.SetDouble(kInsertY, pending_.at.y);
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        Point place = pending_.positions[i];
        if (!pending_.placed[i]) {
            // Where a typed insert puts the definition's text: its point turned and scaled with
            // the block.
            const EntityRecord& member = c_.drawing[attributes[i]];
            const double dx = (member.Double(kTextX) - definition.base.x) * pending_.xScale;
            const double dy = (member.Double(kTextY) - definition.base.y) * pending_.yScale;
            const double angle = DirectionAngle(dx, dy) + pending_.rotation;
            const double r = std::hypot(dx, dy);
            place = {pending_.at.x + r * std::cos(angle), pending_.at.y + r * std::sin(angle)};
        }
        record.SetDouble(kAttributePositions + 16 * i, place.x);
        record.SetDouble(kAttributePositions + 16 * i + 8, place.y);
    }
    size_t offset = kAttributePositions + 16 * static_cast<size_t>(count);
    for (char ch : values) record.SetByte(offset++, static_cast<uint8_t>(ch));
    AddEntity(std::move(record));
}

// Adding ---------------------------------------------------------------------------------------

bool Run::AddEntity(EntityRecord record) {
    if (!record) {
        c_.drawing.memoryError = ended_ = true;
        return false;
    }
    if (!GeometryWithin(record, kLargestImported)) {
        ++refused_;
        Log(keyword_ + " > 1E15");
        return true;
    }
    record.SetByte(kLayer, values_.layer);
    record.SetByte(kColour, values_.colour);
    record.SetByte(kWidth, 1);
    if (inBlock_) {
        auto& list = record.Kind() == EntityKind::AttributeDefinition ? blockAttributes_ : blockMembers_;
        list.push_back(std::move(record));
        return true;
    }
    const EntityHandle entity = PushEntity(c_.drawing, std::move(record));
    if (entity == 0) {
        ended_ = true;
        return false;
    }
    c_.draw.DrawEntity(c_.drawing, c_.drawing[entity], 0);
    return true;
}

}  // namespace dxf

std::string ImportDxfBytes(AdderContext& context, DxfServices& services, std::span<const uint8_t> file,
                           std::string_view fileName) {
    dxf::LineSource lines(file);
    dxf::Run run(context, services, lines, fileName);
    std::string log = run.Import();
    if (run.LeftOut()) services.ShowError(dxf::kMessageLeftOut, "DXFIN.LOG");
    return log;
}

int32_t ImportDxf(AdderContext& context, DxfServices& services, std::string_view fileName) {
    context.variables.SetInteger(dxf::kStatusWord, dxf::kStatusStarting);
    const std::string name = CompleteFileName(".DXF", fileName, context.programFolder);
    if (name.empty()) return dxf::kStatusStarting;
    FileHandle file = OpenForReading(name);
    if (!file) {
        const int32_t status = IoResultOfOpen(GetLastError());
        context.variables.SetInteger(dxf::kStatusWord, status);
        return status;
    }
    dxf::LineSource lines(file.get());
    dxf::Run run(context, services, lines, name);
    const std::string log = run.Import();
    const std::string written = WriteImportLog("DXFIN.LOG", name, context.programFolder, log);
    // The message names the log where it was written, in the form every message names files in.
    // A log that could be written nowhere is named by its name alone.
    if (run.LeftOut()) {
        services.ShowError(dxf::kMessageLeftOut, written.empty() ? std::string("DXFIN.LOG") : ShownFileName(written));
    }
    context.variables.SetInteger(dxf::kStatusWord, 0);
    return 0;
}

}  // namespace linework
