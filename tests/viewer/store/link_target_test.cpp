/*
 * Checks LinkTarget's byte form for every kind, both plain (a kind byte followed by that kind's
 * little-endian fields) and framed (20, a length byte, the plain bytes, the length byte again,
 * 20). The kind table below drives most tests: it holds each kind's body bytes and frame length.
 * Decode tests use a fake LinkResolver that records which source document it was asked about, so
 * they can see how the document byte was resolved. Other tests cover refusal of short input, which
 * leaves the target untouched, and Encode's refusal of a buffer too small for its output.
 */
#include "store/system/link_target.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;
using lect32::LinkTarget;

// Link number 0 leads to the source itself; other numbers to a document named by both.
class FakeResolver : public lect32::LinkResolver {
public:
    // Returned as the current document; 7 differs from the source numbers the tests pass, so a
    // test can tell which one Decode used.
    uint8_t current = 7;
    // Last source passed to ResolveLink, or -1 if it was never called; mutable because ResolveLink
    // is const.
    mutable int sourceAsked = -1;
    uint8_t CurrentDocumentIndex() const override { return current; }
    uint8_t ResolveLink(uint8_t source, uint8_t linkNumber) const override {
        sourceAsked = source;
        // Source 1, link 3 gives 1 * 16 + 3 = 0x13, which the page-kind decode checks expect; the
        // cast keeps only the low byte.
        return linkNumber == 0 ? source : static_cast<uint8_t>(source * 16 + linkNumber);
    }
};

// Every field gets a distinct value, so a field written for the wrong kind or at the wrong offset
// shows up in the bytes compared.
LinkTarget sample(uint8_t kind) {
    LinkTarget target;
    target.kind = kind;
    target.a = 0x1234;
    target.b = 0x5678;
    target.c = 0x9ABC;
    target.d = 0xDEADBEEF;
    target.document = 0x03;
    return target;
}

Bytes encode(const LinkTarget& target, bool framed) {
    // The buffer starts at the largest possible encoding and is cut to the count Encode returns,
    // so a refused encode yields an empty vector.
    Bytes out(LinkTarget::kMaxEncoded);
    out.resize(target.Encode(out, framed));
    return out;
}

struct KindCase {
    uint8_t kind;
    Bytes body;  // after the kind byte
    uint8_t frameLength;
};

// Field a, 0x1234, low byte first; kPage adds b (0x5678) and then the document byte 0x03.
const Bytes kWordA = {0x34, 0x12};
const Bytes kNone = {};
const Bytes kPage = {0x34, 0x12, 0x78, 0x56, 0x03};

const KindCase kKinds[] = {
    {0, kWordA, 5},  {1, kWordA, 5},  {2, kPage, 8},  {3, kPage, 8},  {4, kWordA, 5},
    {5, kNone, 2},   {6, kNone, 2},   {7, kNone, 2},  {8, kNone, 2},  {9, kNone, 2},
    {10, {0xEF, 0xBE, 0xAD, 0xDE}, 7},
    {11, kWordA, 5}, {12, kWordA, 5}, {13, kWordA, 5}, {14, kWordA, 5},
    {15, {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0x03}, 10},
    {16, kNone, 2},  {17, kNone, 2},  {18, kNone, 2}, {19, kNone, 2},
    {20, kNone, 5},  // the frame says 3 body bytes where there is 1: kept as stored documents have it
};

// For each kind, LinkBodyLength counts the kind byte too, and the framed form puts 20 and the
// kind's frame length before the plain bytes and the same two in reverse order after them.
TEST(LinkTargetTest, EncodesEveryKindPlainAndFramed) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(int(c.kind));
        Bytes plain = {c.kind};
        plain.insert(plain.end(), c.body.begin(), c.body.end());
        EXPECT_EQ(encode(sample(c.kind), false), plain);
        EXPECT_EQ(lect32::LinkBodyLength(c.kind), plain.size());

        Bytes framed = {20, c.frameLength};
        framed.insert(framed.end(), plain.begin(), plain.end());
        framed.insert(framed.end(), {c.frameLength, 20});
        EXPECT_EQ(encode(sample(c.kind), true), framed);
    }
}

TEST(LinkTargetTest, KindsPastTheTableHaveNoBodyAndFrameLengthTwo) {
    // Kind 200 gives a plain form of the kind byte alone, framed as 20, 2, 200, 2, 20.
    EXPECT_EQ(encode(sample(200), true), (Bytes{20, 2, 200, 2, 20}));
}

