// Applying the global view settings to the windows of the chrome set, part by part as a mask
// names them: the frame's size and state, the title, the chapter bar, the tool bar, the splitter
// and the dock's panes.
#ifndef LECT32_SHELL_APPLY_VIEW_SETTINGS_H
#define LECT32_SHELL_APPLY_VIEW_SETTINGS_H

#include <cstdint>
#include <functional>

#include "shell/black_background.h"

namespace lect32 {

struct ViewSettings;

inline constexpr uint16_t kApplyWindow = 0x01;
inline constexpr uint16_t kApplyTitle = 0x02;
inline constexpr uint16_t kApplyCaption = 0x04;  // the caption's own look: only a new layout here
inline constexpr uint16_t kApplyChapterBar = 0x08;
inline constexpr uint16_t kApplyToolBar = 0x10;
inline constexpr uint16_t kApplySplitter = 0x20;
inline constexpr uint16_t kApplyDockPanes = 0x40;
inline constexpr uint16_t kApplyAll = 0xFFFF;

struct ShellParts;

// What makes and removes the black full-screen background behind the frame, a reader's own (kept
// in its shell parts; tests put recorders in its place). Each is handed the chrome set being
// applied.
struct BlackBackgroundHooks {
    std::function<void(MainChrome&)> create = CreateBlackBackground;
    std::function<void(MainChrome&)> destroy = DestroyBlackBackground;
};

// Applies the parts of the reader's view settings that the mask names, in a fixed order; the main
// window does not lay itself out meanwhile, and is laid out once at the end. With noRecentre the
// frame keeps its place (and a maximised start is not made). The windows changed are those of the
// reader's chrome set, the black background made and removed through its hooks.
void ApplyViewSettings(ShellParts& shell, uint16_t mask, bool noRecentre);

// Copies the block in as the reader's view settings and applies all of it to its windows.
void SetViewSettings(ShellParts& shell, const ViewSettings& settings, bool noRecentre);

// The splitter flags once the dock's panes are known: a dock showing none of its three panes
// hides its side and locks the splitter.
uint8_t SplitterFlagsForDock(uint8_t splitterFlags, uint8_t dockFlags);
// The splitter's mode word for its flags: every option set, locked for 0x10, proportional for
// 0x08, frames for 0x01, and the side hidden (0x04), narrow (0x02) or normal.
uint32_t SplitterModeWord(uint8_t splitterFlags);

// The sizes the dock's panes get out of the extent t their dock reports: a quarter each for the
// "Relation" and "TextIndex" panes, a half for the contents tree, rounded half up; -1 for a pane
// the dock flags hide.
struct DockPaneSizes {
    int relation;
    int textIndex;
    int tree;
};
DockPaneSizes DockPaneSizesFor(uint8_t dockFlags, int extent);

}  // namespace lect32

#endif
