/*
 * Encodes and decodes link targets. LinkBodyLength gives the stored size of each kind, with the
 * kind byte included. Encode uses that size to check its room, and Decode uses it to check its
 * input before changing anything. Encode writes fields little-endian through Sink. When framed, it
 * also adds the frame byte and the L byte from LinkFrameLength on each side. Decode turns a page
 * link's stored link number into a document index through the LinkResolver.
 */
#include "store/system/link_target.h"

#include <array>

#include "winplat/byte_reader.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: link target");

// Body lengths without the kind byte, as the frame's L byte has always counted them; kinds past
// the table count 0.
constexpr std::array<uint8_t, 21> kFrameTable = {3, 3, 6, 6, 3, 0, 0, 0, 0, 0, 5,
                                                 3, 3, 3, 3, 8, 0, 0, 0, 0, 3};

bool IsPageLink(uint8_t kind) { return kind == 2 || kind == 3; }
bool HasNoBody(uint8_t kind) { return (kind >= 5 && kind <= 9) || kind >= 16; }

class Sink {
public:
    explicit Sink(std::span<uint8_t> out) : out_(out) {}
    // There is no bounds check here; Encode checks that 'out' holds the whole encoding before it
    // makes a Sink.
    void u8(uint8_t value) { out_[at_++] = value; }
    void u16(uint16_t value) {
        u8(static_cast<uint8_t>(value));
        u8(static_cast<uint8_t>(value >> 8));
    }
    void u32(uint32_t value) {
        u16(static_cast<uint16_t>(value));
        u16(static_cast<uint16_t>(value >> 16));
    }
    size_t written() const { return at_; }

private:
    std::span<uint8_t> out_;
    size_t at_ = 0;
};

}  // namespace

// For example, a page link is kind 1 + a 2 + b 2 + document 1 = 6, and kind 15 is 1 + 2 + 2 + 2 +
// 1 = 8.
uint8_t LinkBodyLength(uint8_t kind) {
    if (IsPageLink(kind)) return 6;
    if (kind == 10) return 5;
    if (kind == 15) return 8;
    if (HasNoBody(kind)) return 1;
    return 3;
}

uint8_t LinkFrameLength(uint8_t kind) {
    // Kinds 21 and up read 0, so their L is 2; the largest entry is 8, so the sum cannot wrap.
    const uint8_t entry = kind < kFrameTable.size() ? kFrameTable[kind] : 0;
    return static_cast<uint8_t>(entry + 2);
}

size_t LinkTarget::Encode(std::span<uint8_t> out, bool framed) const {
    // Four frame bytes are added, two at each end; kind 15 framed gives 8 + 4 = 12, which is
    // kMaxEncoded.
    const size_t total = LinkBodyLength(kind) + (framed ? 4 : 0);
    // Nothing is written on refusal.
    if (out.size() < total) return refuse(size_t{0}, "the buffer is shorter than the stored target");
    Sink sink(out);
    if (framed) {
        // For kind 2 the framed output is 20, 8, 2, a lo, a hi, b lo, b hi, document, 8, 20.
        sink.u8(kFrameByte);
        sink.u8(LinkFrameLength(kind));
    }
    sink.u8(kind);
    if (IsPageLink(kind)) {
        sink.u16(a);
        sink.u16(b);
        sink.u8(document);
    } else if (kind == 10) {
        sink.u32(d);
    } else if (kind == 15) {
        sink.u16(a);
        sink.u16(b);
        sink.u16(c);
        sink.u8(document);
    } else if (!HasNoBody(kind)) {
        sink.u16(a);
    }
    if (framed) {
        sink.u8(LinkFrameLength(kind));
        sink.u8(kFrameByte);
    }
    return sink.written();
}

int LinkTarget::Decode(std::span<const uint8_t> stored, bool framed, uint8_t sourceDocument,
                       bool ownerIsMainPageWindow, const LinkResolver& resolver) {
    winplat::ByteReader reader(stored);
    // The two leading frame bytes are skipped without checking their values.
    if (framed && !reader.skip(2)) return refuse(-1, "the frame ends before the kind");
    if (!reader.has(1)) return refuse(-1, "no kind byte");
    // The kind is peeked, not consumed, so the length check below covers the kind byte as well.
    const uint8_t storedKind = stored[reader.position()];
    // The trailing frame bytes are not read: only the body must be there.
    if (!reader.has(LinkBodyLength(storedKind))) return refuse(-1, "the body ends early");

    kind = reader.u8();
    // Cleared so kinds that do not store b or document decode them as 0; a, c and d keep their old
    // values when the kind does not carry them.
    b = 0;
    document = 0;
    if (IsPageLink(kind)) {
        a = reader.u16();
        b = reader.u16();
        const uint8_t linkNumber = reader.u8();
        uint8_t source = sourceDocument;
        // Here 0xFF means document 0 for the main page window, else the resolver's current
        // document index.
        if (source == kMainDocumentSource) source = ownerIsMainPageWindow ? 0 : resolver.CurrentDocumentIndex();
        document = resolver.ResolveLink(source, linkNumber);
    } else if (kind == 10) {
        d = reader.u32();
    } else if (kind == 15) {
        a = reader.u16();
        b = reader.u16();
        c = reader.u16();
        document = reader.u8();
    } else if (!HasNoBody(kind)) {
        a = reader.u16();
    }
    // Every refusal happens before the first assignment, so -1 leaves the target untouched.
    return kind;
}

}  // namespace lect32
