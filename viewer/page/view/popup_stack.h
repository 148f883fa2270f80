// The hypertext popups: pages shown in small framed windows over the main window. A link inside a
// popup opens the next one on top, up to 20; the 21st starts a new stack. Each level is a popup
// window of class "POPUPWNDCLASS" (its procedure is in popup_window.h) holding an LCNPAGE page
// window, with the page and member document it shows.
//
// The stack closes as a whole when its popup loses the focus to a window outside the stack, on a
// system key, or when navigation moves on; Esc and page button 21 close the top level only.
//
// Each reader has one stack (PageParts::popups), handed to its pages through PageServices::popups;
// each popup window is made with its stack and answers to it alone. What its page windows are made
// with is handed to it once (SetPageParams): their host, which also knows the main window, and
// their services.
#ifndef LECT32_PAGE_POPUP_STACK_H
#define LECT32_PAGE_POPUP_STACK_H

#include <array>
#include <cstdint>
#include <optional>

#include "page/layout/popup_geometry.h"
#include "page/view/page_window_params.h"
#include "winplat/types.h"

namespace lect32 {

class ColourTable;
class PageWindow;

class PopupStack {
public:
    static constexpr uint16_t kMaxLevels = 20;
    static constexpr uint8_t kNoDocument = 255;
    static constexpr char kClassName[] = "POPUPWNDCLASS";

    struct Level {
        HWND popup = nullptr;
        HWND page = nullptr;
        int16_t pageNumber = -1;
        uint8_t document = kNoDocument;
    };

    PopupStack() = default;
    PopupStack(const PopupStack&) = delete;
    PopupStack& operator=(const PopupStack&) = delete;

    // What the popups' page windows are made with; the host must know the main window. Without
    // a host no popup opens.
    void SetPageParams(const PageWindowParams& params) { params_ = params; }
    const PageWindowParams& PageParams() const { return params_; }
    // The screen rectangle of the link that opens the next popup; the next Open places by it and
    // forgets it. Without one, the popup goes beside the middle of the main window.
    void SetAnchor(const RECT& anchor) { anchor_ = anchor; }
    bool HasAnchor() const { return anchor_.has_value(); }

    // Shows page 'page' of member 'document' in a popup on top, scrolled to index mark 'mark'
    // (0: the top). A popup of that page open already comes to the top instead. 1, or 0 when the
    // page window cannot be made or the page does not load (nothing is left behind then).
    int Open(int16_t page, uint8_t document, uint16_t mark);
    // Closes every level, when 'popup' is null or the top popup and the close lock is clear; 1
    // when popups were closed.
    int CloseAll(HWND popup = nullptr);
    // Closes the top level and gives the focus to the one below; 0 when none is open.
    int CloseTop();

    // The 0-based level of the popup showing that page, -1 when none does.
    int Find(int16_t page, uint8_t document) const;
    HWND GetTopPopup() const;
    // The page of the top popup and, in 'document', its member; -1 (and 255) when none is open.
    int16_t GetTopPage(uint8_t* document = nullptr) const;
    uint8_t GetTopDocument() const;
    uint8_t GetTopMember() const { return GetTopDocument(); }
    uint16_t GetCount() const { return count_; }
    const Level& GetLevel(uint16_t level) const { return levels_[level]; }
    // The page window of the top popup; null when none is open.
    PageWindow* GetTopPageWindow() const;
    // True when no popup is open, or when 'window' lies inside the top popup: only then does a
    // page's view follow the mouse.
    bool IsTopOwner(HWND window) const;
    // Whether 'window' is a popup of the stack or lies inside one.
    bool Holds(HWND window) const;

    // While set, CloseAll does nothing.
    void SetCloseLock(bool locked) { closeLock_ = locked; }
    bool CloseLocked() const { return closeLock_; }
    // Set while the stack itself moves the activation between its windows: a popup losing the
    // focus then does not close the stack.
    bool Switching() const { return switching_ > 0; }
    // The colours the frames are painted in: the page windows' own, else the document's.
    const ColourTable& Colours() const;

private:
    class SwitchScope;
    int raise(int level);
    void destroyLevel(const Level& level);
    POINT place(const PopupLayout& layout, SIZE content, const std::optional<RECT>& anchor) const;

    std::array<Level, kMaxLevels> levels_{};
    uint16_t count_ = 0;
    bool closeLock_ = false;
    int switching_ = 0;
    std::optional<RECT> anchor_;
    PageWindowParams params_;
};

}  // namespace lect32

#endif
