/*
 * Reads a drawing file into the drawing, or draws it through a reference, one load at a time.
 * LoadDrawing reads the whole file. It either hands the bytes to LoadDrawingBytes or, for a
 * reference, parses them once into a cached ParsedReference and draws the parsed entities as the
 * reference places them. A Load walks the file in a fixed order: signature, three header blocks,
 * level flag, five setting blocks, block section, then entity section. stop_ makes every later
 * stage do nothing once one fails. Each record passes through the work_ buffer, where ReadRecord
 * rebuilds it and CheckRecord repairs or drops it; Close then sets status, switches and undo.
 */
#include "files/drawing_file_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "drawing/block_definitions.h"
#include "drawing/deletion_and_undo.h"
#include "drawing/entity_geometry.h"
#include "drawing/entity_transforms.h"
#include "drawing/entity_views.h"
#include "drawing/file_names.h"
#include "drawing/pcx_row_index.h"
#include "drawing/text_helpers.h"
#include "files/older_records.h"
#include "files/whole_file.h"
#include "winplat/files.h"
#include "winplat/base.h"
#include "winplat/byte_reader.h"
#include "winplat/refusal.h"

namespace linework {
namespace {

using namespace entity_field;
namespace df = drawing_file;

constexpr winplat::Refuser refuse("linework: drawing file");

constexpr int32_t kStatusWord = 8;              // integer
constexpr int32_t kLevelOptions = 312;          // integer: 0x1000 file carries levels, 0x800 keep them
constexpr int32_t kTakeSettingsSwitch = 8;      // byte
constexpr int32_t kNoInUseMarkSwitch = 7;       // byte
constexpr int32_t kBlocksAddedSwitch = 4;       // byte
constexpr int32_t kDrawingLoadedSwitch = 44;    // byte
constexpr int32_t kFirstHeaderDouble = 16;
constexpr uint32_t kFileHasLevels = 0x1000;
constexpr uint32_t kKeepFileLevels = 0x800;
constexpr size_t kMaxDrawingName = 127;

// FormatError and OutOfMemory both end the load, but only a format error shows the damaged-file
// message and sets status 100.
enum class Stop { None, FormatError, OutOfMemory };

// Scales, turns and moves a copy as an insert's entities are (sizes, angles, mirroring and nested
// placings with the points), and gives it the reference's layer where it lies on layer 0, and the
// reference's colour, width and highlight where those are set.
void TransformThroughReference(EntityRecord& copy, const EntityRecord& reference) {
    const ReferenceView placing(reference);
    const TransformSwitches switches;
    // Scaling and turning act about the origin before the move, so the insertion point itself is
    // neither scaled nor turned.
    ScaleEntity(copy, 0, 0, {0, 0}, placing.XScale(), placing.YScale(), switches);
    RotateEntity(copy, {0, 0}, placing.Rotation(), switches);
    MoveEntity(copy, placing.Insertion().x, placing.Insertion().y);
    // Only the reference's lowest flag bit is added; the copy's own bits are kept.
    copy.SetByte(kKindAndFlags, static_cast<uint8_t>(copy.KindAndFlags() | (reference.KindAndFlags() & 1)));
    // Layer 0 members take the reference's layer; members on other layers keep their own.
    if (copy.Layer() == 0) copy.SetByte(kLayer, reference.Layer());
    if (reference.Colour() != 0) copy.SetByte(kColour, reference.Colour());
    if (reference.Width() != 0) copy.SetByte(kWidth, reference.Width());
}

// One load: the file's bytes, where the reading stands, and what the load has added.
class Load {
public:
    Load(DrawingFileContext& context, const LoadRequest& request, std::span<const uint8_t> file,
         const std::string& fileName)
        : c_(context), request_(request), file_(file), reader_(file), fileName_(fileName) {}

    // Returns the status word that Close leaves, or 99 for an unknown signature.
    int32_t Run();

private:
    // Run calls these in the order listed. Each one after the signature checks stop_ first, so a
    // failure anywhere leaves the later sections unread.
    bool ReadSignature();
    void ReadHeaderBlocks();
    void ReadSettingBlocks();
    void AfterSettings();
    void ReadBlockSection();
    void ReadEntitySection();
    void Close();

