// The reader's last steps: the sound player lets go of its files before the files written out of
// the document for media and programs are deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/reader_shutdown.h"

namespace {

TEST(ReaderShutdown, TheSoundPlayerClosesBeforeTheTemporaryFilesGo) {
    std::vector<std::string> steps;
    lect32::ShellPartsInForce().services = {};
    lect32::ShellPartsInForce().services.documentOpen = [] { return false; };
    lect32::ShellPartsInForce().services.closeSoundPlayer = [&] { steps.push_back("sound player closed"); };
    lect32::ShellPartsInForce().services.deleteTempFiles = [&] { steps.push_back("temporary files deleted"); };
    lect32::ShutdownCleanup(lect32::ShellPartsInForce().services);
    lect32::ShellPartsInForce().services = {};
    EXPECT_EQ(steps, (std::vector<std::string>{"sound player closed", "temporary files deleted"}));
}

}  // namespace
