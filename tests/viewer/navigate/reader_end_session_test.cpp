// The reader's program ends on SIGTERM at any time, also while its start-up warning about the
// screen waits for an answer: on a 320 x 240 screen the sample (which asks for 1024 x 768) opens
// with that message box, and a SIGTERM while it is up ends the program without a window made.
// Under the headless host the signal is raised from the message box's idle answerer, as a desktop
// would send it while the box waits.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string_view>

#include "viewer/chrome_in_force.h"
#include "running_reader.h"
#include "shell/reader_startup.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "../shell/shell_parts_in_force.h"

namespace {

using winplat::host::ModalKind;
using winplat::host::ModalLoop;

bool ScreenWarning(std::string_view text) { return text.rfind("Nastaven\xED va\x9A\xED obrazovky", 0) == 0; }

// Whether SIGTERM has a handler of the program's: without one the signal would end the test too.
bool SigtermTaken() {
    struct sigaction now{};
    sigaction(SIGTERM, nullptr, &now);
    return now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
}

TEST(ReaderEndSession, SigtermWhileTheStartUpScreenWarningIsUpEndsTheProgram) {
    REQUIRE_DOCUMENT_WRITER();
    winplat::test::Harness harness({.width = 320, .height = 240, .goldenFolder = "", .diffFolder = ""});
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
    ASSERT_TRUE(running_reader::BuildSample(scratch, "ukazka"));
    int boxes = 0;
    harness.answer(ModalKind::MessageBox, ScreenWarning, [&boxes](const ModalLoop&) -> std::optional<INT_PTR> {
        ++boxes;
        if (!SigtermTaken()) {
            ADD_FAILURE() << "the reader does not take SIGTERM";
            return IDNO;
        }
        std::raise(SIGTERM);
        return std::nullopt;  // the box stays up as far as its user goes
    });
    lect32::WireReader(lect32::NavigatePartsInForce(), lect32::ShellPartsInForce().services);
    const int code = lect32::ReaderMain(lect32::ShellPartsInForce(), GetModuleHandleA(nullptr),
                                        scratch.windows("ukazka.lcn"), SW_SHOWNORMAL);
    EXPECT_EQ(boxes, 1) << "the warning came up once";
    EXPECT_EQ(harness.answersQueued(), 0u);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lect32_tests::Chrome().frame, nullptr) << "no window made after the signal";
    EXPECT_FALSE(SigtermTaken()) << "the handler goes with the program";
    // The ending left its WM_QUIT queued for the loops outside: the next message taken is it.
    MSG message{};
    bool quit = false;
    while (!quit && winplat::testing::takeReadyMessage(&message)) quit = message.message == WM_QUIT;
    EXPECT_TRUE(quit);
}

}  // namespace
