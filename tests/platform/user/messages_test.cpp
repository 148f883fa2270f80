/*
 * Checks the message layer against the Win32 rules its tests spell out: nested SendMessageA, the
 * order of posted, thread and timer messages, PeekMessageA filters, WM_QUIT, registered message
 * numbers, WM_COPYDATA copying and TranslateMessage's characters. Windows come from the WindowTest
 * fixture's make(), and their procedures report through recorder(). A per-window handler in
 * recorder() can take a message by setting handled, and the received list logs what was
 * dispatched. Time runs on the fixture's virtual clock_ unless a test swaps in the real clock with
 * setClock. Key state is written straight into inputState().keys, so the tests that touch it put
 * the keys back to zero before they end.
 */
#include <cstring>
#include <latch>
#include <thread>

#include "support/wait_probe.h"
#include "user/input_state.h"
#include "window_fixture.h"

namespace window_test {
namespace {

using MessagesTest = WindowTest;

TEST_F(MessagesTest, SendInsideSendNestsAndReturnsEachResult) {
    HWND outer = make(WS_POPUP, 0, 0, 10, 10);
    HWND inner = make(WS_POPUP, 0, 0, 10, 10);
    std::vector<std::string> trace;
    // outer adds one to wParam, sends it to inner and multiplies inner's answer by ten.
    recorder().handlers[outer] = [&](HWND, UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
        if (message != WM_USER) return 0;
        handled = true;
        trace.push_back("outer in " + std::to_string(wParam));
        const LRESULT nested = SendMessageA(inner, WM_USER, wParam + 1, 0);
        trace.push_back("outer out");
        return nested * 10;
    };
    recorder().handlers[inner] = [&](HWND, UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
        if (message != WM_USER) return 0;
        handled = true;
        trace.push_back("inner " + std::to_string(wParam));
        // Below 3, inner sends back into outer and adds one to the answer. At 3 it stops the
        // recursion with 5.
        if (wParam < 3) return SendMessageA(outer, WM_USER, wParam + 1, 0) + 1;  // back into outer
        return 5;
    };
    // Traced: outer 0 sends inner 1, which sends outer 2, which sends inner 3. inner 3 answers 5,
    // outer 2 gives 50, inner 1 gives 51 and outer 0 gives 510.
    EXPECT_EQ(SendMessageA(outer, WM_USER, 0, 0), 510);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer in 0", "inner 1", "outer in 2", "inner 3", "outer out",
                                               "outer out"}));
}

TEST_F(MessagesTest, PostedMessagesComeInOrderBeforeTimers) {
    HWND window = make(WS_POPUP, 0, 0, 10, 10);
    SetTimer(window, 1, 10, nullptr);
    // With a 10 ms timer and 100 ms passed, the timer is overdue, yet it must still come after
    // every post.
    clock_.advance(100);  // the timer is due before anything is posted
    PostMessageA(window, WM_USER + 1, 0, 0);
    PostMessageA(window, WM_USER + 2, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 0, 0);
    std::vector<UINT> order;
    MSG msg{};
    // Stops after four messages or when the queue runs dry. The thread message keeps its place in
    // posting order among the window posts.
    for (int i = 0; i < 4 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) order.push_back(msg.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_TIMER}));
}

