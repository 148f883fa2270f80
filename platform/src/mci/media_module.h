// The media libraries live in a module of their own, libwinplat_media.so beside the layer, opened
// the first time a media file is opened: FFmpeg's and FluidSynth's libraries (and the many they
// need in turn) are then mapped by programs that play something, and never slow the start of
// those that do not. The module sees none of the layer: its functions take what they need and give
// their reasons back in 'why'.
#ifndef WINPLAT_SRC_MCI_MEDIA_MODULE_H
#define WINPLAT_SRC_MCI_MEDIA_MODULE_H

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "mci/decoded_media.h"
#include "mci/media_backend.h"
#include "mci/video_pictures.h"

namespace winplat::mci {

// What the module does, implemented inside it (see decoded_media.h, video_pictures.h and
// midi_media.h for what each means; the layer's functions of those names call these).
namespace loaded {
std::optional<MediaInfo> probeMedia(const std::string& hostPath, std::string& why);
bool decodeRange(const std::string& hostPath, uint32_t fromMs, uint32_t toMs, const DecodeSinks& sinks,
                 DecodeTally& tally, std::string& why);
std::unique_ptr<PictureSource> openVideoPictures(const std::string& hostPath, std::string& why);
std::optional<MediaInfo> probeMidi(std::span<const uint8_t> midi, std::string& why);
bool renderMidi(std::span<const uint8_t> midi, const std::string& soundFont, uint32_t fromMs, uint32_t toMs,
                const DecodeSinks& sinks, DecodeTally& tally, std::string& why);
}  // namespace loaded

// The module's functions as its one exported symbol (kMediaModuleEntry) hands them over. The
// module is built with the layer from the same sources; 'layout' still guards against a stale
// one left beside a newer layer.
struct MediaModule {
    uint32_t layout = sizeof(MediaModule);
    decltype(&loaded::probeMedia) probeMedia = nullptr;
    decltype(&loaded::decodeRange) decodeRange = nullptr;
    decltype(&loaded::openVideoPictures) openVideoPictures = nullptr;
    decltype(&loaded::probeMidi) probeMidi = nullptr;
    decltype(&loaded::renderMidi) renderMidi = nullptr;
};

constexpr const char* kMediaModuleFile = "libwinplat_media.so";
constexpr const char* kMediaModuleEntry = "winplat_media_module";

// The module, opened from the layer's own folder on the first call and kept; null, with the
// reason, when it cannot be.
const MediaModule* mediaModule(std::string& why);
// The module of a folder; null, with the reason, when it is missing, unloadable or of another build.
const MediaModule* openMediaModule(const std::filesystem::path& folder, std::string& why);

}  // namespace winplat::mci

#endif
