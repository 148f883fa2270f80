/*
 * Builds one list of search area names over every member of a linked set, and for each member a
 * table from its own area index to that list's row. AddMember reads a new member's areas record
 * and passes its names to AddAreaNames. GetAreaMask later turns the union rows ticked in the
 * dialog back into that member's own page-mask bits. Clear has to run before the set is built
 * again.
 */
#include "navigate/search_area_union.h"

#include <algorithm>

#include "navigate/search_areas.h"
#include "store/records/vazazi_file.h"
#include "winplat/base.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {
constexpr winplat::Refuser refuse("lect32: search areas");
}  // namespace

void SearchAreaUnion::Clear() {
    members_.clear();
    names_.clear();
    tables_.clear();
}

void SearchAreaUnion::AddMember(uint8_t member, VazaziFile& document) {
    // A member already listed returns here, so its path and table are never replaced.
    const bool known = std::any_of(members_.begin(), members_.end(), [member](const Member& m) { return m.index == member; });
    if (known) return;
    char path[MAX_PATH];
    document.GetPath(path);
    members_.push_back({member, path});
    SearchAreas areas;
    // A missing record, or a union that is already full, leaves the member with an empty table.
    if (names_.size() < kMaxNames && areas.ReadFromDocument(document) == 1) AddAreaNames(member, areas.Names());
    else AddAreaNames(member, {});
}

int SearchAreaUnion::AddAreaNames(uint8_t member, std::span<const std::string> names) {
    // Tables are indexed by member number, so gaps between members get empty tables.
    if (tables_.size() <= member) tables_.resize(size_t{member} + 1);
    std::vector<uint8_t>& table = tables_[member];
    table.clear();
    if (names_.size() >= kMaxNames) {
        return refuse(0, "the union of area names is full");
    }
    for (const std::string& name : names) {
        // A name two members share keeps one row. For example, A,B then B,C give rows A,B,C and
        // the tables {0,1} and {1,2}.
        auto row = std::find(names_.begin(), names_.end(), name);
        if (row == names_.end()) {
            if (names_.size() >= kMaxNames) break;
            row = names_.insert(names_.end(), name);
        }
        // names_ never grows past 256, so a row fits in a byte.
        table.push_back(static_cast<uint8_t>(row - names_.begin()));
    }
    return 1;
}

uint32_t SearchAreaUnion::GetAreaMask(uint8_t member, std::span<const uint8_t> selected) const {
    if (member >= tables_.size()) return 0;
    const std::vector<uint8_t>& table = tables_[member];
    uint32_t mask = 0;
    for (size_t k = 0; k < table.size() && k < kMaskableAreas; ++k)
        if (table[k] < selected.size() && selected[table[k]]) mask |= uint32_t{1} << k;
    return mask;
}

}  // namespace lect32
