// The page window (class LCNPAGE): one page of a document on screen, with the BANNER strip on top
// and the LCNDOCUMENT view below it. It holds the page's own style, the defaults it is merged
// with and the merged style in force, the page's identity and the timed change to another page.
//
// What it needs of the program around it (the document's records, its default style, the linked
// documents, the main window) comes through PageWindowHost.
#ifndef LECT32_PAGE_PAGE_WINDOW_H
#define LECT32_PAGE_PAGE_WINDOW_H

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "page/view/banner.h"
#include "page/layout/document_view.h"
#include "page/window/page_panes.h"
#include "page/window/page_style_cache.h"
#include "page/view/rich_text_object.h"
#include "page/model/page_services.h"
#include "page/model/page_style.h"
#include "page/view/page_window_params.h"
#include "winplat/types.h"

namespace lect32 {

// A page as the document stores it, taken apart: its name, its own style, its content (rows
// and objects, as DocumentView::LoadPage reads them) and its keyword items and related pages.
struct PageContent {
    std::string name;
    PageStyle style;
    std::vector<uint8_t> content;
    PageLists lists;
};

class PageWindow;

// Which buttons drawn in pages are enabled, by page-button number (entry 0 tells whether a found
// word can be stepped to): 1 enabled, 0 disabled. The main window's command states decide them.
inline constexpr size_t kPageButtonCount = 30;
using PageButtonStates = std::array<uint8_t, kPageButtonCount>;
inline constexpr PageButtonStates kAllPageButtonsEnabled = [] {
    PageButtonStates states{};
    states.fill(1);
    return states;
}();

// Where a page window stands, for the history: the page (-1 none), its member document, whether
// the window's width is the page's, and the view's vertical position.
struct PagePosition {
    int16_t page = -1;
    uint8_t document = 0;
    bool fixedWidth = false;
    int32_t position = 0;
};

// The three page references of a page (next, previous and parent), each a page (-1 none) and the
// link number of its document.
struct RelatedPages {
    int16_t page[3] = {-1, -1, -1};
    uint8_t link[3] = {0, 0, 0};
};

class PageWindow {
public:
    static constexpr UINT kTimedChangeTimer = 8;
    static constexpr UINT kTickMs = 100;
    static constexpr UINT kExitCommand = 1005;
    static constexpr char kExitPageName[] = "EXITLECTERN";  // compared case-sensitively
    static constexpr int kMinimumTextWidth = 200;
    // Timers by their bit.
    static constexpr UINT kAnimationTimer = 1;
    static constexpr UINT kAnimationPeriodMs = 50;
    static constexpr UINT kObjectTimer = 2;
    static constexpr UINT kObjectPeriodMs = 100;
    static constexpr UINT kMarkTimer = 4;
    static constexpr UINT kMarkPeriodMs = 110;
    // Commands and messages.
    static constexpr UINT kCopyCommand = 1006;
    static constexpr UINT kCopyForbiddenText = 3322;
    static constexpr UINT kErrorCaption = 3303;
    static constexpr UINT kStartAnimation = 9007;
    static constexpr UINT kObjectTimerSwitch = 9008;
    static constexpr UINT kObjectMessage = 9009;
    static constexpr UINT kObjectCommand9 = 9012;
    static constexpr UINT kScrollToMarkMessage = 9013;
    static constexpr UINT kPaintedMessage = 9016;
    static constexpr UINT kActivateDocument = 9018;
    static constexpr UINT kObjectCommand13 = 9019;

    explicit PageWindow(const PageWindowParams& params);
    ~PageWindow();
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    // Creates the two children of 'window'; false when one cannot be made.
    bool Create(HWND window);
    void Destroy();

