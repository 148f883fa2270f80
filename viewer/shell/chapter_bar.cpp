/*
 * Keeps a chapter path, a list of texts ending with the current one, inside a child window and
 * paints it as segments divided by slanted separators. TakePath replaces the texts from a memory
 * block the bar then owns. Layout turns the texts and the width into segment rectangles again for
 * every paint and hit test, and caches only the width of the last text until the fonts or the path
 * change. SegmentAt serves both clicks, which post the index to the navigation window, and tip
 * requests, which answer with a block holding the segment's key and text. The exported functions
 * that take a bar reach its state through StateOf and return 0, -1, false or empty for a window
 * without it.
 */
#include "shell/chapter_bar.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "shell/chrome_drawing.h"
#include "shell/chrome_fonts.h"
#include "shell/chrome_window.h"
#include "shell/main_chrome.h"
#include "shell/navigation_window.h"
#include "shell/view_settings.h"
#include "winplat/controls.h"
#include "winplat/draw.h"
#include "winplat/memory.h"
#include "winplat/module.h"
#include "winplat/owners.h"
#include "winplat/refusal.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: chapter bar");

constexpr UINT kTipSuspendMessage = 0x6A02;
constexpr UINT kTipRequestMessage = 0x6A03;
constexpr UINT kTipTimerMessage = 0x6A04;
constexpr uint8_t kShown = 0x01;
constexpr uint8_t kRaisedSeparators = 0x02;
// The separator from (left, 0) to (left + 5, bottom) gives the segment shapes and the hit test.
constexpr int kSlant = 5;     // the separators lean this far over the bar's height
constexpr int kTopGap = 2;    // segments start this far below the top
// Bounds in pixels for the width given to each segment except the last.
constexpr int kMinPitch = 25;
constexpr int kMaxPitch = 80;

constexpr COLORREF kBlack = RGB(0, 0, 0);

// The colours of the bar; 0x40000000 means the bar's fixed defaults here, not system colours.
struct ChapterColours {
    COLORREF pathBack, pathText, currentBack, currentText;
    uint32_t pathSetting, currentSetting;
};

ChapterColours ColoursOf(const ViewSettings& s) {
    return {ChromeColourOr(s.chapterColours[0], RGB(0x80, 0x80, 0x80)), ChromeColourOr(s.chapterColours[1], RGB(255, 255, 255)),
            ChromeColourOr(s.chapterColours[2], kBlack), ChromeColourOr(s.chapterColours[3], RGB(255, 255, 255)),
            s.chapterColours[0], s.chapterColours[2]};
}

// Index -1 gets a fixed indent of 5 pixels; otherwise half the font size, e.g. size 12 gives 6.
int IndentOf(const ViewFont& font) { return font.index == -1 ? 5 : font.size / 2; }

// Texts of a path block: up to 'count' zero-terminated texts, never read past the block; a last
// text without its terminator ends with the block.
std::vector<std::string> TextsOf(HGLOBAL block, size_t count) {
    std::vector<std::string> texts;
    const winplat::GlobalPin pin(block);
    if (!pin) return texts;
    // Example: a 5-byte block "A\0BC\0" with count 3 gives "A" and "BC" and stops at the block's
    // end with two texts.
    const auto* bytes = pin.as<const char>();
    const size_t size = GlobalSize(block);
    size_t at = 0;
    while (texts.size() < count && at < size) {
        const void* end = std::memchr(bytes + at, 0, size - at);
        // Without a terminator the text runs to the block's end. Then at passes size and the loop
        // stops.
        const size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - (bytes + at)) : size - at;
        texts.emplace_back(bytes + at, length);
        at += length + 1;
    }
    return texts;
}

struct ChapterBarState : ChromeWindow {
    static constexpr const char* kClassName = kChapterBarClass;

    explicit ChapterBarState(HWND window) : ChromeWindow(window) { RebuildFonts(); }

    void RebuildFonts();
    int PreferredHeight();
    void Layout(int width, int height);
    void LayoutForClient();
    int SegmentAt(POINT point);

    int lastWidth = 0;
    winplat::GdiObject<HFONT> pathFont;
    winplat::GdiObject<HFONT> currentFont;
    // Starting with one empty text keeps front() and back() valid before any path arrives.
    // TakePath never stores an empty list.
    std::vector<std::string> texts{std::string()};
    // -1 means the last text must be measured again; Layout fills it lazily.
    int currentTextWidth = -1;
    std::vector<RECT> segments;

private:
    void OnDestroy() override { ForgetChromeWindow(&MainChrome::chapterBar, window); }
    void OnPaint(HDC dc, const RECT& client) override;
    void OnRelayout(int width, int height) override;
    // A double click is two presses; the bar holds none.
    bool OnPress(POINT point, UINT, bool) override {
        GoToSegmentAt(point);
        return false;
    }
    void GoToSegmentAt(POINT point);
    void OnMove(POINT point, UINT keys) override;
    void OnRelease(POINT point, UINT keys) override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT TakePath(WPARAM count, HGLOBAL block);
    LRESULT AnswerTipRequest(WPARAM shownKey, LPARAM cursor);
    void PaintPath(HDC dc, const RECT& client, const ViewSettings& settings);
};

