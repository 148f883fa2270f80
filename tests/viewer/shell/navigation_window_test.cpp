// The hidden navigation window of the headless desktop: the page requests arrive as the message
// numbers and words every sender relies on, and reach the navigation sink decoded.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "shell/chapter_bar.h"
#include "shell/navigation_window.h"
#include "store/system/navigation_requests.h"
#include "winplat/module.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"

namespace {

struct Request {
    UINT message;
    int32_t target;  // page, item, button, index, level, mark or kind, as the message has it
    uint32_t second;  // member, page word, value or pane
    uint32_t third;  // mark, fresh or tool-bar flag
    bool operator==(const Request&) const = default;
    friend void PrintTo(const Request& r, std::ostream* out) {
        *out << r.message << " " << r.target << " " << r.second << " " << r.third;
    }
};

class RecordingSink : public lect32::NavigationSink {
public:
    void GoToPage(int16_t page) override { add(7001, page); }
    void GoToTreeItem(int16_t item) override { add(7002, item); }
    void GoBack() override { add(7003, 0); }
    void ShowMark(uint16_t mark) override { add(7004, mark); }
    void RunLink(uint16_t kind, bool fromToolBar, uint32_t value) override { add(7005, kind, value, fromToolBar); }
    void MakePaneCurrent(HWND pane) override {
        add(7006, 0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pane)));
    }
    void OpenAddress(const char* text) override {
        add(7007, 0);
        addresses.emplace_back(text);
    }
    void GoToPagePosition(int16_t page, uint8_t member, uint16_t mark) override { add(7008, page, member, mark); }
    void OpenPopupPage(int16_t page, uint8_t member, uint16_t mark) override { add(7009, page, member, mark); }
    void PageButton(int16_t button) override { add(7010, button); }
    void RunProgramByIndex(uint16_t index) override { add(7011, index); }
    void OpenAddressByIndex(uint16_t index) override { add(7012, index); }
    void OpenLinkedDocument(uint16_t index, uint16_t page, bool fresh) override { add(7013, index, page, fresh); }
    void GoToTreeLevel(uint16_t level) override { add(27148, level); }

    std::vector<Request> requests;
    std::vector<std::string> addresses;

private:
    void add(UINT message, int32_t target, uint32_t second = 0, uint32_t third = 0) {
        requests.push_back({message, target, second, third});
    }
};

// The page requests of the reader the tests' windows serve.
lect32::NavigationRequestState& requests() {
    static lect32::NavigationRequestState state;
    return state;
}

class NavigationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = lect32::CreateNavigationWindow(GetModuleHandleA(nullptr), requests(), sinkSlot_);
        ASSERT_NE(window_, nullptr);
        harness_.logMessages(window_);
    }

    void TearDown() override {
        if (IsWindow(window_)) DestroyWindow(window_);
    }

    // The page requests the window received, as sent.
    std::vector<winplat::test::LoggedMessage> received() const {
        std::vector<winplat::test::LoggedMessage> requests;
        for (const auto& logged : harness_.messages(window_)) {
            if ((logged.message >= lect32::kGoToPageMessage && logged.message <= lect32::kLinkKind15Message) ||
                logged.message == lect32::kChapterGoMessage) {
                requests.push_back(logged);
            }
        }
        return requests;
    }

    winplat::test::Harness harness_;
    RecordingSink sink_;
    // The reader's slot for its sink, which the window reads at each request.
    lect32::NavigationSink* sinkSlot_ = &sink_;
    HWND window_ = nullptr;
};

TEST_F(NavigationWindowTest, IsAHiddenTopLevelWindowOfItsOwnClass) {
    EXPECT_EQ(harness_.findWindow(lect32::kNavigationWindowClass, nullptr), window_);
    EXPECT_EQ(requests().window, window_);
    EXPECT_FALSE(IsWindowVisible(window_));
    EXPECT_EQ(GetParent(window_), nullptr);
    RECT rect{};
    GetWindowRect(window_, &rect);
    EXPECT_EQ(rect.right - rect.left, 0);
    EXPECT_EQ(rect.bottom - rect.top, 0);
}

