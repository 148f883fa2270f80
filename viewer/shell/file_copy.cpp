// Copying a file the reader offers for saving: into a temporary file beside the target, renamed
// over it only when every byte was written.
#include <memory>
#include <string>

#include "shell/external_programs.h"
#include "shell/info_window.h"
#include "winplat/files.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

// Every failure below returns through refuse, passing the value to hand back along with the
// reason.
constexpr winplat::Refuser refuse("lect32: file copy");
constexpr DWORD kBlockSize = 63488;  // 0xF800
// This gives three tries at most: 63488, then 31744, then 15872 bytes.
constexpr int kHalvings = 2;

// CreateFileA fails with INVALID_HANDLE_VALUE, which is not null, so unique_ptr still calls this
// deleter and the check keeps a failed open from being closed.
struct FileCloser {
    void operator()(HANDLE file) const {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
};
using OwnedFile = std::unique_ptr<void, FileCloser>;

OwnedFile Open(const std::string& path, DWORD access, DWORD disposition) {
    return OwnedFile(CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                                 nullptr));
}

// Comparing volume serial and file index catches one file reached under two spellings, such as
// relative or other case. A target that does not open, or whose information cannot be read, counts
// as a different file.
bool SameFile(HANDLE source, const std::string& target) {
    const OwnedFile other = Open(target, GENERIC_READ, OPEN_EXISTING);
    if (other.get() == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    if (!GetFileInformationByHandle(source, &a) || !GetFileInformationByHandle(other.get(), &b)) return false;
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// A block of the largest size memory allows, halved up to twice.
std::unique_ptr<char[]> CopyBlock(DWORD* size) {
    *size = kBlockSize;
    // The size is halved after each failed try, so once a block is had, *size holds that block's
    // length.
    for (int i = 0; i <= kHalvings; ++i, *size /= 2) {
        if (auto block = std::unique_ptr<char[]>(new (std::nothrow) char[*size])) return block;
    }
    // Null only when even the third size, 15872 bytes, cannot be had.
    return nullptr;
}

// Copies everything; false at the first short read or write, or when Stop was pressed.
bool CopyAll(HANDLE from, HANDLE to, InfoWindow* progress) {
    DWORD size = 0;
    const std::unique_ptr<char[]> block = CopyBlock(&size);
    if (!block) return refuse(false, "no memory for the copy's block");
    // The range is the file's size in bytes, so each later position passed to SetProgress is a
    // count of bytes copied.
    if (progress) progress->SetProgressRange(static_cast<int32_t>(GetFileSize(from, nullptr)));
    int32_t copied = 0;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(from, block.get(), size, &read, nullptr)) return refuse(false, "the source cannot be read");
        // A successful read of nothing is the end of the file, and the only way out that reports
        // success.
        if (read == 0) return true;
        DWORD written = 0;
        // A short write counts as a failure, so a full disk never leaves a cut-off copy to be
        // renamed over the target.
        if (!WriteFile(to, block.get(), read, &written, nullptr) || written != read) {
            return refuse(false, "the copy cannot be written whole");
        }
        copied += static_cast<int32_t>(read);
        // SetProgress returns true once Stop has been pressed since its last call.
        if (progress && progress->SetProgress(copied)) return refuse(false, "the copy was stopped");
    }
}

}  // namespace

bool CopyFileWithProgress(const std::string& source, const std::string& target, InfoWindow* progress) {
    const OwnedFile from = Open(source, GENERIC_READ, OPEN_EXISTING);
    if (from.get() == INVALID_HANDLE_VALUE) return refuse(false, "the source does not open: " + source);
    if (SameFile(from.get(), target)) return refuse(false, "a file is not copied onto itself: " + target);
    // The temporary file goes in the target's own folder (or "." when the target has no
    // backslash), so the final move is a rename within one volume.
    const size_t slash = target.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    char temporary[MAX_PATH] = {};
    // With a unique number of 0, GetTempFileNameA creates the empty file itself; the CREATE_ALWAYS
    // open below then reopens it.
    if (!GetTempFileNameA(folder.c_str(), "lnc", 0, temporary)) {
        return refuse(false, "no temporary file can be made beside " + target);
    }
    bool copied = false;
    {
        const OwnedFile to = Open(temporary, GENERIC_WRITE, CREATE_ALWAYS);
        copied = to.get() != INVALID_HANDLE_VALUE && CopyAll(from.get(), to.get(), progress);
    }
    // The target is replaced only after a full copy; on any failure the temporary file is deleted
    // and an existing target is left as it was.
    if (copied && MoveFileExA(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DeleteFileA(temporary);
    return refuse(false, "the copy to " + target + " was not made");
}

}  // namespace lect32