// Index -1: the default face at its fixed size, normal for the path and bold for the current
// item; else the document's face at its size in points.
void ChapterBarState::RebuildFonts() {
    const ViewSettings settings = ViewSettingsOfWindow(window);
    const winplat::BorrowedDc dc(window);
    const ViewFont& path = settings.chapterPathFont;
    const ViewFont& current = settings.chapterFont;
    pathFont = path.index < 0 ? CreateFixedChromeFont(FW_NORMAL) : CreateChromeFont(dc.get(), ChromeFontFaces(window), path, FW_NORMAL);
    currentFont = current.index < 0 ? CreateFixedChromeFont(FW_BOLD) : CreateChromeFont(dc.get(), ChromeFontFaces(window), current, FW_BOLD);
    // The cached width was measured with the old current font, so the next Layout measures again.
    currentTextWidth = -1;
}

int ChapterBarState::PreferredHeight() {
    const winplat::BorrowedDc dc(window);
    // The 6 pixels leave room below the taller of the two fonts' sample heights.
    return std::max(SampleTextHeight(dc.get(), pathFont.get()), SampleTextHeight(dc.get(), currentFont.get())) + 6;
}

// Segment 0 ends 5 pixels before the pitch, each middle segment is one pitch wide, the last
// segment takes the rest of the bar.
void ChapterBarState::Layout(int width, int height) {
    segments.clear();
    const int count = static_cast<int>(texts.size());
    // A single text takes the whole bar, below the top gap.
    if (count <= 1) {
        segments.push_back({0, kTopGap, width, height});
        return;
    }
    if (currentTextWidth < 0) {
        const winplat::BorrowedDc dc(window);
        currentTextWidth = TextWidth(dc.get(), currentFont.get(), texts.back());
    }
    const int currentIndent = IndentOf(ViewSettingsOfWindow(window).chapterFont);
    // Example: width 400, current text 100, indent 5, four texts: (400-100-5-10)/3 = 95, clamped
    // to 80. The segments then span 0-75, 75-155, 155-235 and 235-400.
    const int pitch = std::clamp((width - currentTextWidth - currentIndent - 10) / (count - 1), kMinPitch, kMaxPitch);
    int left = 0;
    for (int i = 0; i < count; ++i) {
        const int right = i == 0 ? pitch - kSlant : i == count - 1 ? width : left + pitch;
        segments.push_back({left, kTopGap, right, height});
        left = right;
    }
}

void ChapterBarState::LayoutForClient() {
    RECT client{};
    GetClientRect(window, &client);
    Layout(client.right, client.bottom);
}

// A point left of a segment's slant, or on it, belongs to the segment before.
int ChapterBarState::SegmentAt(POINT point) {
    LayoutForClient();
    RECT client{};
    GetClientRect(window, &client);
    if (!PtInRect(&client, point)) return -1;
    // Compares x with left + 5*y/height without dividing. Example with height 20 and left 100: the
    // point (102, 10) gives 2040 <= 2050 and goes to the segment before, while (103, 10) gives
    // 2060 and stays.
    const int height = std::max<int>(client.bottom, 1);
    // Segments touch end to end, so only one passes the x test. The slant check then moves points
    // in its left wedge to the previous segment.
    for (int i = static_cast<int>(segments.size()) - 1; i >= 0; --i) {
        const RECT& s = segments[i];
        if (point.x < s.left || point.x >= s.right) continue;
        const bool onOrLeftOfSlant = point.x * height <= s.left * height + kSlant * point.y;
        return i > 0 && onOrLeftOfSlant ? i - 1 : i;
    }
    return -1;
}

std::optional<LRESULT> ChapterBarState::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kChapterPathMessage:
            return TakePath(wParam, reinterpret_cast<HGLOBAL>(lParam));
        case kTipRequestMessage:
            return AnswerTipRequest(wParam, lParam);
        default:
            return std::nullopt;
    }
}

void ChapterBarState::OnMove(POINT, UINT) {
    PostMessageA(GetParent(window), kTipTimerMessage, reinterpret_cast<WPARAM>(window), 0);
}

void ChapterBarState::OnRelease(POINT, UINT) { SendMessageA(GetParent(window), kTipSuspendMessage, 1, 0); }

