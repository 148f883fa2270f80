// The pictures of a video file decoded by FFmpeg's libraries as a video window asks for them, each
// converted to 32-bit pixels at the video's own size. The decoding lives in the media module
// (media_module.h): when it cannot be loaded, the video has no pictures and says why.
#ifndef WINPLAT_SRC_MCI_VIDEO_PICTURES_H
#define WINPLAT_SRC_MCI_VIDEO_PICTURES_H

#include <memory>
#include <string>

#include "mci/media_backend.h"

namespace winplat::mci {

// Null, with the reason in 'why', when no decoder reads a picture stream of the file.
std::unique_ptr<PictureSource> openVideoPictures(const std::string& hostPath, std::string& why);

}  // namespace winplat::mci

#endif
