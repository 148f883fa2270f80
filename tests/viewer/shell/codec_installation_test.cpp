// The codec installers of autorun.inf: which lines are read (only the "[CODECS]" section, however
// the file's lines end and wherever its 1000-byte blocks cut them), which types are offered (no
// association, installer there), what the tick list runs and in which order, and a wait that ends
// with the installer whatever its exit code.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/registry_fixture.h"
#include "store/system/store_parts.h"
#include "shell/check_list.h"
#include "shell/codec_installation.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/controls.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"

namespace codec_installation_test {

namespace fs = std::filesystem;

class CodecTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        for (const char* name : {"codecs/one.exe", "codecs/two.exe", "codecs/three.exe", "early.exe", "late.exe"}) {
            install(name);
        }
    }
    void install(const std::string& name) {
        const fs::path path = folder.host(name);
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        chmod(path.c_str(), 0755);
    }
    void autorun(const std::string& text) { std::ofstream(folder.host("autorun.inf"), std::ios::binary) << text; }
    std::string dir() const { return folder.windows("") ; }
    std::vector<std::string> offeredTypes() {
        lect32::CodecOffer offer;
        lect32::ReadCodecSection(dir(), &offer);
        std::vector<std::string> types;
        for (const auto& codec : offer.codecs) types.push_back(codec.type);
        return types;
    }
    std::vector<std::string> ranPrograms() const {
        std::vector<std::string> ran;
        for (const auto& request : recorder.requests()) ran.push_back(fs::path(request.program).filename().string());
        return ran;
    }

    open_fixture::ProgramFolder folder;
    winplat::test::Harness h;
    winplat::testing::LaunchRecorder recorder;
};

TEST_F(CodecTest, ReadsOnlyTheCodecSectionWithAnyLineEnds) {
    autorun("[autorun]\r\nopen=doc.lcn\r\nEAR=early.exe\r\n"
            "[codecs]\nXV1=codecs\\one.exe\r\n"
            "avi=codecs\\two.exe\n"              // the seed associates .avi: present
            "XV2=codecs\\missing.exe\r\n"        // no installer: not offered
            "XV3=\\codecs\\three.exe\r\r\n"      // an empty line between
            "XV4 = codecs\\two.exe\r\n"
            "[other]\r\nLAT=late.exe\r\n"
            "[codecs]\r\nXV5=codecs\\one.exe\r\n");
    EXPECT_EQ(offeredTypes(), (std::vector<std::string>{"XV1", "XV3", "XV4"}));
    lect32::CodecOffer offer;
    ASSERT_TRUE(lect32::ReadCodecSection(dir(), &offer));
    ASSERT_EQ(offer.installers.size(), 3u);
    EXPECT_EQ(offer.codecs[2].installer, 2u) << "one installer per path";
    EXPECT_EQ(offer.installers[1], dir() + "CODECS\\THREE.EXE") << "a leading backslash is beside autorun.inf";
}

TEST_F(CodecTest, TheLastLineCountsWithoutAnEndAndLinesCrossBlocks) {
    std::string text = "[CODECS]\r\n";
    text += std::string(988 - text.size(), 'P') + "\r\n";  // a line without "=": not a codec
    // This line starts at byte 990 and ends past the first block of 1000.
    text += "XV6=codecs\\one.exe\r";
    ASSERT_LT(text.size() - 18, 1000u);
    ASSERT_GT(text.size(), 1000u);
    text += "\nXV7=codecs\\two.exe";  // the CR LF pair cut by nothing here; the file ends without one
    autorun(text);
    EXPECT_EQ(offeredTypes(), (std::vector<std::string>{"XV6", "XV7"}));

    // A CR at the very end of the first block and its LF at the start of the next: one line end.
    std::string split = "[CODECS]\r\n";
    split += std::string(999 - split.size(), 'P') + "\r" + "\nXV8=codecs\\one.exe\n";
    ASSERT_EQ(split[999], '\r');
    autorun(split);
    EXPECT_EQ(offeredTypes(), (std::vector<std::string>{"XV8"}));
}

