// The search areas of all members of the linked set, gathered as the set is built: each member
// document that opens is handed over once, in member order of first reading. Until the search
// areas are read from the members, the union keeps which members it was given and their paths,
// which is what the search over a linked set walks.
#ifndef LECT32_NAVIGATE_SEARCH_AREA_UNION_H
#define LECT32_NAVIGATE_SEARCH_AREA_UNION_H

#include <cstdint>
#include <string>
#include <vector>

#include "navigate/linked_document_set.h"

namespace lect32 {

class SearchAreaUnion final : public MemberDocumentSink {
public:
    struct Member {
        uint8_t index;
        std::string path;
        bool operator==(const Member&) const = default;
    };

    // Emptied before the set is built again.
    void Clear() { members_.clear(); }
    // A member document read while the set is built; a member given again replaces nothing.
    void AddMember(uint8_t member, VazaziFile& document) override;
    const std::vector<Member>& Members() const { return members_; }

private:
    std::vector<Member> members_;
};

}  // namespace lect32

#endif
