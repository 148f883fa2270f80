// The media module: found beside the layer (here the test program, which holds the layer's
// objects), and a clear refusal when a folder has none, or a file of that name that is no module.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../files/temp_drive.h"
#include "mci/media_module.h"

namespace {

TEST(MediaModule, OpensBesideTheLayerWithEveryEntry) {
    std::string why;
    const winplat::mci::MediaModule* module = winplat::mci::mediaModule(why);
    ASSERT_NE(module, nullptr) << why;
    EXPECT_EQ(module->layout, sizeof(winplat::mci::MediaModule));
    EXPECT_TRUE(module->probeMedia && module->decodeRange && module->openVideoPictures && module->probeMidi &&
                module->renderMidi);
}

TEST(MediaModule, AFolderWithoutItRefusesSayingWhy) {
    filetest::TempDrive drive;
    drive.folder("empty");
    drive.file("broken/libwinplat_media.so", "not a shared object");
    for (const char* folder : {"empty", "broken"}) {
        std::string why;
        EXPECT_EQ(winplat::mci::openMediaModule(drive.host(folder), why), nullptr) << folder;
        EXPECT_NE(why.find("the media module cannot be loaded"), std::string::npos) << why;
        EXPECT_NE(why.find("libwinplat_media.so"), std::string::npos) << why;
    }
}

}  // namespace
