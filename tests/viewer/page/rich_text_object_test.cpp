// Page input on the headless desktop: links of every kind followed to the navigation window,
// their tooltips, Tab stepping, index marks, search marks, copying and address marking.
#include "page/view/rich_text_object.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/files/temp_drive.h"
#include "page/view/image_viewer_start.h"
#include "page/view/link_tooltips.h"
#include "page_window_support.h"
#include "winplat/clipboard.h"
#include "winplat/dialogs.h"
#include "winplat/host.h"
#include "winplat/memory.h"

namespace {

using namespace page_window_test;
using lect32::RichTextObject;

// Fixture for the page view's input tests: its helpers build pages whose rows each hold one link.
// The requests, addresses, reader_ and page_ members it reads come from PageWindowFixture.
class RichTextObjectTest : public PageWindowFixture {
protected:
    // Builds one row per target: the text "go " followed by the linked word "link". Row i
    // therefore carries targets[i], and the tests rely on that order when they match requests to
    // rows.
    RichTextObject& ShowLinks(const std::vector<lect32::LinkTarget>& targets) {
        std::vector<Row> rows;
        for (const auto& target : targets) {
            Bytes text = Text("go ");
            const Bytes link = Linked(target, "link");
            text.insert(text.end(), link.begin(), link.end());
            rows.push_back({text});
        }
        return Show(rows).View();
    }
    // Searches from offset 3, past "go ", for the first 'i' and returns its offset, which the
    // tests take as a point inside the link of that row. If no 'i' is found, the result is the
    // row's text length.
    uint16_t InLink(const RichTextObject& view, uint16_t row) const {
        const auto& text = view.Row(row).text;
        return static_cast<uint16_t>(std::find(text.begin() + 3, text.end(), 'i') - text.begin());
    }
};

// Follows one link of each kind, in row order, and checks the request each one produces. Kinds 10
// to 12 all become 7005, with the kind as the second field and the number as the third. Kinds 2
// and 3 shift their extra value into the high half, so 30 becomes 30 << 16. Kind 15 passes 40
// unshifted. The last target yields 7007 with no numbers, and the link's visible text "link" is
// recorded once as an address.
TEST_F(RichTextObjectTest, EveryLinkKindReachesTheNavigationWindow) {
    RichTextObject& view = ShowLinks({Target(0, 5), Target(1, 7), Target(2, 12, 30, 0), Target(3, 13, 31, 0),
                                      Target(4, 9), Target(10, 0, 0, 0, 0x10203), Target(11, 4), Target(12, 6),
                                      Target(13, 8), Target(14, 8), Target(15, 8, 40, 0), Target(20)});
    for (uint16_t row = 0; row < view.RowCount(); ++row) EXPECT_TRUE(view.FollowLinkAt(row, InLink(view, row))) << row;
    const std::vector<Request> expected = {
        {7001, 5, 0},        {7002, 7, 0},      {7008, 12, 30 << 16}, {7009, 13, 31 << 16},
        {7010, 9, 0},        {7005, 10, 0x10203}, {7005, 11, 4},       {7005, 12, 6},
        {7011, 8, 0},        {7012, 8, 0},      {7013, 8, 40},        {7007, 0, 0},
    };
    EXPECT_EQ(requests, expected);
    EXPECT_EQ(addresses, std::vector<std::string>{"link"});
    // Offset 1 falls inside "go ", so there is no link to follow and the call reports false.
    EXPECT_FALSE(view.FollowLinkAt(0, 1)) << "plain text before the link";
}

// Reader state is not reset between the three calls. With a popup open, a plain link becomes 7008
// carrying popup member 3. Once the tool bar is set, the same link goes as 7008 with 0, and kind
// 11 is sent as 11 + 4096 = 4107.
TEST_F(RichTextObjectTest, PopupsAndTheToolBarChangeWherePlainLinksGo) {
    reader_.popupOpen = true;
    reader_.popupMember = 3;
    RichTextObject& view = ShowLinks({Target(0, 5), Target(11, 4)});
    view.FollowLinkAt(0, InLink(view, 0));
    view.SetToolBar(true);
    view.FollowLinkAt(0, InLink(view, 0));
    view.FollowLinkAt(1, InLink(view, 1));
    EXPECT_EQ(requests, (std::vector<Request>{{7008, 5, 3}, {7008, 5, 0}, {7005, 11 + 4096, 4}}));
}

// Press and release two pixels inside the caret box of the link's position. The click makes one
// request and leaves no capture behind. A right button press then counts one step back in the
// reader's history.
TEST_F(RichTextObjectTest, AClickOnALinkFollowsIt) {
    RichTextObject& view = ShowLinks({Target(0, 5)});
    lect32::LineInfo line;
    lect32::CaretBox caret;
    ASSERT_TRUE(view.PositionToPoint(0, InLink(view, 0), &line, &caret));
    SendMessageA(view.Window(), WM_LBUTTONDOWN, MK_LBUTTON, At(caret.x + 2, caret.top + 2));
    SendMessageA(view.Window(), WM_LBUTTONUP, 0, At(caret.x + 2, caret.top + 2));
    EXPECT_EQ(requests, (std::vector<Request>{{7001, 5, 0}}));
    EXPECT_FALSE(view.CaptureFlag());
    SendMessageA(view.Window(), WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(reader_.historyBacks, 1);
}

// Kind 4 with number 110 runs an object command instead of navigating, so no request is recorded.
// Its tooltip is code 3932 with a fixed string. Numbers 114 and 115 have no tooltip, and setting
// reader option bit 0x2 removes even the tooltip for 110.
TEST_F(RichTextObjectTest, PageButton110RunsTheObjectCommandAndShowsItsString) {
    RichTextObject& view = ShowLinks({Target(4, 110), Target(4, 114)});
    EXPECT_TRUE(view.FollowLinkAt(0, InLink(view, 0)));
    EXPECT_TRUE(requests.empty()) << "object commands are no navigation requests";
    const auto tip = view.TooltipOf(lect32::LinkRecordOf(Target(4, 110)));
    ASSERT_TRUE(tip.has_value());
    EXPECT_EQ(tip->first, 3932);
    EXPECT_EQ(tip->second, "O str\xE1nku nahoru");
    EXPECT_FALSE(view.TooltipOf(lect32::LinkRecordOf(Target(4, 114))).has_value());
    EXPECT_FALSE(view.TooltipOf(lect32::LinkRecordOf(Target(4, 115))).has_value());
    reader_.options = 0x2;
    EXPECT_FALSE(view.TooltipOf(lect32::LinkRecordOf(Target(4, 110))).has_value());
}

// The tooltip comes from the name stored under {0, 5}, which carries the "#TOOLTIP#" prefix; the
// prefix is dropped and the number 6 is returned with it. The name under {0, 6} lacks the prefix,
// so a link to 6 gets no tooltip. Kind 13 gets none either, and with two members in the reader no
// link gets one.
TEST_F(RichTextObjectTest, PageNamesGiveTooltipsOnlyWithThePrefixAndOneMember) {
    reader_.names[{0, 5}] = "#TOOLTIP#Mapa";
    reader_.names[{0, 6}] = "Mapa";
    RichTextObject& view = ShowLinks({Target(2, 5)});
    const auto tip = view.TooltipOf(lect32::LinkRecordOf(Target(2, 5)));
    ASSERT_TRUE(tip.has_value());
    EXPECT_EQ(*tip, (std::pair<uint16_t, std::string>{6, "Mapa"}));
    EXPECT_TRUE(view.TooltipOf(lect32::LinkRecordOf(Target(0, 5))).has_value());
    EXPECT_FALSE(view.TooltipOf(lect32::LinkRecordOf(Target(2, 6))).has_value());
    EXPECT_FALSE(view.TooltipOf(lect32::LinkRecordOf(Target(13, 5))).has_value());
    reader_.members = 2;
    EXPECT_FALSE(view.TooltipOf(lect32::LinkRecordOf(Target(2, 5))).has_value());
}

// Message 27139 with wParam 0 at a point over the link returns a global memory block. The block
// holds a little-endian 16-bit number (6) followed by the zero-terminated text, and the caller
// must unlock and free it. With wParam 6 the message answers kTooltipShown, and a point outside
// any link answers 0.
TEST_F(RichTextObjectTest, TooltipMessageAnswersWithABlockOrShown) {
    reader_.names[{0, 5}] = "#TOOLTIP#Mapa";
    RichTextObject& view = ShowLinks({Target(2, 5)});
    lect32::LineInfo line;
    lect32::CaretBox caret;
    ASSERT_TRUE(view.PositionToPoint(0, InLink(view, 0), &line, &caret));
    const LPARAM at = At(caret.x + 2, caret.top + 2);
    const auto block = reinterpret_cast<HGLOBAL>(SendMessageA(view.Window(), 27139, 0, at));
    ASSERT_NE(block, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 6);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 2), "Mapa");
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(SendMessageA(view.Window(), 27139, 6, at), static_cast<LRESULT>(lect32::kTooltipShown));
    EXPECT_EQ(SendMessageA(view.Window(), 27139, 0, At(1, 1)), 0);
}

