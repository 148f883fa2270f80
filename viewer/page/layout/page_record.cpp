#include "page/layout/page_record.h"

#include <string>

#include "page/layout/document_view.h"
#include "page/model/page_style_form.h"
#include "page/layout/table_object_row.h"
#include "store/containers/mem_reader.h"
#include "store/strings/keyed_text_list.h"
#include "winplat/byte_reader.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: page record");

// The bytes between the parts that the stored form leaves to its readers. Each is present in
// every record and read past without looking at it; the document writer writes them 0.
//
// After the objects: a byte the page window reads and does not use...
constexpr size_t kPageWindowByte = 1;
// ...then a byte the keyword pane's own load reads before the list; it means nothing to the page.
constexpr size_t kKeywordPaneByte = 1;
// Before the related pages: a byte the page window does not use; the list's own format byte
// follows it.
constexpr size_t kUnusedBeforeRelations = 1;
// Before the page's own style: an unused byte; the style's file form starts with its version.
constexpr size_t kUnusedBeforeStyle = 1;

// From this format on, each related page also carries its u16 link number.
constexpr uint8_t kRelationLinkNumberFormat = 2;
constexpr size_t kRelationSize = 2 + 1;
constexpr size_t kLinkNumberSize = 2;

// Where the content ends: where the view's own reader, tables included, stops reading it. The
// view lays nothing out, so it has no text parts, and its tables keep their cells as stored.
bool measureContent(std::span<const uint8_t> record, size_t& length) {
    const CellEditorMaker stored = [] { return std::make_unique<StoredCellText>(); };
    DocumentView view(PageServices{}, ViewServices{nullptr, nullptr, TableObjectReader(nullptr, stored)});
    winplat::ByteReader in(record);
    // The view names the check that refused.
    if (!view.LoadPage(in)) return false;
    length = in.position();
    return true;
}

bool readKeywords(winplat::ByteReader& in, std::vector<PageKeyword>& keywords) {
    if (!in.skip(kPageWindowByte)) return refuse(false, "the record ends before its keyword items");
    return ReadKeywordItems(in, keywords);
}

bool readStyle(winplat::ByteReader& in, PageStyle& style) {
    if (!in.skip(kUnusedBeforeStyle)) return refuse(false, "the record ends before the page's own style");
    if (ReadPageStyle(in, style) != PageStyleRead::Ok) return refuse(false, "the page's own style is cut short");
    return true;
}

}  // namespace

bool ReadKeywordItems(winplat::ByteReader& in, std::vector<PageKeyword>& keywords) {
    if (!in.skip(kKeywordPaneByte)) return refuse(false, "the record ends before its keyword items");
    const std::span<const uint8_t> rest = in.view(in.remaining());
    MemReader reader;
    if (!reader.LoadFromMemory(rest.data(), static_cast<uint32_t>(rest.size())))
        return refuse(false, "no memory for the keyword items");
    KeyedTextList list;
    std::vector<KeyedText> entries;
    if (!list.Load(reader)) return refuse(false, "keyword items damaged");
    if (!list.Entries(entries)) return refuse(false, "keyword items cannot be locked");
    keywords.clear();
    for (KeyedText& entry : entries) keywords.push_back({entry.key, std::move(entry.text)});
    // Back to just past the list.
    return in.seek(in.position() - rest.size() + reader.position());
}

bool ReadPageRelations(winplat::ByteReader& in, std::vector<PageRelation>& relations) {
    const uint8_t format = in.u8();
    const uint16_t count = in.u16();
    if (!in.ok()) return refuse(false, "the record ends before its related pages");
    const bool numbered = format >= kRelationLinkNumberFormat;
    const size_t entry = kRelationSize + (numbered ? kLinkNumberSize : 0);
    if (!in.has(size_t{count} * entry))
        return refuse(false, "related-page count " + std::to_string(count) + " larger than the record holds");
    relations.clear();
    relations.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        PageRelation relation;
        relation.page = in.i16();
        relation.link = in.u8();
        relation.linkNumber = numbered ? in.u16() : uint16_t{0};
        relations.push_back(relation);
    }
    return true;
}

bool SplitPageRecord(std::span<const uint8_t> record, PageRecordParts& parts) {
    size_t contentLength = 0;
    if (!measureContent(record, contentLength)) return refuse(false, "content damaged");
    winplat::ByteReader in(record);
    const std::span<const uint8_t> content = in.view(contentLength);
    if (!readKeywords(in, parts.keywords)) return false;
    if (!in.skip(kUnusedBeforeRelations)) return refuse(false, "the record ends before its related pages");
    if (!ReadPageRelations(in, parts.relations)) return false;
    PageStyle style;
    if (!readStyle(in, style)) return false;
    parts.content.assign(content.begin(), content.end());
    parts.style = style;
    parts.length = in.position();
    return true;
}

}  // namespace lect32
