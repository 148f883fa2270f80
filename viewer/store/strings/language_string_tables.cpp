/*
 * Holds a language file's menu and dialog string tables in one moveable global block and applies
 * them to windows. Load reads the head (an ignored byte, table count, block size), copies the
 * block and checks every directory and table entry before committing block_, size_ and count_. A
 * refused load therefore leaves the cleared state. The apply operations all go through
 * ForEachEntry, which pins the block only for one walk. It hands each entry's position, id and
 * zero-ended text to a visitor that renames a menu item or sets a window's text.
 */
#include "store/strings/language_string_tables.h"

#include <string>

#include "store/containers/mem_reader.h"
#include "store/system/store_parts.h"
#include "winplat/byte_reader.h"
#include "winplat/dialogs.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: language tables");
// One directory entry: a u16 entry count and a u16 offset.
constexpr size_t kDirectoryEntrySize = 4;

HMENU MainMenuBarOf(HWND window, MainMenuBarKeeper keeper) {
    if (!window) return nullptr;
    // The keeper's bar wins over GetMenu when the window keeps its bar apart.
    return keeper ? keeper(window) : GetMenu(window);
}

// One entry's fields; the reader stands after it when done. False when it does not fit.
bool readEntry(winplat::ByteReader& reader, uint16_t& id, const char*& text) {
    id = reader.u16();
    const uint8_t length = reader.u8();
    // L text bytes plus the terminator: L = 3 takes 4 bytes, and the last must be 0 so the text
    // can be passed on as a C string.
    const auto bytes = reader.view(size_t{length} + 1);
    if (!reader.ok() || bytes.back() != 0) return false;
    text = reinterpret_cast<const char*>(bytes.data());
    return true;
}

}  // namespace

bool LanguageStringTables::IsWellFormed(std::span<const uint8_t> block, uint16_t count) {
    // Makes sure every directory read below stays inside the block before any of them is made.
    if (size_t{count} * kDirectoryEntrySize > block.size()) return refuse(false, "directory longer than the block");
    winplat::ByteReader directory(block);
    for (uint16_t table = 0; table < count; ++table) {
        const uint16_t entries = directory.u16();
        const uint16_t offset = directory.u16();
        // Each table gets its own reader from the block's start, seeked to the table's offset.
        winplat::ByteReader reader(block);
        if (!reader.seek(offset)) return refuse(false, "table offset outside the block");
        for (uint16_t k = 0; k < entries; ++k) {
            uint16_t id = 0;
            const char* text = nullptr;
            if (!readEntry(reader, id, text)) return refuse(false, "entry outside the block or not zero-ended");
        }
    }
    return true;
}

int LanguageStringTables::Load(MemReader& reader) {
    // Cleared first, so each early return leaves no tables.
    Clear();
    uint8_t ignored = 0;
    uint16_t count = 0;
    uint16_t size = 0;
    if (!reader.ReadByte(ignored) || !reader.ReadWord(count) || !reader.ReadWord(size)) {
        return refuse(0, "record shorter than the tables' head");
    }
    // At least one byte even for S = 0, so the block can still be pinned.
    winplat::GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, size ? size : 1));
    if (!block) return refuse(0, "no memory for the block");
    {
        winplat::GlobalPin pin(block.get());
        if (!pin) return refuse(0, "block cannot be locked");
        if (!reader.ReadBytesLong(pin.as<uint8_t>(), size)) return refuse(0, "record shorter than the block");
        if (!IsWellFormed({pin.as<uint8_t>(), size}, count)) return 0;
    }
    // The tables are committed only after the whole block has passed IsWellFormed.
    block_ = std::move(block);
    size_ = size;
    count_ = count;
    return 1;
}

void LanguageStringTables::Clear() {
    block_.reset();
    size_ = 0;
    count_ = 0;
}

void LanguageStringTables::ForEachEntry(uint16_t table, const EntryVisitor& visit) const {
    // After a failed load count_ is 0, so every table number ends the walk here.
    if (table >= count_ || !block_) return;
    winplat::GlobalPin pin(block_.get());
    if (!pin) return;
    const std::span<const uint8_t> block(pin.as<uint8_t>(), size_);
    winplat::ByteReader directory(block);
    // Table t's directory entry starts at byte t * 4; for table 1 that is bytes 4 to 7.
    directory.skip(size_t{table} * kDirectoryEntrySize);
    const uint16_t entries = directory.u16();
    winplat::ByteReader reader(block);
    // The seek's result is not checked; Load already verified each table's offset.
    reader.seek(directory.u16());
    for (uint16_t position = 0; position < entries; ++position) {
        uint16_t id = 0;
        const char* text = nullptr;
        if (!readEntry(reader, id, text)) return;  // checked at load; kept as the walk's own bound
        visit(position, id, text);
    }
}

void LanguageStringTables::ApplyToMainMenu(HWND window, uint16_t table, MainMenuBarKeeper keeper) {
    const HMENU bar = MainMenuBarOf(window, keeper);
    if (table >= count_ || !bar) return;
    ForEachEntry(table, [bar](uint16_t position, uint16_t, const char* text) {
        // A title that opens a drop-down is renamed with its own drop-down, which keeps it.
        const HMENU dropDown = GetSubMenu(bar, position);
        const UINT flags = MF_BYPOSITION | MF_STRING | (dropDown ? MF_POPUP : 0u);
        const UINT_PTR item = dropDown ? reinterpret_cast<UINT_PTR>(dropDown) : position;
        ModifyMenuA(bar, position, flags, item, text);
    });
    // A bar the window owns is redrawn directly; a bar kept apart is shown by repainting the
    // window that draws it.
    if (GetMenu(window) == bar) {
        DrawMenuBar(window);
    } else {
        InvalidateRect(window, nullptr, FALSE);
    }
}

void LanguageStringTables::ApplyToMenu(HMENU menu, uint16_t table) {
    if (!menu) return;
    ForEachEntry(table, [menu](uint16_t, uint16_t id, const char* text) {
        // Matches by command id; an id the menu lacks makes ModifyMenuA fail, and that entry is
        // skipped.
        ModifyMenuA(menu, id, MF_BYCOMMAND | MF_STRING, id, text);
    });
}

void LanguageStringTables::ApplyToDialog(HWND window, uint16_t table) {
    if (!window) return;
    ForEachEntry(table, [window](uint16_t, uint16_t id, const char* text) {
        const HWND target = id == 0 ? window : GetDlgItem(window, id);
        // Controls absent from this dialog are skipped.
        if (target) SetWindowTextA(target, text);
    });
}


}  // namespace lect32
