// The splitter "Lcn4v:Splitter": fills the main window below the bars and holds the side dock on
// the left and the page window on the right, with a bar between them that the mouse drags. The
// left side is normal (its width kept as a position), narrow (the dock as a strip) or hidden.
#ifndef LECT32_SHELL_SPLITTER_H
#define LECT32_SHELL_SPLITTER_H

#include <cstdint>
#include <optional>

#include "winplat/user.h"

namespace lect32 {

inline constexpr char kSplitterClass[] = "Lcn4v:Splitter";

// The mode word of SetSplitterOptions: which fields change (the low byte) and their new values.
inline constexpr uint32_t kSplitterSetProportional = 0x01;  // proportional = kSplitterProportional
inline constexpr uint32_t kSplitterSetPosition = 0x02;      // position = the given value
inline constexpr uint32_t kSplitterSetFrames = 0x04;        // frames = kSplitterFrames
inline constexpr uint32_t kSplitterSetStored = 0x08;        // stored option = kSplitterStored
inline constexpr uint32_t kSplitterSetSide = 0x10;          // left side from the three below
inline constexpr uint32_t kSplitterSetLocked = 0x20;        // locked = kSplitterLocked
inline constexpr uint32_t kSplitterLocked = 0x100;
inline constexpr uint32_t kSplitterProportional = 0x200;
inline constexpr uint32_t kSplitterFrames = 0x400;
inline constexpr uint32_t kSplitterStored = 0x800;
inline constexpr uint32_t kSplitterHidden = 0x1000;
inline constexpr uint32_t kSplitterNarrow = 0x2000;
inline constexpr uint32_t kSplitterNormal = 0x4000;

enum class SplitterSide : uint8_t { Normal = 0, Narrow = 1, Hidden = 2 };

WNDCLASSA SplitterClass(HINSTANCE instance);

// A child of the main window holding 'first' (the dock) on the left and 'second' (the page
// window) on the right: position 300 (pixels, until the options make it thousandths of the free
// width), frames on, not locked, the left side normal. Null on failure.
HWND CreateSplitter(HWND main, HWND first, HWND second);

// Makes both windows the splitter's children and lays them out.
void SetSplitterWindows(HWND splitter, HWND left, HWND right, bool repaint);
// Changes what the mode word's low byte names to the values its high bits give.
void SetSplitterOptions(HWND splitter, uint32_t mode, int position, bool repaint);

struct SplitterOptions {
    bool proportional = false;
    bool frames = true;
    bool locked = false;
    bool stored = true;
    SplitterSide side = SplitterSide::Normal;
    int position = 300;
};
std::optional<SplitterOptions> GetSplitterOptions(HWND splitter);

// Where the two windows go (splitter client coordinates) and whether the left one is shown.
struct SplitterLayout {
    RECT left{};
    RECT right{};
    bool leftShown = true;
    bool narrowLeft = false;  // the left side is laid out as the narrow strip
};
// The layout for a client rectangle with the margin, the bar width and the dock's narrow width.
SplitterLayout LayOutSplitter(const SplitterOptions& options, const RECT& client, int margin, int barWidth, int narrowWidth);
// The splitter's layout now; none for a window that is no splitter.
std::optional<SplitterLayout> CurrentSplitterLayout(HWND splitter);

struct MainChrome;

// True when the dock's side of the splitter of 'chrome' is narrow or hidden, or the view settings
// do not show the dock.
bool IsDockActive(const MainChrome& chrome);

}  // namespace lect32

#endif
