// What the navigation window's requests do (the window decodes them, shell/navigation_window.h):
// page, item and position requests close the popups and move with a history entry; a popup
// request opens a popup; page buttons run their command (page_buttons.h); linked-document links
// switch documents. Programs, sounds, videos and addresses belong to the external links, which
// the reader does not run yet: without them such a request only says so in the debug output.
#ifndef LECT32_NAVIGATE_NAVIGATION_MESSAGES_H
#define LECT32_NAVIGATE_NAVIGATION_MESSAGES_H

#include <cstdint>
#include <functional>

#include "shell/navigation_window.h"

namespace lect32 {

class NavigationKernel;
class SoundPlayer;
struct ShellParts;

// Programs, sounds, videos and addresses that links name.
class ExternalLinks {
public:
    virtual ~ExternalLinks() = default;
    virtual void RunLink(uint16_t kind, bool fromToolBar, uint32_t value) = 0;
    // The text is valid for the call.
    virtual void OpenAddress(const char* text) = 0;
    virtual void RunProgramByIndex(uint16_t index) = 0;
    virtual void OpenAddressByIndex(uint16_t index) = 0;
};

class NavigationMessages final : public NavigationSink {
public:
    // The page buttons that switch or stop sounds work 'sounds', the player of the reader the
    // kernel moves in; those that give commands send them to the main window of its 'shell'.
    NavigationMessages(NavigationKernel& kernel, SoundPlayer& sounds, const ShellParts& shell)
        : kernel_(kernel), sounds_(sounds), shell_(shell) {}

    // The external links (null: none). The object stays the caller's while set.
    void SetExternalLinks(ExternalLinks* links) { links_ = links; }
    // 7006 hands the pane to the pane focus ring (empty: nothing).
    std::function<void(HWND pane)> makePaneCurrent;

    void GoToPage(int16_t page) override;
    void GoToTreeItem(int16_t item) override;
    void GoBack() override;
    void ShowMark(uint16_t mark) override;
    void RunLink(uint16_t kind, bool fromToolBar, uint32_t value) override;
    void MakePaneCurrent(HWND pane) override;
    void OpenAddress(const char* text) override;
    void GoToPagePosition(int16_t page, uint8_t member, uint16_t mark) override;
    void OpenPopupPage(int16_t page, uint8_t member, uint16_t mark) override;
    void PageButton(int16_t button) override;
    void RunProgramByIndex(uint16_t index) override;
    void OpenAddressByIndex(uint16_t index) override;
    void OpenLinkedDocument(uint16_t index, uint16_t page, bool fresh) override;
    void GoToTreeLevel(uint16_t level) override;

private:
    bool hasLinks(const char* what) const;

    NavigationKernel& kernel_;
    SoundPlayer& sounds_;
    const ShellParts& shell_;
    ExternalLinks* links_ = nullptr;
};

}  // namespace lect32

#endif
