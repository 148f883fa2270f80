// The wired reader started in-process on a document of a scratch folder with a context of the
// test's own, its windows destroyed at the end before the context goes, so that each test starts
// a reader of its own.
#ifndef LECT32_TESTS_NAVIGATE_RUNNING_READER_H
#define LECT32_TESTS_NAVIGATE_RUNNING_READER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "navigate/program_objects.h"
#include "navigate/reader_context.h"
#include "navigate/reader_wiring.h"
#include "page/layout/document_view.h"
#include "shell/main_chrome.h"
#include "shell/navigation_window.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/reader_startup.h"
#include "shell/view_settings.h"
#include "viewer/shell/open_fixture.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "navigate_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

namespace running_reader {

// The description of a sample document the samples target writes ("ukazka", "chranene").
inline std::string SampleDescription(const std::string& name = "ukazka") {
    std::ifstream sample(std::string(SAMPLES_DIR) + "/" + name + ".json");
    std::stringstream description;
    description << sample.rdbuf();
    return description.str();
}

// Writes sample 'name' into 'scratch' from its description, with the media files the description
// names beside it (they are read relative to the description).
inline bool BuildSample(vazazi_test::ScratchFolder& scratch, const std::string& name) {
    std::error_code error;
    std::filesystem::copy(std::string(SAMPLES_DIR) + "/media", scratch.host("media"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, error);
    EXPECT_FALSE(error) << "the sample's media: " << error.message();
    return !error && open_fixture::build(scratch, name, SampleDescription(name));
}

// The sample's description with more view settings (JSON members, comma-separated) in its record.
inline std::string SampleDescriptionWith(const std::string& settings) {
    std::string description = SampleDescription();
    const std::string anchor = "\"viewSettings\": {";
    const size_t at = description.find(anchor);
    if (at == std::string::npos || settings.empty()) return description;
    return description.insert(at + anchor.size(), settings + ", ");
}

// View settings of the frame for the pictures: custom colours and document fonts (caption: teal
// band, dark green caption with yellow text in the document's second face, 14 points, bold italic,
// light buttons with dark red glyphs; menu: the first face at 10 points, pale blue with dark text,
// the hot title white on green), and a flat frame and drop-down border (3-pixel bands) with the
// sample's landscape picture behind the caption.
inline constexpr char kCustomFrameSettings[] =
    "\"frameBand\": 4, \"captionFont\": {\"index\": 1, \"size\": 14, \"weight\": 700, \"flags\": 2}, "
    "\"captionColours\": [8421376, 128, 16384, 65535, 8421504, 12632256, 14737632, 128], "
    "\"menuFont\": {\"index\": 0, \"size\": 10, \"weight\": 400, \"flags\": 0}, "
    "\"menuColours\": [16773344, 4194304, 24576, 16777215, 8421376, 0]";
inline constexpr char kFlatPictureFrameSettings[] =
    "\"windowFlags\": 24, \"frameBand\": 3, \"captionPicture\": 0, \"menuFlags\": 5, \"menuBorder\": 3";

// Writes the sample with those view settings into 'scratch' as "ukazka.lcn", its media beside it.
inline bool BuildSampleWith(vazazi_test::ScratchFolder& scratch, const std::string& settings) {
    std::error_code error;
    std::filesystem::copy(std::string(SAMPLES_DIR) + "/media", scratch.host("media"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, error);
    EXPECT_FALSE(error) << "the sample's media: " << error.message();
    return !error && open_fixture::build(scratch, "ukazka", SampleDescriptionWith(settings));
}

// Starts the wired reader with 'document' (a file name in 'scratch') on its command line; false
// when the start fails.
inline bool Start(vazazi_test::ScratchFolder& scratch, winplat::test::Harness& harness, const std::string& document) {
    lect32::WireReader(lect32::NavigatePartsInForce(), lect32::ShellPartsInForce().services);
    if (!lect32::StartReader(lect32::ShellPartsInForce(), GetModuleHandleA(nullptr), scratch.windows(document), SW_SHOWNORMAL)) return false;
    harness.pump();
    return true;
}

// Starts the wired reader as its program starts it with these arguments after the program's name
// (UTF-8, as the system hands them over); false when the start fails.
inline bool StartWithArguments(winplat::test::Harness& harness, const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"lect32"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    lect32::WireReader(lect32::NavigatePartsInForce(), lect32::ShellPartsInForce().services);
    const std::string line =
        lect32::TakeProgramArguments(lect32::ShellPartsInForce(), static_cast<int>(argv.size()), argv.data());
    if (!lect32::StartReader(lect32::ShellPartsInForce(), GetModuleHandleA(nullptr), line, SW_SHOWNORMAL)) return false;
    harness.pump();
    return true;
}

// The 800 x 600 screen with the golden images of these tests.
inline winplat::test::Harness::Options GoldenScreen() {
    winplat::test::Harness::Options options = open_fixture::smallScreen();
    options.goldenFolder = NAVIGATE_GOLDEN_DIR;
    return options;
}

// 'key' typed with 'held' down as the reader's own loop takes it: every message ready is offered
// to its accelerators first.
inline void PressThroughLoop(UINT held, UINT key) {
    winplat::testing::keyDown(held);
    winplat::testing::keyDown(key);
    winplat::testing::keyUp(key);
    winplat::testing::keyUp(held);
    MSG message{};
    while (winplat::testing::takeReadyMessage(&message)) {
        if (lect32::PreTranslateReaderMessage(lect32::ShellPartsInForce(), message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Every message ready, taken as the reader's own loop takes it.
inline void PumpThroughLoop() {
    MSG message{};
    while (winplat::testing::takeReadyMessage(&message)) {
        if (lect32::PreTranslateReaderMessage(lect32::ShellPartsInForce(), message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// 'key' pressed and released, through the reader's loop.
inline void KeyThroughLoop(UINT key) {
    winplat::testing::keyDown(key);
    winplat::testing::keyUp(key);
    PumpThroughLoop();
}

inline void End(winplat::test::Harness& harness) {
    if (lect32_tests::Chrome().frame && IsWindow(lect32_tests::Chrome().frame)) DestroyWindow(lect32_tests::Chrome().frame);
    harness.pump();
    lect32::FinishReader(lect32::ShellPartsInForce());
}

// A test on the wired reader started with the sample document (made by the document writer) and
// ended after it.
class OnTheSample : public ::testing::Test {
protected:
    explicit OnTheSample(winplat::test::Harness::Options options) : harness(std::move(options)) {}
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        ASSERT_TRUE(BuildSample(scratch, "ukazka"));
        ASSERT_TRUE(Start(scratch, harness, "ukazka.lcn"));
    }
    void TearDown() override { End(harness); }

    winplat::test::Harness harness;
    // Made after the harness and so ended before it, as the program ends its context before the
    // platform.
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
};

}  // namespace running_reader

#endif
