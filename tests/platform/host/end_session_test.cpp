// Termination signals end the session as logging off does: every top-level window is asked, then
// told, and the loops get WM_QUIT; a signal ignored before stays ignored, and the earlier handlers
// come back afterwards.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "winplat/host.h"
#include "winplat_harness/harness.h"

namespace {

constexpr char kClass[] = "EndSessionTestWindow";

std::vector<std::string>* record = nullptr;

LRESULT CALLBACK Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (record && (message == WM_QUERYENDSESSION || message == WM_ENDSESSION)) {
        char name[16] = {};
        GetWindowTextA(window, name, sizeof name);
        const bool why = (static_cast<DWORD>(lParam) & ENDSESSION_LOGOFF) != 0;
        record->push_back(std::string(message == WM_QUERYENDSESSION ? "query " : "end ") + name +
                          (message == WM_ENDSESSION && wParam ? " ending" : "") + (why ? " logoff" : ""));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int customCalls = 0;
void Custom(int) { ++customCalls; }

class EndSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Recording;
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
        record = &seen;
    }
    void TearDown() override { record = nullptr; }
    HWND Make(const char* name, DWORD style) {
        return CreateWindowExA(0, kClass, name, style, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    }
    // What a loop that takes messages finds next, by its message number.
    UINT Take() {
        MSG message{};
        return PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) ? message.message : UINT{0xFFFF};
    }
    // The same, past the watcher's wakes: its thread posts one whenever it gets to it, before or
    // after the loop takes the request, so only their number is fixed.
    UINT TakeBesidesWakes() {
        for (;;) {
            const UINT next = Take();
            if (next != WM_NULL) return next;
            ++wakes;
        }
    }
    int wakes = 0;
    winplat::test::Harness h;
    std::vector<std::string> seen;
};

TEST_F(EndSessionTest, EachSignalAsksThenEndsEveryTopLevelWindowAndQuits) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        seen.clear();
        // Hidden windows (no paint in the way of the queue's other messages) are asked as well.
        HWND a = Make("A", WS_OVERLAPPEDWINDOW);
        HWND b = Make("B", WS_POPUP);
        {
            winplat::host::EndSessionOnSignals signals;
            ASSERT_TRUE(signals.ok());
            std::raise(number);
            EXPECT_TRUE(seen.empty()) << "the handler itself sends nothing";
            MSG message{};
            wakes = 0;
            BOOL more = TRUE;
            while ((more = GetMessageA(&message, nullptr, 0, 0)) == TRUE && message.message == WM_NULL) ++wakes;
            EXPECT_EQ(more, FALSE) << "the loop ends";
            EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
        }
        // Every window is asked before any is told, each time in the windows' order (newest first).
        EXPECT_EQ(seen, (std::vector<std::string>{"query B logoff", "query A logoff", "end B ending logoff",
                                                  "end A ending logoff"}));
        // The watcher has stopped: the one wake it posted for a loop blocked in its wait is there.
        EXPECT_EQ(TakeBesidesWakes(), 0xFFFFu);
        EXPECT_EQ(wakes, 1) << "woken once";
        DestroyWindow(a);
        DestroyWindow(b);
    }
}

TEST_F(EndSessionTest, OnlyALoopThatTakesMessagesTakesTheRequest) {
    Make("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    winplat::host::EndSessionOnSignals signals;
    std::raise(SIGTERM);
    MSG message{};
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_TRUE(seen.empty()) << "a look that leaves the queue is not interrupted";
    EXPECT_EQ(TakeBesidesWakes(), static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EndSessionTest, AnIgnoredSignalStaysIgnoredAndEarlierHandlersComeBack) {
    Make("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    struct sigaction custom{};
    custom.sa_handler = Custom;
    struct sigaction oldHup{};
    struct sigaction oldTerm{};
    sigaction(SIGHUP, &ignore, &oldHup);
    sigaction(SIGTERM, &custom, &oldTerm);
    customCalls = 0;
    {
        winplat::host::EndSessionOnSignals signals;
        std::raise(SIGHUP);
        EXPECT_NE(Take(), static_cast<UINT>(WM_QUIT));
        EXPECT_TRUE(seen.empty()) << "an ignored signal ends nothing";
    }
    std::raise(SIGTERM);
    EXPECT_EQ(customCalls, 1) << "the handler from before is back";
    EXPECT_NE(Take(), static_cast<UINT>(WM_QUIT));
    sigaction(SIGHUP, &oldHup, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
}

TEST_F(EndSessionTest, OneAtATime) {
    winplat::host::EndSessionOnSignals first;
    winplat::host::EndSessionOnSignals second;
    EXPECT_TRUE(first.ok());
    EXPECT_FALSE(second.ok());
}

}  // namespace