// Row 0 holds links "a" and "b" separated by " and ", row 1 has no link, and row 2 holds "x "
// followed by "c". Commands 1024 and 1025 step forward and back. The counter numbers the links
// across the whole page, so row 1 is skipped.
TEST_F(RichTextObjectTest, TabStepsThroughTheLinks) {
    const Bytes first = Linked(Target(0, 1), "a");
    Bytes twoLinks = first;
    const Bytes plain = Text(" and ");
    twoLinks.insert(twoLinks.end(), plain.begin(), plain.end());
    const Bytes second = Linked(Target(0, 2), "b");
    twoLinks.insert(twoLinks.end(), second.begin(), second.end());
    Bytes third = Text("x ");
    const Bytes link = Linked(Target(0, 3), "c");
    third.insert(third.end(), link.begin(), link.end());
    RichTextObject& view = Show({{twoLinks}, {Text("none")}, {third}}).View();
    const auto& step = page_.linkStep;
    // Stepping back before any step forward returns 0 and leaves the selection inactive.
    EXPECT_EQ(SendMessageA(view.Window(), WM_COMMAND, RichTextObject::kPreviousLinkCommand, 0), 0);
    EXPECT_FALSE(view.GetSelection().active) << "Shift+Tab before any Tab";
    struct Expect {
        UINT command;
        int16_t counter;
        uint16_t row, start, end;
    };
    // The second link's start is computed from the end of the row, because the byte length of an
    // encoded link is not fixed.
    const uint16_t secondStart = static_cast<uint16_t>(twoLinks.size() - second.size());
    const Expect steps[] = {
        {1024, 0, 0, 0, static_cast<uint16_t>(first.size())},
        {1024, 1, 0, secondStart, static_cast<uint16_t>(twoLinks.size())},
        {1024, 2, 2, 2, static_cast<uint16_t>(third.size())},
        {1024, 2, 2, 2, static_cast<uint16_t>(third.size())},  // after the last link: nothing changes
        {1025, 1, 0, secondStart, static_cast<uint16_t>(twoLinks.size())},
        {1025, 0, 0, 0, static_cast<uint16_t>(first.size())},
    };
    // At each step, the page's linkStep and the view's selection must agree: the same row, and a
    // span covering the whole link from its start to its end.
    for (const Expect& e : steps) {
        SCOPED_TRACE(testing::Message() << e.command << " to counter " << e.counter);
        view.OnCommand(e.command);
        EXPECT_EQ(step.counter, e.counter);
        EXPECT_EQ(step.row, e.row);
        EXPECT_EQ(step.start, e.start);
        EXPECT_EQ(step.end, e.end);
        const auto& selection = view.GetSelection();
        EXPECT_TRUE(selection.active);
        EXPECT_EQ(selection.startRow, e.row);
        EXPECT_EQ(selection.startPos, e.start);
        EXPECT_EQ(selection.endPos, e.end);
    }
}

