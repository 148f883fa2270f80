/*
 * Loads a picture into an image id, either from a file the document names or from a numbered entry
 * in the document's picture store. Kind 1 uses the raster library; any other kind uses the vector
 * library. LoadPicture tries the path first and falls back to the store only when a number is
 * given. Failures are reported once per kind, number and path, through a mutex-guarded set shared
 * by all calls.
 */
#include "page/paint/picture_loading.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "page/model/picture_store.h"
#include "page/paint/wait_cursor.h"
#include "pixmill/pixmill.h"
#include "pixmill/pixmill_frames.h"
#include "store/system/document_paths.h"
#include "vexmill/vexmill.h"
#include "winplat/refusal.h"
#include "winplat/stdio_bridge.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: pictures");

uint16_t loadFile(const char* path, int kind) {
    if (kind == kRasterPicture) {
        const PxlImageId id = PXLLoadImageFramesOffset(path, 0, nullptr, 0);
        // Raster ids at or below 0 become 0, so 0 is the only failure value callers see.
        return id > 0 ? static_cast<uint16_t>(id) : 0;
    }
    return VXLLoadImage(path, VectorLoadCallback);
}

bool opensForReading(const char* path) {
    FILE* file = winplat_fopen(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

uint16_t loadStored(const std::string& documentPath, uint16_t number, int kind) {
    char storePath[kDocumentPathBuffer];
    uint32_t length = 0;
    const uint32_t offset = OpenPictureStore(documentPath, number, &length, storePath);
    // An offset of 0 means the store holds no such picture; this returns 0 without a refusal
    // message.
    if (!offset) return 0;
    if (!opensForReading(storePath)) return refuse(uint16_t{0}, "the picture store cannot be opened for reading");
    // The libraries take signed 32-bit offsets and lengths, so larger values would turn negative
    // in the casts below.
    if (offset > 0x7FFFFFFFu || length > 0x7FFFFFFFu) return refuse(uint16_t{0}, "the picture lies beyond 2 GB");
    const auto at = static_cast<int32_t>(offset);
    if (kind == kRasterPicture) {
        const PxlImageId id = PXLLoadImageFramesOffset(storePath, at, nullptr, 0);
        return id > 0 ? static_cast<uint16_t>(id) : 0;
    }
    return VXLLoadImageOffset2(storePath, at, static_cast<int32_t>(length), VectorLoadCallback);
}

// A picture that does not load is asked for again at every preparation of its page: it is said
// the first time only.
void reportOnce(const char* path, int kind, uint16_t number) {
    static std::mutex guard;
    static std::set<std::string> said;
    // Raster pictures get prefix "1" and all others "0", so picture 7 at "a.bmp" as raster keys
    // "1:7:a.bmp".
    const std::string key = std::to_string(kind == kRasterPicture) + ":" + std::to_string(number) + ":" + path;
    const std::lock_guard<std::mutex> lock(guard);
    if (!said.insert(key).second) return;
    const std::string why = "the picture \"" + std::string(path) + "\" (stored as " + std::to_string(number) +
                            ") cannot be loaded; its object stays empty";
    refuse.log(why);
}

}  // namespace

int VectorLoadCallback(int) { return 0; }

uint16_t LoadPicture(const std::string& documentPath, char* path, int kind, uint16_t number) {
    const WaitCursor wait;
    // Copied before ResolveDocumentFile rewrites path, so the report names the path that was asked
    // for.
    const std::string asked = path ? path : "";
    uint16_t id = 0;
    if (path && ResolveDocumentFile(path, documentPath.c_str())) id = loadFile(path, kind);
    else if (number != 0) id = loadStored(documentPath, number, kind);
    if (!id) reportOnce(asked.c_str(), kind, number);
    return id;
}

}  // namespace lect32
