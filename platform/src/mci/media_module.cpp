// Opening the media module, once, from the folder the layer itself was loaded from (the program's
// own when the layer is linked into it), and the layer's media calls that go through it.
#include "mci/media_module.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <mutex>

namespace winplat::mci {

namespace {

// The folder of the file this code was loaded from: libwinplat.so, or the program that holds the
// layer's objects (its link map has no name; /proc knows its file).
std::filesystem::path layerFolder() {
    Dl_info info{};
    link_map* map = nullptr;
    std::error_code error;
    if (dladdr1(reinterpret_cast<const void*>(&layerFolder), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) &&
        map && map->l_name && *map->l_name) {
        return std::filesystem::absolute(map->l_name, error).parent_path();
    }
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

struct Opened {
    const MediaModule* module = nullptr;
    std::string why;
};

}  // namespace

const MediaModule* openMediaModule(const std::filesystem::path& folder, std::string& why) {
    const std::string path = (folder / kMediaModuleFile).string();
    // Kept open for the rest of the process: the decoders' threads and libraries live in it.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return why = std::string("the media module cannot be loaded: ") + dlerror(), nullptr;
    auto entry = reinterpret_cast<const MediaModule* (*)()>(dlsym(handle, kMediaModuleEntry));
    const MediaModule* module = entry ? entry() : nullptr;
    if (!module || module->layout != sizeof(MediaModule)) {
        dlclose(handle);
        return why = "the media module " + path + " does not match the layer", nullptr;
    }
    return module;
}

const MediaModule* mediaModule(std::string& why) {
    static std::once_flag once;
    static Opened opened;
    std::call_once(once, [] { opened.module = openMediaModule(layerFolder(), opened.why); });
    if (!opened.module) why = opened.why;
    return opened.module;
}

std::optional<MediaInfo> probeMedia(const std::string& hostPath, std::string& why) {
    const MediaModule* module = mediaModule(why);
    return module ? module->probeMedia(hostPath, why) : std::nullopt;
}

bool decodeRange(const std::string& hostPath, uint32_t fromMs, uint32_t toMs, const DecodeSinks& sinks,
                 DecodeTally& tally, std::string& why) {
    const MediaModule* module = mediaModule(why);
    return module && module->decodeRange(hostPath, fromMs, toMs, sinks, tally, why);
}

std::unique_ptr<PictureSource> openVideoPictures(const std::string& hostPath, std::string& why) {
    const MediaModule* module = mediaModule(why);
    return module ? module->openVideoPictures(hostPath, why) : nullptr;
}

}  // namespace winplat::mci
