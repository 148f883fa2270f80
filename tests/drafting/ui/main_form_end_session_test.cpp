// The end of the session (a termination signal, as logging off) ends the program without a
// question: a running script stops, the form closes its script files and the loops get WM_QUIT.
#include <gtest/gtest.h>

#include <csignal>

#include "ui/form_script_services.h"
#include "ui/main_form_fixture.h"
#include "winplat/host.h"

namespace linework::test {
namespace {

using winplat::host::ModalKind;
using winplat::host::ModalLoop;

class MainFormEndSessionTest : public MainFormTest {};

// The signal comes while a script waits for a key; no answer is queued for the message box, so
// a question of any kind would fail the test as its loop waited.
TEST_F(MainFormEndSessionTest, ASignalStopsTheWaitingScriptAndClosesWithoutAQuestion) {
    Start();
    winplat::host::EndSessionOnSignals signals;
    ASSERT_TRUE(signals.ok());
    WriteFile("T.LKP", "line 0 0 10 10\r\nL = 1\r\nK = kbd 13\r\nL = 2\r\nstop\r\n");
    h.answer(ModalKind::Form, kKeyWaitName, [](const ModalLoop&) -> std::optional<INT_PTR> {
        std::raise(SIGTERM);
        return std::nullopt;
    });
    EXPECT_TRUE(form->RunScriptFile("T"));
    EXPECT_EQ(form->Engine().variables.Letter('L'), 1) << "the script stopped in its wait";
    EXPECT_FALSE(form->Engine().Running());
    EXPECT_TRUE(form->Closing());
    MSG message{};
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the loop outside ends too";
}

TEST_F(MainFormEndSessionTest, TheMainFormAgreesToTheEndWithoutAsking) {
    Start();
    EXPECT_EQ(SendMessageA(form->Handle(), WM_QUERYENDSESSION, 0, static_cast<LPARAM>(ENDSESSION_LOGOFF)), TRUE);
    EXPECT_FALSE(form->Closing()) << "only asked: nothing ends yet";
    SendMessageA(form->Handle(), WM_ENDSESSION, FALSE, 0);
    EXPECT_FALSE(form->Closing()) << "an end called off changes nothing";
    SendMessageA(form->Handle(), WM_ENDSESSION, TRUE, static_cast<LPARAM>(ENDSESSION_LOGOFF));
    EXPECT_TRUE(form->Closing());
}

}  // namespace
}  // namespace linework::test
