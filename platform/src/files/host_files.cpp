/*
 * Maps host errno values to Windows error codes, joins host paths, tests for folders, and keeps
 * one write-protected folder that tests set through setWriteProtectedFolder. That folder lives in
 * a mutex-guarded singleton: the setter stores both the given spelling and its link-resolved form,
 * and isWriteProtected and isReadOnly check a path against both.
 */
#include "files/host_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>

#include "winplat/base.h"
#include "winplat/files.h"
#include "winplat/testing.h"

namespace winplat::files {

// ENOENT returns the caller's 'missing' code, and any errno not listed becomes
// ERROR_INVALID_PARAMETER.
DWORD errorFromErrno(int error, DWORD missing) {
    switch (error) {
        case 0:
            return NO_ERROR;
        case ENOENT:
            return missing;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return ERROR_ACCESS_DENIED;
        case EEXIST:
        case ENOTEMPTY:
            return ERROR_ALREADY_EXISTS;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case EXDEV:
            return ERROR_NOT_SAME_DEVICE;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_INVALID_PARAMETER;
    }
}

// Adds a '/' only when the folder lacks one: "/" + "a" gives "/a", "/x" + "a" gives "/x/a", and ""
// + "a" gives "/a".
std::string joinHost(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

bool isFolder(const std::string& hostPath) {
    struct stat status {};
    return ::stat(hostPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

namespace {

struct WriteProtection {
    std::mutex mutex;
    std::string folder;     // as given, without a trailing '/'
    std::string canonical;  // the same with links resolved
};

WriteProtection& writeProtection() {
    // The singleton is never deleted, so it still exists while static destructors run.
    static WriteProtection* instance = new WriteProtection;  // files may be used from static destructors
    return *instance;
}

// Matches the folder itself or a path below it at a '/' boundary: "/d/ro/x" is under "/d/ro", but
// "/d/rob" is not. An empty folder matches nothing, so setting "" turns protection off.
bool under(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

bool isWriteProtected(const std::string& hostPath) {
    WriteProtection& protection = writeProtection();
    std::lock_guard lock(protection.mutex);
    return under(hostPath, protection.folder) || under(hostPath, protection.canonical);
}

// Returns true for a protected path, then for a file with no write bit even for a privileged
// process, then when faccessat with the effective ids refuses writing.
bool isReadOnly(const std::string& hostPath, const struct stat& status) {
    if (isWriteProtected(hostPath)) return true;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::faccessat(AT_FDCWD, hostPath.c_str(), W_OK, AT_EACCESS) != 0;
}

}  // namespace winplat::files

namespace winplat::testing {

void setWriteProtectedFolder(const std::string& hostFolder) {
    files::WriteProtection& protection = files::writeProtection();
    std::string folder = hostFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code error;
    // Any error drops the canonical form, so only the given spelling is protected.
    const std::string canonical = folder.empty() ? std::string() : std::filesystem::weakly_canonical(folder, error).string();
    std::lock_guard lock(protection.mutex);
    protection.folder = folder;
    protection.canonical = error ? std::string() : canonical;
}

}  // namespace winplat::testing
