/*
 * Fills the cursor slots: first the document's own cursor files for the normal, link and zoom
 * slots, then the built-in cursor in each of the first four slots still empty. A document's cursor
 * file is looked for beside the document first. Otherwise it is written out of the embedded files
 * to a temporary file, loaded from there and deleted. Init keeps the instance the built-in link
 * and zoom cursors load from, so it comes before LoadDocumentCursors.
 */
#include "page/view/cursor_set.h"

#include <array>
#include <cstring>

#include "page/media/embedded_files.h"
#include "store/system/disk_file.h"
#include "store/system/document_paths.h"
#include "store/records/document_tables.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: cursors");

// The path of the entry when it fits the path buffers of the document's files.
bool entryPath(FileNameTable& files, int16_t fileId, std::array<char, kDocumentPathBuffer>& path) {
    std::array<char, FileNameTable::kPathBuffer> stored{};
    files.GetPath(fileId, stored.data());
    const size_t length = strnlen(stored.data(), stored.size());
    // An empty entry is refused, and so is one that leaves no room for its terminating null in the
    // path buffer.
    if (length == 0 || length >= path.size()) return false;
    std::memcpy(path.data(), stored.data(), length + 1);
    return true;
}

}  // namespace

int CursorSet::Init(HINSTANCE instance, HWND window) {
    // Later calls change nothing: the first instance and window stay.
    if (initialised_) return 1;
    initialised_ = true;
    instance_ = instance;
    window_ = window;
    fillBuiltIns();
    return 1;
}

int CursorSet::LoadDocumentCursors(int16_t normalId, int16_t linkId, int16_t zoomId) {
    // Old cursors go first, so slots the new document does not name fall back to built-ins.
    DestroyAll();
    slots_[kNormalCursor].reset(LoadDocumentCursor(names_, documentPath_.c_str(), files_, normalId));
    // Both normal slots own a handle loaded on its own, so destroying one slot leaves the other's
    // cursor intact.
    slots_[kSecondNormalCursor].reset(LoadDocumentCursor(names_, documentPath_.c_str(), files_, normalId));
    slots_[kLinkCursor].reset(LoadDocumentCursor(names_, documentPath_.c_str(), files_, linkId));
    slots_[kZoomCursor].reset(LoadDocumentCursor(names_, documentPath_.c_str(), files_, zoomId));
    fillBuiltIns();
    return 1;
}

void CursorSet::DestroyAll() {
    for (winplat::OwnedCursor& slot : slots_) slot.reset();
}

void CursorSet::Set(size_t slot, HCURSOR cursor) {
    if (slot < kSlotCount) slots_[slot].reset(cursor);
}

HCURSOR CursorSet::builtIn(size_t slot) const {
    switch (slot) {
        case kLinkCursor: return LoadCursorA(instance_, "hand");
        case kZoomCursor: return LoadCursorA(instance_, "MAGNIFY_1");
        default: return LoadCursorA(nullptr, IDC_ARROW);
    }
}

void CursorSet::fillBuiltIns() {
    // Further slots are left as other code set them.
    for (size_t slot = 0; slot < kFirstFurtherCursor; ++slot) {
        if (!slots_[slot]) slots_[slot].reset(builtIn(slot));
    }
}

HCURSOR LoadDocumentCursor(FileNameTable& names, const char* documentPath, EmbeddedFiles* files, int16_t fileId) {
    if (fileId == CursorSet::kNoCursorFile) return nullptr;
    std::array<char, kDocumentPathBuffer> path{};
    if (!entryPath(names, fileId, path)) return refuse(nullptr, "the file-name table has no such entry");
    if (ResolveDocumentFile(path.data(), documentPath)) return LoadCursorFromFileA(path.data());
    if (!files) return refuse(nullptr, "the cursor file is not beside the document");
    // The carried copy is written out to a temporary file named in 'path', which is then loaded
    // and deleted below.
    if (!ExtractMediaFile(*files, kPictureFiles, static_cast<uint16_t>(fileId), path.data(), 0)) {
        return refuse(nullptr, "the cursor file is neither beside the document nor carried by it");
    }
    const HCURSOR cursor = LoadCursorFromFileA(path.data());
    // The temporary copy is ours and no longer needed: the cursor is held in memory.
    DeleteDiskFile(path.data());
    return cursor;
}

}  // namespace lect32
