// The page window object behind the chrome's "LCNPAGE" window, for the shell and navigation steps
// that act on the page shown.
#ifndef LECT32_SHELL_CHROME_PAGE_WINDOW_H
#define LECT32_SHELL_CHROME_PAGE_WINDOW_H

namespace lect32 {

struct MainChrome;
class PageWindow;

// Null while the chrome has no page window (or the window there is no "LCNPAGE" window).
PageWindow* ChromePageWindow(const MainChrome& chrome);

}  // namespace lect32

#endif
