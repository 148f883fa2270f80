// The pictures of a video file decoded by FFmpeg's libraries as a video window asks for them, each
// converted to 32-bit pixels at the video's own size.
#ifndef WINPLAT_SRC_MCI_VIDEO_PICTURES_H
#define WINPLAT_SRC_MCI_VIDEO_PICTURES_H

#include <memory>
#include <string>

#include "mci/media_backend.h"

namespace winplat::mci {

// Null when no decoder reads a picture stream of the file.
std::unique_ptr<PictureSource> makeVideoPictures(const std::string& hostPath);

}  // namespace winplat::mci

#endif