    // A length word; false at the end of the file, and a format error when the file ends inside it.
    bool ReadLength(int16_t& length);
    // A length word the layout requires: the end of the file there is a format error naming 'what'.
    bool ReadRequiredLength(int16_t& length, std::string_view what);
    // The 'length' bytes a positive length word announces; a format error naming 'what' when they
    // run past the end of the file.
    std::span<const uint8_t> ReadCounted(int16_t length, std::string_view what);
    // The record of 'length' stored bytes into the work record; its memory size, 0 on a format
    // error (stop_ says so).
    size_t ReadRecord(int16_t length, bool inBlock);
    // Check and fix; false when the record is dropped (stop_ set when the load must stop).
    bool CheckRecord(size_t& size, bool inBlock);
    bool ResolveInsertName(bool inBlock);
    bool LocateNamedFile(size_t& size, size_t nameOffset);
    void Keep(std::span<const uint8_t> record);
    void DrawThroughReference(std::span<const uint8_t> record);
    BlockHandle ReadBlockHeader(int16_t length);
    void LinkBlock(BlockHandle block);
    void DropUnusedBlocks();
    // Every stage after the failing one tests stop_, so setting it here is what ends the load;
    // Close reads c_.fault to name the cause.
    void FormatError(std::string_view why, LoadFault fault = LoadFault::Damaged) {
        refuse.log(why);
        stop_ = Stop::FormatError;
        c_.fault = fault;
    }
    void CutShort(std::string_view why) { FormatError(why, LoadFault::CutShort); }
    LoadFault SignatureFault() const;

