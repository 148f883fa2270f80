// Files behind handles: a host descriptor with the access it was opened for. The file pointer is
// the descriptor's own offset; a per-file lock makes each call's use of it one step, so a seek
// relative to the pointer cannot interleave with another thread's read on the same handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "base/call_refusal.h"
#include "files/host_files.h"
#include "winplat/base.h"
#include "winplat/files.h"
#include "winplat/handles.h"
#include "winplat/paths.h"
#include "winplat/stdio_bridge.h"

namespace winplat {
namespace {

// Owns one host descriptor for as long as the handle table keeps it. The destructor closes it, and
// deleted copying leaves a single owner, so it is closed once.
struct OpenFile final : HandleObject {
    OpenFile(int descriptor, bool read, bool write) : fd(descriptor), canRead(read), canWrite(write) {}
    ~OpenFile() override { ::close(fd); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    const int fd;
    // The access asked for at CreateFileA. ReadFile, WriteFile, SetEndOfFile and SetFileTime check
    // these before touching the descriptor.
    const bool canRead;
    const bool canWrite;
    // Held across each call's whole use of the descriptor's offset, so a read, write, seek or
    // truncate is one step for other threads using the same handle.
    std::mutex pointerMutex;
};

// Null when the handle names no File entry. Callers then return failure at once, setting no error
// of their own.
std::shared_ptr<OpenFile> lookup(HANDLE handle) {
    return handleTable().getAs<OpenFile>(handleValue(handle), HandleType::File);
}

// The only access and share bits CreateFileA accepts; any other bit makes it refuse the call as
// unsupported.
constexpr DWORD kKnownAccess = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kKnownShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
// Larger transfers are split: the host moves at most about 2 GB per call anyway.
constexpr size_t kMaxChunk = size_t{1} << 30;

// Ticks of 100 ns between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifferenceSeconds = 11644473600;
// Ten million ticks of 100 ns make a second. For example, Unix time 0 becomes 11644473600 * 10^7
// ticks.
constexpr int64_t kTicksPerSecond = 10000000;

// True for a null pointer, or for attributes with no descriptor and no inheritance: the only form
// the calls here accept.
bool defaultSecurity(const SECURITY_ATTRIBUTES* security) {
    return !security || (!security->lpSecurityDescriptor && !security->bInheritHandle);
}

bool failWith(DWORD error) {
    SetLastError(error);
    return false;
}

int failOpen(DWORD error) {
    SetLastError(error);
    return -1;
}

// Opens the host file for a disposition. Sets 'existed' to whether the file was there before.
// Returns the descriptor, or -1 with the last error set.
int openHost(const std::string& path, DWORD access, DWORD disposition, bool& existed) {
    const bool read = access & GENERIC_READ;
    const bool write = access & GENERIC_WRITE;
    // CreateFileA has already refused zero access, so at least one of read and write is set. For
    // example, GENERIC_WRITE alone gives O_WRONLY.
    const int mode = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    const bool mayCreate =
        disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    // Only CREATE_ALWAYS and TRUNCATE_EXISTING empty an existing file.
    const bool truncate = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    // The file may appear or vanish between the check and the open; each turn settles one case.
    for (int attempt = 0; attempt < 4; ++attempt) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0) {
            existed = true;
            if (S_ISDIR(status.st_mode)) return failOpen(ERROR_ACCESS_DENIED);
            if (disposition == CREATE_NEW) return failOpen(ERROR_FILE_EXISTS);
            // A read-only file may still be opened for reading alone. Write access or truncation
            // is refused with ERROR_ACCESS_DENIED before any open.
            if ((write || truncate) && files::isReadOnly(path, status)) return failOpen(ERROR_ACCESS_DENIED);
            // No O_CREAT here: a file removed since the stat shows up as ENOENT instead of being
            // made quietly.
            const int fd = ::open(path.c_str(), mode | O_CLOEXEC | (truncate ? O_TRUNC : 0));
            if (fd >= 0) return fd;
            // ENOENT with creation allowed means the file vanished after the stat, so the next
            // turn takes the creating branch.
            if (errno != ENOENT || !mayCreate) return failOpen(files::errorFromErrno(errno));
            continue;
        }
        // A stat failure other than a missing file, such as a denied folder, ends the call with
        // the mapped error.
        if (errno != ENOENT) return failOpen(files::errorFromErrno(errno));
        existed = false;
        // OPEN_EXISTING and TRUNCATE_EXISTING need the file to be there already.
        if (!mayCreate) return failOpen(ERROR_FILE_NOT_FOUND);
        if (files::isWriteProtected(path)) return failOpen(ERROR_ACCESS_DENIED);
        // O_EXCL fails instead of opening a file someone else made since the stat. The mode 0666
        // is further reduced by the process umask.
        const int fd = ::open(path.c_str(), mode | O_CLOEXEC | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) return fd;
        // EEXIST means the file appeared in between, so the next turn opens it as an existing
        // file.
        if (errno != EEXIST) return failOpen(files::errorFromErrno(errno, ERROR_PATH_NOT_FOUND));
    }
    // Reached only when all four turns lost such a race.
    return failOpen(ERROR_ACCESS_DENIED);
}

// Shifts the seconds to the 1601 base, scales them, and adds the nanoseconds in 100 ns steps;
// times before 1601 become 0. For example, tv_sec 0 and tv_nsec 500 give 116444736000000005 ticks,
// split into low and high DWORDs.
FILETIME toFileTime(const timespec& time) {
    const int64_t seconds = time.tv_sec + kEpochDifferenceSeconds;
    const uint64_t ticks =
        seconds < 0 ? 0 : uint64_t(seconds) * kTicksPerSecond + uint64_t(time.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// A time to set, or UTIME_OMIT for one to leave (null, or all zero as Windows reads it).
timespec fromFileTime(const FILETIME* time) {
    timespec result{};
    const uint64_t ticks = time ? (uint64_t{time->dwHighDateTime} << 32) | time->dwLowDateTime : 0;
    // futimens leaves a time whose tv_nsec is UTIME_OMIT unchanged, so SetFileTime skips null or
    // zero times.
    if (ticks == 0) {
        result.tv_nsec = UTIME_OMIT;
        return result;
    }
    // Reverses toFileTime. For example, 116444736000000001 ticks give tv_sec 0 and tv_nsec 100,
    // and tick counts below the 1970 point give negative seconds.
    result.tv_sec =
        static_cast<time_t>(static_cast<int64_t>(ticks / kTicksPerSecond) - kEpochDifferenceSeconds);
    result.tv_nsec = static_cast<long>(ticks % kTicksPerSecond) * 100;
    return result;
}

}  // namespace
}  // namespace winplat

using namespace winplat;

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile) {
    // Asks for anything beyond plain read/write access, the two share bits, default security, no
    // attributes other than FILE_ATTRIBUTE_NORMAL, or no template are refused as unsupported, with
    // a description of what was asked.
    if (!access || (access & ~kKnownAccess) || (shareMode & ~kKnownShare) || !defaultSecurity(security) ||
        (flagsAndAttributes != 0 && flagsAndAttributes != FILE_ATTRIBUTE_NORMAL) || templateFile) {
        constexpr CallRefuser refuse("winplat: CreateFileA");
        return refuse.unsupported(
            INVALID_HANDLE_VALUE,
            "access " + std::to_string(access) + ", sharing " + std::to_string(shareMode) + ", flags " +
                std::to_string(flagsAndAttributes) + (templateFile ? ", a template" : "") +
                (defaultSecurity(security) ? "" : ", security attributes"));
    }
    // The five dispositions, CREATE_NEW through TRUNCATE_EXISTING, are one contiguous range of
    // values.
    const bool knownDisposition = disposition >= CREATE_NEW && disposition <= TRUNCATE_EXISTING;
    if (!fileName || !knownDisposition || (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const bool mayCreate =
        disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    // The second argument lets a name that does not exist yet resolve when the disposition may
    // create it. A failed resolution returns without setting an error here.
    const std::optional<std::string> path = files::resolve(fileName, mayCreate);
    if (!path) return INVALID_HANDLE_VALUE;

    bool existed = false;
    const int fd = openHost(*path, access, disposition, existed);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    auto file = std::make_shared<OpenFile>(fd, access & GENERIC_READ, access & GENERIC_WRITE);
    // Zero means the table took no new entry, which is reported as too many open files.
    const uint32_t handle = handleTable().add(HandleType::File, std::move(file));
    if (!handle) {
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    // For example, OPEN_ALWAYS on an existing file returns a handle with ERROR_ALREADY_EXISTS.
    // CREATE_NEW never gets here with an existing file, and the other dispositions clear the error
    // to NO_ERROR.
    const bool reportExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : NO_ERROR);
    return makeHandle<HANDLE>(handle);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
    // Zeroed first, so every failure path, the refusal included, reports 0 bytes unless a later
    // step sets a partial count.
    if (read) *read = 0;
    if (overlapped) {
        constexpr CallRefuser refuse("winplat: ReadFile");
        return refuse.unsupported(BOOL{FALSE}, "overlapped reading");
    }
    const auto file = lookup(handle);
    if (!file) return FALSE;
    if (!buffer && toRead) return failWith(ERROR_INVALID_PARAMETER);
    if (!file->canRead) return failWith(ERROR_ACCESS_DENIED);
    std::lock_guard lock(file->pointerMutex);
    auto* bytes = static_cast<char*>(buffer);
    DWORD done = 0;
    // Short host reads are continued, not returned, with each call capped at kMaxChunk. For
    // example, toRead 0xFFFFFFFF takes at least four host calls.
    while (done < toRead) {
        const ssize_t n = ::read(file->fd, bytes + done, std::min<size_t>(toRead - done, kMaxChunk));
        // End of file ends the loop with success. Reading at the end returns TRUE with 0 bytes.
        if (n == 0) break;
        if (n < 0) {
            // EINTR is retried. Any other error reports the bytes already read and fails with the
            // mapped error.
            if (errno == EINTR) continue;
            if (read) *read = done;
            return failWith(files::errorFromErrno(errno));
        }
        done += static_cast<DWORD>(n);
    }
    if (read) *read = done;
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
    if (written) *written = 0;
    if (overlapped) {
        constexpr CallRefuser refuse("winplat: WriteFile");
        return refuse.unsupported(BOOL{FALSE}, "overlapped writing");
    }
    const auto file = lookup(handle);
    if (!file) return FALSE;
    if (!buffer && toWrite) return failWith(ERROR_INVALID_PARAMETER);
    if (!file->canWrite) return failWith(ERROR_ACCESS_DENIED);
    std::lock_guard lock(file->pointerMutex);
    const auto* bytes = static_cast<const char*>(buffer);
    DWORD done = 0;
    // Keeps writing until every byte is out. A short write continues from where it stopped, and
    // EINTR is retried.
    while (done < toWrite) {
        const ssize_t n = ::write(file->fd, bytes + done, std::min<size_t>(toWrite - done, kMaxChunk));
        if (n < 0) {
            if (errno == EINTR) continue;
            // On failure the caller still learns how many bytes reached the file.
            if (written) *written = done;
            return failWith(files::errorFromErrno(errno));
        }
        done += static_cast<DWORD>(n);
    }
    if (written) *written = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
    const auto file = lookup(handle);
    if (!file) return INVALID_SET_FILE_POINTER;
    // FILE_BEGIN, FILE_CURRENT and FILE_END are 0, 1 and 2, so anything larger is invalid.
    if (moveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // With distanceHigh, the two halves form one signed 64-bit distance; without it, distance is
    // sign-extended. For example, distance 0xFFFFFFFF with high 0 moves +4294967295, but with no
    // high part it moves -1.
    const int64_t move =
        distanceHigh ? static_cast<int64_t>((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance))
                     : int64_t{distance};
    std::lock_guard lock(file->pointerMutex);
    // FILE_BEGIN keeps base 0. FILE_CURRENT asks the descriptor for its offset, and FILE_END uses
    // the size from fstat.
    int64_t base = 0;
    if (moveMethod == FILE_CURRENT) {
        base = ::lseek(file->fd, 0, SEEK_CUR);
    } else if (moveMethod == FILE_END) {
        struct stat status {};
        base = ::fstat(file->fd, &status) == 0 ? status.st_size : -1;
    }
    if (base < 0) {
        SetLastError(files::errorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    int64_t position = 0;
    // Overflow is rejected before any seek, so the pointer stays where it was.
    if (__builtin_add_overflow(base, move, &position)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A negative result fails before lseek is called, leaving the pointer unmoved.
    if (position < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // Without the high part the caller can only hold a 32-bit position.
    if (!distanceHigh && position > int64_t{0xFFFFFFFF}) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A position past the end is allowed; the host file only grows when data is written there.
    if (::lseek(file->fd, position, SEEK_SET) < 0) {
        SetLastError(files::errorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    // For example, position 0x100000010 writes 1 to distanceHigh, and the call returns 0x10.
    if (distanceHigh) *distanceHigh = static_cast<LONG>(uint64_t(position) >> 32);
    // With the high part, a low part of 0xFFFFFFFF is a real position: the last error tells.
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
    const auto file = lookup(handle);
    if (!file) return INVALID_FILE_SIZE;
    struct stat status {};
    if (::fstat(file->fd, &status) != 0) {
        SetLastError(files::errorFromErrno(errno));
        return INVALID_FILE_SIZE;
    }
    // With sizeHigh, any size is split into halves. Without it, a size above 4 GiB - 1 fails,
    // because the low half alone would be wrong.
    const auto size = static_cast<uint64_t>(status.st_size);
    if (sizeHigh) {
        *sizeHigh = static_cast<DWORD>(size >> 32);
    } else if (size > 0xFFFFFFFFu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_SIZE;
    }
    // Cleared on success, so a caller passing sizeHigh can tell a real low part of
    // INVALID_FILE_SIZE from a failure.
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size);
}

BOOL SetEndOfFile(HANDLE handle) {
    const auto file = lookup(handle);
    if (!file) return FALSE;
    if (!file->canWrite) return failWith(ERROR_ACCESS_DENIED);
    // The lock keeps the pointer from moving between reading it and truncating. ftruncate also
    // extends the file with zeros when the pointer lies past the end.
    std::lock_guard lock(file->pointerMutex);
    const off_t position = ::lseek(file->fd, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(file->fd, position) != 0) return failWith(files::errorFromErrno(errno));
    return TRUE;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
    const auto file = lookup(handle);
    if (!file) return FALSE;
    struct stat status {};
    if (::fstat(file->fd, &status) != 0) return failWith(files::errorFromErrno(errno));
    // Creation and last write both come from st_mtim.
    if (creation) *creation = toFileTime(status.st_mtim);
    if (lastAccess) *lastAccess = toFileTime(status.st_atim);
    if (lastWrite) *lastWrite = toFileTime(status.st_mtim);
    return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION information) {
    if (!information) return failWith(ERROR_INVALID_PARAMETER);
    const auto file = lookup(handle);
    if (!file) return FALSE;
    struct stat status {};
    if (::fstat(file->fd, &status) != 0) return failWith(files::errorFromErrno(errno));
    // Read-only here means no write bit in the mode at all. For example, 0444 is read-only and
    // 0644 is not.
    const bool readOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    const auto size = static_cast<uint64_t>(status.st_size);
    const auto index = static_cast<uint64_t>(status.st_ino);
    *information = BY_HANDLE_FILE_INFORMATION{};
    information->dwFileAttributes = FILE_ATTRIBUTE_ARCHIVE | (readOnly ? FILE_ATTRIBUTE_READONLY : 0);
    information->ftCreationTime = toFileTime(status.st_mtim);
    information->ftLastAccessTime = toFileTime(status.st_atim);
    information->ftLastWriteTime = toFileTime(status.st_mtim);
    // st_dev and st_ino, cut and split into DWORDs, serve as volume serial and file index, so two
    // handles on one host file report the same pair.
    information->dwVolumeSerialNumber = static_cast<DWORD>(status.st_dev);
    information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    information->nFileSizeLow = static_cast<DWORD>(size);
    information->nNumberOfLinks = static_cast<DWORD>(status.st_nlink);
    information->nFileIndexHigh = static_cast<DWORD>(index >> 32);
    information->nFileIndexLow = static_cast<DWORD>(index);
    return TRUE;
}

BOOL SetFileTime(HANDLE handle, const FILETIME* /*creation: the host keeps none*/, const FILETIME* lastAccess,
                 const FILETIME* lastWrite) {
    const auto file = lookup(handle);
    if (!file) return FALSE;
    if (!file->canWrite) return failWith(ERROR_ACCESS_DENIED);
    // futimens takes access time first, then modification time. A null or zero FILETIME leaves
    // that time as it is.
    const timespec times[2] = {fromFileTime(lastAccess), fromFileTime(lastWrite)};
    if (::futimens(file->fd, times) != 0) return failWith(files::errorFromErrno(errno));
    return TRUE;
}

BOOL CloseHandle(HANDLE object) {
    // Files and started programs live behind generic handles; dropping the object is what
    // closing it means. INVALID_HANDLE_VALUE, which is also the running process's pseudo handle,
    // is refused: closing it is nearly always a failed CreateFileA's result being closed.
    const uint32_t value = handleValue(object);
    const HandleType type = handleTypeOf(value);
    // Only File, Process and Thread handles are removed under their own type; any other type is
    // asked for as File.
    const bool generic = type == HandleType::File || type == HandleType::Process || type == HandleType::Thread;
    return handleTable().remove(value, generic ? type : HandleType::File) ? TRUE : FALSE;
}

// Gives the stdio bridge the descriptor behind a file handle, or -1 for anything else. The
// descriptor stays owned by the handle and is closed when its object goes, so the caller must not
// close it.
int winplat_handle_fd(HANDLE handle) {
    const auto file = lookup(handle);
    return file ? file->fd : -1;
}
