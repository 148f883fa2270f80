/*
 * Builds and navigates the set of linked documents. LoadLinks reads one member's list,
 * addListedMembers turns each entry into a member index and stores it as the member's link map,
 * and loadNewMembers recurses into the members that are new, so the set grows depth first.
 * members_ and linkMaps_ grow together: item m of the BlobList belongs to members_[m]. ResolveLink
 * and FindLinkNumber then translate between link numbers and members. Activate changes which
 * member the shared open document holds, and OpenMember lends memberFile_ for reading one other
 * member, the same file that building uses.
 */
#include "navigate/linked_document_set.h"

#include <algorithm>
#include <cstring>

#include "navigate/link_list.h"
#include "store/system/document_paths.h"
#include "winplat/base.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: linked documents");

// The add of a list item failed (limit, memory or lock).
constexpr uint16_t kFirstAddFailure = 0xFFFD;

}  // namespace

LinkedDocumentSet::LinkedDocumentSet(VazaziFile& openDocument, ActiveDocumentState* state, std::string* documentPath)
    : openDocument_(openDocument), state_(state), documentPath_(documentPath) {}

void LinkedDocumentSet::Clear() {
    members_.clear();
    linkMaps_.Clear();
    active_ = 0;
    openMember_ = kNoMember;
}

uint8_t LinkedDocumentSet::AddMember(const std::string& path, bool found) {
    const auto same = std::find_if(members_.begin(), members_.end(),
                                   [&](const Member& m) { return lstrcmpiA(m.path.c_str(), path.c_str()) == 0; });
    if (same != members_.end()) {
        same->found = found;
        return static_cast<uint8_t>(same - members_.begin());
    }
    // Indexes 0 to 254 are usable; 255 is kNoMember.
    if (members_.size() >= kMaxMembers) return refuse(kNoMember, "no member index left");
    // The link map is appended before the member, so a failure leaves both lists the same length.
    if (linkMaps_.AppendItem(0) >= kFirstAddFailure) return refuse(kNoMember, "no room for the member's link map");
    members_.push_back({path, found});
    return static_cast<uint8_t>(members_.size() - 1);
}

int LinkedDocumentSet::SetLinkMap(uint8_t m, const std::vector<uint8_t>& targets) {
    if (m >= members_.size()) return refuse(0, "no such member");
    // Item sizes are u16, so longer maps cannot be stored.
    if (targets.size() > 0xFFFF) return refuse(0, "link map too long");
    if (!linkMaps_.ResizeItem(m, static_cast<uint16_t>(targets.size()))) return refuse(0, "no room for the link map");
    // An empty map is only resized to 0; there is nothing to copy, so no lock is taken.
    if (targets.empty()) return 1;
    uint8_t* map = linkMaps_.LockItem(m);
    if (!map) return refuse(0, "link map cannot be locked");
    std::memcpy(map, targets.data(), targets.size());
    linkMaps_.Unlock();
    return 1;
}

int LinkedDocumentSet::LoadLinks(VazaziFile* document, uint8_t m, int16_t depth) {
    if (!document) {
        if (!openDocument_.IsOpen()) return refuse(0, "no document is open");
        // The set's own file may still hold a member opened for reading; building reuses it.
        CloseMember();
        char path[MAX_PATH];
        openDocument_.GetPath(path);
        m = AddMember(path, true);
        if (m == kNoMember) return refuse(0, "the open document takes no member");
        document = &openDocument_;
    }
    if (m >= members_.size()) return refuse(0, "no such member");
    std::vector<std::string> paths;
    const LinkListRead read = ReadDocumentLinks(*document, paths);
    // The sink sees each member whose file opened, including one without a list or with a damaged
    // list.
    if (sink_) sink_->AddMember(m, *document);
    if (read != LinkListRead::Read) return 1;  // no links; a damaged list was refused where it was read
    char base[MAX_PATH];
    document->GetPath(base);
    std::vector<uint8_t> fresh;
    if (!addListedMembers(m, paths, base, fresh)) return 0;
    return loadNewMembers(fresh, depth);
}

int LinkedDocumentSet::addListedMembers(uint8_t m, const std::vector<std::string>& paths, const std::string& base,
                                        std::vector<uint8_t>& fresh) {
    // Every slot starts on m, so entries that name no document, or cannot be added once the set is
    // full, resolve to the holder. From member 0, entries "a", "", "b" with a new "a" and "b"
    // already member 2 give [1, 0, 2].
    std::vector<uint8_t> map(paths.size(), m);
    for (size_t i = 0; i < paths.size(); ++i) {
        const ListedPath listed = ResolveListedPath(paths[i], base);
        if (listed.path.empty()) continue;  // names no document: stays on m
        // A new member receives the index equal to the count before it was added, which is how new
        // members are told from found ones.
        const uint16_t before = GetMemberCount();
        const uint8_t n = AddMember(listed.path, listed.found);
        if (n == kNoMember) {
            // kNoMember below the limit can only mean memory ran out, so the build stops; at the
            // limit the entry is skipped.
            if (before < kMaxMembers) return refuse(0, "no memory for another member");
            continue;  // the set is full: a missing link, resolving to m
        }
        if (n == before) fresh.push_back(n);
        map[i] = n;
    }
    return SetLinkMap(m, map);
}

