// The search areas of all members of the linked set, gathered as the set is built: each member
// document that opens is handed over once. The union lists every distinct area name once (at most
// 256; a name two members share is one row, so choosing it limits the search in both), and each
// member maps its own areas to the union's rows. It also keeps which members it was given and their
// paths, which is what the search over a linked set walks.
#ifndef LECT32_NAVIGATE_SEARCH_AREA_UNION_H
#define LECT32_NAVIGATE_SEARCH_AREA_UNION_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "navigate/linked_document_set.h"

namespace lect32 {

class SearchAreaUnion final : public MemberDocumentSink {
public:
    static constexpr size_t kMaxNames = 256;

    struct Member {
        uint8_t index;
        std::string path;
        bool operator==(const Member&) const = default;
    };

    // Emptied before the set is built again.
    void Clear();
    // A member document read while the set is built; a member given again replaces nothing.
    void AddMember(uint8_t member, VazaziFile& document) override;
    // The member's area names joined to the union: 1; 0, with an empty table for the member, when
    // the union is already full. A name that does not fit any more is left out of the member's
    // table (its areas stop at it).
    int AddAreaNames(uint8_t member, std::span<const std::string> names);
    const std::vector<Member>& Members() const { return members_; }

    const std::vector<std::string>& Names() const { return names_; }
    // The mask of the member's own areas whose union rows are selected (one byte per row, non-zero
    // = selected); areas from kMaskableAreas on never count. 0 for a member without a table.
    uint32_t GetAreaMask(uint8_t member, std::span<const uint8_t> selected) const;

private:
    std::vector<Member> members_;
    std::vector<std::string> names_;
    std::vector<std::vector<uint8_t>> tables_;  // per member: union row of its area k
};

}  // namespace lect32

#endif