TEST_F(MessagesTest, PeekFiltersByWindowRangeAndThreadMessages) {
    HWND a = make(WS_POPUP, 0, 0, 10, 10);
    HWND aChild = make(WS_CHILD, 0, 0, 1, 1, a);
    HWND b = make(WS_POPUP, 0, 0, 10, 10);
    PostMessageA(b, WM_USER + 1, 0, 0);
    PostMessageA(aChild, WM_USER + 2, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 0, 0);
    PostMessageA(a, WM_APP, 0, 0);
    MSG msg{};
    // PM_NOREMOVE leaves the queue as it is. b's message is skipped by a's filter, and aChild's
    // message is found.
    ASSERT_TRUE(PeekMessageA(&msg, a, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u) << "a window filter takes its descendants' messages";
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3u) << "-1 takes thread messages only";
    // Only the range picks this message out, and it carries a as its window.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    // WM_USER + 3 was already removed by the -1 filter, so nothing in that range remains.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    // The range 1 to 2 includes b's message, which is older, so it comes first.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 2, PM_NOREMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u) << "PM_NOREMOVE left it at the head";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, QuitEndsGetMessageAfterPostedMessagesAndPassesEveryFilter) {
    HWND window = make(WS_POPUP, 0, 0, 10, 10);
    // Quit is asked for before the post, yet the post comes first, because WM_QUIT is returned
    // only when nothing else is queued.
    PostQuitMessage(3);
    PostMessageA(window, WM_USER, 0, 0);
    MSG msg{};
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // Neither the window filter nor the range matches WM_QUIT, yet it still comes. GetMessageA
    // then returns FALSE with the exit code 3 in wParam.
    EXPECT_FALSE(GetMessageA(&msg, window, WM_USER, WM_USER));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessagesTest, DispatchCallsTheWindowProcedureAndPrivateNumbersPassUntouched) {
    HWND window = make(WS_POPUP, 0, 0, 10, 10);
    // Private message numbers in several ranges. Each is posted with wParam twice the number and
    // lParam its negation, so a mixed-up pair would show.
    const UINT privates[] = {WM_USER + 135, 7001, 7013, 9000, 9019, 19990, 19994, 0x6A02, 0x6A0D};
    for (UINT number : privates) PostMessageA(window, number, number * 2, -static_cast<LPARAM>(number));
    // Clearing after the posts drops whatever make() logged, so received holds only what is
    // dispatched next.
    recorder().clear();
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // The count must match exactly: one procedure call per post, in posting order.
    ASSERT_EQ(recorder().received.size(), std::size(privates));
    for (size_t i = 0; i < std::size(privates); ++i) {
        EXPECT_EQ(recorder().received[i].message, privates[i]);
        EXPECT_EQ(recorder().received[i].wParam, privates[i] * 2);
        EXPECT_EQ(recorder().received[i].lParam, -static_cast<LPARAM>(privates[i]));
    }
}