    // Reads and shows the page; a page that cannot be read leaves the window as it was and
    // answers false.
    bool ShowPage(int16_t page, uint8_t document);
    // The same, except that with 'unlessShown' the page already shown is not shown again (false).
    bool ShowPage(int16_t page, uint8_t document, bool unlessShown);
    // Shows the page a contents item leads to, or, for an item without a page, a page generated
    // from the list of its children under the item's title ("Obsah" for the contents page of the
    // whole document). False when the item leads nowhere or its page cannot be shown.
    bool ShowContentsItem(int16_t item, uint8_t document);
    // The same, except that with 'unlessShown' the contents page already shown is not shown again.
    bool ShowContentsItem(int16_t item, uint8_t document, bool unlessShown);
    // Stops the page's timers and empties the window; the template pages' styles are forgotten.
    void ClosePage();
    void OnSize(int width, int height);
    void OnTimer(UINT id);
    // WM_COMMAND: copy (refused when the document forbids it), else the view's commands.
    void OnCommand(UINT id);
    // The page's own messages 9000-9099.
    LRESULT OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnFocus(bool gained);
    // Scrolls to the row that carries index mark 'mark' and blinks the mark; false when no row
    // carries it.
    bool ScrollToMark(uint16_t mark);
    void ScrollToPosition(int32_t position) { view_->SetScrollPosition(position); }
    // The page's own style merged, at the window's width: for the user tool bar's page.
    void ApplyFixedPageStyle();
    // Another merged style in force (the user tool bar's host).
    void ApplyPageStyle(const PageStyle& style);
    // Measures the banner again and places the windows (after a zoom change).
    void UpdateBannerHeight();
    RelatedPages GetRelatedPages() const;
    PagePosition GetPosition() const;
    // Lays the view out again (after a change of the view settings).
    void LayoutView();
    // The text zoom changed: the banner is measured again, the page's text frames and tables
    // and then its own rows are laid out at the new sizes, and both are painted anew.
    void LayOutAgainAtTextSize();
    void ShowListTips() { panes().ShowListTips(); }
    void HideListTips() { panes().HideListTips(); }
    PagePanes& Panes() { return panes(); }
    // Search (page_window_search.cpp). The page's name is searched first, sharing the found
    // words with the view; nothing is found on a page kept out of searches.
    bool FindText(const QueryWords& query, std::vector<bool>& found, size_t& foundCount, const ViewWordFinder& find);
    void MarkFoundWords(const QueryWords& query, bool stem, const ViewWordFinder& find);
    int ShowFirstFoundWord() { return view_->ShowFirstFoundWord(); }
    int ShowNextFoundWord() { return view_->ShowNextFoundWord(); }
    int ShowPreviousFoundWord() { return view_->ShowPreviousFoundWord(); }
    // The page window that serves as the user tool bar keeps its keys to itself.
    void SetUserToolBar(bool toolBar);
    bool UserToolBar() const { return toolBar_; }
    PageWindowHost* Host() const { return params_.host; }
    // What the window was made with (a window for printing is made alike).
    const PageWindowParams& Params() const { return params_; }
    HWND Window() const { return window_; }
    HWND ViewWindow() const { return viewWindow_; }
    // The window width is taken as the page width without the minimum.
    void SetFixedWidth(bool fixed) { fixedWidth_ = fixed; }
    // The page buttons' states as the command states last decided them; every button is enabled
    // until they are first handed over.
    // The page's objects follow them at once.
    void SetButtonStates(const PageButtonStates& states);
    const PageButtonStates& ButtonStates() const { return buttonStates_; }

    const PageStyle& CurrentStyle() const { return currentStyle_; }
    const PageStyle& OwnStyle() const { return pageStyle_; }
    const std::string& PageName() const { return name_; }
    int16_t CurrentPage() const { return page_; }
    // The contents item shown or selected for the page; PagePanes::kNoItem when none.
    int16_t ContentsItem() const { return item_; }
    uint8_t Document() const { return document_; }
    uint16_t TimerBits() const { return timerBits_; }
    RichTextObject& View() { return *view_; }
    const PageStyle& GetPageStyle() const { return currentStyle_; }
    Banner& GetBanner() { return banner_; }
    int16_t BannerHeight() const { return bannerHeight_; }

private:
    void applyWidthRule();
    void place();
    void refresh();
    void startTimer(UINT id, UINT period);
    void stopTimer(UINT id);
    void timedChange();
    // The page's buttons disabled by the command states, its scrollers moved with their frames.
    void updateObjects();
    // Empties the window for the next page.
    void closePage();
    // Reads the page into a view of its own and takes it in only when the whole page was read;
    // false, with the window as it was, when not.
    bool readPage(int16_t page, uint8_t document);
    PageStyle defaultsFor(const PageStyle& own, uint8_t document);
    void showGeneratedPage();
    void writeContentsList(int16_t item);
    PagePanes& panes() { return params_.panes ? *params_.panes : ownPanes_; }
    uint16_t& timedTicks() { return params_.page.timedTicks ? *params_.page.timedTicks : ownTimedTicks_; }
    // False when the view window cannot keep the view; it then shows none.
    bool takeView(std::unique_ptr<RichTextObject> view);
    std::unique_ptr<RichTextObject> makeView() const;

    PageWindowParams params_;
    HWND window_ = nullptr;
    HWND bannerWindow_ = nullptr;
    HWND viewWindow_ = nullptr;
    uint16_t clientWidth_ = 0;
    uint16_t clientHeight_ = 0;
    int16_t bannerHeight_ = 0;
    PageStyle currentStyle_;
    PageStyle pageStyle_;
    PageStyle defaultStyle_;
    std::unique_ptr<RichTextObject> view_;
    Banner banner_;
    uint16_t timerBits_ = 0;
    std::string name_;
    int16_t page_ = -1;
    uint8_t document_ = 0;
    int16_t item_ = PagePanes::kNoItem;
    bool fixedWidth_ = false;
    PagePanes ownPanes_;
    PageStyleCache templates_;
    bool toolBar_ = false;
    PageButtonStates buttonStates_ = kAllPageButtonsEnabled;
    uint16_t ownTimedTicks_ = 0;  // without the reader's count
};

// The page width a window 'clientWidth' wide lays out: the window's width while the style's
// width follows the window (width mode 0 or 2), and then, unless the width is fixed, at least
// twice the left margin plus kMinimumTextWidth; else the style's own width.
int16_t PageWidthFor(const PageStyle& style, int clientWidth, bool fixedWidth);

// The title of the generated contents page of the whole document.
inline constexpr char kContentsPageName[] = "Obsah";

// The PageWindow of an LCNPAGE window; null for any other window or a destroyed one.
PageWindow* PageWindowOf(HWND window);

// Registers the LCNPAGE window class (and the classes of its children); false when it cannot.
bool RegisterPageWindowClass();
LRESULT CALLBACK PageWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace lect32

#endif