// Enter follows the link that Tab (or Shift+Tab) chose, whatever the caret held before.
TEST_F(RichTextObjectTest, EnterFollowsTheLinkChosenWithTab) {
    // The caret sits in row 1's plain text, yet the first step forward still chooses the link in
    // row 0. Each Enter follows the link currently chosen: 5, then 6, then 5 again after stepping
    // back.
    RichTextObject& view = ShowLinks({Target(0, 5), Target(0, 6)});
    view.SetCaret(1, 1);
    SendMessageA(view.Window(), WM_COMMAND, RichTextObject::kNextLinkCommand, 0);
    SendMessageA(view.Window(), WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(view.Window(), WM_COMMAND, RichTextObject::kNextLinkCommand, 0);
    SendMessageA(view.Window(), WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(view.Window(), WM_COMMAND, RichTextObject::kPreviousLinkCommand, 0);
    SendMessageA(view.Window(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(requests, (std::vector<Request>{{7001, 5, 0}, {7001, 6, 0}, {7001, 5, 0}}));
}

// Dragging the selection below the window's bottom brings the caret into view: the view scrolls
// by whole steps, just far enough that the line under the pointer shows.
TEST_F(RichTextObjectTest, DraggingPastTheBottomScrollsTheCaretIntoView) {
    // Forty rows make the content taller than the window, so dragging below the bottom edge has
    // somewhere to scroll.
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({Text("row of text " + std::to_string(i))});
    RichTextObject& view = Show(rows).View();
    ASSERT_GT(view.ContentHeight(), view.VisibleHeight());
    SendMessageA(view.Window(), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 5));
    ASSERT_TRUE(view.CaptureFlag());
    const int below = view.VisibleHeight() + 10;
    // The pointer is 10 pixels below the visible area with the button held. The scroll must be a
    // whole multiple of kLineStep, and the caret's line must end inside the window but less than
    // one step above its bottom.
    SendMessageA(view.Window(), WM_MOUSEMOVE, MK_LBUTTON, At(20, below));
    const int32_t scrolled = view.ScrollY();
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(scrolled % lect32::DocumentView::kLineStep, 0);
    lect32::LineInfo line;
    lect32::CaretBox caret;
    ASSERT_TRUE(view.PositionToPoint(view.CaretRow(), view.CaretPos(), &line, &caret));
    EXPECT_GE(line.top, 0);
    EXPECT_LE(line.top + caret.height, view.VisibleHeight()) << "the caret's line shows";
    EXPECT_GT(line.top + caret.height + lect32::DocumentView::kLineStep, view.VisibleHeight()) << "no further than a step";
    SendMessageA(view.Window(), WM_LBUTTONUP, 0, At(20, below));
}

// page_.linkStep belongs to the fixture and persists across pages, so this test checks that
// showing a new page resets the counter. After two steps on the first page the counter is 1. On
// the next page, one step gives counter 0 and a selection starting at 1, just after "x".
TEST_F(RichTextObjectTest, TabStartsAgainOnANewPage) {
    Bytes row = Text("one ");
    const Bytes second = Linked(Target(0, 2), "b");
    const Bytes first = Linked(Target(0, 1), "a");
    row.insert(row.end(), first.begin(), first.end());
    row.insert(row.end(), second.begin(), second.end());
    RichTextObject& view = Show({{row}}).View();
    view.OnCommand(RichTextObject::kNextLinkCommand);
    view.OnCommand(RichTextObject::kNextLinkCommand);
    ASSERT_EQ(page_.linkStep.counter, 1);
    Bytes other = Text("x");
    other.insert(other.end(), first.begin(), first.end());
    RichTextObject& next = Show({{other}}).View();
    next.OnCommand(RichTextObject::kNextLinkCommand);
    EXPECT_EQ(page_.linkStep.counter, 0);
    EXPECT_EQ(next.GetSelection().startPos, 1);
}

// Each press lands one pixel right of the caret's x, so the hit test resolves to position 6 in
// both rows. The selection runs from the press point to the release point. Capture is held both by
// the view's flag and by the system while the button is down, and both are released when it comes
// up.
TEST_F(RichTextObjectTest, DraggingSelectsFromThePressToThePointer) {
    RichTextObject& view = Show({{Text("first row of text")}, {Text("second row of text")}}).View();
    lect32::LineInfo line;
    lect32::CaretBox from, to;
    ASSERT_TRUE(view.PositionToPoint(0, 6, &line, &from));
    ASSERT_TRUE(view.PositionToPoint(1, 6, &line, &to));
    SendMessageA(view.Window(), WM_LBUTTONDOWN, MK_LBUTTON, At(from.x + 1, from.top + 2));
    EXPECT_TRUE(view.CaptureFlag());
    EXPECT_EQ(GetCapture(), view.Window());
    SendMessageA(view.Window(), WM_MOUSEMOVE, MK_LBUTTON, At(to.x + 1, to.top + 2));
    SendMessageA(view.Window(), WM_LBUTTONUP, 0, At(to.x + 1, to.top + 2));
    const auto& selection = view.GetSelection();
    ASSERT_TRUE(selection.active);
    EXPECT_EQ(selection.startRow, 0);
    EXPECT_EQ(selection.startPos, 6);
    EXPECT_EQ(selection.endRow, 1);
    EXPECT_EQ(selection.endPos, 6);
    EXPECT_FALSE(view.CaptureFlag());
    EXPECT_EQ(GetCapture(), nullptr);
    // Without the button the pointer selects nothing more.
    SendMessageA(view.Window(), WM_MOUSEMOVE, 0, At(from.x + 1, from.top + 2));
    EXPECT_EQ(view.GetSelection().endRow, 1);
}

// Sixty rows with hits only on rows 20 and 45; row 20 starts outside the window. The ShowNext and
// ShowPrevious calls return 1 when they moved to another hit, and 0 when there is no hit below or
// above the visible area.
TEST_F(RichTextObjectTest, FoundWordsAreBroughtIntoViewInTurn) {
    std::vector<Row> rows;
    for (int i = 0; i < 60; ++i) rows.push_back({Text(i == 20 || i == 45 ? "hit here" : "row " + std::to_string(i))});
    RichTextObject& view = Show(rows).View();
    view.MarkFoundWords(lect32::QueryWords{{0}}, false, Finder({"hit"}));
    const auto visible = [&](uint16_t row) {
        return view.GetRowTop(row) >= 0 && view.GetRowTop(row) < view.VisibleHeight();
    };
    ASSERT_FALSE(visible(20));
    view.ShowFirstFoundWord();
    EXPECT_TRUE(visible(20));
    EXPECT_EQ(view.ShowNextFoundWord(), 1);
    EXPECT_TRUE(visible(45));
    EXPECT_EQ(view.ShowNextFoundWord(), 0) << "no hit below the window";
    EXPECT_EQ(view.ShowPreviousFoundWord(), 1);
    EXPECT_TRUE(visible(20));
    EXPECT_EQ(view.ShowPreviousFoundWord(), 0) << "no hit above the window";
}

// Records each launch's argument list instead of starting a process, and returns a
// default-constructed Launched.
class RecordingLauncher final : public winplat::host::Launcher {
public:
    std::vector<std::vector<std::string>> arguments;
    winplat::host::Launched launch(const winplat::host::LaunchRequest& request) override {
        arguments.push_back(request.arguments);
        return {};
    }
};

// SetUp puts a shell script named lecimg32.exe on the temporary drive and makes it executable with
// mode 0755, so the viewer start can find a runnable file. It also adds a picture file whose name
// contains "; " and installs the recording launcher. TearDown restores the previous launcher
// before the base fixture tears down.
class PageObjectPressTest : public RichTextObjectTest {
protected:
    void SetUp() override {
        RichTextObjectTest::SetUp();
        drive_.file("lecimg32.exe", "#!/bin/sh\n");
        ::chmod(drive_.host("lecimg32.exe").c_str(), 0755);
        drive_.file("pic; rm x.bmp", "BM");
        previous_ = winplat::host::setLauncher(&launcher_);
    }
    void TearDown() override {
        winplat::host::setLauncher(previous_);
        RichTextObjectTest::TearDown();
    }
    // A picture object at (20, 30) of the page, 60 x 40, with its slots; the point inside it.
    LPARAM Place(RichTextObject& view, const page_test::Bytes& slots) {
        char path[] = "T:\\pic; rm x.bmp";
        lect32::PageObject picture = page_test::object(20, 30, 60, 40);
        // The picture is referred to by the index that AddPath returns for the file's path.
        picture.picture = static_cast<int16_t>(view.GetPage().Pictures().AddPath(path));
        EXPECT_GE(view.GetPage().InsertObject(picture, slots), 0);
        // Object(0) is taken to be the picture just inserted, so the page must hold no other
        // object. The returned point lies 5 pixels inside the object's window rectangle.
        const RECT box = view.GetPage().WindowRect(view.GetPage().Object(0));
        return At(box.left + 5, box.top + 5);
    }

    filetest::TempDrive drive_;
    RecordingLauncher launcher_;
    winplat::host::Launcher* previous_ = nullptr;
};

// Builds slot 2 with fixed field values, where only the fourth byte, enlargeSource, varies. In
// these tests, 1 lets a press start the image viewer and 0 does not.
page_test::Bytes Placement(uint8_t enlargeSource) {
    return page_test::slot(2, page_test::Fields().u8(0).u16(1000).u8(0).u8(enlargeSource).u16(-1).bytes);
}

// The viewer folder is T:\, where SetUp placed lecimg32.exe. A press and release starts the viewer
// exactly once, with two arguments. The second begins with "/f:" and holds the whole file name,
// including its "; ", and the press makes no navigation request.
TEST_F(PageObjectPressTest, AnEnlargeablePictureStartsTheViewerWithItsFile) {
    RichTextObject& view = Show({{Text("text beside a picture")}}).View();
    view.SetImageViewerFolder("T:\\");
    const LPARAM at = Place(view, Placement(1));
    SendMessageA(view.Window(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(view.Window(), WM_LBUTTONUP, 0, at);
    ASSERT_EQ(launcher_.arguments.size(), 1u);
    ASSERT_EQ(launcher_.arguments[0].size(), 2u) << "a file of its own: only /f";
    EXPECT_EQ(launcher_.arguments[0][1].substr(0, 3), "/f:");
    EXPECT_NE(launcher_.arguments[0][1].find("pic; rm x.bmp"), std::string::npos) << launcher_.arguments[0][1];
    EXPECT_TRUE(requests.empty());
}

// With enlargeSource 0, even the press alone must start nothing.
TEST_F(PageObjectPressTest, APictureWithoutEnlargingStartsNothing) {
    RichTextObject& view = Show({{Text("text")}}).View();
    view.SetImageViewerFolder("T:\\");
    const LPARAM at = Place(view, Placement(0));
    SendMessageA(view.Window(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_TRUE(launcher_.arguments.empty());
}

// Slot 1 holds the encoded link to page 9, placed before an enlargeable placement. The press alone
// follows the link, launches nothing and keeps no capture, so the link takes precedence over
// enlarging.
TEST_F(PageObjectPressTest, AnObjectsLinkIsFollowedInsteadOfEnlarging) {
    RichTextObject& view = Show({{Text("text")}}).View();
    view.SetImageViewerFolder("T:\\");
    std::array<uint8_t, lect32::LinkTarget::kMaxEncoded> link{};
    const size_t length = Target(0, 9).Encode(link, false);
    page_test::Bytes slots = page_test::slot(1, page_test::Bytes(link.begin(), link.begin() + static_cast<std::ptrdiff_t>(length)));
    const page_test::Bytes placement = Placement(1);
    slots.insert(slots.end(), placement.begin(), placement.end());
    const LPARAM at = Place(view, slots);
    SendMessageA(view.Window(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(requests, (std::vector<Request>{{7001, 9, 0}}));
    EXPECT_TRUE(launcher_.arguments.empty());
    EXPECT_FALSE(view.CaptureFlag());
}

// With no links on the page, a step forward selects nothing and leaves the counter at -1. Command
// 1026 returns 0.
TEST_F(RichTextObjectTest, TabOnAPageWithoutLinksSelectsNothing) {
    RichTextObject& view = Show({{Text("plain")}, {Text("text")}}).View();
    view.OnCommand(RichTextObject::kNextLinkCommand);
    EXPECT_FALSE(view.GetSelection().active);
    EXPECT_EQ(page_.linkStep.counter, -1);
    EXPECT_EQ(view.OnCommand(1026), 0);
}

TEST_F(RichTextObjectTest, AddressesMarkedOnCommand) {
    RichTextObject& view = Show({{Text("see www.x.cz. now")}}).View();
    EXPECT_TRUE(view.DoCommand(RichTextObject::kMarkAddresses));
    EXPECT_TRUE(view.FollowLinkAt(0, 10));
    EXPECT_EQ(addresses, std::vector<std::string>{"www.x.cz"});
}

// Without a selection, copy command 7 copies nothing. CopySelection(true) copies every row, joined
// by CRLF. For the selection from (0, 6) to (1, 3), "first row" from offset 6 gives "row" and
// "second" up to offset 3 gives "sec", so the end offset is exclusive.
TEST_F(RichTextObjectTest, CopyTakesTheSelectionOrTheWholeText) {
    RichTextObject& view = Show({{Text("first row")}, {Text("second")}}).View();
    EXPECT_FALSE(view.DoCommand(RichTextObject::kCopy, 1)) << "no selection: command 7 copies nothing";
    EXPECT_TRUE(view.CopySelection(true));
    EXPECT_EQ(ClipboardText(), "first row\r\nsecond");
    view.SetSelection(0, 6, 1, 3, true);
    EXPECT_TRUE(view.DoCommand(RichTextObject::kCopy, 1));
    EXPECT_EQ(ClipboardText(), "row\r\nsec");
}

// FindText adds the number of newly found words to count and returns true only once every word is
// found. In the first call, "bb" and "cc" are found and the third word was already found in the
// page name, so count goes from 1 to 3 and the call succeeds. In the second call "zz" is missing,
// so count reaches only 2 and the call fails.
TEST_F(RichTextObjectTest, FoundWordsAreMarkedPerRowAndSharedWithThePageName) {
    RichTextObject& view = Show({{Text("aa bb aa")}, {Text("cc")}}).View();
    lect32::QueryWords query{{0, 0, 0}};
    std::vector<bool> found{false, false, true};  // the third word was found in the page name
    size_t count = 1;
    EXPECT_TRUE(view.FindText(query, found, count, Finder({"bb", "cc", "zz"})));
    EXPECT_EQ(count, 3u);
    found = {false, false, false};
    count = 0;
    EXPECT_FALSE(view.FindText(query, found, count, Finder({"bb", "cc", "zz"})));
    EXPECT_EQ(count, 2u);

    lect32::QueryWords marked{{0, lect32::QueryWords::kNotMarked}};
    // The second query word is kNotMarked, so only the occurrences of "aa" get ranges, at [0, 2)
    // and [6, 8) of row 0.
    view.MarkFoundWords(marked, false, Finder({"aa", "bb"}));
    using Ranges = std::vector<std::pair<uint16_t, uint16_t>>;
    EXPECT_EQ(view.Row(0).marked, (Ranges{{0, 2}, {6, 8}}));
    EXPECT_TRUE(view.Row(1).marked.empty());
    EXPECT_EQ(view.Marked(), 1);
}

// Row 30 carries mark 7, and mark 8 exists nowhere, so asking for it neither scrolls nor starts
// the timer. Reaching mark 7 scrolls row 30 into view, places the marker and starts the timer with
// the counter at 1. Each 110 ms tick adds one to the counter. At 3 the timer stops, so the later
// 500 ms change nothing.
TEST_F(RichTextObjectTest, IndexMarkScrollsAndBlinksUnderTheTimer) {
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({Text("row " + std::to_string(i)), static_cast<uint16_t>(i == 30 ? 7 : 0)});
    lect32::PageWindow& page = Show(rows);
    RichTextObject& view = page.View();
    EXPECT_FALSE(page.ScrollToMark(8));
    EXPECT_EQ(view.ScrollY(), 0);
    EXPECT_EQ(page.TimerBits() & lect32::PageWindow::kMarkTimer, 0);

    SendMessageA(window_, lect32::PageWindow::kScrollToMarkMessage, 7, 0);
    EXPECT_GT(view.ScrollY(), 0);
    const int32_t top = view.GetRowTop(30);
    EXPECT_GE(top, 0);
    EXPECT_LT(top, view.VisibleHeight());
    EXPECT_NE(view.CaretMarkerY(), lect32::DocumentView::kNoMarker);
    EXPECT_EQ(view.MarkCounter(), 1);
    EXPECT_NE(page.TimerBits() & lect32::PageWindow::kMarkTimer, 0);
    harness_.advance(110);
    EXPECT_EQ(view.MarkCounter(), 2);
    EXPECT_NE(page.TimerBits() & lect32::PageWindow::kMarkTimer, 0);
    harness_.advance(110);
    EXPECT_EQ(view.MarkCounter(), 3);
    EXPECT_EQ(page.TimerBits() & lect32::PageWindow::kMarkTimer, 0);
    harness_.advance(500);
    EXPECT_EQ(view.MarkCounter(), 3);
}

TEST_F(RichTextObjectTest, IndexMarkShowsHidesAndShowsAgain) {
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({Text("row " + std::to_string(i)), static_cast<uint16_t>(i == 30 ? 7 : 0)});
    lect32::PageWindow& page = Show(rows);
    RichTextObject& view = page.View();
    // Painting the window first makes sure the pixel reads see what was drawn.
    UpdateWindow(view.Window());
    ASSERT_TRUE(page.ScrollToMark(7));
    // Inside the triangle: five pixels down its left edge, three in.
    const int x = view.Style().LeftMargin() - 8 + 3;
    const int y = view.CaretMarkerY() + 5;
    const auto pixel = [&] {
        const HDC dc = GetDC(view.Window());
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(view.Window(), dc);
        return colour;
    };
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_EQ(pixel(), red) << "shown at once";
    harness_.advance(110);
    EXPECT_NE(pixel(), red) << "hidden at the first tick";
    harness_.advance(110);
    EXPECT_EQ(pixel(), red) << "shown again at the second";
}

// The page is short enough to fit, so reaching mark 3 on row 1 succeeds without scrolling.
TEST_F(RichTextObjectTest, IndexMarkOnAPageThatFitsDoesNotScroll) {
    lect32::PageWindow& page = Show({{Text("a")}, {Text("b"), 3}});
    EXPECT_TRUE(page.ScrollToMark(3));
    EXPECT_EQ(page.View().ScrollY(), 0);
}

}  // namespace
