// What the video window reads of an open MCI device besides its commands: the file, what the file
// holds, and where the device stands in milliseconds whatever time format its caller chose.
#ifndef WINPLAT_SRC_MCI_DEVICE_VIEW_H
#define WINPLAT_SRC_MCI_DEVICE_VIEW_H

#include <optional>
#include <string>

#include "mci/media_backend.h"
#include "winplat/mci.h"

namespace winplat::mci {

struct DeviceView {
    std::string file;      // as opened
    std::string hostPath;  // the host's file
    MediaInfo info;
    uint32_t positionMs = 0;
    DWORD mode = MCI_MODE_NOT_READY;
};

// None for a device that is not open.
std::optional<DeviceView> viewDevice(MCIDEVICEID id);

}  // namespace winplat::mci

#endif
