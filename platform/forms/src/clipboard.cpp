/*
 * Moves text and bitmaps through the system clipboard, with the loop's utility window as the
 * clipboard owner when a loop exists. Writes copy their bytes into a movable global block and hand
 * it to put, which empties the clipboard and then gives the block away. Reads pin the clipboard's
 * block and copy out of it. Bitmaps travel as CF_DIB: SetBitmap cuts the 14-byte file header off
 * the bitmap's saved BMP, and GetBitmap builds a new header in front of the DIB so
 * Bitmap::LoadFromBytes parses it. Failures give a reason to refuse and return false or empty.
 */
#include "winforms/clipboard.h"

#include <cstring>
#include <span>
#include <vector>

#include "winforms/event_loop.h"
#include "winplat/byte_reader.h"
#include "winplat/clipboard.h"
#include "winplat/memory.h"
#include "winplat/owners.h"
#include "winplat/refusal.h"

namespace winforms {

namespace {

constexpr winplat::Refuser refuse("winforms: Clipboard");
constexpr size_t kFileHeaderSize = 14;  // a BMP file's header before its DIB

HWND clipboardOwner() { return EventLoop::Exists() ? EventLoop::Current().UtilityWindow() : nullptr; }

// A movable block holding the bytes; empty on failure.
winplat::GlobalBlock blockOf(const void* bytes, size_t size) {
    // The block is empty when either allocation or locking fails.
    winplat::GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!block) return block;
    const winplat::GlobalPin pin(block.get());
    if (!pin) return winplat::GlobalBlock();
    std::memcpy(pin.data(), bytes, size);
    return block;
}

// Where the bits of a DIB start: after its header, its bit masks and its colour table. Zero when
// the header cannot say (the reader then refuses the bitmap).
uint32_t bitsOffset(std::span<const uint8_t> dib) {
    winplat::ByteReader reader(dib);
    const uint32_t headerSize = reader.u32();
    // A 12-byte core header: the bit count sits after width, height and planes, and its colour
    // table has 3-byte entries. For 8 bits that is 12 + 3 * 256 = 780.
    if (headerSize == 12) {
        reader.skip(6);
        const uint16_t bits = reader.u16();
        return reader.ok() && bits <= 8 ? headerSize + 3u * (1u << bits) : headerSize;
    }
    // Any other header shorter than 40 bytes is of no known kind.
    if (headerSize < 40) return 0;
    // Skips width, height and planes to the bit count, and later skips three 4-byte fields to the
    // count of used colours.
    reader.skip(10);
    const uint16_t bits = reader.u16();
    const uint32_t compression = reader.u32();
    reader.skip(12);
    const uint32_t used = reader.u32();
    // More than 256 used colours is refused.
    if (!reader.ok() || used > 256) return 0;
    // A count of zero means the full table for 8 bits or fewer. An 8-bit DIB then gives 40 + 4 *
    // 256 = 1064, and a 24-bit one gives 40.
    const uint32_t colours = used ? used : bits <= 8 ? 1u << bits : 0;
    // Only a 40-byte header is followed by three 4-byte BI_BITFIELDS masks; longer headers hold
    // the masks inside.
    const uint32_t masks = compression == BI_BITFIELDS && headerSize == 40 ? 12 : 0;
    return headerSize + masks + 4 * colours;
}

bool put(UINT format, winplat::GlobalBlock block) {
    const winplat::OpenedClipboard open(clipboardOwner());
    if (!open) return refuse(false, "another window has the clipboard open");
    // The clipboard is emptied first, which makes this window its owner for SetClipboardData.
    EmptyClipboard();
    if (!SetClipboardData(format, block.get())) return refuse(false, "the clipboard refused the data");
    (void)block.release();  // the clipboard's now
    return true;
}

}  // namespace

bool Clipboard::SetText(const std::string& text) {
    // The size includes the terminating zero.
    winplat::GlobalBlock block = blockOf(text.c_str(), text.size() + 1);
    if (!block) return refuse(false, "no memory for the text");
    return put(CF_TEXT, std::move(block));
}

bool Clipboard::HasText() { return IsClipboardFormatAvailable(CF_TEXT) != FALSE; }

std::optional<std::string> Clipboard::Text() {
    const winplat::OpenedClipboard open(clipboardOwner());
    if (!open) return refuse(std::optional<std::string>{}, "another window has the clipboard open");
    HANDLE data = GetClipboardData(CF_TEXT);
    // Having no text is not refused, only answered with nothing.
    if (!data) return std::nullopt;
    const winplat::GlobalPin pin(static_cast<HGLOBAL>(data));
    if (!pin) return refuse(std::optional<std::string>{}, "the clipboard's text cannot be read");
    // The block may lack its terminating zero: read no further than its size.
    const size_t size = GlobalSize(static_cast<HGLOBAL>(data));
    const char* text = pin.as<const char>();
    return std::string(text, strnlen(text, size));
}

bool Clipboard::SetBitmap(const Bitmap& bitmap) {
    if (bitmap.Empty()) return refuse(false, "an empty bitmap");
    const std::vector<uint8_t> file = bitmap.SaveToBytes();
    // A file no longer than its header holds no DIB.
    if (file.size() <= kFileHeaderSize) return refuse(false, "the bitmap could not be written");
    winplat::GlobalBlock block = blockOf(file.data() + kFileHeaderSize, file.size() - kFileHeaderSize);
    if (!block) return refuse(false, "no memory for the bitmap");
    return put(CF_DIB, std::move(block));
}

bool Clipboard::HasBitmap() { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }

bool Clipboard::GetBitmap(Bitmap& bitmap) {
    std::vector<uint8_t> file;
    {
        const winplat::OpenedClipboard open(clipboardOwner());
        if (!open) return refuse(false, "another window has the clipboard open");
        HANDLE data = GetClipboardData(CF_DIB);
        if (!data) return false;
        const winplat::GlobalPin pin(static_cast<HGLOBAL>(data));
        if (!pin) return refuse(false, "the clipboard's bitmap cannot be read");
        const size_t size = GlobalSize(static_cast<HGLOBAL>(data));
        // A file header in front, so the bitmap's one reader of BMP files reads it and checks
        // every field.
        const std::span<const uint8_t> dib(pin.as<const uint8_t>(), size);
        const uint32_t offset = bitsOffset(dib);
        if (offset == 0) return refuse(false, "the clipboard's bitmap has a header of no known kind");
        // For a 1000-byte DIB with a 40-byte header and no colour table, total is 1014 and bits is
        // 54.
        const uint32_t total = static_cast<uint32_t>(size + kFileHeaderSize);
        const uint32_t bits = offset + kFileHeaderSize;
        // The BMP file header: "BM", the file size as little-endian bytes, four reserved zero
        // bytes, then the offset of the bits.
        file = {'B', 'M'};
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(total >> (8 * i)));
        file.insert(file.end(), 4, 0);
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        file.insert(file.end(), dib.begin(), dib.end());
    }
    return bitmap.LoadFromBytes(file);
}

bool Clipboard::Clear() {
    const winplat::OpenedClipboard open(clipboardOwner());
    if (!open) return refuse(false, "another window has the clipboard open");
    // Opening the clipboard with the utility window before emptying it is what the call needs.
    return EmptyClipboard() != FALSE;
}

}  // namespace winforms
