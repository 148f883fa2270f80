#include "shell/main_chrome.h"

namespace lect32 {
namespace {
MainChrome chrome;
}  // namespace

MainChrome& Chrome() { return chrome; }

void ResetChrome() { chrome = MainChrome{}; }

}  // namespace lect32
