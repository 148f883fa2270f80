/*
 * Runs a document's external links. RunLink sends sound and video links to the media runner and
 * program links through the program table; the index methods look up associated files and
 * addresses in the document's file tables. The LinkDocument methods resolve paths against the open
 * document's folder and open documents through the navigation kernel. MemberZeroWhile temporarily
 * makes member 0 of the linked set active for tool-bar links and restores it afterwards. Failures
 * are logged through the refuser rather than returned.
 */
#include "navigate/document_external_links.h"

#include <array>

#include "navigate/linked_document_set.h"
#include "navigate/navigation_kernel.h"
#include "page/model/document_properties.h"
#include "shell/shell_parts.h"
#include "shell/message_texts.h"
#include "store/records/document_file_tables.h"
#include "store/system/document_paths.h"
#include "store/system/store_parts.h"
#include "winplat/base.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: document links");
constexpr uint16_t kProgramLinkKind = 10;
constexpr uint32_t kNoLink = 0xFFFFFFFFu;

// Member 0 active while the user tool bar's link is read, the member before it afterwards.
class MemberZeroWhile {
public:
    // The previous member is recorded at construction. Both the switch and the restore are skipped
    // when the guard is not needed or member 0 is already active, so the guard does nothing in
    // those cases.
    MemberZeroWhile(LinkedDocumentSet& set, bool needed) : set_(set), previous_(set.GetActiveMember()), needed_(needed) {
        if (needed_ && previous_ != 0) set_.Activate(0);
    }
    ~MemberZeroWhile() {
        if (needed_ && previous_ != 0) set_.Activate(previous_);
    }
    MemberZeroWhile(const MemberZeroWhile&) = delete;
    MemberZeroWhile& operator=(const MemberZeroWhile&) = delete;

private:
    LinkedDocumentSet& set_;
    uint8_t previous_;
    bool needed_;
};

}  // namespace

void DocumentExternalLinks::RunLink(uint16_t kind, bool fromToolBar, uint32_t value) {
    // A value of kNoLink means no link and returns silently, without logging.
    if (value == kNoLink) return;
    if (kind == kSoundLinkKind || kind == kVideoLinkKind) {
        const MemberZeroWhile reading(navigation_.Documents(), fromToolBar);
        RunMediaLink(shell_.mainWindow, kind, static_cast<int16_t>(value), sounds_, files_);
        return;
    }
    // Any kind other than sound, video or program is logged and runs nothing.
    if (kind != kProgramLinkKind) return refuse.log("link kind " + std::to_string(kind) + " runs nothing");
    std::array<char, FileNameTable::kPathBuffer> program{};
    std::array<char, DocumentFileTables::kArgumentBuffer> arguments{};
    {
        const MemberZeroWhile reading(navigation_.Documents(), fromToolBar);
        if (!tables_.GetProgramRef(value, program.data(), arguments.data())) {
            return refuse.log("program link " + std::to_string(value) + " is not in the program table");
        }
    }
    RunProgramLink(store_, shell_.mainWindow, program.data(), arguments.data(), *this, dialogs_);
}

void DocumentExternalLinks::OpenAddress(const char* text) { OpenUrlLink(text); }

void DocumentExternalLinks::RunProgramByIndex(uint16_t index) {
    std::array<char, FileNameTable::kPathBuffer> path{};
    // A failed lookup and an empty path are both refused.
    if (!tables_.associated().GetPath(index, path.data()) || !path[0]) {
        return refuse.log("associated file " + std::to_string(index) + " is not in the table");
    }
    RunProgramByPath(store_, shell_.mainWindow, path.data(), *this);
}

void DocumentExternalLinks::OpenAddressByIndex(uint16_t index) {
    std::array<char, 256> text{};
    if (!tables_.urls().GetString(index, text.data()) || !text[0]) {
        return refuse.log("address " + std::to_string(index) + " is not in the table");
    }
    OpenUrlLink(text.data());
}

std::string DocumentExternalLinks::FindFile(const std::string& path) {
    std::array<char, FileNameTable::kPathBuffer> found{};
    // The path must leave room for a terminator. For example, with a 260-byte buffer a
    // 260-character path is rejected. Because the buffer is zero-filled, the copy stays
    // terminated.
    if (path.empty() || path.size() >= found.size()) return {};
    path.copy(found.data(), path.size());
    return ResolveDocumentFile(found.data(), store_.documentPath.c_str()) ? std::string(found.data()) : std::string();
}

bool DocumentExternalLinks::ShowFallbackPage() {
    if (properties_.MissingProgramPage < 0) return false;
    return navigation_.ShowFallbackPage(0, true) != 0;
}

void DocumentExternalLinks::OpenDocumentAtPage(const std::string& path, int32_t page, bool fresh) {
    std::array<char, FileNameTable::kPathBuffer> found{};
    if (path.size() >= found.size()) return refuse.log("the document's path is too long: " + path);
    path.copy(found.data(), path.size());
    if (!ResolveDocumentFile(found.data(), store_.documentPath.c_str())) {
        std::string named = path;
        // Only the message shows the name upper-cased; the log keeps the path as given.
        if (!named.empty()) CharUpperA(named.data());
        ShowTextBox(store_, shell_.mainWindow, FillTextPlaces(LocalizedText(store_, kFileNotFoundText), {named}), kErrorCaptionText,
                    MB_OK | MB_ICONERROR);
        return refuse.log("the document is not there: " + path);
    }
    navigation_.OpenDocumentAtPage(found.data(), page, 0, fresh);
}

}  // namespace lect32