TEST(LinkTargetTest, DecodesEveryKindBackPlainAndFramed) {
    FakeResolver resolver;
    for (const KindCase& c : kKinds) {
        for (bool framed : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(c.kind) << (framed ? " framed" : " plain"));
            const LinkTarget written = sample(c.kind);
            LinkTarget read;
            read.b = 0xEEEE;  // decoding clears B and the document for every kind
            read.document = 0xEE;
            // Source document 1 and a false fourth argument; Decode returns the kind it read.
            ASSERT_EQ(read.Decode(encode(written, framed), framed, 1, false, resolver), c.kind);
            const bool page = c.kind == 2 || c.kind == 3;
            // Every kind with a body begins with field a, except kind 10, whose body is field d
            // alone.
            const bool wordA = !c.body.empty() && c.kind != 10;
            EXPECT_EQ(read.a, wordA ? written.a : 0);
            EXPECT_EQ(read.b, page || c.kind == 15 ? written.b : 0);
            EXPECT_EQ(read.c, c.kind == 15 ? written.c : 0);
            EXPECT_EQ(read.d, c.kind == 10 ? written.d : 0u);
            // Page links resolve link number 3 of source document 1; kind 15 keeps its byte.
            EXPECT_EQ(read.document, page ? 0x13 : c.kind == 15 ? 0x03 : 0);
        }
    }
}

// Link number 0 makes the resolver return the source, so the decoded document is the source passed
// in, 5.
TEST(LinkTargetTest, LinkNumberZeroIsTheSourceDocument) {
    FakeResolver resolver;
    LinkTarget target = sample(2);
    target.document = 0;
    LinkTarget read;
    read.Decode(encode(target, false), false, 5, false, resolver);
    EXPECT_EQ(read.document, 5);
}

// With source 0xFF, a true fourth argument makes Decode ask the resolver about document 0, and a
// false one about the current document, 7; link number 0 then resolves to 7.
TEST(LinkTargetTest, MainDocumentSourceDependsOnTheOwner) {
    FakeResolver resolver;
    LinkTarget target = sample(3);
    target.document = 0;
    const Bytes stored = encode(target, false);
    LinkTarget read;
    read.Decode(stored, false, 0xFF, true, resolver);
    EXPECT_EQ(resolver.sourceAsked, 0);
    read.Decode(stored, false, 0xFF, false, resolver);
    EXPECT_EQ(resolver.sourceAsked, 7);
    EXPECT_EQ(read.document, 7);
}

TEST(LinkTargetTest, FramedPageLinkIsTenBytes) {
    // 2 frame bytes + 6 plain page bytes + 2 frame bytes = 10; the length byte 8 appears at index
    // 1 and index 8.
    const Bytes framed = encode(sample(2), true);
    ASSERT_EQ(framed.size(), 10u);
    EXPECT_EQ(framed.front(), 20);
    EXPECT_EQ(framed[1], 8);
    EXPECT_EQ(framed[8], 8);
    EXPECT_EQ(framed.back(), 20);
}

TEST(LinkTargetTest, ShortInputIsRefusedAndLeavesTheTarget) {
    FakeResolver resolver;
    for (const KindCase& c : kKinds) {
        for (bool framed : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(c.kind) << (framed ? " framed" : " plain"));
            Bytes stored = encode(sample(c.kind), framed);
            // Frame prefix plus plain bytes; for example a framed page link needs 2 + 6 = 8 bytes,
            // and the trailing frame bytes are not counted.
            const size_t needed = (framed ? 2 : 0) + lect32::LinkBodyLength(c.kind);
            stored.resize(needed - 1);
            LinkTarget read = sample(99);
            EXPECT_EQ(read.Decode(stored, framed, 1, false, resolver), -1);
            EXPECT_EQ(read.kind, 99);
            EXPECT_EQ(read.b, 0x5678);
            // The whole body, without the trailing frame bytes, is enough.
            stored = encode(sample(c.kind), framed);
            stored.resize(needed);
            EXPECT_EQ(read.Decode(stored, framed, 1, false, resolver), c.kind);
        }
    }
}

TEST(LinkTargetTest, FrameCutBeforeTheKindIsRefused) {
    FakeResolver resolver;
    LinkTarget read = sample(4);
    // Empty input, a single byte, and a frame prefix with no kind byte after it are all refused,
    // and the kind stays 4.
    for (const Bytes& stored : {Bytes{}, Bytes{5}, Bytes{20, 2}}) {
        EXPECT_EQ(read.Decode(stored, true, 1, false, resolver), -1) << stored.size();
        EXPECT_EQ(read.kind, 4);
    }
    EXPECT_EQ(read.Decode(Bytes{}, false, 1, false, resolver), -1);
}

TEST(LinkTargetTest, EncodeRefusesAShortBuffer) {
    // A framed page link takes 10 bytes, so 9 gives 0 and nothing is written, while 10 succeeds
    // with all 10.
    Bytes out(9);
    EXPECT_EQ(sample(2).Encode(out, true), 0u);
    out.resize(10);
    EXPECT_EQ(sample(2).Encode(out, true), 10u);
}

}  // namespace
