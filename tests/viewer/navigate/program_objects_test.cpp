// The program's shared objects: the options record's stored defaults, and the pieces wired to one
// another (the set over the open document, the id list stored through the properties record).
#include <cstring>

#include <gtest/gtest.h>

#include "navigate/navigate_parts.h"
#include "store/system/store_parts.h"
#include "navigate/program_objects.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"

namespace {

TEST(ProgramObjects, OptionsRecordHoldsItsTwelveDefaultBytes) {
    const lect32::ProgramOptions options;
    uint8_t bytes[12];
    std::memcpy(bytes, &options, sizeof bytes);
    const uint8_t expected[12] = {1, 0, 1, 1, 5, 0, 1, 0, 1, 0, 1, 1};
    EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));
}

TEST(ProgramObjects, SetAndIdListWorkOnTheOpenDocument) {
    lect32::ProgramObjects& program = lect32::NavigatePartsInForce().program;
    EXPECT_EQ(&program.linkedDocuments.openDocument(), &program.openDocument);
    EXPECT_EQ(&program.propertiesRecord.Document(), &program.openDocument);
    EXPECT_EQ(&program.languageTexts, &lect32::StorePartsInForce().languageTexts);
    EXPECT_EQ(&program.languageTables, &lect32::StorePartsInForce().languageTables);
    // With no document open, storing the list fails rather than going nowhere.
    EXPECT_EQ(program.idList.SetCurrent(3), 0);
    program.idList.Clear();
}

}  // namespace
