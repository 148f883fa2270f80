// Calls on names rather than handles: delete, move, folders, attributes and temporary names.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "base/call_refusal.h"
#include "files/drives.h"
#include "files/host_files.h"
#include "files/state_folder.h"
#include "winplat/base.h"
#include "winplat/cp1250.h"
#include "winplat/files.h"
#include "winplat/paths.h"

namespace winplat::files {
namespace {

bool failWith(DWORD error) {
    SetLastError(error);
    return false;
}

// When there is no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path comes back.
// For example, "/a/.b" gives ".b".
std::string_view lastHostName(std::string_view path) {
    return path.substr(path.rfind('/') + 1);
}

// For example, "/a/b" gives "/a" and "/b" gives "/". A path without '/' comes back whole.
std::string folderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == 0 ? std::string_view("/") : path.substr(0, slash));
}

// Copies a regular file to a new name that must not exist, keeping its mode and times; the copy is
// removed again when anything fails.
bool copyToNewFile(const std::string& from, const std::string& to, const struct stat& status) {
    const HostFile in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in) return failWith(errorFromErrno(errno));
    // O_EXCL makes the copy fail rather than overwrite anything. Permission bits come from the
    // source's mode.
    HostFile out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777));
    if (!out) return failWith(errorFromErrno(errno, ERROR_PATH_NOT_FOUND));
    char buffer[1 << 16];
    bool ok = true;
    // EINTR keeps the loop going. Any other read or write error clears ok and ends both loops.
    while (ok) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        // Handles short writes by writing the rest of the same block again.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out.get(), buffer + done, static_cast<size_t>(n - done));
            if (w < 0) {
                ok = errno == EINTR;
                continue;
            }
            done += w;
        }
    }
    // Saved before futimens and close run, so the error reported is the one that stopped the copy.
    const int error = errno;
    const timespec times[2] = {status.st_atim, status.st_mtim};
    // Times are copied only after a full copy, and a failure to set them is not treated as
    // failure.
    if (ok) ::futimens(out.get(), times);
    if (!out.close()) ok = false;
    // A partial or unclosable copy is unlinked, so a failed copy leaves no new file.
    if (!ok) {
        ::unlink(to.c_str());
        return failWith(errorFromErrno(error));
    }
    return true;
}

