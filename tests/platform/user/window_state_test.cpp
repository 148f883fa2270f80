// The seam the layer's window classes keep their per-window state through: made at WM_NCCREATE
// (running out of memory answered FALSE), dropped at WM_NCDESTROY, held while a message runs.
#include <memory>
#include <new>
#include <optional>

#include "winplat/window_state.h"
#include "window_fixture.h"

namespace window_test {
namespace {

using winplat::user::attachWindowState;
using winplat::user::borrowedState;
using winplat::user::detachWindowState;
using winplat::user::procedureWithMadeState;
using winplat::user::procedureWithState;
using winplat::user::windowState;

// Private messages the probe answers. kDestroySelf destroys the window from inside its own
// handler.
constexpr UINT kDestroySelf = WM_USER + 1;
constexpr UINT kCount = WM_USER + 2;

// What the probes saw; reset by each test.
struct Seen {
    int live = 0;                 // probes made and not yet freed
    bool failNextMaking = false;  // the next probe runs out of memory as it is made
    bool refuseCreate = false;    // WM_CREATE answers -1
    // Set while WM_NCDESTROY is handled: whether the probe could still be found through the handle
    // then.
    std::optional<bool> attachedAtNcDestroy;
    // Set inside kDestroySelf, right after DestroyWindow.
    std::optional<bool> attachedAfterOwnDestruction;
    // -1 until kDestroySelf runs, then the live count read right after DestroyWindow.
    int liveDuringOwnDestruction = -1;
};

// A single instance that SetUp resets, so every test starts with zero probes and no flags.
Seen& seen() {
    static Seen instance;
    return instance;
}

// The per-window state under test. Its constructor and destructor move the live count. When
// failNextMaking is set, the constructor clears the flag and throws bad_alloc, so only one making
// fails.
class Probe {
  public:
    explicit Probe(HWND window) : window_(window) {
        if (seen().failNextMaking) {
            seen().failNextMaking = false;
            throw std::bad_alloc();
        }
        ++seen().live;
    }
    ~Probe() { --seen().live; }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Answers the probe's own messages. nullopt means the probe did not take the message.
    std::optional<LRESULT> handle(UINT message, WPARAM, LPARAM) {
        switch (message) {
            case WM_CREATE:
                return seen().refuseCreate ? -1 : 0;
            case WM_NCDESTROY:
                seen().attachedAtNcDestroy = windowState<Probe>(window_) != nullptr;
                return 0;
            case kCount:
                // Pre-increment, so the first kCount answers 1 and the second answers 2 from the
                // same probe.
                return ++count_;
            case kDestroySelf:
                DestroyWindow(window_);
                seen().attachedAfterOwnDestruction = windowState<Probe>(window_) != nullptr;
                seen().liveDuringOwnDestruction = seen().live;
                return ++count_;  // the state is still the handler's to use
            default:
                return std::nullopt;
        }
    }

  private:
    HWND window_;
    int count_ = 0;
};

LRESULT CALLBACK probeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The tests expect procedureWithState to make the probe at WM_NCCREATE, pass each message to
    // handle and drop the probe at WM_NCDESTROY.
    return procedureWithState<Probe>(window, message, wParam, lParam);
}

// A program's class built over the probe's procedure that refuses WM_NCCREATE after the probe
// said yes.
LRESULT CALLBACK refusingOverProbe(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The probe procedure runs first, so the state is made before the refusal. The test then
    // checks that the state was freed.
    const LRESULT answer = probeProcedure(window, message, wParam, lParam);
    return message == WM_NCCREATE ? FALSE : answer;
}

// A class whose state is made from its creation data: a window made without any is refused.
std::shared_ptr<Probe> probeFromParams(HWND window, const CREATESTRUCTA& create) {
    // Returns a null pointer when there is no creation data, and the tests expect that to refuse
    // the window.
    return create.lpCreateParams ? std::make_shared<Probe>(window) : nullptr;
}

LRESULT CALLBACK madeProbeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The maker builds the state from the creation data, and the lambda hands each message to the
    // probe's handle.
    return procedureWithMadeState<Probe>(window, message, wParam, lParam, probeFromParams,
                                         [](HWND, Probe& probe, UINT m, WPARAM w, LPARAM l) { return probe.handle(m, w, l); });
}

class WindowStateTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // seen() is reset before the classes are registered, so no count left from another test
        // survives.
        seen() = Seen{};
        const WNDPROC procedures[] = {probeProcedure, refusingOverProbe, madeProbeProcedure};
        const char* const names[] = {"StateProbe", "RefusingProbe", "MadeProbe"};
        for (size_t i = 0; i < 3; ++i) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = procedures[i];
            wc.lpszClassName = names[i];
            // ASSERT in SetUp stops the test if any of the three classes fails to register.
            ASSERT_NE(RegisterClassA(&wc), 0);
        }
    }

    static HWND makeProbe(const char* className = "StateProbe", void* params = nullptr) {
        // lpCreateParams is params, which the MadeProbe class's maker tests.
        return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, params);
    }
};

