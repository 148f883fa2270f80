// What the shell keeps for one reader: the main windows' chrome, the services the layers above
// fill in for it, and the view settings in force. The reader's context owns one
// (store/parts_in_force.h).
#ifndef LECT32_SHELL_SHELL_PARTS_H
#define LECT32_SHELL_SHELL_PARTS_H

#include <map>
#include <string>

#include "shell/main_caption.h"
#include "shell/main_chrome.h"
#include "shell/navigation_window.h"
#include "shell/reader_services.h"
#include "shell/view_settings.h"
#include "store/system/parts_in_force.h"

namespace lect32 {

struct ShellParts {
    PartsInForce<ShellParts> inForce{*this};
    // What the layers above hand the shell when the reader is wired; they outlive the rest.
    const CaptionDocument* captionDocument = nullptr;
    NavigationSink* navigationSink = nullptr;
    std::map<std::string, WNDPROC> windowClassProcedures;
    ViewSettings viewSettings;
    ReaderServices services;
    MainChrome chrome;
};

inline ShellParts& ShellPartsInForce() { return PartsInForce<ShellParts>::Get(); }

}  // namespace lect32

#endif