// rename() without ever replacing the target.
bool renameNoReplace(const std::string& from, const std::string& to) {
    // The no-replace rename is atomic. EINVAL or ENOSYS mean the file system or kernel lacks it;
    // every other error goes back to the caller with errno set.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: check first, then rename.
    struct stat status {};
    // lstat, so a dangling symbolic link at the target still counts as existing.
    if (::lstat(to.c_str(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// For example, 0x2A gives "2A". Sixteen bytes hold the hex digits of any unsigned value.
std::string hexUpper(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

}  // namespace
}  // namespace winplat::files

using namespace winplat;

BOOL DeleteFileA(LPCSTR fileName) {
    if (!fileName) return files::failWith(ERROR_INVALID_PARAMETER);
    const std::optional<std::string> path = files::resolve(fileName);
    if (!path) return FALSE;
    struct stat status {};
    if (::lstat(path->c_str(), &status) != 0) return files::failWith(files::errorFromErrno(errno));
    // lstat does not follow links, so a symbolic link is removed as a link, without checking what
    // it points to.
    if (!S_ISLNK(status.st_mode)) {
        // Folders and read-only files are refused with ERROR_ACCESS_DENIED rather than the host's
        // own error.
        if (S_ISDIR(status.st_mode) || files::isReadOnly(*path, status)) {
            return files::failWith(ERROR_ACCESS_DENIED);
        }
    }
    if (::unlink(path->c_str()) != 0) return files::failWith(files::errorFromErrno(errno));
    return TRUE;
}

BOOL MoveFileA(LPCSTR existingName, LPCSTR newName) {
    if (!existingName || !newName) return files::failWith(ERROR_INVALID_PARAMETER);
    const std::optional<std::string> from = files::resolve(existingName);
    if (!from) return FALSE;
    // The Windows components of the new name keep the case the caller typed, used if the name
    // resolves to the file itself.
    const std::optional<files::Location> target = files::locate(newName);
    if (!target) return FALSE;
    std::optional<std::string> to = files::resolve(newName, true);
    if (!to) return FALSE;
    if (files::isWriteProtected(*from) || files::isWriteProtected(*to)) return files::failWith(ERROR_ACCESS_DENIED);
    if (*to == *from) {
        // The new name matched the file itself, case aside: rename it to the case given.
        if (target->components.empty()) return files::failWith(ERROR_ACCESS_DENIED);
        // For example, moving a.txt to A.TXT resolves both names to the host's a.txt; the last
        // typed component, converted to UTF-8, is then joined to the source's folder.
        to = files::joinHost(files::folderOf(*from), cp1250::toUtf8(target->components.back()));
        // The file already has that exact name, so there is nothing to do.
        if (*to == *from) return TRUE;
    }
    // An existing target makes this fail with EEXIST, reported through the mapped error.
    if (files::renameNoReplace(*from, *to)) return TRUE;
    // EXDEV means the two names lie on different host file systems; only that case falls through
    // to copying.
    if (errno != EXDEV) return files::failWith(files::errorFromErrno(errno, ERROR_PATH_NOT_FOUND));

    // Another host file system: files are copied over, folders cannot go.
    struct stat status {};
    if (::lstat(from->c_str(), &status) != 0) return files::failWith(files::errorFromErrno(errno));
    // Folders, links and other special files cannot be copied across, so they get
    // ERROR_NOT_SAME_DEVICE.
    if (!S_ISREG(status.st_mode)) return files::failWith(ERROR_NOT_SAME_DEVICE);
    if (!files::copyToNewFile(*from, *to, status)) return FALSE;
    // The source is removed only after a complete copy. If that fails, the copy is removed so the
    // file exists only once, and errno is saved before the second unlink.
    if (::unlink(from->c_str()) != 0) {
        const int error = errno;
        ::unlink(to->c_str());
        return files::failWith(files::errorFromErrno(error));
    }
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags) {
    // Only MOVEFILE_REPLACE_EXISTING and MOVEFILE_COPY_ALLOWED are accepted; any other bit is
    // refused as unsupported.
    if (flags & ~DWORD{MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED}) {
        constexpr CallRefuser refuse("winplat: MoveFileExA");
        return refuse.unsupported(BOOL{FALSE}, "flags " + std::to_string(flags));
    }
    // Moving across host file systems copies anyway, so MOVEFILE_COPY_ALLOWED changes nothing.
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return MoveFileA(existingName, newName);
    if (!existingName || !newName) return files::failWith(ERROR_INVALID_PARAMETER);
    const std::optional<std::string> from = files::resolve(existingName);
    if (!from) return FALSE;
    const std::optional<std::string> to = files::resolve(newName, true);
    if (!to) return FALSE;
    if (files::isWriteProtected(*from) || files::isWriteProtected(*to)) return files::failWith(ERROR_ACCESS_DENIED);
    struct stat status {};
    // An existing folder target is refused with ERROR_ACCESS_DENIED rather than left to rename.
    if (::stat(to->c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return files::failWith(ERROR_ACCESS_DENIED);
    // One rename replaces the target at once: nobody ever sees it missing or half written.
    if (::rename(from->c_str(), to->c_str()) == 0) return TRUE;
    return files::failWith(files::errorFromErrno(errno, ERROR_PATH_NOT_FOUND));
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security) {
    if (security && (security->lpSecurityDescriptor || security->bInheritHandle)) {
        constexpr CallRefuser refuse("winplat: CreateDirectoryA");
        return refuse.unsupported(BOOL{FALSE}, "security attributes");
    }
    if (!pathName) return files::failWith(ERROR_INVALID_PARAMETER);
    const std::optional<std::string> path = files::resolve(pathName, true);
    if (!path) return FALSE;
    if (files::isWriteProtected(*path)) return files::failWith(ERROR_ACCESS_DENIED);
    // The mode 0777 is reduced by the process umask. An existing name fails through the mapped
    // errno.
    if (::mkdir(path->c_str(), 0777) != 0)
        return files::failWith(files::errorFromErrno(errno, ERROR_PATH_NOT_FOUND));
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
    if (!pathName) return files::failWith(ERROR_INVALID_PARAMETER);
    const std::optional<std::string> path = files::resolve(pathName);
    if (!path) return FALSE;
    struct stat status {};
    // lstat, so a symbolic link to a folder is not a folder here and gets ERROR_DIRECTORY.
    if (::lstat(path->c_str(), &status) != 0) return files::failWith(files::errorFromErrno(errno));
    if (!S_ISDIR(status.st_mode)) return files::failWith(ERROR_DIRECTORY);
    if (files::isWriteProtected(*path)) return files::failWith(ERROR_ACCESS_DENIED);
    if (::rmdir(path->c_str()) == 0) return TRUE;
    // rmdir may report a non-empty folder as either ENOTEMPTY or EEXIST.
    if (errno == ENOTEMPTY || errno == EEXIST) return files::failWith(ERROR_DIR_NOT_EMPTY);
    return files::failWith(files::errorFromErrno(errno));
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::optional<std::string> path = files::resolve(fileName);
    if (!path) return INVALID_FILE_ATTRIBUTES;
    struct stat status {};
    // stat follows symbolic links, so attributes describe the link's target.
    if (::stat(path->c_str(), &status) != 0) {
        SetLastError(files::errorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::optional<files::Location> location = files::locate(fileName);
    const bool named = location && !location->components.empty();
    // Only a name with components can be hidden, so a drive root is never hidden whatever its host
    // folder is called. For example, C:\.cfg is hidden.
    const bool hidden = named && files::lastHostName(*path).starts_with('.');
    DWORD attributes = hidden ? FILE_ATTRIBUTE_HIDDEN : 0;
    // Folders get only the directory and hidden bits, never archive or read-only.
    if (S_ISDIR(status.st_mode)) return attributes | FILE_ATTRIBUTE_DIRECTORY;
    // Files always carry the archive mark: the host keeps no "backed up since" state.
    attributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (files::isReadOnly(*path, status)) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    const std::string folder = files::windowsFolder();
    std::string path = files::toWindows(folder);
    // Fails when no drive maps the folder or ensureFolder cannot provide it.
    if (path.empty() || !files::ensureFolder(folder)) {
        constexpr CallRefuser refuse("winplat: GetWindowsDirectoryA", ERROR_PATH_NOT_FOUND);
        return refuse(UINT{0}, "no drive holds the Windows folder " + folder + ", or it cannot be made");
    }
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    // A buffer too small returns the size needed, including the terminator; success returns the
    // length without it. For example, C:\WIN with size 6 returns 7, and with size 7 it is copied
    // and returns 6.
    if (size <= path.size() || !buffer) return static_cast<UINT>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<UINT>(path.size());
}

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
    const char* variable = std::getenv("TMPDIR");
    // TMPDIR counts only when it is absolute and names a folder; otherwise /tmp is used.
    std::string folder = variable && variable[0] == '/' && files::isFolder(variable) ? variable : "/tmp";
    std::string path = files::toWindows(folder);
    if (path.empty()) {
        constexpr CallRefuser refuse("winplat: GetTempPathA", ERROR_PATH_NOT_FOUND);
        return refuse(DWORD{0}, "no drive holds the temporary folder " + folder);
    }
    // Unlike the Windows folder, the temporary path always ends in a backslash.
    if (path.back() != '\\') path += '\\';
    if (bufferLength <= path.size() || !buffer) return static_cast<DWORD>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    if (!pathName || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string base = pathName;
    // An empty path stays empty, so the name is relative to the current folder.
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    // At most three prefix characters are used, even when the prefix is longer.
    if (prefix) base.append(prefix, strnlen(prefix, 3));
    // For example, base C:\T\ab with number 0x1F gives C:\T\ab1F.TMP.
    const auto nameFor = [&](unsigned number) { return base + files::hexUpper(number) + ".TMP"; };
    const auto deliver = [&](const std::string& name, UINT number) -> UINT {
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return number;
    };
    // Only the low 16 bits count, so 0x10000 acts like 0 and picks a number.
    unique &= 0xFFFF;
    // A given number only forms the name: no file is created and no existence check is made.
    if (unique) return deliver(nameFor(unique), unique);

    // One sequence for the process, started at a point of its own, so that threads and processes
    // making names in the same folder seldom try the same number twice.
    static std::atomic<unsigned> next{static_cast<unsigned>(::getpid()) * 7919u +
                                      static_cast<unsigned>(::time(nullptr))};
    // At most 65536 tries, one per possible number. Zero is skipped because it asks for a number
    // to be picked.
    for (unsigned attempt = 0; attempt < 0x10000; ++attempt) {
        const unsigned number = next.fetch_add(1) & 0xFFFF;
        if (number == 0) continue;
        const std::string name = nameFor(number);
        // A name of MAX_PATH or more fails with ERROR_FILENAME_EXCED_RANGE.
        if (name.size() >= MAX_PATH) return deliver(name, 0);
        const std::optional<std::string> path = files::resolve(name, true);
        if (!path) return 0;
        if (const files::HostFile made(::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)); made) {
            return deliver(name, number);  // the file stays, empty, as the name's reservation
        }
        // Only EEXIST moves on to the next number; any other error stops with the mapped error.
        if (errno != EEXIST) {
            SetLastError(files::errorFromErrno(errno, ERROR_PATH_NOT_FOUND));
            return 0;
        }
    }
    // Every number tried already had a file.
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