    DrawingFileContext& c_;
    const LoadRequest& request_;
    std::span<const uint8_t> file_;
    winplat::ByteReader reader_;
    std::string fileName_;
    // Holds one record at a time; every record, whether kept, appended to a block or drawn, is
    // copied from here before the next one is read.
    std::array<uint8_t, df::kWorkRecordSize> work_{};
    // Set by the older signature; it changes the record, block-header and insert-name layouts and
    // which setting blocks are taken.
    bool older_ = false;
    // The file stores a 4-byte level with every entity-section record; block members never carry
    // one.
    bool levels_ = false;
    bool keepLevels_ = false;
    // Settings are taken only by a plain load of a whole drawing with the take-settings switch
    // set.
    bool takeSettings_ = false;
    bool markInUse_ = false;
    // Taken before anything is read, so Close can tell an opened drawing from one loaded into
    // existing work.
    bool wasEmpty_ = false;
    Stop stop_ = Stop::None;
    std::vector<BlockHandle> added_;  // blocks this load added, in file order
    // The block a block-only load asked for, once it has been read; 0 until then.
    BlockHandle asked_ = 0;
    BlockHandle reading_ = 0;  // the block whose members are being read
    // Every record this load keeps is linked in front of this entity.
    EntityHandle oldHead_ = 0;  // the first entity before the load
    EntityHandle lastLoaded_ = 0;
    // The folder of the last found replacement file; later missing files of the same load are
    // looked for there first.
    std::string relocatedFolder_;
};

bool Load::ReadLength(int16_t& length) {
    // A clean end of the file returns false without an error; only a partial length word is a cut.
    if (reader_.ok() && reader_.remaining() == 0) return false;
    length = reader_.i16();
    if (reader_.ok()) return true;
    CutShort("the file ends inside a length word");
    return false;
}

bool Load::ReadRequiredLength(int16_t& length, std::string_view what) {
    if (ReadLength(length)) return true;
    // ReadLength has already reported a partial word, so the cut is reported only for a clean end.
    if (stop_ == Stop::None) CutShort("the file ends where the length of " + std::string(what) + " is due");
    return false;
}

std::span<const uint8_t> Load::ReadCounted(int16_t length, std::string_view what) {
    // Zero and negative lengths read nothing and give an empty span.
    if (length <= 0) return {};
    auto bytes = reader_.view(static_cast<size_t>(length));
    if (!reader_.ok()) CutShort(std::string(what) + " runs past the end of the file");
    return bytes;
}

bool Load::ReadSignature() {
    // A file shorter than 22 bytes makes the reader fail, so both comparisons are guarded by ok().
    auto signature = reader_.view(df::kSignatureSize);
    std::string_view text(reinterpret_cast<const char*>(signature.data()), signature.size());
    if (reader_.ok() && text == df::kCurrentSignature) return true;
    if (reader_.ok() && text == df::kOlderSignature) {
        older_ = true;
        return true;
    }
    return false;
}

// An empty file, one that stops inside a signature, or one that begins with something else.
LoadFault Load::SignatureFault() const {
    if (file_.empty()) return LoadFault::Empty;
    // A 10-byte file that matches the first 10 bytes of either signature is cut short; 10 bytes of
    // anything else, or 22 or more bytes with a wrong signature, are not a drawing.
    const std::string_view start(reinterpret_cast<const char*>(file_.data()), file_.size());
    const bool cut = file_.size() < df::kSignatureSize &&
                     (df::kCurrentSignature.starts_with(start) || df::kOlderSignature.starts_with(start));
    return cut ? LoadFault::CutShort : LoadFault::NotADrawing;
}

void Load::ReadHeaderBlocks() {
    // Blocks 1 and 2 are only skipped. Block 3 is used only when drawing through a reference.
    for (int block = 1; block <= 3; ++block) {
        int16_t length = 0;
        if (!ReadRequiredLength(length, "a header block")) return;
        auto bytes = ReadCounted(length, "a header block");
        if (stop_ != Stop::None) return;
        if (block == 3 && request_.reference) {
            // Cut to the doubles from 16 to the end of the array.
            size_t room = 8 * static_cast<size_t>(SystemVariableImage::kDoubleCount - kFirstHeaderDouble);
            // Bytes beyond the doubles from 16 to the end of the array are left out.
            size_t count = std::min(bytes.size(), room);
            std::copy_n(bytes.begin(), count,
                        c_.variables.Bytes().begin() + SystemVariableImage::kDoubleOffset + 8 * kFirstHeaderDouble);
        }
    }
}

void Load::ReadSettingBlocks() {
    struct Slot {
        size_t size;
        bool olderToo;
        std::span<uint8_t> target;
    };
    // The scale ranges are read into this buffer and then loaded, not copied into place.
    std::array<uint8_t, df::kScaleRangesSize> ranges{};
    Slot slots[] = {
        {df::kS1Size, false, c_.variables.BlockBytes(SystemVariableImage::kS1)},
        {df::kS2Size, false, c_.variables.BlockBytes(SystemVariableImage::kS2)},
        {df::kS3Size, false, c_.variables.BlockBytes(SystemVariableImage::kS3)},
        {df::kEndSymbolTableSize, true, c_.tables.endSymbols},
        {df::kScaleRangesSize, true, ranges},
    };
    for (size_t i = 0; i < std::size(slots); ++i) {
        const Slot& slot = slots[i];
        int16_t length = 0;
        if (!ReadRequiredLength(length, "a setting block")) return;
        auto bytes = ReadCounted(length, "a setting block");
        if (stop_ != Stop::None) return;
        // An older file's S1 to S3 are always skipped; S4 and S5 are taken from both kinds. A
        // block whose length differs from its slot's is skipped whole.
        bool take = takeSettings_ && (slot.olderToo || !older_) && bytes.size() == slot.size;
        if (!take) continue;
        std::copy(bytes.begin(), bytes.end(), slot.target.begin());
        // Slot 4 is the scale-range block, whose bytes are only in the local buffer until this
        // call.
        if (i == 4) c_.tables.scaleRanges.Load(ranges);
    }
}

void Load::AfterSettings() {
    LayerTable layers(c_.variables);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        uint32_t word = layers.Word(static_cast<uint8_t>(layer));
        // A layer word with bits 16, 17 and 18 all set loses bits 17 and 18: 0x00070000 becomes
        // 0x00010000.
        if (((word >> 16) & 7) == 7) layers.SetWord(static_cast<uint8_t>(layer), word & ~0x60000u);
    }
    // The in-use mark of the drawing being replaced is cleared; loading the same name again keeps
    // it.
    if (c_.inUse && fileName_ != c_.currentDrawing) c_.inUse->Clear(c_.currentDrawing);
    c_.currentDrawing = fileName_.substr(0, kMaxDrawingName);
    // Cleared so that a later load takes settings only if the switch is set again.
    c_.variables.SetByte(kTakeSettingsSwitch, 0);
    if (!older_) c_.messages.SettingsTaken();
}

BlockHandle Load::ReadBlockHeader(int16_t length) {
    // A header's length is negative and its size is the magnitude; widening first makes -32768
    // give 32768.
    auto bytes = reader_.view(static_cast<size_t>(-static_cast<int32_t>(length)));
    if (!reader_.ok()) {
        CutShort("a block header runs past the end of the file");
        return 0;
    }
    winplat::ByteReader header(bytes);
    std::string name;
    Point base;
    if (older_) {
        size_t k = header.u8();
        auto chars = header.view(k);
        name.assign(reinterpret_cast<const char*>(chars.data()), chars.size());
        if (k < df::kOlderBlockNameRoom) header.skip(df::kOlderBlockNameRoom - k);
        // Each double is stored as two little-endian 32-bit words, the low word first.
        base.x = std::bit_cast<double>(static_cast<uint64_t>(header.u32()) | static_cast<uint64_t>(header.u32()) << 32);
        base.y = std::bit_cast<double>(static_cast<uint64_t>(header.u32()) | static_cast<uint64_t>(header.u32()) << 32);
    } else {
        base.x = std::bit_cast<double>(static_cast<uint64_t>(header.u32()) | static_cast<uint64_t>(header.u32()) << 32);
        base.y = std::bit_cast<double>(static_cast<uint64_t>(header.u32()) | static_cast<uint64_t>(header.u32()) << 32);
        auto chars = header.view(header.u8());
        name.assign(reinterpret_cast<const char*>(chars.data()), chars.size());
    }
    // One check after every field: any read past the header's end leaves the header reader failed.
    if (!header.ok()) {
        FormatError("a block header is shorter than its name and base point");
        return 0;
    }
    // Only a reference load may add a name that already exists.
    bool duplicate = !request_.reference && FindBlockDef(c_.drawing, name) != 0;
    if (duplicate) {
        if (c_.warnDuplicateBlocks) c_.messages.ShowInfo(df::kMessageDuplicateBlock, name);
        return 0;  // its records are read and dropped
    }
    BlockHandle block = AddBlockDef(c_.drawing, std::move(name), base);
    LinkBlock(block);
    return block;
}

// AddBlockDef put the block at the head; file order wants it after the blocks this load added.
void Load::LinkBlock(BlockHandle block) {
    // With blocks A then B added, the head is B, then becomes A; B goes after A, so A comes before
    // B, ahead of the older blocks. The first block added stays at the head.
    if (!added_.empty()) {
        Drawing& d = c_.drawing;
        d.blockHead = d.Block(block).next;
        BlockDef& previous = d.Block(added_.back());
        d.Block(block).next = previous.next;
        previous.next = block;
    }
    added_.push_back(block);
}

size_t Load::ReadRecord(int16_t length, bool inBlock) {
    // Callers pass only positive lengths.
    auto stored = reader_.view(static_cast<size_t>(length));
    if (!reader_.ok()) {
        CutShort("a record runs past the end of the file");
        return 0;
    }
    if (older_) {
        float level = 0;
        std::span<const uint8_t> rest = stored;
        if (levels_ && !inBlock) {
            // The comma operator logs the error and returns size 0.
            if (rest.size() < 4) return FormatError("an older record is shorter than its level"), 0;
            std::memcpy(&level, rest.data(), 4);
            rest = rest.subspan(4);
        }
        size_t size = TranslateOlderRecord(rest, level, inBlock, c_.variables, work_);
        if (size == 0) FormatError("an older record of an unknown kind or too large");
        return size;
    }
    // The first bytes of the work record are not stored and are zeroed: 4 when the record carries
    // a level, else 8. A 100-byte stored record becomes 104 or 108 bytes.
    const size_t headLacked = levels_ && !inBlock ? 4 : 8;
    const size_t size = stored.size() + headLacked;
    if (size > df::kWorkRecordSize) return FormatError("a record larger than 4116 bytes"), 0;
    std::fill_n(work_.begin(), headLacked, 0);
    std::copy(stored.begin(), stored.end(), work_.begin() + static_cast<ptrdiff_t>(headLacked));
    return size;
}

bool Load::ResolveInsertName(bool inBlock) {
    // The name follows the record in the file, so it is read from the file reader, not from work_.
    std::string name;
    if (older_) {
        auto fixed = reader_.view(df::kOlderInsertNameSize);
        if (!reader_.ok()) return CutShort("an insert's block name runs past the end of the file"), false;
        // The length byte is clamped to 8, the room the fixed 9-byte field leaves.
        size_t length = std::min<size_t>(fixed[0], df::kOlderInsertNameSize - 1);
        name.assign(reinterpret_cast<const char*>(fixed.data() + 1), length);
    } else {
        // With no byte left the length is 0 and the name is empty.
        size_t length = reader_.has(1) ? reader_.u8() : 0;
        auto chars = reader_.view(length);
        if (!reader_.ok()) return CutShort("an insert's block name runs past the end of the file"), false;
        name.assign(reinterpret_cast<const char*>(chars.data()), chars.size());
    }
    BlockHandle block = FindBlockDef(c_.drawing, name);
    // An unknown name shows an error and drops the insert only; the load goes on.
    if (block == 0) {
        c_.messages.ShowError(df::kMessageUnknownBlock, name);
        return false;
    }
    // A member inserting the block being read, or one that inserts it, would make the block
    // contain itself: the insert is dropped.
    if (inBlock && reading_ != 0 && BlockUsesBlock(c_.drawing, c_.drawing.Block(reading_).name, block)) {
        refuse.log("a block inserts itself");
        return false;
    }
    // The block's 4-byte handle replaces the name at kBlock, so a kept insert refers to the block
    // by handle.
    std::memcpy(work_.data() + kBlock, &block, 4);
    return true;
}

// GetFileAttributesA succeeds for folders too, so an existing folder of that name counts.
bool FileExists(const std::string& name) { return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The name stored at 'nameOffset' must name a file that is there; a relative name means a file in
// the program folder, as every file name of the program does, and stays relative so the drawing
// keeps its pictures and references wherever it moves. A missing one is looked for in the folder
// of an earlier answer, then asked for. A new name replaces the stored one.
bool Load::LocateNamedFile(size_t& size, size_t nameOffset) {
    // The name is length-prefixed: one length byte at nameOffset, then the characters.
    std::string name(reinterpret_cast<const char*>(work_.data() + nameOffset + 1), work_[nameOffset]);
    std::string found = name;
    if (!FileExists(CompleteFileName({}, name, c_.programFolder))) {
        // The stored name without its leading folder part, to be joined to an earlier answer's
        // folder.
        std::string bare = name.substr(GetFileNamePart(true, name).size());
        found = relocatedFolder_.empty() ? std::string() : relocatedFolder_ + bare;
        if (found.empty() || !FileExists(found)) {
            std::string title = c_.messages.MessageText(df::kMessageLocateFile);
            // With no message text no question is asked and the record is dropped.
            if (title.empty()) return false;
            title += name;
            c_.messages.ShowPrompt(title);
            found = c_.relocator.AskForFile(title, GetFileNamePart(false, name));
            // An empty answer drops the record.
            if (found.empty()) return false;
        }
        relocatedFolder_ = GetFileNamePart(true, found);
    }
    if (found != name) {
        // A new name must fit its length byte and the work record; otherwise the record is
        // dropped.
        if (found.size() > 255 || nameOffset + 1 + found.size() > df::kWorkRecordSize) return false;
        work_[nameOffset] = static_cast<uint8_t>(found.size());
        std::memcpy(work_.data() + nameOffset + 1, found.data(), found.size());
        // The record's size is reset to end right after the new name.
        size = nameOffset + 1 + found.size();
    }
    return true;
}

bool Load::CheckRecord(size_t& size, bool inBlock) {
    std::span<uint8_t> record(work_.data(), size);
    // The size the contents imply must equal the bytes read; otherwise the load stops with a
    // format error.
    if (EntityRecordSize(record) != size) return FormatError("a record's size does not match its contents"), false;
    uint8_t kind = work_[kKindAndFlags] & 0xF0;
    switch (kind) {
        case 0x10:
            // When kLastVertex is nonzero and the style's three low bits are all set, bits 1 and 2
            // are cleared: 0x07 becomes 0x01.
            if (work_[kLastVertex] != 0 && (work_[kStyle] & 7) == 7) work_[kStyle] &= ~0x06;
            break;
        case 0x20:
            // An arc line type above 6 becomes 1.
            if (work_[kArcLineType] > 6) work_[kArcLineType] = 1;
            break;
        // Records of this kind are dropped without an error.
        case 0x70: return false;
        case 0xA0:
            if (!ResolveInsertName(inBlock)) return false;
            break;
        case 0xE0:
        case 0xF0: {
            // Named files are located only for entity-section records of a load that keeps them.
            if (inBlock || request_.reference) break;
            if (!LocateNamedFile(size, kind == 0xE0 ? kReferenceName : kImageName)) return false;
            break;
        }
        default: break;
    }
    // The two low flag bits are cleared on every record that passes.
    work_[kKindAndFlags] &= ~0x03;
    return true;
}

// Links the record into the drawing list behind those this load linked before, all ahead of the
// entity that was first before the load.
void Load::Keep(std::span<const uint8_t> record) {
    Drawing& d = c_.drawing;
    EntityHandle entity = d.entities.AddBytes(record);
    // A failed add sets the drawing's memory error and ends the load.
    if (entity == 0) {
        d.memoryError = true;
        stop_ = Stop::OutOfMemory;
        return;
    }
    EntityRecord& kept = d[entity];
    if (!keepLevels_) kept.Store<float>(kLevel, static_cast<float>(DefaultEntityLevel()));
    if (kept.Kind() == EntityKind::RasterImage) {
        uint16_t flags = kept.Load<uint16_t>(kImageFlags);
        // The row-table word read from the file is zeroed before the picture is read; a table is
        // attached only when rows were read.
        kept.Store<uint32_t>(kRowTable, 0);
        PcxImageInfo info = ReadPcxImage(CompleteFileName({}, kept.ShortString(kImageName), c_.programFolder), false,
                                         flags);
        kept.Store<uint16_t>(kImageFlags, info.flags);
        if (info.rows) {
            kept.Store<int16_t>(kLastColumn, info.lastColumn);
            kept.Store<int16_t>(kLastRow, info.lastRow);
            AttachRowTable(d, kept, std::move(*info.rows));
        }
    }
    // Each kept record points at the old head. With an old list X then Y and loaded A then B, the
    // list becomes A, B, X, Y.
    kept.SetNext(oldHead_);
    if (lastLoaded_ == 0) {
        d.head = entity;
    } else {
        d[lastLoaded_].SetNext(entity);
    }
    lastLoaded_ = entity;
    // References are flagged for the caller and not drawn here.
    if (kept.Kind() == EntityKind::DrawingReference) {
        c_.holdsReferences = true;
    } else {
        c_.draw.DrawEntity(d, kept, request_.drawMode);
    }
}

void Load::ReadBlockSection() {
    // The section ends with a length of 0: a file that ends before it is cut.
    constexpr std::string_view kWhat = "the block section's next record";
    // A negative length opens a block header, positive lengths are its members, and the next
    // negative length opens another block; 0 ends the section.
    int16_t length = 0;
    if (!ReadRequiredLength(length, kWhat)) return;
    while (length < 0 && stop_ == Stop::None) {
        BlockHandle block = ReadBlockHeader(length);
        if (stop_ != Stop::None) return;
        reading_ = block;
        if (!ReadRequiredLength(length, kWhat)) return;
        std::optional<BlockAppender> into;
        // A duplicate block, returned as 0, gets no appender, so its members are read and dropped.
        if (block != 0) into.emplace(c_.drawing, block);
        while (length > 0 && stop_ == Stop::None) {
            size_t size = ReadRecord(length, true);
            // Size 0 means ReadRecord has already set stop_.
            if (size == 0) return;
            // A record dropped without a stop is skipped, and reading goes on.
            if (CheckRecord(size, true) && into) {
                if (into->Append(EntityRecord::FromBytes({work_.data(), size})) == 0) {
                    stop_ = Stop::OutOfMemory;
                    return;
                }
            }
            if (stop_ != Stop::None || !ReadRequiredLength(length, kWhat)) return;
        }
        // A block-only load stops right after the asked block; the rest of the file stays unread.
        if (block != 0 && !request_.blockName.empty() && c_.drawing.Block(block).name == request_.blockName) {
            asked_ = block;
            return;
        }
    }
}

void Load::ReadEntitySection() {
    int16_t length = 0;
    // The section ends at a clean end of the file.
    while (stop_ == Stop::None && ReadLength(length)) {
        if (length <= 0) return FormatError("a length of 0 or less inside the entity section");
        size_t size = ReadRecord(length, false);
        if (size == 0) return;
        // A dropped record is skipped; a stop set inside CheckRecord ends the loop at its next
        // test.
        if (!CheckRecord(size, false)) continue;
        std::span<const uint8_t> record(work_.data(), size);
        if (request_.reference) {
            DrawThroughReference(record);
        } else {
            Keep(record);
        }
    }
}

void Load::DrawThroughReference(std::span<const uint8_t> record) {
    // Drawing references inside a referenced drawing are not drawn.
    if ((record[kKindAndFlags] & 0xF0) == 0xE0) return;
    EntityRecord copy = EntityRecord::FromBytes(record);
    if (!copy) return;
    TransformThroughReference(copy, *request_.reference);
    c_.draw.DrawEntity(c_.drawing, copy, request_.drawMode);
}

void Load::DropUnusedBlocks() {
    for (BlockHandle block : added_) {
        bool keep = false;
        // A reference load, or a block-only load that did not find its block, keeps none of the
        // blocks it added. Otherwise it keeps the asked block and each added block for which
        // BlockUsesBlock holds with it.
        if (!request_.reference && asked_ != 0) {
            keep = block == asked_ || BlockUsesBlock(c_.drawing, c_.drawing.Block(block).name, asked_);
        }
        if (!keep) FreeBlockDef(c_.drawing, block);
    }
}

void Load::Close() {
    // The mark is made even when the load stopped.
    if (markInUse_ && c_.inUse) c_.inUse->Mark(fileName_);
    if (!request_.blockName.empty() || request_.reference) DropUnusedBlocks();
    if (stop_ == Stop::FormatError) {
        c_.messages.ShowError(df::kMessageDamaged, DescribeLoadFault(c_.messages, fileName_, c_.fault));
        c_.variables.SetInteger(kStatusWord, df::kStatusFormatError);
    } else {
        c_.variables.SetInteger(kStatusWord, 0);
    }
    // A reference load leaves the switches and undo state alone.
    if (request_.reference) return;
    c_.variables.SetByte(kDrawingLoadedSwitch, 1);
    if (!added_.empty()) c_.variables.SetByte(kBlocksAddedSwitch, 1);
    // A drawing opened whole is where the user starts: undo has nothing to take back until the
    // first change. A load into a drawing, or one that stopped, can be taken back.
    if (takeSettings_ && wasEmpty_ && stop_ == Stop::None) {
        c_.undo.StartFromBase();
    } else if (c_.drawing.head != 0) {
        c_.undo.SetUndoOperation(undo_code::kLoad);
    }
    // Blocks that came with a drawing opened whole do not count as added.
    if (takeSettings_ && wasEmpty_) c_.variables.SetByte(kBlocksAddedSwitch, 0);
}

int32_t Load::Run() {
    // A reference load or a block-only load never takes settings.
    takeSettings_ = !request_.reference && request_.blockName.empty() && c_.variables.Byte(kTakeSettingsSwitch) != 0;
    if (takeSettings_ && c_.variables.Byte(kNoInUseMarkSwitch) == 0) {
        // A file marked in use and not current gets only a notice and no new mark; the load goes
        // on.
        if (c_.inUse && c_.inUse->Marked(fileName_) && fileName_ != c_.currentDrawing) {
            c_.messages.ShowInfo(df::kMessageInUse, ShownFileName(fileName_));
        } else {
            markInUse_ = true;
        }
    }
    // A bad signature returns before Close, so no in-use mark, switch or undo state is set.
    if (!ReadSignature()) {
        c_.fault = SignatureFault();
        c_.messages.ShowError(df::kMessageDamaged, DescribeLoadFault(c_.messages, fileName_, c_.fault));
        refuse.log("not a drawing file: unknown signature");
        c_.variables.SetInteger(kStatusWord, df::kStatusUnknownSignature);
        return df::kStatusUnknownSignature;
    }
    wasEmpty_ = c_.drawing.head == 0 && c_.drawing.blockHead == 0;
    ReadHeaderBlocks();
    int16_t levelFlag = 0;
    // The level flag is a bare length word with no bytes after it; a stop already set leaves it 0.
    if (stop_ == Stop::None) ReadRequiredLength(levelFlag, "the level flag");
    levels_ = levelFlag != 0;
    uint32_t options = static_cast<uint32_t>(c_.variables.Integer(kLevelOptions));
    options = levels_ ? options | kFileHasLevels : options & ~kFileHasLevels;
    c_.variables.SetInteger(kLevelOptions, static_cast<int32_t>(options));
    // Levels read from the file are kept only when the file has them and the keep option is set.
    keepLevels_ = levels_ && (options & kKeepFileLevels) != 0;
    if (stop_ == Stop::None) ReadSettingBlocks();
    // Settings taken before a cut stay taken, so they get their follow-up all the same.
    if (takeSettings_) AfterSettings();
    // Erased entities wait in the list until deletions are committed; a load commits them first.
    if (!request_.reference) FreeErasedEntities(c_.drawing);
    // Taken after erased entities are freed, so the old head is an entity that stays.
    oldHead_ = c_.drawing.head;
    if (stop_ == Stop::None) ReadBlockSection();
    // A block-only load reads no entities.
    if (request_.blockName.empty() && stop_ == Stop::None) ReadEntitySection();
    Close();
    return c_.variables.Integer(kStatusWord);
}

// A referenced drawing's parse, from the cache when the file has not changed.
std::shared_ptr<const ParsedReference> ParseReference(DrawingFileContext& context, const std::string& name,
                                                      std::span<const uint8_t> bytes, const FileStamp& stamp) {
    // The cache is asked by name and file stamp, so a changed file is parsed again.
    if (context.references) {
        if (auto found = context.references->Find(name, stamp)) return found;
    }
    auto parsed = std::make_shared<ParsedReference>();
    // A scratch image, tables and undo keep the parse from touching the caller's settings and
    // undo; the parsed drawing lands in parsed->drawing.
    SystemVariableImage scratch;
    DrawingTables tables;
    UndoRecorder undo;
    DrawingFileContext inner{.drawing = parsed->drawing, .variables = scratch, .tables = tables, .undo = undo,
                             .programFolder = context.programFolder};
    LoadRequest plain;
    plain.fileName = name;
    parsed->status = LoadDrawingBytes(inner, plain, bytes, name);
    // The drawing list of a parse runs in file order already; header block 3 as the file has it.
    winplat::ByteReader reader(bytes);
    reader.skip(df::kSignatureSize);
    for (int block = 1; block <= 3 && reader.ok(); ++block) {
        // Fewer than two bytes left, or a length of 0 or less, gives an empty block.
        int16_t length = reader.has(2) ? reader.i16() : 0;
        if (length <= 0) continue;
        auto view = reader.view(static_cast<size_t>(length));
        if (block == 3) parsed->header3.assign(view.begin(), view.end());
    }
    if (context.references) context.references->Keep(name, stamp, parsed);
    return parsed;
}

// Draws every entity of the parse through the reference.
void DrawReference(DrawingFileContext& context, const LoadRequest& request, const ParsedReference& parsed) {
    // Header block 3 goes over the doubles from 16 on, as ReadHeaderBlocks does for a direct
    // reference load.
    size_t room = 8 * static_cast<size_t>(SystemVariableImage::kDoubleCount - kFirstHeaderDouble);
    size_t count = std::min(parsed.header3.size(), room);
    std::copy_n(parsed.header3.begin(), count,
                context.variables.Bytes().begin() + SystemVariableImage::kDoubleOffset + 8 * kFirstHeaderDouble);
    const Drawing& d = parsed.drawing;
    ForEachEntity(d, d.head, [&](EntityHandle at) {
        const EntityRecord& record = d[at];
        if (record.Kind() == EntityKind::DrawingReference) return;
        EntityRecord copy = EntityRecord::FromBytes(record.Bytes());
        if (!copy) return;
        TransformThroughReference(copy, *request.reference);
        // Copies are drawn against the parsed drawing, not the caller's.
        context.draw.DrawEntity(d, copy, request.drawMode);
    });
}

}  // namespace

std::string DescribeLoadFault(DrawingMessages& messages, std::string_view fileName, LoadFault fault) {
    std::string text = ShownFileName(fileName);
    if (fault == LoadFault::None) return text;
    // Missing gives message 150, the cause after it 151, and so on in LoadFault order.
    const int message = df::kMessageFirstLoadFault + static_cast<int>(fault) - static_cast<int>(LoadFault::Missing);
    const std::string cause = messages.MessageText(message);
    // Without message text only the shown file name is returned.
    if (!cause.empty()) text += " (" + cause + ")";
    return text;
}

// One shared instance, made on the first call.
DrawingMessages& DrawingFileContext::NoMessages() {
    static DrawingMessages none;
    return none;
}

int32_t LoadDrawingBytes(DrawingFileContext& context, const LoadRequest& request, std::span<const uint8_t> file,
                         const std::string& fileName) {
    // Status 2 and no fault stand until Run replaces them; an early return from Run leaves its own
    // status.
    context.variables.SetInteger(kStatusWord, df::kStatusLoading);
    context.fault = LoadFault::None;
    Load load(context, request, file, fileName);
    return load.Run();
}

int32_t LoadDrawing(DrawingFileContext& context, const LoadRequest& request) {
    context.variables.SetInteger(kStatusWord, df::kStatusLoading);
    context.fault = LoadFault::None;
    // The name is completed with the .LKD extension and the program folder; an empty result
    // returns status 2 and leaves the status word at 2.
    std::string name = CompleteFileName(".LKD", request.fileName, context.programFolder);
    if (name.empty()) return df::kStatusLoading;
    std::vector<uint8_t> bytes;
    FileStamp stamp;
    int32_t status = 0;
    if (!ReadWholeFile(name, bytes, status, &stamp)) {
        refuse.log("the drawing file cannot be read");
        // Only not-found codes count as missing; any other read failure is unreadable, and the
        // system error code becomes the status.
        const bool missing = status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
        context.fault = missing ? LoadFault::Missing : LoadFault::Unreadable;
        context.variables.SetInteger(kStatusWord, status);
        return status;
    }
    // A reference is parsed once per file stamp and drawn from the parse; the parse's status
    // becomes the status word.
    if (request.reference) {
        auto parsed = ParseReference(context, name, bytes, stamp);
        DrawReference(context, request, *parsed);
        context.variables.SetInteger(kStatusWord, parsed->status);
        return parsed->status;
    }
    return LoadDrawingBytes(context, request, bytes, name);
}

}  // namespace linework
