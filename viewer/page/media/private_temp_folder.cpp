/*
 * Keeps a reader's temporary files in a folder of its own. PrivateTempFiles holds the folder and
 * the next file number: the first file makes the folder, and later files reuse it until
 * RemovePrivateTempFolder drops it once empty. Files are numbered and created with CREATE_NEW, and
 * SafeExtension limits the suffix a stored name may pass on to them.
 */
#include "page/media/private_temp_folder.h"

#include <cctype>
#include <cstring>

#include "store/system/document_paths.h"
#include "winplat/files.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: temporary files");
// Attempts at a name before giving up: each is only lost to a name someone else already holds.
constexpr int kFolderAttempts = 16;
constexpr int kFileAttempts = 1000;

// A name GetTempFileNameA finds free, taken over as a folder: the mkdir fails when anything got
// there in between, and another name is tried.
bool makeFolder(std::string& folder) {
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof temp, temp);
    // A length of MAX_PATH or more means the buffer was too small and holds no path.
    if (length == 0 || length >= sizeof temp) return refuse(false, "the system's temporary folder is unknown");
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
        char name[MAX_PATH];
        if (!GetTempFileNameA(temp, "lnx", 0, name)) return refuse(false, "no temporary name is free");
        // With 0 as its number, GetTempFileNameA creates an empty file to hold the name. That file
        // is deleted so that a directory can take the same name.
        DeleteFileA(name);
        if (CreateDirectoryA(name, nullptr)) {
            folder = std::string(name) + "\\";
            return true;
        }
    }
    return refuse(false, "no private temporary folder could be made");
}

bool createNew(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

}  // namespace

std::string SafeExtension(const char* storedName) {
    if (!storedName) return {};
    const char* slash = std::strrchr(storedName, '\\');
    // The dot is looked for only after the last backslash, so a name like "a.b\file" gives no
    // extension.
    const char* dot = std::strrchr(slash ? slash : storedName, '.');
    if (!dot) return {};
    const std::string extension(dot + 1);
    if (extension.empty() || extension.size() > kMaxTempExtension) return {};
    for (const char c : extension) {
        if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) return {};
    }
    return extension;
}

bool CreatePrivateTempFile(PrivateTempFiles& files, const std::string& extension, char* out) {
    if (!out) return false;
    if (files.folder.empty() && !makeFolder(files.folder)) return false;
    for (int attempt = 0; attempt < kFileAttempts; ++attempt) {
        // Names run e1, e2, … from nextName, which advances even on a failed attempt, so a name is
        // never tried twice.
        std::string path = files.folder + "e" + std::to_string(files.nextName++);
        if (!extension.empty()) path += "." + extension;
        if (path.size() >= kDocumentPathBuffer) return refuse(false, "the temporary path would be too long");
        if (createNew(path)) {
            std::memcpy(out, path.c_str(), path.size() + 1);
            return true;
        }
    }
    return refuse(false, "no temporary file could be created");
}

void RemovePrivateTempFolder(PrivateTempFiles& files) {
    if (files.folder.empty()) return;
    // RemoveDirectoryA fails on a folder that still holds files. The folder then stays in 'files',
    // and later files go on using it.
    if (!RemoveDirectoryA(files.folder.c_str())) {
        refuse.log("the temporary folder still holds files");
        return;
    }
    files.folder.clear();
}

}  // namespace lect32
