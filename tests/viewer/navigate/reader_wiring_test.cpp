// What the wired reader does at its end: the embedded files it wrote out for media and programs
// are deleted, so nothing of the document stays in the temporary folder.
#include <gtest/gtest.h>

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

}  // namespace