TEST_F(WindowStateTest, MadeAtCreationAndDroppedAtNcDestroy) {
    HWND window = makeProbe();
    ASSERT_TRUE(window);
    EXPECT_EQ(seen().live, 1);
    EXPECT_TRUE(windowState<Probe>(window));
    EXPECT_EQ(SendMessageA(window, kCount, 0, 0), 1);
    // The count goes on from 1 to 2, so the same probe answered both messages.
    EXPECT_EQ(SendMessageA(window, kCount, 0, 0), 2) << "one state for the window's life";
    ASSERT_TRUE(DestroyWindow(window));
    ASSERT_TRUE(seen().attachedAtNcDestroy.has_value()) << "the handler still gets WM_NCDESTROY";
    EXPECT_FALSE(*seen().attachedAtNcDestroy) << "detached as WM_NCDESTROY is handled";
    EXPECT_EQ(seen().live, 0);
}

TEST_F(WindowStateTest, RunningOutOfMemoryAtCreationFailsTheWindowAndLeavesNothing) {
    seen().failNextMaking = true;
    // The error code is cleared first, so the call's own outcome is what remains.
    SetLastError(0);
    EXPECT_EQ(makeProbe(), nullptr) << "WM_NCCREATE answers FALSE";
    EXPECT_EQ(seen().live, 0);
    const HWND next = makeProbe();
    ASSERT_TRUE(next) << "the next window is made as usual";
    EXPECT_EQ(seen().live, 1);
}

// Whichever step refuses, a window that is not made keeps no state.
TEST_F(WindowStateTest, AWindowRefusedAfterItsStateWasMadeLeavesNothing) {
    // RefusingProbe answers FALSE after the probe was made, so live at zero means the probe was
    // also freed.
    EXPECT_EQ(makeProbe("RefusingProbe"), nullptr) << "refused at WM_NCCREATE by the class above";
    EXPECT_EQ(seen().live, 0);
    seen().refuseCreate = true;
    EXPECT_EQ(makeProbe(), nullptr) << "refused at WM_CREATE";
    EXPECT_EQ(seen().live, 0);
}

TEST_F(WindowStateTest, AWindowDestroyedInsideItsOwnMessageKeepsItsStateUntilTheMessageReturns) {
    HWND window = makeProbe();
    ASSERT_TRUE(window);
    // The handler's ++count_ after DestroyWindow ran on the still-living probe, so the send
    // answers 1.
    EXPECT_EQ(SendMessageA(window, kDestroySelf, 0, 0), 1)
        << "the handler counted on its state after the destruction";
    EXPECT_FALSE(IsWindow(window));
    ASSERT_TRUE(seen().attachedAfterOwnDestruction.has_value());
    EXPECT_FALSE(*seen().attachedAfterOwnDestruction) << "no longer reachable through the handle";
    EXPECT_EQ(seen().liveDuringOwnDestruction, 1) << "but alive while its message runs";
    EXPECT_EQ(seen().live, 0) << "and freed once it returned";
}

TEST_F(WindowStateTest, AMakerThatMakesNothingRefusesTheWindow) {
    EXPECT_EQ(makeProbe("MadeProbe"), nullptr) << "no creation data: WM_NCCREATE answers FALSE";
    EXPECT_EQ(seen().live, 0);
    seen().failNextMaking = true;
    int params = 0;
    EXPECT_EQ(makeProbe("MadeProbe", &params), nullptr) << "out of memory while making it";
    EXPECT_EQ(seen().live, 0);
    const HWND window = makeProbe("MadeProbe", &params);
    ASSERT_TRUE(window);
    EXPECT_EQ(seen().live, 1);
    EXPECT_EQ(SendMessageA(window, kCount, 0, 0), 1) << "the made state answers its messages";
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(seen().live, 0) << "and is dropped with the window";
}

TEST_F(WindowStateTest, EachTypeHasItsOwnPlace) {
    HWND window = makeProbe();
    ASSERT_TRUE(window);
    EXPECT_FALSE(windowState<int>(window)) << "nothing of a type never attached";
    int borrowed = 5;
    // borrowedState wraps a variable the caller keeps owning. Detaching it below leaves the
    // variable unchanged.
    ASSERT_TRUE(attachWindowState(window, borrowedState(borrowed)));
    ASSERT_TRUE(attachWindowState(window, std::make_shared<double>(2.5)));
    EXPECT_EQ(windowState<int>(window).get(), &borrowed);
    EXPECT_EQ(*windowState<double>(window), 2.5);
    EXPECT_TRUE(windowState<Probe>(window)) << "the class's own state stays beside them";
    // A second shared double under the same type replaces the first.
    ASSERT_TRUE(attachWindowState(window, std::make_shared<double>(7.0)));
    EXPECT_EQ(*windowState<double>(window), 7.0) << "attaching a type again replaces its state";
    detachWindowState<int>(window);
    EXPECT_FALSE(windowState<int>(window));
    EXPECT_EQ(borrowed, 5) << "a borrowed state stays its owner's";
    EXPECT_TRUE(windowState<double>(window));
}

TEST_F(WindowStateTest, ADeadHandleHasNoStateAndTakesNone) {
    HWND window = makeProbe();
    ASSERT_TRUE(window);
    DestroyWindow(window);
    EXPECT_FALSE(windowState<Probe>(window));
    // Attaching fails on a destroyed handle and on a null one.
    EXPECT_FALSE(attachWindowState(window, std::make_shared<int>(1)));
    EXPECT_FALSE(attachWindowState(nullptr, std::make_shared<int>(1)));
    detachWindowState<int>(window);  // quietly nothing
}

}  // namespace
}  // namespace window_test
