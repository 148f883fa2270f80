/*
 * Checks the process-wide store parts that StorePartsInForce returns: two of its file-name tables
 * keep their folders in separate pools, each call gives the same object, and mediaList finds the
 * list belonging to a kind number.
 */
#include "store/records/document_tables.h"
#include "store/system/store_parts.h"
#include "store_parts_in_force.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(DocumentTables, EachTableKeepsItsFoldersInItsOwnPool) {
    char picture[] = "\\obrazky\\mapa.gif";
    char document[] = "\\texty\\kapitola.lcn";
    // An index of 0xFFFD or above is taken as a failed add.
    const uint16_t p = lect32::StorePartsInForce().pictureCache.AddPath(picture);
    const uint16_t d = lect32::StorePartsInForce().documentFileNames.AddPath(document);
    ASSERT_LT(p, 0xFFFD);
    ASSERT_LT(d, 0xFFFD);
    char folder[] = "\\obrazky\\";
    // Find returns 0xFFFF for a folder not in the pool; the picture path's folder went into the
    // picture pool only.
    EXPECT_NE(lect32::StorePartsInForce().pictureFolders.Find(folder), 0xFFFF);
    EXPECT_EQ(lect32::StorePartsInForce().documentFolders.Find(folder), 0xFFFF) << "the pools are apart";
    char path[300];
    lect32::StorePartsInForce().documentFileNames.GetPath(d, path);
    EXPECT_STREQ(path, "\\texty\\kapitola.lcn");
    EXPECT_EQ(&lect32::StorePartsInForce().documentFileNames, &lect32::StorePartsInForce().documentFileNames) << "one table for the process";
    // Each path gives back the one use it was given, since the tables last for the whole process.
    lect32::StorePartsInForce().pictureCache.ReleasePath(p, 1);
    lect32::StorePartsInForce().documentFileNames.ReleasePath(d, 1);
}

// Each kind of the document's files has a list of its own, and the kind's number finds it: a
// path added to one list is in no other.
TEST(DocumentTables, EachKindOfFileHasItsOwnList) {
    lect32::StoreParts parts;  // a reader's own tables, empty
    struct Kind {
        int number;
        lect32::FileNameTable& list;
        const char* path;
    };
    const Kind kinds[] = {{1, lect32::StorePartsInForce().documentFileNames, "\\texty\\kapitola.lcn"},
                          {lect32::kSoundList, lect32::StorePartsInForce().soundFileNames, "\\zvuky\\a.wav"},
                          {lect32::kVideoList, lect32::StorePartsInForce().videoFileNames, "\\videa\\b.avi"}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.path);
        // mediaList hands back the address of the kind's list in the given parts.
        EXPECT_EQ(lect32::mediaList(lect32::StorePartsInForce(), kind.number), &kind.list);
        std::string path = kind.path;
        ASSERT_LT(kind.list.AddPath(path.data()), 0xFFFD);
    }
    for (const Kind& kind : kinds) {
        for (const Kind& other : kinds) {
            std::string path = other.path;
            EXPECT_EQ(kind.list.FindPath(path.data()) != 0xFFFF, &kind == &other)
                << other.path << " in the list of kind " << kind.number;
        }
    }
    // Kind number 2 has no list and gives null.
    EXPECT_EQ(lect32::mediaList(lect32::StorePartsInForce(), 2), nullptr);
}

}  // namespace
