/*
 * Asks the running system in two ways: GetVersion's packed major and minor bytes for the version
 * test, and GetVersionExA's platform id for the kind.
 */
#include "store/system/windows_version.h"

#include "winplat/version.h"

namespace lect32 {

bool IsWindowsVersion4OrLater() {
    const DWORD version = GetVersion();
    const DWORD major = version & 0xFF;
    const DWORD minor = (version >> 8) & 0xFF;
    // For example, version 3.95 passes through its minor byte 95 even though the major is 3.
    return major > 3 || minor > 94;
}

int GetPlatformKind() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT ? 2 : 1;
}

}  // namespace lect32
