/*
 * Reads, creates and checks record files and tracks whether the file on disk still matches what is
 * in memory. Create and Open fill a Header and a VazaziIndex from the file's first bytes, and
 * readHeaders rebuilds both whenever the file is opened again. Callers bracket their work in
 * BeginAccess and EndAccess, usually through VazaziAccess. Only the outermost access compares the
 * file's stamp and reopens a file that changed. Each event that may change what is known bumps
 * generation_: an open, a close, a write through this object, or a reopen.
 */
#include "store/records/vazazi_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "store/records/vazazi_header.h"
#include "store/records/vazazi_index.h"
#include "store/strings/viewer_texts.h"
#include "winplat/base.h"
#include "winplat/byte_reader.h"
#include "winplat/refusal.h"
#include "winplat/time.h"

namespace lect32 {
namespace {

constexpr char kMagic[6] = {'V', 'A', 'Z', 'A', 'Z', 'I'};
constexpr uint16_t kFormatVersion = 4;
// The largest index an int16_t can hold, since numbered records are addressed by int16_t.
// readHeaders refuses a table 2 with more entries than this.
constexpr int kMaxNumbered = 32767;

// Table-1 slot of each record type; type 0 takes its sub-index (string-table blocks 0..127).
constexpr std::array<uint16_t, 15> kDirectory = {0,   128, 129, 130, 131, 132, 133, 134,
                                                 VazaziFile::kNoSlot, 135, 136, 137, 138, 139, 140};

constexpr winplat::Refuser refuse("lect32: record file");

// Reads the 14 bytes of one entry in the order 1, 4, 4, 4, 1, the same layout that encodeEntry
// writes.
IndexEntry decodeEntry(winplat::ByteReader& in) {
    IndexEntry e;
    e.used = in.u8();
    e.offset = in.u32();
    e.length = in.u32();
    e.slack = in.u32();
    e.reserved = in.u8();
    return e;
}

// The title of a new file: its name up to the first dot, capitalised the way file names were
// shown, or the untitled text when the path has no folder or the name no dot.
std::string titleFromPath(const std::string& path) {
    // Only a backslash counts as a folder separator, so a path that uses only forward slashes gets
    // the untitled text. For example, "C:\x\REPORT.v2.dat" keeps "REPORT" (the name up to its
    // first dot) and lowers every character after the first, giving "Report".
    const size_t slash = path.rfind('\\');
    if (slash != std::string::npos) {
        const std::string name = path.substr(slash + 1);
        const size_t dot = name.find('.');
        if (dot != std::string::npos) {
            std::string title = name.substr(0, std::min<size_t>(dot, 255));
            if (title.size() > 1) CharLowerBuffA(title.data() + 1, static_cast<DWORD>(title.size() - 1));
            return title;
        }
    }
    return untitledDocumentText();
}

}  // namespace

VazaziFile::VazaziFile() : header_(std::make_unique<Header>()), index_(std::make_unique<VazaziIndex>()) {}

VazaziFile::~VazaziFile() { file_.Close(); }

uint32_t VazaziFile::dataStart() const { return static_cast<uint32_t>(header_->dataStart()); }

// Writes the header, the table header and an empty table 1 of 150 entries, with no table 2, so the
// new file is 288 + 14 * 150 = 2388 bytes and its data area starts and ends there.
int VazaziFile::Create(const char* path, uint8_t kind) {
    Close();
    // Close runs first, so a failure leaves the object closed rather than still holding the
    // previous file.
    if (!path || !file_.Create(path, DiskFile::kReadWrite)) return 2;
    Header fresh;
    std::memcpy(fresh.bytes.data(), kMagic, sizeof kMagic);
    fresh.bytes[6] = 20;
    put16(&fresh.bytes[7], kFormatVersion);
    fresh.bytes[9] = kind;
    const std::string title = titleFromPath(path);
    // The header bytes start zeroed and at most 255 bytes are copied into the 256-byte field, so
    // the stored title always keeps a terminating zero.
    std::memcpy(&fresh.bytes[10], title.data(), std::min<size_t>(title.size(), 255));

    std::vector<uint8_t> image(kTable1Offset + size_t{kEntrySize} * kDefaultCapacity1, 0);
    std::memcpy(image.data(), fresh.bytes.data(), kHeaderSize);
    const auto table = fresh.encodeTableHeader();
    std::memcpy(image.data() + kHeaderSize, table.data(), table.size());
    const bool written = file_.Write(image.data(), static_cast<uint32_t>(image.size())) == image.size();
    ++generation_;
    if (!written) {
        file_.Close();
        return 2;
    }
    // Remembering the stamp after the object's own write keeps the first access from treating this
    // file as changed on disk.
    remember();

    *header_ = fresh;
    // The data area begins and ends at 2388, so the first record is placed there.
    index_->reset(std::vector<IndexEntry>(kDefaultCapacity1), {}, header_->dataStart(), header_->dataEnd(),
                  kRecordHeaderSize);
    path_ = path;
    writable_ = true;
    base_ = 0;
    length_ = 0;
    open_ = true;
    useCount_ = 0;
    return 0;
}

// Returns 1 on success and 0 otherwise, with fault() naming the cause. The path and the window are
// kept so that reopen can open the same bytes again.
int VazaziFile::Open(const char* path, bool writable, uint32_t base, uint32_t length) {
    Close();
    if (!path) return 0;
    path_ = path;
    writable_ = writable;
    base_ = base;
    length_ = length;
    ++generation_;
    fault_ = RecordFileFault::None;
    if (!file_.Open(path, writable ? DiskFile::kReadWrite : DiskFile::kRead, base, length)) {
        // Whether the name exists decides between Missing and Unreadable.
        fault_ = DiskFile::Exists(path) ? RecordFileFault::Unreadable : RecordFileFault::Missing;
        return refuse(0, "the file cannot be opened");
    }
    if (!readHeaders()) {
        file_.Close();
        path_.clear();
        return 0;
    }
    remember();
    open_ = true;
    useCount_ = 0;
    return 1;
}

bool VazaziFile::refuseWith(RecordFileFault fault, const char* why) {
    fault_ = fault;
    return refuse(false, why);
}

// Everything here is already in memory but the file's size: a check that costs no reads, so
// that every open can afford it.
int VazaziFile::CheckIntegrity() {
    if (!open_) return static_cast<int>(refuseWith(RecordFileFault::NotRecordFile, "no record file is open"));
    fault_ = RecordFileFault::None;
    // Damage was found by VazaziIndex::reset when the tables were read, so this step needs no
    // reads.
    if (index_->anyDamaged()) {
        refuseWith(RecordFileFault::DamagedTables, "index entries lie outside the data area or overlap");
        return static_cast<int>(fault_);
    }
    const uint64_t size = file_.GetSize();
    for (const int table : {1, 2}) {
        for (size_t i = 0; i < index_->size(table); ++i) {
            const IndexEntry& entry = index_->entry({table, static_cast<int>(i)});
            // Only the record's own bytes are checked, not its slack. For example, offset 3000
            // plus length 200 on a 3100-byte file is Cut. The sum is taken in 64 bits so it cannot
            // wrap.
            if (entry.used && uint64_t{entry.offset} + entry.length > size) {
                refuseWith(RecordFileFault::Cut, "a record reaches past the end of the file");
                return static_cast<int>(fault_);
            }
        }
    }
    return 0;
}

// Looking costs a system call, which would outweigh the read it guards: the stamp is looked at
// once per tick of the host clock, so a run of reads pays for one look.
bool VazaziFile::current() {
    // With the handle closed, or a stamp that is not named, there is nothing to compare, so the
    // file is opened again.
    if (file_.IsOpen() && stamp_.named) {
        const DWORD now = GetTickCount();
        // Within the same clock tick the file is taken as unchanged, and no system call is made.
        if (now == lookedAt_) return true;
        lookedAt_ = now;
        if (file_.GetStamp() == stamp_) return true;
    }
    return reopen();
}

bool VazaziFile::reopen() {
    // The generation moves even when the reopen fails, so anything cached from the old tables is
    // seen as stale. After a failure the handle is closed and open_ stays set, so the next
    // BeginAccess tries again.
    ++generation_;
    if (!file_.Open(path_.c_str(), writable_ ? DiskFile::kReadWrite : DiskFile::kRead, base_, length_)) {
        return refuse(false, "the changed file cannot be opened again");
    }
    if (!readHeaders()) {
        file_.Close();
        return refuse(false, "the changed file is no longer a record file");
    }
    remember();
    return true;
}

void VazaziFile::remember() {
    stamp_ = file_.GetStamp();
    lookedAt_ = GetTickCount();
    // The size is trusted only when the stamp is named; otherwise knownSize asks the file each
    // time.
    sizeKnown_ = stamp_.named;
    // Measured as GetSize does: a window by its length, and a file of 4 GB or more as empty.
    sizeSeen_ = file_.windowLength() != 0 ? file_.windowLength() : stamp_.size < 0xFFFFFFFFu ? stamp_.size : 0;
}

uint64_t VazaziFile::knownSize() const { return sizeKnown_ ? sizeSeen_ : file_.GetSize(); }

void VazaziFile::wrote() {
    wrote_ = true;
    // After a write the remembered size is stale, and wrote_ makes the outermost EndAccess
    // remember the new stamp.
    sizeKnown_ = false;
    ++generation_;
}

// Reads and checks header, table header and both tables; nothing of them is trusted.
bool VazaziFile::readHeaders() {
    std::array<uint8_t, kTable1Offset> head{};
    file_.Seek(0, DiskFile::kBegin);
    // Seek comes first, so the headers are read from the start of the window whatever the handle's
    // position was.
    if (file_.GetSize() == 0) return refuseWith(RecordFileFault::Empty, "the file is empty");
    if (file_.Read(head.data(), kTable1Offset) != kTable1Offset) {
        return refuseWith(RecordFileFault::NotRecordFile, "shorter than its headers");
    }
    if (std::memcmp(head.data(), kMagic, sizeof kMagic) != 0) return refuseWith(RecordFileFault::NotRecordFile, "no VAZAZI magic");
    Header h;
    std::memcpy(h.bytes.data(), head.data(), kHeaderSize);
    winplat::ByteReader in(head.data() + kHeaderSize, kTableHeaderSize);
    h.capacity1 = in.u16();
    h.bound1 = in.u16();
    h.count2 = in.u16();
    h.reserved1 = in.u16();
    h.entrySize = in.u8();
    h.recordHeaderSize = in.u8();
    h.gap = in.u32();
    h.dataLength = in.u32();
    h.reserved2 = in.u32();
    // An entry may be wider than 14 bytes. Entries are stepped over by entrySize, but only their
    // first 14 bytes are decoded.
    if (h.entrySize < kEntrySize || h.recordHeaderSize < kRecordHeaderSize) {
        return refuseWith(RecordFileFault::DamagedTables, "entry or record header size");
    }
    // Keeping dataEnd within 32 bits lets every offset in the data area fit an entry's uint32_t
    // fields.
    if (h.count2 > kMaxNumbered || h.dataEnd() > UINT32_MAX) return refuseWith(RecordFileFault::DamagedTables, "table sizes");
    // These are the bytes from table 1 to the end of table 2, read from where the head read
    // stopped. With defaults this is 2388 + 0 - 288 = 2100.
    const uint64_t tablesBytes = h.table2Offset() + uint64_t{h.entrySize} * h.count2 - kTable1Offset;
    // A cheap bound against the whole file before allocating; the read that follows confirms the
    // length.
    if (tablesBytes > file_.GetSize()) return refuseWith(RecordFileFault::DamagedTables, "tables longer than the file");
    std::vector<uint8_t> tables(static_cast<size_t>(tablesBytes));
    if (file_.Read(tables.data(), static_cast<uint32_t>(tables.size())) != tables.size()) {
        return refuseWith(RecordFileFault::DamagedTables, "tables cut short");
    }
    auto decodeTable = [&](uint64_t start, size_t count) {
        std::vector<IndexEntry> entries(count);
        for (size_t i = 0; i < count; ++i) {
            winplat::ByteReader e(tables.data() + (start - kTable1Offset) + i * h.entrySize, kEntrySize);
            entries[i] = decodeEntry(e);
        }
        return entries;
    };
    *header_ = h;
    index_->reset(decodeTable(kTable1Offset, h.capacity1), decodeTable(h.table2Offset(), h.count2), h.dataStart(),
                  h.dataEnd(), h.recordHeaderSize);
    return true;
}

void VazaziFile::Close() {
    file_.Close();
    sizeKnown_ = false;
    open_ = false;
    useCount_ = 0;
    ++generation_;
}

int VazaziFile::BeginAccess() {
    if (!open_) return 0;
    // A nested access skips the stamp check. useCount_ also rises when current() fails, which
    // keeps it balanced with the EndAccess that VazaziAccess always calls.
    if (++useCount_ > 1) return 1;
    return current() ? 1 : 0;
}

// What this object wrote is no change on disk: the stamp after its writes is the one to compare.
void VazaziFile::EndAccess() {
    // An EndAccess after a BeginAccess that found no open file has nothing to undo.
    if (useCount_ == 0) return;
    if (--useCount_ == 0 && wrote_) {
        remember();
        wrote_ = false;
    }
}

// out needs room for 256 bytes: up to 255 characters and the terminator.
void VazaziFile::GetTitle(char* out) const {
    if (!out) return;
    const char* title = reinterpret_cast<const char*>(&header_->bytes[10]);
    const size_t n = strnlen(title, 255);
    std::memcpy(out, title, n);
    out[n] = '\0';
}

void VazaziFile::GetPath(char* out) const {
    if (!out) return;
    // A closed object yields an empty string. A longer path is cut to MAX_PATH - 1 characters.
    const size_t n = open_ ? std::min<size_t>(path_.size(), MAX_PATH - 1) : 0;
    std::memcpy(out, path_.data(), n);
    out[n] = '\0';
}

uint16_t VazaziFile::formatVersion() const {
    // Little-endian, as put16 stores it.
    return open_ ? static_cast<uint16_t>(header_->bytes[7] | header_->bytes[8] << 8) : 0;
}

int VazaziFile::SetTitle(const char* title) {
    if (!open_ || !title) return 0;
    uint8_t* field = &header_->bytes[10];
    // All 256 bytes are cleared so a shorter title leaves no tail of the old one. The in-memory
    // title changes even when RewriteHeader then returns 0.
    std::memset(field, 0, 256);
    std::memcpy(field, title, strnlen(title, 255));
    return RewriteHeader();
}

int VazaziFile::RewriteHeader() {
    VazaziAccess access(*this);
    // The access may reopen a file that changed on disk before the header is written over it.
    if (!access || !writable_) return 0;
    // Every header rewrite also stamps the current format version into the file.
    put16(&header_->bytes[7], kFormatVersion);
    wrote();
    file_.Seek(0, DiskFile::kBegin);
    return file_.Write(header_->bytes.data(), kHeaderSize) == kHeaderSize;
}

// Unlike RewriteHeader, this begins no access of its own.
bool VazaziFile::writeTableHeader() {
    const auto bytes = header_->encodeTableHeader();
    wrote();
    file_.Seek(kHeaderSize, DiskFile::kBegin);
    return file_.Write(bytes.data(), kTableHeaderSize) == kTableHeaderSize;
}

uint16_t VazaziFile::GetDirectorySlot(int type, int subindex) {
    if (type < 0 || type >= static_cast<int>(kDirectory.size())) return kNoSlot;
    // Type 0 maps sub-indexes 0..127 directly to slots 0..127. Other types ignore the sub-index;
    // for example, type 3 gives slot 130 and type 8 gives kNoSlot.
    if (type == 0) return (subindex >= 0 && subindex < 128) ? static_cast<uint16_t>(subindex) : kNoSlot;
    return kDirectory[type];
}

bool VazaziFile::HasRecord(int16_t index, int table) const {
    if (!open_ || index < 0 || (table != 1 && table != 2)) return false;
    // Table 1 is bounded by bound1 as well as by its size. With the defaults, slot 145 of 150
    // reports false even when it is used. Damaged entries still count as present.
    const size_t bound = table == 1 ? std::min<size_t>(header_->bound1, index_->size(1)) : index_->size(2);
    return size_t(index) < bound && index_->entry({table, index}).used;
}

uint16_t VazaziFile::GetNumberedRecordCount() const { return open_ ? header_->count2 : 0; }

uint16_t VazaziFile::CountUsedNumberedRecords(uint8_t* map) const {
    if (!open_) return 0;
    if (map) {
        // map must hold one byte for each entry of table 2, that is GetNumberedRecordCount() bytes
        // after a read.
        for (size_t i = 0; i < index_->size(2); ++i) map[i] = index_->entry({2, int(i)}).used ? 1 : 0;
    }
    return static_cast<uint16_t>(index_->usedNumbered());
}

}  // namespace lect32
