// Each reader's store parts keep their own scratch blocks, lock slots, text slots, language texts
// and open document's path: what one reader takes, parks, loads or opens is not seen, freed or
// overwritten by a reader made beside it, and
// ending a reader frees the blocks it still had out while the platform is there to take them.
#include <gtest/gtest.h>

#include <string>

#include "store/containers/block_pool.h"
#include "store/containers/byte_buffer.h"
#include "store/containers/lock_slots.h"
#include "store/strings/language_file.h"
#include "store/strings/string_list.h"
#include "store/strings/text_slots.h"
#include "store/system/document_paths.h"
#include "store/system/store_parts.h"
#include "winplat/memory.h"
#include "winplat/testing.h"
#include "store_parts_in_force.h"

namespace {

using lect32::ByteBuffer;
using lect32::StoreParts;
using lect32::StorePartsInForce;
using winplat::testing::liveGlobalBlocks;

UINT lockCount(const void* data) {
    return GlobalFlags(GlobalHandle(data)) & GMEM_LOCKCOUNT;
}

TEST(StoreParts, AReadersScratchBlocksAreItsOwnAndEndWithIt) {
    const size_t before = liveGlobalBlocks();
    {
        StoreParts outer;
        auto* kept = static_cast<uint8_t*>(StorePartsInForce().scratchBlocks.Alloc(64, true));
        ASSERT_NE(kept, nullptr);
        kept[63] = 0x5A;
        const size_t withOuter = liveGlobalBlocks();
        {
            StoreParts inner;
            lect32::BlockPool& pool = StorePartsInForce().scratchBlocks;
            ASSERT_EQ(&pool, &inner.scratchBlocks);
            EXPECT_EQ(pool.InUse(), 0) << "the outer reader's block counted in the inner one's pool";
            EXPECT_EQ(pool.Free(kept), 0) << "the inner reader freed the outer reader's block";
            ASSERT_NE(pool.Alloc(16, false), nullptr);
            ASSERT_NE(pool.Alloc(16, false), nullptr);
            EXPECT_EQ(liveGlobalBlocks(), withOuter + 2);
        }
        EXPECT_EQ(liveGlobalBlocks(), withOuter) << "ending a reader leaves the blocks it had out";
        EXPECT_EQ(outer.scratchBlocks.InUse(), 1);
        EXPECT_EQ(lockCount(kept), 1u) << "the outer reader's block no longer held";
        EXPECT_EQ(kept[63], 0x5A);
    }
    EXPECT_EQ(liveGlobalBlocks(), before) << "ending a reader leaves the blocks it had out";
}

void fill(ByteBuffer& buffer, uint8_t first) {
    ASSERT_EQ(buffer.Allocate(8), 1);
    for (uint8_t k = 0; k < 8; ++k) buffer.GetPointer(0)[k] = static_cast<uint8_t>(first + k);
    buffer.Unlock();
}

TEST(StoreParts, AReaderParksItsStoresInItsOwnLockSlots) {
    StoreParts outer;
    ByteBuffer outerBlock, innerBlock;
    fill(outerBlock, 10);
    fill(innerBlock, 200);
    lect32::LockSlotTable& outerSlots = StorePartsInForce().lockSlots;
    outerSlots.Reset();
    ASSERT_EQ(outerBlock.ParkLock(outerSlots), 1);
    {
        StoreParts inner;
        lect32::LockSlotTable& innerSlots = StorePartsInForce().lockSlots;
        ASSERT_EQ(&innerSlots, &inner.lockSlots);
        EXPECT_EQ(innerSlots.Get(1), nullptr) << "the outer reader's parked block seen in the inner one";
        innerSlots.Reset();
        ASSERT_EQ(innerBlock.ParkLock(innerSlots), 1);
        EXPECT_EQ(*innerBlock.GetParkedPointer(7), 207);
        innerBlock.UnparkLock();
    }
    EXPECT_EQ(outerSlots.NextSlot(), 2);
    EXPECT_EQ(*outerBlock.GetParkedPointer(0), 10) << "the inner reader's parking took the outer one's slot";
    EXPECT_EQ(*outerBlock.GetParkedPointer(7), 17);
    outerBlock.UnparkLock();
}

// 3308 is the built-in "Beze jména", 30001 and 30010 file-dialog filters.
const std::string kUntitled = "Beze jm\xE9na";

TEST(StoreParts, AReaderLoadsItsTextsIntoItsOwnSlots) {
    StoreParts outer;
    const char* kept = lect32::LoadLocalizedText(outer, 8);
    ASSERT_EQ(std::string(kept), kUntitled);
    {
        StoreParts inner;
        // One text only: the outer reader's next text must not take its turn from the inner one.
        EXPECT_NE(lect32::LoadTooltipText(inner, 30010 - 3900), kept);
        lect32::ConvertCp1250ToUtf8(inner, std::string(200, 'a').c_str());  // written over both slots
    }
    EXPECT_EQ(std::string(kept), kUntitled) << "the inner reader's texts written over the outer one's";
    // The outer reader's slots alternate on from where they were: its next text keeps this one.
    const char* next = lect32::LoadResourceText(outer, 30001 - 3600);
    EXPECT_NE(next, kept);
    EXPECT_EQ(std::string(kept), kUntitled);
}

// Each loader fills the slots of the parts it is handed, not those of the reader in force.
TEST(StoreParts, EachLoaderFillsTheSlotsOfThePartsItIsHanded) {
    StoreParts first;
    StoreParts second;  // in force from here on
    const auto within = [](const StoreParts& parts, const char* text) {
        const char* begin = parts.textSlots.bytes.data();
        return text >= begin && text < begin + parts.textSlots.bytes.size();
    };
    struct Loader {
        const char* name;
        const char* (*load)(StoreParts&);
    } loaders[] = {
        {"localized", [](StoreParts& parts) { return lect32::LoadLocalizedText(parts, 8); }},
        {"resource", [](StoreParts& parts) { return lect32::LoadResourceText(parts, 30001 - 3600); }},
        {"tool tip", [](StoreParts& parts) { return lect32::LoadTooltipText(parts, 30010 - 3900); }},
        {"utf-8", [](StoreParts& parts) { return lect32::ConvertCp1250ToUtf8(parts, "Beze jm\xE9na"); }},
    };
    for (const Loader& loader : loaders) {
        EXPECT_TRUE(within(first, loader.load(first))) << loader.name;
        EXPECT_TRUE(within(second, loader.load(second))) << loader.name;
    }
}

// A language text loaded into one reader is that reader's alone: the other still says the
// program's own, and clearing the other's language leaves it.
TEST(StoreParts, AReadersLanguageTextsAreNotSeenByAnother) {
    StoreParts first;
    StoreParts second;  // in force from here on
    ASSERT_FALSE(lect32::StringList::IsAddFailure(first.languageTexts.AddText(3308, "Untitled", 8)));
    EXPECT_EQ(std::string(lect32::LoadLocalizedText(first, 8)), "Untitled");
    EXPECT_EQ(std::string(lect32::LoadLocalizedText(second, 8)), kUntitled) << "the other reader's language";
    lect32::ClearLanguageTexts(second, nullptr);
    EXPECT_EQ(std::string(lect32::LoadLocalizedText(first, 8)), "Untitled") << "cleared with the other reader's";
    lect32::ClearLanguageTexts(first, nullptr);
    EXPECT_EQ(std::string(lect32::LoadLocalizedText(first, 8)), kUntitled);
}

// Paths a document names are found from the document of the reader whose path is handed: the
// same stored path is two files for two readers, and none for a reader without a document.
TEST(StoreParts, StoredPathsAreFoundFromEachReadersOwnDocument) {
    StoreParts first;
    StoreParts second;  // in force from here on
    first.documentPath = "C:\\Jedna\\Kniha.lcn";
    second.documentPath = "D:\\Dva\\Kniha.lcn";
    struct Case {
        const StoreParts* reader;
        const char* expanded;
    } cases[] = {
        {&first, "C:\\Jedna\\obrazky\\mapa.gif"},
        {&second, "D:\\Dva\\obrazky\\mapa.gif"},
    };
    for (const Case& c : cases) {
        char path[lect32::kDocumentPathBuffer] = "\\obrazky\\mapa.gif";
        EXPECT_EQ(lect32::ExpandDocumentRelativePath(path, c.reader->documentPath.c_str()), 1);
        EXPECT_STREQ(path, c.expanded);
        // And back: relative to its own document only.
        EXPECT_EQ(lect32::MakeDocumentRelativePath(path, c.reader->documentPath), 1);
        EXPECT_STREQ(path, "\\obrazky\\mapa.gif");
    }
    char other[lect32::kDocumentPathBuffer] = "d:\\dva\\obrazky\\mapa.gif";
    EXPECT_EQ(lect32::MakeDocumentRelativePath(other, first.documentPath), 0) << "the other reader's folder";
    StoreParts closed;  // no document open
    char path[lect32::kDocumentPathBuffer] = "\\obrazky\\mapa.gif";
    EXPECT_EQ(lect32::ExpandDocumentRelativePath(path, closed.documentPath.c_str()), 0);
    EXPECT_EQ(lect32::ExpandDocumentRelativePath(path, nullptr), 0);
    EXPECT_STREQ(path, "\\obrazky\\mapa.gif");
    EXPECT_EQ(lect32::MakeDocumentRelativePath(other, closed.documentPath, "d:\\dva\\"), 0)
        << "nothing is made relative while the reader has no document, even with a folder";
}

}  // namespace
