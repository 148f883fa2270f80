// A document's list of linked documents read from stored bytes: each entry becomes the path its
// link number names, free slots and paths too long for a document name nothing, entries past
// link number 255 are left out, and a damaged list reads as nothing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigate/link_list.h"
#include "store/containers/mem_reader.h"

namespace {

using lect32::LinkListRead;
using Bytes = std::vector<uint8_t>;

void word(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

struct Name {
    std::string text;  // empty: a free slot
    uint16_t folder = 0;
};

// A saved string list: u16 count, u16 free count, u16 size of the block; the block is the
// entry headers (u8 used, u8 length, then 'extra' bytes per entry) followed by the texts.
Bytes savedList(const std::vector<std::string>& texts, const std::vector<Bytes>& extras) {
    Bytes headers, strings;
    uint16_t free = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty()) {
            ++free;
            headers.insert(headers.end(), 2 + extras[i].size(), 0);
            continue;
        }
        headers.push_back(1);
        headers.push_back(static_cast<uint8_t>(texts[i].size()));
        headers.insert(headers.end(), extras[i].begin(), extras[i].end());
        strings.insert(strings.end(), texts[i].begin(), texts[i].end());
    }
    Bytes out;
    word(out, static_cast<uint16_t>(texts.size()));
    word(out, free);
    word(out, static_cast<uint16_t>(headers.size() + strings.size()));
    out.insert(out.end(), headers.begin(), headers.end());
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

// The folder pool (extra: u16 uses), then the names (extra: u16 uses, u16 folder, u8 media type,
// u16 tag).
Bytes linkList(const std::vector<std::string>& folders, const std::vector<Name>& names) {
    std::vector<Bytes> folderExtras(folders.size(), Bytes{1, 0});
    Bytes out = savedList(folders, folderExtras);
    std::vector<std::string> texts;
    std::vector<Bytes> extras;
    for (const Name& name : names) {
        texts.push_back(name.text);
        Bytes extra{1, 0};
        word(extra, name.folder);
        extra.insert(extra.end(), {0, 0, 0});
        extras.push_back(extra);
    }
    const Bytes table = savedList(texts, extras);
    out.insert(out.end(), table.begin(), table.end());
    return out;
}

LinkListRead read(const Bytes& bytes, std::vector<std::string>& paths) {
    lect32::MemReader reader;
    EXPECT_EQ(reader.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
    return lect32::ReadLinkList(reader, paths);
}

TEST(LinkList, EntriesBecomeTheirPathsInLinkOrder) {
    std::vector<std::string> paths{"stale"};
    ASSERT_EQ(read(linkList({"", "\\sub\\"}, {{"b.lcn", 1}, {"", 0}, {"a.lcn", 0}}), paths),
              LinkListRead::Read);
    EXPECT_EQ(paths, (std::vector<std::string>{"\\sub\\b.lcn", "", "a.lcn"}));
}

TEST(LinkList, OnlyTheFirst255EntriesCanBeNamed) {
    for (const size_t count : {254u, 255u, 256u}) {
        std::vector<Name> names;
        for (size_t i = 0; i < count; ++i) names.push_back({"d" + std::to_string(i) + ".lcn", 0});
        std::vector<std::string> paths;
        ASSERT_EQ(read(linkList({""}, names), paths), LinkListRead::Read) << count;
        ASSERT_EQ(paths.size(), std::min<size_t>(count, 255)) << count;
        EXPECT_EQ(paths.back(), "d" + std::to_string(paths.size() - 1) + ".lcn");
    }
}

TEST(LinkList, PathTooLongForADocumentNamesNothing) {
    const std::string folder = std::string(200, 'f') + "\\";
    struct Case {
        size_t nameLength;
        bool kept;
    };
    for (const Case c :
         {Case{58, true}, Case{59, false}, Case{60, false}}) {  // 259 bytes fit a 260-byte buffer
        const std::string name = std::string(c.nameLength - 4, 'n') + ".lcn";
        std::vector<std::string> paths;
        ASSERT_EQ(read(linkList({folder}, {{name, 0}}), paths), LinkListRead::Read);
        EXPECT_EQ(paths, std::vector<std::string>{c.kept ? folder + name : ""}) << c.nameLength;
    }
}

TEST(LinkList, DamagedListReadsAsNothing) {
    const Bytes whole = linkList({""}, {{"a.lcn", 0}, {"b.lcn", 0}});
    const Bytes unknownFolder = linkList({""}, {{"a.lcn", 1}});
    const Bytes cut(whole.begin(), whole.end() - 1);
    for (const Bytes& bytes : {cut, unknownFolder, Bytes{1, 0}}) {
        std::vector<std::string> paths{"stale"};
        EXPECT_EQ(read(bytes, paths), LinkListRead::Damaged);
        EXPECT_TRUE(paths.empty());
    }
}

}  // namespace