// The block is the bar's from here on, whatever it holds.
LRESULT ChapterBarState::TakePath(WPARAM count, HGLOBAL block) {
    winplat::GlobalBlock owned(block);
    // refuse returns 0 here, which SetChapterPath reads as failure because it expects 1.
    if (count == 0 || !owned) return refuse(0, "a path needs at least one text in a block");
    std::vector<std::string> taken = TextsOf(owned.get(), count);
    if (taken.empty()) return refuse(0, "the path block holds no text");
    texts = std::move(taken);
    // A new path can change the last text, so its cached width is dropped before the immediate
    // repaint.
    currentTextWidth = -1;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    return 1;
}

// 0 when no segment is there; -1 when the tip shown is this segment's; else a movable block with
// the key (16 bits) and the segment's text from byte 2, which the asker frees.
LRESULT ChapterBarState::AnswerTipRequest(WPARAM shownKey, LPARAM cursor) {
    const int index = SegmentAt({GET_X_LPARAM(cursor), GET_Y_LPARAM(cursor)});
    if (index < 0) return 0;
    // Example: segment 2 has key 1474, which is 0x05C2, stored low byte first as 0xC2 then 0x05.
    const int key = kChapterTipKeyBase + index;
    if (shownKey == static_cast<WPARAM>(key)) return -1;
    const std::string& text = texts[static_cast<size_t>(index)];
    // Three bytes more than the text: two for the key and one for the terminator, which GHND's
    // zero fill already supplies.
    winplat::GlobalBlock block(GlobalAlloc(GHND, text.size() + 3));
    const winplat::GlobalPin pin(block.get());
    if (!pin) return refuse(0, "no memory for a tip");
    auto* bytes = pin.as<uint8_t>();
    bytes[0] = static_cast<uint8_t>(key & 0xFF);
    bytes[1] = static_cast<uint8_t>((key >> 8) & 0xFF);
    std::memcpy(bytes + 2, text.data(), text.size());
    // Releasing hands the block to the asker. On the refusal above it is freed here.
    return reinterpret_cast<LRESULT>(block.release());
}

void ChapterBarState::GoToSegmentAt(POINT point) {
    SendMessageA(GetParent(window), kTipSuspendMessage, 0, 0);
    const int index = SegmentAt(point);
    if (index < 0) return;
    // The click is posted to the first window of the navigation class found; without one the click
    // does nothing.
    if (const HWND navigation = FindWindowA(kNavigationWindowClass, nullptr)) {
        PostMessageA(navigation, kChapterGoMessage, static_cast<WPARAM>(index), 0);
    }
}

// Only the right end changes with the width: the strip as wide as the growth and 3 pixels more.
void ChapterBarState::OnRelayout(int width, int) {
    RECT client{};
    GetClientRect(window, &client);
    // The last segment stretches to the width, so only the right end changes. Example: growing
    // from 300 to 350 redraws x 297 to 350; any shrink redraws the last 3 pixels.
    const int strip = width > lastWidth ? width - lastWidth + 3 : 3;
    const RECT changed{std::max(0, width - strip), 0, width, client.bottom};
    InvalidateRect(window, &changed, FALSE);
    lastWidth = width;
}

void ChapterBarState::OnPaint(HDC dc, const RECT& client) {
    const ViewSettings settings = ViewSettingsOfWindow(window);
    Layout(client.right, client.bottom);
    // With more than one text the slanted path is drawn; a single text fills the bar with the
    // current colours and draws it at its indent.
    if (texts.size() > 1) return PaintPath(dc, client, settings);
    const ChapterColours colours = ColoursOf(settings);
    FillWithColour(dc, client, colours.currentBack);
    const RECT text{IndentOf(settings.chapterFont), kTopGap, client.right, client.bottom};
    DrawTextLine(dc, texts.front(), text, colours.currentText, currentFont.get());
}