TEST_F(NavigationWindowTest, PageRequestsCarryTheirNumbersAndWords) {
    struct Case {
        const char* what;
        void (*send)();
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Request decoded;
    };
    const Case cases[] = {
        {"a page", [] { lect32::SendGoToPage(requests(), 300, false); }, 7001, 300, 0, {7001, 300, 0, 0}},
        // The id is signed: -1 arrives as -1 over the whole word, not as 0xFFFF.
        {"the contents page", [] { lect32::SendGoToPage(requests(), -1, true); }, 7002, static_cast<WPARAM>(-1), 0,
         {7002, -1, 0, 0}},
        {"a page at a mark", [] { lect32::SendGoToPagePosition(requests(), 12, 3, 7, false); }, 7008, 12, 0x00070003,
         {7008, 12, 3, 7}},
        // Only the low byte of the document index travels: 0x1FF is sent as 0xFF (the current member).
        {"a document index past a byte", [] { lect32::SendGoToPagePosition(requests(), -2, 0x1FF, 0xFFFF, true); }, 7009,
         static_cast<WPARAM>(-2), static_cast<LPARAM>(0xFFFF00FFu), {7009, -2, 0xFF, 0xFFFF}},
    };
    for (const Case& c : cases) {
        harness_.clearLog();
        sink_.requests.clear();
        c.send();
        const auto messages = received();
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0].message, c.message) << c.what;
        EXPECT_EQ(messages[0].wParam, c.wParam) << c.what;
        EXPECT_EQ(messages[0].lParam, c.lParam) << c.what;
        ASSERT_EQ(sink_.requests.size(), 1u) << c.what;
        EXPECT_EQ(sink_.requests[0], c.decoded) << c.what;
    }
}

TEST_F(NavigationWindowTest, EveryRequestReachesTheSinkDecoded) {
    const HWND pane = window_;  // any window stands for a pane
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Request decoded;
    };
    const Case cases[] = {
        {7003, 0, 0, {7003, 0, 0, 0}},
        {7004, 12, 0, {7004, 12, 0, 0}},
        // A program link's reference keeps all 32 bits; the user tool bar's flag is not part of the kind.
        {7005, 10, static_cast<LPARAM>(0x00030002u), {7005, 10, 0x00030002u, 0}},
        {7005, 4096 + 11, 5, {7005, 11, 5, 1}},
        {7006, 0, reinterpret_cast<LPARAM>(pane), {7006, 0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pane)), 0}},
        {7010, 16, 0, {7010, 16, 0, 0}},
        {7011, 2, 0, {7011, 2, 0, 0}},
        {7012, 0xFFFF, 0, {7012, 0xFFFF, 0, 0}},
        // The page word, and a high word of 0 for a fresh start.
        {7013, 3, static_cast<LPARAM>(0x0000FFFFu), {7013, 3, 0xFFFF, 1}},
        {7013, 3, static_cast<LPARAM>(0x00010007u), {7013, 3, 7, 0}},
        {lect32::kChapterGoMessage, 2, 0, {27148, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        sink_.requests.clear();
        EXPECT_EQ(lect32::SendNavigationRequest(requests(), c.message, c.wParam, c.lParam), 0);
        ASSERT_EQ(sink_.requests.size(), 1u);
        EXPECT_EQ(sink_.requests[0], c.decoded);
    }
}

TEST_F(NavigationWindowTest, AnAddressIsReadOnlyFromThisProgramsOwnRequest) {
    const char text[] = "http://www.example.cz/";
    EXPECT_EQ(lect32::SendNavigationRequest(requests(), lect32::kOpenAddressMessage, 0, reinterpret_cast<LPARAM>(text)), 0);
    EXPECT_EQ(sink_.addresses, std::vector<std::string>{text});
    EXPECT_FALSE(lect32::IsAddressInFlight(requests(), reinterpret_cast<LPARAM>(text)));  // only while the call lasts

    // Sent past the request call, or posted (as another program could), the pointer is not read.
    sink_.addresses.clear();
    winplat::testing::DebugCapture debug;
    SendMessageA(window_, lect32::kOpenAddressMessage, 0, reinterpret_cast<LPARAM>(text));
    PostMessageA(window_, lect32::kOpenAddressMessage, 0, reinterpret_cast<LPARAM>(text));
    harness_.pump();
    EXPECT_TRUE(sink_.addresses.empty());
    EXPECT_TRUE(debug.contains("an address that this program is not sending is not read"));
}