TEST_F(MessagesTest, RegisteredMessagesAreStablePerNameWhateverTheCase) {
    const UINT first = RegisterWindowMessageA("LecternSearch");
    // Registered numbers must lie between 0xC000 and 0xFFFF.
    EXPECT_GE(first, 0xC000u);
    EXPECT_LE(first, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("lecternsearch"), first);
    // The literals are split so that the hex escapes do not take the letters after them. The two
    // spellings differ only in case under code page 1250.
    EXPECT_EQ(RegisterWindowMessageA("\xC8" "esk\xFD"), RegisterWindowMessageA("\xE8" "ESK\xDD")) << "cp1250 case";
    EXPECT_NE(RegisterWindowMessageA("Other"), first);
    // An empty name registers nothing and gives 0.
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

TEST_F(MessagesTest, CopyDataReachesTheReceiverAsACopy) {
    HWND receiver = make(WS_POPUP, 0, 0, 10, 10);
    std::string seen;
    ULONG_PTR seenNumber = 0;
    const void* seenAddress = nullptr;
    // Records the number, the data's address and its bytes, and answers 1 only when lpData is not
    // null.
    recorder().handlers[receiver] = [&](HWND, UINT message, WPARAM, LPARAM lParam, bool& handled) -> LRESULT {
        if (message != WM_COPYDATA) return 0;
        handled = true;
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        seenNumber = data->dwData;
        seenAddress = data->lpData;
        seen.assign(static_cast<const char*>(data->lpData), data->cbData);
        return data->lpData ? 1 : 0;
    };
    char query[] = "hledat";
    // sizeof query counts the closing zero, 7 bytes for six letters, so seen must hold that zero
    // too.
    COPYDATASTRUCT data{7, sizeof query, query};
    EXPECT_EQ(SendMessageA(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 1);
    EXPECT_EQ(seen, std::string(query, sizeof query));
    EXPECT_EQ(seenNumber, 7u);
    EXPECT_NE(seenAddress, static_cast<const void*>(query)) << "the receiver reads a copy";
    COPYDATASTRUCT empty{1, 0, nullptr};
    // The expected 0 is what the handler answers for a null lpData.
    EXPECT_EQ(SendMessageA(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty)), 0);
    // Posting is refused with ERROR_MESSAGE_SYNC_ONLY, since a posted pointer to the sender's data
    // would outlive the call.
    EXPECT_FALSE(PostMessageA(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
    // Without a handler, DefWindowProcA answers FALSE to WM_COPYDATA.
    EXPECT_EQ(DefWindowProcA(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), FALSE);
}

TEST_F(MessagesTest, TranslateTurnsKeyDownsIntoCharactersNext) {
    HWND window = make(WS_POPUP, 0, 0, 10, 10);
    struct Case {
        UINT message;
        WPARAM key;
        bool shift;
        UINT expectedMessage;  // 0: no character
        WPARAM expectedChar;
    };
    const Case cases[] = {
        {WM_KEYDOWN, 'A', false, WM_CHAR, 'a'},        {WM_KEYDOWN, 'A', true, WM_CHAR, 'A'},
        {WM_KEYDOWN, '2', true, WM_CHAR, '@'},         {WM_KEYDOWN, VK_RETURN, false, WM_CHAR, 13},
        {WM_KEYDOWN, VK_NUMPAD0 + 7, false, WM_CHAR, '7'}, {WM_KEYDOWN, VK_OEM_MINUS, true, WM_CHAR, '_'},
        {WM_SYSKEYDOWN, 'F', false, WM_SYSCHAR, 'f'},  {WM_KEYDOWN, VK_SHIFT, true, 0, 0},
        {WM_KEYUP, 'A', false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key));
        // Shift counts as held when the top bit 0x80 of its key state is set.
        winplat::user::inputState().keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        MSG key{window, c.message, c.key, 0x001E0001, 0, {}};
        // TranslateMessage answers TRUE for every key message here, even Shift alone and a key-up,
        // which produce no character.
        EXPECT_TRUE(TranslateMessage(&key));
        MSG typed{};
        const BOOL got = PeekMessageA(&typed, nullptr, 0, 0, PM_REMOVE);
        if (!c.expectedMessage) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(typed.message, c.expectedMessage);
        EXPECT_EQ(typed.wParam, c.expectedChar);
        // The character message must carry the key message's lParam unchanged, and the same
        // window.
        EXPECT_EQ(typed.lParam, 0x001E0001);
        EXPECT_EQ(typed.hwnd, window);
    }
    // Shift is cleared so that later tests start with no key held.
    winplat::user::inputState().keys[VK_SHIFT] = 0;
    MSG other{window, WM_USER, 0, 0, 0, {}};
    // A message that is not a key message is not translated.
    EXPECT_FALSE(TranslateMessage(&other));
}

// Ctrl with a letter types its control character; Ctrl+Alt, the AltGr of the layouts, types none
// of its own (a layout's third-level character comes as text from the host).
TEST_F(MessagesTest, CtrlTypesControlCharactersButCtrlAltNone) {
    HWND window = make(WS_POPUP, 0, 0, 10, 10);
    const struct {
        const char* name;
        bool control;
        bool alt;
        UINT message;
        WPARAM expected;  // 0: no character
    } cases[] = {
        {"Ctrl+A", true, false, WM_KEYDOWN, 1},
        {"Ctrl+Alt+A", true, true, WM_KEYDOWN, 0},
        {"Alt+A", false, true, WM_SYSKEYDOWN, 'a'},
        {"A", false, false, WM_KEYDOWN, 'a'},
    };
    auto& keys = winplat::user::inputState().keys;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets both modifier states, so nothing is carried over from the case before.
        keys[VK_CONTROL] = c.control ? 0x80 : 0;
        keys[VK_MENU] = c.alt ? 0x80 : 0;
        MSG key{window, c.message, 'A', 0x001E0001, 0, {}};
        EXPECT_TRUE(TranslateMessage(&key));
        MSG typed{};
        const BOOL got = PeekMessageA(&typed, nullptr, 0, 0, PM_REMOVE);
        // Ctrl+A gives 1, the control character of the first letter. Ctrl+Alt+A gives no character
        // at all.
        EXPECT_EQ(got != FALSE, c.expected != 0);
        if (got) {
            EXPECT_EQ(typed.wParam, c.expected);
        }
    }
    // Both modifiers are cleared so that later tests start with no key held.
    keys[VK_CONTROL] = 0;
    keys[VK_MENU] = 0;
}

TEST_F(MessagesTest, PostFromAnotherThreadWakesGetMessageUnderTheRealClock) {
    // setClock returns the clock it replaced, which is kept so that it can be put back below.
    winplat::host::Clock* virtualClock = winplat::host::setClock(nullptr);  // the real clock for this test
    HWND window = make(WS_POPUP, 0, 0, 10, 10);
    wait_probe::WaitProbe probe;
    std::atomic<bool> done{false};
    std::thread poster([&] {
        // The poster waits on the probe with done as its condition, then posts to the window.
        probe.untilAsleep([&] { return done.load(); });
        PostMessageA(window, WM_USER + 9, 42, 0);
    });
    MSG msg{};
    probe.arrive();
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    // done is set only after GetMessageA has returned, which gives the poster's wait a way out.
    done = true;
    poster.join();
    winplat::host::setClock(virtualClock);
    EXPECT_TRUE(got);
    EXPECT_EQ(msg.message, WM_USER + 9u);
    EXPECT_EQ(msg.wParam, 42u);
}

TEST_F(MessagesTest, PostFromAnotherThreadIsAllowedAndSendIsRefused) {
    HWND window = make(WS_POPUP, 0, 0, 10, 10);
    BOOL posted = FALSE;
    // The starting value of 99 means that reading 0 proves the send returned 0.
    LRESULT sent = 99;
    std::thread other([&] {
        posted = PostMessageA(window, WM_USER, 1, 0);
        sent = SendMessageA(window, WM_USER, 2, 0);
    });
    other.join();
    EXPECT_TRUE(posted);
    // A send from another thread returns 0, and only the post is left in the queue.
    EXPECT_EQ(sent, 0);
    recorder().clear();
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageA(&msg);
    EXPECT_EQ(recorder().messagesOf(window), (std::vector<UINT>{WM_USER})) << "only the post arrived";
}

// An idle hook that the message layer calls when a wait would never end. Its first call posts
// WM_USER + 4 to target and answers true; later calls answer false. calls records the name passed
// each time.
class StallHook final : public winplat::host::Idle {
public:
    bool stalled(std::string_view what) override {
        calls.emplace_back(what);
        if (queueOnce) {
            queueOnce = false;
            PostMessageA(target, WM_USER + 4, 0, 0);
            return true;
        }
        return false;
    }
    std::vector<std::string> calls;
    bool queueOnce = true;
    HWND target = nullptr;
};

TEST_F(MessagesTest, GetMessageUnderTheVirtualClockCallsTheStallHookInsteadOfHanging) {
    // The title "Stuck" is looked for in the debug log at the end.
    HWND window = make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, "Stuck");
    StallHook hook;
    hook.target = window;
    winplat::host::Idle* previous = winplat::host::setIdle(&hook);
    MSG msg{};
    // Nothing is queued, so GetMessageA stalls at once and returns what the hook posted.
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 4u) << "what the hook queued";
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0)) << "a second stall ends the loop";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"GetMessageA", "GetMessageA"}));
    // The old hook is put back before the no-hook part, so that part sees no hook.
    winplat::host::setIdle(previous);

    // log gathers debug output while it lives.
    winplat::testing::DebugCapture log;
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0)) << "without a hook the stall is logged and ends the loop";
    EXPECT_TRUE(log.contains("GetMessageA would wait for ever"));
    EXPECT_TRUE(log.contains("\"Stuck\"")) << "the log shows the window tree";
}

TEST_F(MessagesTest, MessageTimeAndPositionComeFromTheLastMessage) {
    HWND window = make(WS_POPUP, 0, 0, 10, 10);
    PostMessageA(window, WM_USER, 0, 0);
    // The clock moves only after the post, so a stamp of 1000 shows the time was taken when the
    // message was posted.
    clock_.advance(250);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.time, 1000u) << "stamped when posted";
    EXPECT_EQ(GetMessageTime(), 1000);
    // A posted message carries no pointer position here, and InSendMessage is false because the
    // message came from the queue.
    EXPECT_EQ(GetMessagePos(), 0u);
    EXPECT_FALSE(InSendMessage());
}

}  // namespace
}  // namespace window_test