TEST_F(CodecTest, NothingToOfferShowsNoDialog) {
    autorun("[CODECS]\r\nAVI=codecs\\one.exe\r\nXV9=codecs\\none.exe\r\n");
    EXPECT_EQ(lect32::InstallCodecs(lect32::StorePartsInForce(), dir() + "doc.lcn"), 0);
    fs::remove(folder.host("autorun.inf"));
    EXPECT_EQ(lect32::InstallCodecs(lect32::StorePartsInForce(), dir() + "doc.lcn"), 0);
    EXPECT_TRUE(recorder.requests().empty());
}

TEST_F(CodecTest, TheTickedInstallersRunInListOrder) {
    autorun("[CODECS]\r\nXA=codecs\\three.exe\r\nXB=codecs\\one.exe\r\nXC=codecs\\two.exe\r\n");
    h.expectDialog(lect32::kInstallCodecsDialog)
        .call([](HWND dialog) {
            const HWND list = GetDlgItem(dialog, lect32::kCodecList);
            EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(lect32::CheckedMask(list), 0x7u) << "all offered ticked";
            SetFocus(list);
            SendMessageA(list, LB_SETCURSEL, 1, 0);
        })
        .key(VK_SPACE)  // unticks XB
        .press(IDOK);
    EXPECT_EQ(lect32::InstallCodecs(lect32::StorePartsInForce(), dir() + "doc.lcn"), 1);
    EXPECT_EQ(ranPrograms(), (std::vector<std::string>{"three.exe", "two.exe"}));
}

TEST_F(CodecTest, UntickingAllRunsNothingAndCancelRunsNothing) {
    autorun("[CODECS]\r\nXA=codecs\\one.exe\r\nXB=codecs\\two.exe\r\n");
    h.expectDialog(lect32::kInstallCodecsDialog)
        .call([](HWND dialog) {
            const HWND list = GetDlgItem(dialog, lect32::kCodecList);
            lect32::SetCheckListItemChecked(list, 0, false);
            lect32::SetCheckListItemChecked(list, 1, false);
        })
        .press(IDOK);
    EXPECT_EQ(lect32::InstallCodecs(lect32::StorePartsInForce(), dir() + "doc.lcn"), 1);
    h.expectDialog(lect32::kInstallCodecsDialog).press(IDCANCEL);
    EXPECT_EQ(lect32::InstallCodecs(lect32::StorePartsInForce(), dir() + "doc.lcn"), 0);
    EXPECT_TRUE(recorder.requests().empty());
}

TEST_F(CodecTest, TheFolderIsTheCommandLinesWithADriveElseTheProgramsFolder) {
    EXPECT_EQ(lect32::CodecFolder("D:\\disc\\doc.lcn"), "D:\\disc\\");
    EXPECT_EQ(lect32::CodecFolder("doc.lcn"), dir());
}

TEST_F(CodecTest, TheWaitEndsWithTheProcessEvenForExitCode259) {
    recorder.setAnswer({0, 0, 259});
    DWORD exitCode = 0;
    ASSERT_TRUE(lect32::RunAndWait(lect32::StorePartsInForce(), dir() + "codecs\\one.exe", &exitCode));
    EXPECT_EQ(exitCode, 259u);
    EXPECT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(recorder.requests()[0].niceness, 0) << "no raised priority";
}

TEST_F(CodecTest, AnInstallerThatDoesNotStartIsReported) {
    recorder.setAnswer({ERROR_ACCESS_DENIED, 0, 0});
    std::vector<open_fixture::SeenBox> boxes;
    open_fixture::answerBox(h, boxes, IDOK);
    DWORD exitCode = 7;
    EXPECT_FALSE(lect32::RunAndWait(lect32::StorePartsInForce(), dir() + "codecs\\one.exe", &exitCode));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("CODECS\\ONE.EXE"), std::string::npos) << boxes[0].text;
}

}  // namespace codec_installation_test
