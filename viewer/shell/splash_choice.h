// Where a start, splash or end screen comes from: autorun.inf beside the command line's document
// (or beside the program), or, without one, the document's own splash record.
#ifndef LECT32_SHELL_SPLASH_CHOICE_H
#define LECT32_SHELL_SPLASH_CHOICE_H

#include <cstdint>
#include <string>

#include "winplat/types.h"

namespace lect32 {

inline constexpr int kEndScreen = 1;

struct SplashChoice {
    std::string file;        // the picture or video, its folder completed
    uint32_t delay = 0;      // whole seconds
    bool background = false;
    COLORREF colour = 0;     // the background's
    int32_t record = -1;     // the embedded file holding it when it is not on disk; -1: none
    std::string document;    // the document whose embedded files hold it
};

// The screen for the mode (kEndScreen: the end screen, else the splash or the start screen);
// false when none is configured.
bool ChooseSplash(const std::string& commandLine, int mode, SplashChoice* choice);

// The document a command line names: cut at the first blank after its last dot (switches follow
// the name), beside the program unless it is a full path.
std::string SplashDocumentPath(const std::string& commandLine);

// Whether a file name ends with the extension (no dot), compared in lower case; the name itself
// keeps its case, as the file system may care.
bool HasExtension(const std::string& name, const char* extension);

}  // namespace lect32

#endif
