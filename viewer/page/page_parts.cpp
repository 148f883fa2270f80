/*
 * Binds the page parts to the store parts; temporary paths keep case.
 */
#include "page/page_parts.h"

namespace lect32 {

PageParts::PageParts(StoreParts& storeParts) : store(storeParts) {
    tempFolders.SetKeepCase(1);
    tempFiles.SetKeepCase(1);
}

}  // namespace lect32