void ChapterBarState::PaintPath(HDC dc, const RECT& client, const ViewSettings& settings) {
    const ChapterColours c = ColoursOf(settings);
    const bool raised = (settings.chapterFlags & kRaisedSeparators) != 0;
    const int pathIndent = IndentOf(settings.chapterPathFont);
    const int currentIndent = IndentOf(settings.chapterFont);
    const int h = client.bottom;
    const RECT& last = segments.back();
    // The background splits at the foot of the last separator: path colour to the left, current
    // colour to the right.
    FillWithColour(dc, {0, 0, last.left + kSlant, h}, c.pathBack);
    FillWithColour(dc, {last.left + kSlant, 0, client.right, h}, c.currentBack);
    const auto custom = [](uint32_t setting) { return setting != ViewSettings::kSystemColour; };
    for (size_t i = 0; i < segments.size(); ++i) {
        const RECT& s = segments[i];
        const bool current = i + 1 == segments.size();
        const COLORREF back = current ? c.currentBack : c.pathBack;
        const uint32_t setting = current ? c.currentSetting : c.pathSetting;
        if (i > 0) {
            const winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(back));
            const winplat::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, back));
            const winplat::Selection chosenBrush(dc, brush.get());
            const winplat::Selection chosenPen(dc, pen.get());
            // This wedge, right of the slanted line, takes this segment's colour; the part left of
            // the line keeps the previous segment's.
            const POINT triangle[3] = {{s.left, 0}, {s.left + kSlant, 0}, {s.left + kSlant, h}};
            Polygon(dc, triangle, 3);
            // The raised style lightens a custom colour or uses fixed greys for system ones. The
            // flat style draws the light line in the segment's own colour.
            COLORREF light = current ? (raised ? (custom(setting) ? AdjustLuminance(back, 79) : RGB(0x80, 0x80, 0x80)) : back)
                                     : (raised ? (custom(setting) ? AdjustLuminance(back, 59) : RGB(0xC0, 0xC0, 0xC0)) : back);
            COLORREF dark = !custom(setting) ? kBlack
                            : raised         ? AdjustLuminance(back, -61)
                                             : AdjustLuminanceAway(back, 55, 55);
            DrawLinePair(dc, {s.left, 0}, {s.left + kSlant, h}, 1, 0, dark, light);
        }
        const int indent = current ? currentIndent : pathIndent;
        const int textLeft = s.left + indent + (i > 0 ? kSlant : 0);
        // Text may run 5 pixels into the next segment, under its slant; the last text runs to the
        // bar's end.
        const int textRight = current ? client.right : s.right + kSlant;
        const RECT text{textLeft, kTopGap, textRight, h};
        const winplat::SavedDc saved(dc);
        // The clip starts one slant left of the text, and SavedDc restores it after each segment
        // so the clips don't pile up.
        IntersectClipRect(dc, textLeft - kSlant, 0, textRight, h);
        DrawTextLine(dc, texts[i], text, current ? c.currentText : c.pathText, current ? currentFont.get() : pathFont.get());
    }
}

}  // namespace

WNDCLASSA ChapterBarClass(HINSTANCE instance) { return ChromeWindowClass<ChapterBarState>(instance); }

HWND CreateChapterBar(HWND main) {
    const bool shown = (ViewSettingsOfWindow(main).chapterFlags & kShown) != 0;
    // Created with zero size; visible only when the view settings set the shown bit.
    const HWND bar = CreateWindowExA(0, kChapterBarClass, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (shown ? WS_VISIBLE : 0),
                                     0, 0, 0, 0, main, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!bar) return refuse(HWND{}, "the chapter bar window cannot be created (class not registered?)");
    return bar;
}

int ChapterBarPreferredHeight(HWND bar) {
    const auto state = StateOf<ChapterBarState>(bar);
    return state ? state->PreferredHeight() : 0;
}

void RebuildChapterBarFonts(HWND bar) {
    const auto state = StateOf<ChapterBarState>(bar);
    if (!state) return;
    state->RebuildFonts();
    InvalidateRect(bar, nullptr, FALSE);
}

bool SetChapterPath(HWND bar, const std::vector<std::string>& texts) {
    if (texts.empty() || !StateOf<ChapterBarState>(bar)) return false;
    size_t size = 0;
    // Each text takes its length plus one byte for its terminator.
    for (const std::string& text : texts) size += text.size() + 1;
    winplat::GlobalBlock block(GlobalAlloc(GHND, size));
    {
        const winplat::GlobalPin pin(block.get());
        if (!pin) return refuse(false, "no memory for a path");
        char* at = pin.as<char>();
        for (const std::string& text : texts) {
            std::memcpy(at, text.data(), text.size());
            at += text.size() + 1;
        }
    }
    // The StateOf check above makes sure the released block goes only to a window that takes
    // ownership of it.
    return SendMessageA(bar, kChapterPathMessage, texts.size(), reinterpret_cast<LPARAM>(block.release())) == 1;
}

std::vector<std::string> ChapterPath(HWND bar) {
    const auto state = StateOf<ChapterBarState>(bar);
    return state ? state->texts : std::vector<std::string>{};
}

std::vector<RECT> ChapterSegments(HWND bar) {
    const auto state = StateOf<ChapterBarState>(bar);
    if (!state) return {};
    // The rectangles are laid out again for the current client size before being copied.
    state->LayoutForClient();
    return state->segments;
}

int ChapterSegmentAt(HWND bar, POINT point) {
    const auto state = StateOf<ChapterBarState>(bar);
    return state ? state->SegmentAt(point) : -1;
}

}  // namespace lect32