int LinkedDocumentSet::loadNewMembers(const std::vector<uint8_t>& fresh, int16_t depth) {
    for (const uint8_t n : fresh) {
        if (memberFile_.Open(members_[n].path.c_str(), openWritable_) != 1) {
            refuse.log("a linked document does not open: its links are not read");
            continue;
        }
        // The inner call reopens memberFile_ on its own new members. This works because LoadLinks
        // has finished with its document's list and path before it loads new members.
        const int loaded = LoadLinks(&memberFile_, n, static_cast<int16_t>(depth + 1));
        memberFile_.Close();
        // Only running out of memory stops the build; a member whose file does not open was
        // skipped above.
        if (!loaded) return 0;
    }
    return 1;
}

uint16_t LinkedDocumentSet::GetMemberPath(uint8_t n, char* buffer) const {
    buffer[0] = '\0';
    if (n >= members_.size()) return 0;
    const std::string& path = members_[n].path;
    // Paths longer than the buffer are cut to MAX_PATH-1 characters.
    const size_t length = std::min<size_t>(path.size(), MAX_PATH - 1);
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
    return static_cast<uint16_t>(length);
}

bool LinkedDocumentSet::IsMemberPresent(int16_t n) const {
    return n >= 0 && static_cast<size_t>(n) < members_.size() && members_[static_cast<size_t>(n)].found;
}

uint8_t LinkedDocumentSet::ResolveLink(uint8_t m, uint8_t k) {
    if (k == 0 || m >= linkMaps_.GetCount()) return m;
    // With a 3-byte map, link 4 resolves to m itself.
    if (k > linkMaps_.GetItemSize(m)) return m;
    const uint8_t* map = linkMaps_.LockItem(m);
    if (!map) return refuse(m, "link map cannot be locked");
    // Link number k is stored at byte k-1, so link 1 is byte 0.
    const uint8_t target = map[k - 1];
    linkMaps_.Unlock();
    return target;
}

uint8_t LinkedDocumentSet::FindLinkNumber(uint8_t m, uint8_t t) {
    if (m >= linkMaps_.GetCount()) return kNoLink;
    // Link number 255 cannot be told from kNoLink, so the search ends before it.
    const uint16_t length = std::min<uint16_t>(linkMaps_.GetItemSize(m), kNoLink - 1);
    if (length == 0) return kNoLink;
    const uint8_t* map = linkMaps_.LockItem(m);
    if (!map) return refuse(kNoLink, "link map cannot be locked");
    const uint8_t* end = map + length;
    const uint8_t* at = std::find(map, end, t);
    // A match at byte i is link number i+1.
    const uint8_t link = at == end ? kNoLink : static_cast<uint8_t>(at - map + 1);
    linkMaps_.Unlock();
    return link;
}

int LinkedDocumentSet::Activate(uint8_t n) {
    if (n == active_) return 1;
    char previous[MAX_PATH];
    // Saved so that a failed open can put the previous document back.
    openDocument_.GetPath(previous);
    char path[MAX_PATH];
    // A member out of range gives an empty path, so the open fails and the previous document is
    // reopened.
    GetMemberPath(n, path);
    if (openDocument_.Open(path, openWritable_) != 1) {
        openDocument_.Open(previous, openWritable_);
        return refuse(0, "member cannot be opened; the previous document is open again");
    }
    // The member's own pictures and media are named relative to its folder.
    if (documentPath_) *documentPath_ = path;
    if (state_) state_->Reload(openDocument_);
    // Changed only after the open succeeded.
    active_ = n;
    return 1;
}

VazaziFile* LinkedDocumentSet::OpenMember(uint8_t n) {
    // Only one member is lent at a time: asking for another closes the first.
    CloseMember();
    // The active member is read through the open document itself; openMember_ stays kNoMember, so
    // CloseMember leaves it alone.
    if (n == active_) return &openDocument_;
    if (n >= members_.size()) return refuse(nullptr, "no such member");
    if (memberFile_.Open(members_[n].path.c_str(), openWritable_) != 1) return refuse(nullptr, "member cannot be opened");
    openMember_ = n;
    return &memberFile_;
}

void LinkedDocumentSet::CloseMember() {
    if (openMember_ == kNoMember) return;
    memberFile_.Close();
    openMember_ = kNoMember;
}

}  // namespace lect32
