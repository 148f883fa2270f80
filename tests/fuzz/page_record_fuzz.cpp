// A whole page record split into what the page window shows (content, own style) and what the
// reader's panes read (keyword items, related pages).
//
// What must hold for any input: nothing reads outside the input (the sanitizers watch that); a
// split that succeeds took no more than the input, gives a content that the view reads whole and
// to its last byte, and keyword texts of at most 255 bytes; the input cut to the length taken
// splits into the same parts, and cut one byte shorter is refused.
//
// Seeds: small records made here (rows, an object, keywords, related pages in the old and the
// current format, a style), and the document writer's page records of the demonstration document
// and the reference set (tools/fuzz_page_record_seeds.py).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_entry.h"
#include "fuzz_page_parts.h"
#include "fuzz_quiet.h"
#include "page/layout/document_view.h"
#include "page/layout/page_record.h"
#include "page/model/page_style_form.h"
#include "page/layout/table_object_row.h"
#include "store/containers/mem_writer.h"
#include "text/text_parts.h"
#include "../viewer/text/text_parts_in_force.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

bool sameParts(const lect32::PageRecordParts& one, const lect32::PageRecordParts& other) {
    return one.content == other.content && one.keywords == other.keywords && one.relations == other.relations &&
           one.length == other.length && one.style.Equals(other.style);
}

}  // namespace

using FuzzParts = lect32_fuzz::PageLayersParts;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzParts readerParts;
    const QuietInput quiet;
    const std::span<const uint8_t> record(data, size);
    lect32::PageRecordParts parts;
    if (!lect32::SplitPageRecord(record, parts)) return 0;
    check(parts.length <= size && parts.content.size() < parts.length);
    for (const lect32::PageKeyword& keyword : parts.keywords) check(keyword.text.size() <= 255);

    lect32::DocumentView view(lect32::PageServices{}, lect32::ViewServices{nullptr, nullptr, lect32::TableObjectReader(nullptr, {}, &lect32::TextPartsInForce()), &lect32::TextPartsInForce()});
    winplat::ByteReader content(parts.content);
    check(view.LoadPage(content) && content.remaining() == 0);

    lect32::PageRecordParts again;
    check(lect32::SplitPageRecord(record.first(parts.length), again) && sameParts(parts, again));
    check(!lect32::SplitPageRecord(record.first(parts.length - 1), again));
    return 0;
}

namespace {

void word(FuzzBytes& out, int value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void text(FuzzBytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

// Two rows, the second anchored, and one picture object of version 6 with no slots.
FuzzBytes content() {
    FuzzBytes out{0, 0};
    word(out, 2);
    for (const std::string row : {"a row of the page", "anchored"}) {
        const bool anchored = row == "anchored";
        word(out, anchored ? 9 : 7);
        out.insert(out.end(), 5, 0);
        word(out, anchored ? 1 : 0);
        if (anchored) word(out, 3);
        word(out, 0);
        word(out, static_cast<int>(row.size()));
        text(out, row);
    }
    out.push_back(0);
    out.push_back(6);
    word(out, 1);
    FuzzBytes object(36, 0);
    object[0] = 20;                // width
    object[2] = 10;                // height
    object[26] = 1;                // kind: picture
    object[27] = object[28] = 0xFF;  // no picture
    out.insert(out.end(), object.begin(), object.end());
    word(out, 0);
    word(out, 0);
    return out;
}

// The two bytes before the list, then a saved keyed-text list: a free slot between two words.
FuzzBytes keywords() {
    FuzzBytes out{0, 0};
    word(out, 3);
    word(out, 1);
    const std::string one = "kotva", two = "slovo";
    word(out, static_cast<int>(3 * 4 + one.size() + two.size()));
    out.insert(out.end(), {1, static_cast<uint8_t>(one.size()), 7, 0, 0, 0, 0, 0, 1, static_cast<uint8_t>(two.size()), 44, 1});
    text(out, one);
    text(out, two);
    return out;
}

FuzzBytes relations(uint8_t format) {
    FuzzBytes out{0, format};
    word(out, 2);
    for (int page : {3, 4}) {
        word(out, page);
        out.push_back(static_cast<uint8_t>(page - 3));
        if (format >= 2) word(out, page * 10);
    }
    return out;
}

FuzzBytes style() {
    lect32::PageStyle s;
    s.flags = 0x3026;
    s.width = 333;
    s.group20[0] = 1;
    s.group20[1] = 3;
    s.group2000Word1 = 1;
    s.group2000Word2 = 20;
    lect32::MemWriter writer;
    writer.Begin();
    lect32::WritePageStyle(writer, s);
    const uint32_t length = writer.End() == 0 ? writer.GetLength() : 0;
    FuzzBytes out{0};
    const size_t at = out.size();
    out.resize(at + length);
    if (length) writer.CopyTo(out.data() + at);
    return out;
}

FuzzBytes record(uint8_t relationFormat) {
    FuzzBytes out = content();
    for (const FuzzBytes& part : {keywords(), relations(relationFormat), style()}) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace

std::vector<FuzzBytes> fuzzSeeds() {
    const FuzzParts readerParts;
    return {record(2), record(1)};
}
