#include "navigate/search_area_union.h"

#include <algorithm>

#include "store/records/vazazi_file.h"
#include "winplat/base.h"

namespace lect32 {

void SearchAreaUnion::AddMember(uint8_t member, VazaziFile& document) {
    const bool known = std::any_of(members_.begin(), members_.end(), [member](const Member& m) { return m.index == member; });
    if (known) return;
    char path[MAX_PATH];
    document.GetPath(path);
    members_.push_back({member, path});
}

}  // namespace lect32
