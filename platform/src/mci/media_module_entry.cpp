// The one symbol libwinplat_media.so exports: its functions, for the layer that opened it.
#include "mci/media_module.h"

extern "C" __attribute__((visibility("default"))) const winplat::mci::MediaModule* winplat_media_module() {
    namespace loaded = winplat::mci::loaded;
    static const winplat::mci::MediaModule module{sizeof(winplat::mci::MediaModule), loaded::probeMedia,
                                                  loaded::decodeRange, loaded::openVideoPictures,
                                                  loaded::probeMidi, loaded::renderMidi};
    return &module;
}
