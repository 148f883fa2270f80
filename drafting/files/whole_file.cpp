/*
 * Reads a whole file into memory for the drawing readers. An open failure becomes a script I/O
 * result, while a file over 2 GiB or a short read gives 100. When asked, it fills a FileStamp with
 * the last-write time and size before the bytes are read.
 */
#include "files/whole_file.h"

#include "drawing/file_handle.h"
#include "winplat/base.h"

namespace linework {

int32_t IoResultOfOpen(uint32_t error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND: return 2;
        case ERROR_PATH_NOT_FOUND: return 3;
        case ERROR_ACCESS_DENIED: return 5;
    }
    return static_cast<int32_t>(error);
}

bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes, int32_t& status, FileStamp* stamp) {
    constexpr int32_t kShortRead = 100;
    FileHandle file = OpenForReading(name);
    if (!file) {
        status = IoResultOfOpen(GetLastError());
        return false;
    }
    DWORD high = 0;
    DWORD low = GetFileSize(file.get(), &high);
    uint64_t size = static_cast<uint64_t>(high) << 32 | low;
    // Exactly 2^31 bytes still passes, and that size fits the DWORD that ReadFile is given.
    if (size > (uint64_t{1} << 31)) {
        status = kShortRead;
        return false;
    }
    if (stamp) {
        FILETIME written{};
        GetFileTime(file.get(), nullptr, nullptr, &written);
        *stamp = {static_cast<uint64_t>(written.dwHighDateTime) << 32 | written.dwLowDateTime, size};
    }
    bytes.resize(static_cast<size_t>(size));
    DWORD read = 0;
    if (size != 0 && (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(size), &read, nullptr) || read != size)) {
        status = kShortRead;
        return false;
    }
    // On success, status is left as the caller set it.
    return true;
}

}  // namespace linework
