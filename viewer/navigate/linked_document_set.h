// The set of linked documents: the document that was opened (member 0) and the documents reachable
// from it through the link lists of record type 2. Exactly one member is the active document: its
// record file is the program's open document, and the per-document tables belong to it. Other
// members are opened one at a time in the set's own record file when something must be read from
// them without switching.
//
// Each member has a path and a found flag (its file was there when the set was built), and a link
// map in the link-map table (item m of a BlobList): byte k-1 is the member that link number k of
// member m names. Members are bytes: 255 means none, or the active member where a caller passes it.
//
// The set is built from the opened document's list of linked documents (navigate/link_list.h),
// and from the lists of the members it adds, each member's file read once.
#ifndef LECT32_NAVIGATE_LINKED_DOCUMENT_SET_H
#define LECT32_NAVIGATE_LINKED_DOCUMENT_SET_H

#include <cstdint>
#include <string>
#include <vector>

#include "store/containers/blob_list.h"
#include "store/records/vazazi_file.h"

namespace lect32 {

// The per-document state that follows the active document (properties, styles, fonts, file-name
// tables, ...), reloaded from the newly active record file.
class ActiveDocumentState {
public:
    virtual ~ActiveDocumentState() = default;
    virtual void Reload(VazaziFile& document) = 0;
};

// Takes each member's record file as the set reads it while it is built, once per member whose
// file opened: the search-area union gathers the members' search areas here.
class MemberDocumentSink {
public:
    virtual ~MemberDocumentSink() = default;
    virtual void AddMember(uint8_t member, VazaziFile& document) = 0;
};

class LinkedDocumentSet {
public:
    static constexpr uint8_t kNoMember = 255;
    // Member indexes are bytes and 255 is taken.
    static constexpr uint16_t kMaxMembers = 255;
    static constexpr uint8_t kNoLink = 255;

    // The open document is the active member's record file; 'state' is reloaded whenever another
    // member becomes active (none: nothing to reload), and 'documentPath' (the reader's
    // StoreParts::documentPath, which the member's pictures and media are found from) becomes its
    // path (none: kept nowhere).
    explicit LinkedDocumentSet(VazaziFile& openDocument, ActiveDocumentState* state = nullptr,
                               std::string* documentPath = nullptr);
    LinkedDocumentSet(const LinkedDocumentSet&) = delete;
    LinkedDocumentSet& operator=(const LinkedDocumentSet&) = delete;

    // No members and no link maps; active member 0, no open member. The open document is left
    // as it is (the caller has opened member 0 there).
    void Clear();

    // Adds a member by path, or finds the one with that path (compared without regard to case),
    // and sets its found flag. A new member gets an empty link map. Its index, or kNoMember when
    // the set is full or memory runs out.
    uint8_t AddMember(const std::string& path, bool found);
    // Member m's link map becomes 'targets' (byte k-1 = the member of link number k). 1, or 0 for
    // an unknown member or without memory.
    int SetLinkMap(uint8_t m, const std::vector<uint8_t>& targets);

    // Reads the list of linked documents of 'document', member m, into m's link map, adds the
    // members it names and reads, depth first, the lists of the members that are new, each file
    // once; 'depth' counts the levels. With no document, the open document is read and becomes a
    // member first (member 0 right after Clear): LoadLinks(nullptr, 0, 0) builds the whole set.
    // A member whose file is not found stays (its link numbers keep their meaning) but is not
    // present; one that does not open as a record file adds no links. Once the set holds
    // kMaxMembers, a link to a document not in it names no member and resolves to the member that
    // holds it. 1 when built; 0 when memory ran out, with the members added so far kept.
    int LoadLinks(VazaziFile* document, uint8_t m, int16_t depth);
    // The sink that sees each member document read while the set is built; none: nobody.
    void SetMemberSink(MemberDocumentSink* sink) { sink_ = sink; }

    uint16_t GetMemberCount() const { return static_cast<uint16_t>(members_.size()); }
    uint8_t GetActiveMember() const { return active_; }
    VazaziFile& openDocument() const { return openDocument_; }

    // Member n's path into buffer (MAX_PATH bytes) and its length; empty and 0 out of range.
    uint16_t GetMemberPath(uint8_t n, char* buffer) const;
    // n is a member whose file was found.
    bool IsMemberPresent(int16_t n) const;
    // The member that link number k of member m names: m itself for link 0, an unknown member or
    // a number past m's link map.
    uint8_t ResolveLink(uint8_t m, uint8_t k);
    // The first link number (from 1) under which member m's link map names member t; kNoLink
    // when it names t nowhere or m is not a member.
    uint8_t FindLinkNumber(uint8_t m, uint8_t t);

    // Makes member n the active document: the open document is reopened on its path, which becomes
    // the path its stored paths are relative to, and the per-document state reloaded. 1 when done
    // or already active (nothing reopened or reloaded then); 0 when the member's file does not
    // open, with the previous document reopened and everything as it was.
    int Activate(uint8_t n);

    // The record file of member n: the open document when n is active, otherwise the set's own
    // file opened on the member's path (until CloseMember). None when it cannot be opened.
    VazaziFile* OpenMember(uint8_t n);
    void CloseMember();
    uint8_t openMember() const { return openMember_; }

private:
    struct Member {
        std::string path;
        bool found = false;
    };

    // LoadLinks' parts: m's link map from its list of paths, with the members that are new in
    // 'fresh' (0 when memory ran out); then the lists of the new members, read in turn in the
    // set's own record file.
    int addListedMembers(uint8_t m, const std::vector<std::string>& paths, const std::string& base,
                         std::vector<uint8_t>& fresh);
    int loadNewMembers(const std::vector<uint8_t>& fresh, int16_t depth);

    VazaziFile& openDocument_;
    ActiveDocumentState* state_;
    std::string* documentPath_;
    MemberDocumentSink* sink_ = nullptr;
    std::vector<Member> members_;
    BlobList linkMaps_;
    uint8_t active_ = 0;
    VazaziFile memberFile_;
    uint8_t openMember_ = kNoMember;
    bool openWritable_ = false;  // members are opened read-only
};

}  // namespace lect32

#endif
