// What the wired reader does at its end: the embedded files it wrote out for media and programs
// are deleted, so nothing of the document stays in the temporary folder. Two readers side by side
// are each wired over their own parts, whichever of them was made last.
#include <gtest/gtest.h>

#include "navigate/reader_context.h"
#include "navigate/reader_wiring.h"
#include "page/media/embedded_files.h"
#include "shell/reader_services.h"

namespace {

TEST(ReaderWiring, ShutdownDeletesTheExtractedFiles) {
    lect32::Services() = {};
    lect32::WireReader();
    lect32::Services().documentOpen = [] { return false; };
    using Step = void (*)();
    const Step* step = lect32::Services().deleteTempFiles.target<Step>();
    ASSERT_NE(step, nullptr) << "the reader deletes its temporary files at its end";
    EXPECT_EQ(*step, &lect32::DeleteTempFiles);
    lect32::Services() = {};
}

// The first reader is wired while the second, made after it, is the one in force: the hooks the
// wiring sets are the first's and nothing of the second's changes.
TEST(ReaderWiring, EachReaderIsWiredOverItsOwnParts) {
    {
        lect32::ReaderContext first;
        lect32::ReaderContext second;
        lect32::WireReader(first.navigate);
        EXPECT_TRUE(first.navigate.navigation.History().onHistoryChanged) << "the first's Back and Home follow its history";
        EXPECT_FALSE(second.navigate.navigation.History().onHistoryChanged) << "the second was not wired";
    }
    // The process-wide hooks the wiring set pointed into the contexts, which are gone.
    lect32::WireReader();
    lect32::Services() = {};
}

}  // namespace