TEST_F(NavigationWindowTest, TheChapterBarsRequestIsTakenWhenItsPostArrives) {
    PostMessageA(window_, lect32::kChapterGoMessage, 1, 0);
    EXPECT_TRUE(sink_.requests.empty());
    harness_.pump();
    EXPECT_EQ(sink_.requests, (std::vector<Request>{{27148, 1, 0, 0}}));
}

TEST_F(NavigationWindowTest, WithoutASinkARequestIsAnsweredAndDropped) {
    sinkSlot_ = nullptr;
    winplat::testing::DebugCapture debug;
    EXPECT_EQ(lect32::SendGoToPage(requests(), 4, false), 0);
    EXPECT_EQ(received().size(), 1u);
    EXPECT_TRUE(debug.contains("no navigation takes the request"));
}

TEST_F(NavigationWindowTest, OnceDestroyedTheWindowIsNoLongerTheTarget) {
    DestroyWindow(window_);
    EXPECT_EQ(requests().window, nullptr);
    winplat::testing::DebugCapture debug;
    EXPECT_EQ(lect32::SendGoToPage(requests(), 4, false), 0);
    EXPECT_EQ(lect32::SendGoToPagePosition(requests(), 4, 0, 0, true), 0);
    EXPECT_TRUE(sink_.requests.empty());
    EXPECT_TRUE(debug.contains("there is no navigation window"));
}

// Two readers side by side: each one's window hands its requests to its own reader's sink, and a
// reader that empties its slot drops its requests while the other's still arrive.
TEST_F(NavigationWindowTest, EachReadersWindowHandsItsRequestsToItsOwnSink) {
    lect32::NavigationRequestState otherRequests;
    RecordingSink otherSink;
    lect32::NavigationSink* otherSlot = &otherSink;
    const HWND other = lect32::CreateNavigationWindow(GetModuleHandleA(nullptr), otherRequests, otherSlot);
    ASSERT_NE(other, nullptr);
    lect32::SendGoToPage(otherRequests, 6, false);
    lect32::SendGoToPage(requests(), 4, false);
    ASSERT_EQ(otherSink.requests.size(), 1u);
    EXPECT_EQ(otherSink.requests[0].target, 6);
    ASSERT_EQ(sink_.requests.size(), 1u);
    EXPECT_EQ(sink_.requests[0].target, 4);
    otherSlot = nullptr;
    lect32::SendGoToPage(otherRequests, 7, false);
    lect32::SendGoToPage(requests(), 8, false);
    EXPECT_EQ(otherSink.requests.size(), 1u) << "a request handed to a sink the reader let go of";
    ASSERT_EQ(sink_.requests.size(), 2u);
    EXPECT_EQ(sink_.requests[1].target, 8);
    DestroyWindow(other);
}

TEST_F(NavigationWindowTest, ASecondWindowReusesTheClass) {
    const HWND second = lect32::CreateNavigationWindow(GetModuleHandleA(nullptr), requests(), sinkSlot_);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(requests().window, second);
    lect32::SendGoToPage(requests(), 9, false);
    EXPECT_TRUE(received().empty());
    ASSERT_EQ(sink_.requests.size(), 1u);
    EXPECT_EQ(sink_.requests[0].target, 9);
    DestroyWindow(second);
}

TEST(PagePositionPackingTest, TheMarkTakesTheHighWordAndTheMemberTheLowByte) {
    EXPECT_EQ(lect32::PackPagePosition(0x1FF, 0), 0xFF);
    EXPECT_EQ(lect32::PackPagePosition(0x100, 1), 0x10000);
    EXPECT_EQ(lect32::PackPagePosition(5, 0x8000), static_cast<LPARAM>(0x80000005u));
}

}  // namespace
