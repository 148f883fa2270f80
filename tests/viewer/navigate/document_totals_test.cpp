// The document information's page total: the pages of every member of the linked set that opens.
#include <gtest/gtest.h>

#include <string>

#include "navigate/document_totals.h"
#include "navigate/linked_document_set.h"
#include "written_documents.h"
#include "../store/store_parts_in_force.h"
#include "../text/text_parts_in_force.h"

namespace document_totals_test {

// Builds two documents with three and two pages, opens the first and reads its properties record
// before each test.
class DocumentTotalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        ASSERT_TRUE(open_fixture::build(scratch, "prvni", R"({"name": "prvni",
            "names": {"0": "Prvn\u00ed"},
            "pages": [{"number": 0}, {"number": 1}, {"number": 2}]})"));
        ASSERT_TRUE(open_fixture::build(scratch, "druhy", R"({"name": "druhy",
            "names": {"0": "Druh\u00fd"},
            "pages": [{"number": 0}, {"number": 1}]})"));
        // Open returns 1 on success.
        ASSERT_EQ(objects.openDocument.Open(path("prvni").c_str(), false), 1);
        objects.propertiesRecord.Read();
    }
    // Documents are named without their extension and resolved to a Windows-style path in the
    // scratch folder.
    std::string path(const std::string& name) const { return scratch.windows(name + ".lcn"); }
    lect32::LinkedDocumentSet& set() { return objects.linkedDocuments; }

    vazazi_test::ScratchFolder scratch;
    lect32::ProgramObjects objects{lect32::StorePartsInForce(), lect32::TextPartsInForce()};
};

TEST_F(DocumentTotalsTest, AddsThePagesOfBothMembers) {
    // AddMember returns the new member's index, 0, 1 and 2 here.
    ASSERT_EQ(set().AddMember(path("prvni"), true), 0);
    EXPECT_EQ(lect32::TotalPages(set()), 3u) << "one member: its own pages";
    ASSERT_EQ(set().AddMember(path("druhy"), true), 1);
    EXPECT_EQ(lect32::TotalPages(set()), 5u);
    // chybi was never built, so it cannot open and the total stays 3 + 2 = 5.
    ASSERT_EQ(set().AddMember(path("chybi"), false), 2);
    EXPECT_EQ(lect32::TotalPages(set()), 5u) << "a member that does not open counts nothing";
    EXPECT_EQ(set().GetActiveMember(), 0) << "the active member stays";
}

}  // namespace document_totals_test
