// Windows paths to host paths: each component by its exact name first, then case-insensitively
// through a listing of its folder. The reader looks up many names in folders of thousands of
// pictures, so listings are kept and reused while the folder's modification time is unchanged; a
// folder that has just changed is scanned for the one name instead.
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "files/drives.h"
#include "files/host_files.h"
#include "winplat/paths.h"
#include "winplat/base.h"
#include "winplat/cp1250.h"
#include "winplat/files.h"

namespace winplat::files {
namespace {

// File times on the host come from a coarse clock (a scheduler tick; two seconds on FAT), so a
// change made right after a listing was read can leave the folder's time as it was. A listing of a
// folder changed this recently is used once and read again next time.
constexpr time_t kRacyWindowSeconds = 2;
constexpr size_t kMaxCachedFolders = 512;

struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    bool trusted = false;
    // cp1250 lower-case name -> the host names that fold to it, in byte order.
    std::unordered_map<std::string, std::vector<std::string>> byKey;
};

struct ListingCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const Listing>> folders;
};

ListingCache& cache() {
    static ListingCache* instance = new ListingCache;
    return *instance;
}

std::string foldedKey(std::string_view utf8Name) {
    return cp1250::lower(cp1250::fromUtf8(utf8Name));
}

bool sameVersion(const Listing& listing, const struct stat& folder) {
    return listing.trusted && listing.device == folder.st_dev && listing.inode == folder.st_ino &&
           listing.modified.tv_sec == folder.st_mtim.tv_sec &&
           listing.modified.tv_nsec == folder.st_mtim.tv_nsec;
}

// Whether the folder last changed before the racy window: only then is its listing kept.
bool settled(const struct stat& folder) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - folder.st_mtim.tv_sec > kRacyWindowSeconds;
}

// Reads the folder's names; null with errno set when it cannot be read.
std::shared_ptr<const Listing> readListing(const std::string& folder, const struct stat& status) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return nullptr;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());

    auto listing = std::make_shared<Listing>();
    listing->device = status.st_dev;
    listing->inode = status.st_ino;
    listing->modified = status.st_mtim;
    listing->trusted = settled(status);
    for (std::string& name : names) {
        std::string key = foldedKey(name);
        listing->byKey[std::move(key)].push_back(std::move(name));
    }
    return listing;
}

// Whether a host name folds to the key as a listing folds it (the lower case of its cp1250 form).
// For a key of ASCII characters other than '?' only an ASCII name of the key's length can: the
// cp1250 form of anything else holds a byte above 0x7F, or a '?' where cp1250 has no character,
// and lower case keeps every byte on its side of 0x80. Names of temporary files are such keys.
bool foldsTo(std::string_view name, std::string_view key) {
    const bool plainKey = std::all_of(key.begin(), key.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80 && c != '?'; });
    if (!plainKey) return foldedKey(name) == key;
    if (name.size() != key.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<uint8_t>(name[i]);
        if (byte >= 0x80 || cp1250::toLower(byte) != static_cast<uint8_t>(key[i])) return false;
    }
    return true;
}

// The names of the folder that fold to the key, in byte order, read one by one and kept only when
// they do; false with errno set when the folder cannot be read.
bool scanFolder(const std::string& folder, std::string_view key, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && foldsTo(name, key)) names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

// The folder's listing, from the cache while the folder is unchanged; null with errno set.
std::shared_ptr<const Listing> listingOf(const std::string& folder, const struct stat& status) {
    ListingCache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        const auto found = c.folders.find(folder);
        if (found != c.folders.end() && sameVersion(*found->second, status)) return found->second;
    }
    // Read outside the lock: a big folder must not hold up lookups in other folders.
    std::shared_ptr<const Listing> listing = readListing(folder, status);
    if (!listing) return nullptr;
    std::lock_guard lock(c.mutex);
    if (c.folders.size() >= kMaxCachedFolders) c.folders.clear();
    c.folders[folder] = listing;
    return listing;
}

// The names of the folder that fold to the key, in byte order; false with errno set when the
// folder cannot be read. A folder changed within the racy window (a temporary folder where files
// come and go) would give a listing used once and read again next time: it is scanned for the key
// alone, without folding and keeping every name.
bool namesFoldingTo(const std::string& folder, std::string_view key, std::vector<std::string>& names) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return false;
    if (!settled(status)) return scanFolder(folder, key, names);
    const std::shared_ptr<const Listing> listing = listingOf(folder, status);
    if (!listing) return false;
    const auto found = listing->byKey.find(std::string(key));
    if (found != listing->byKey.end()) names = found->second;
    return true;
}

struct Entry {
    bool found = false;
    DWORD error = NO_ERROR;
    std::string name;  // UTF-8, as on disk
};

// An entry counts when it exists (a dangling link too, so it can be deleted) and, for a folder on
// the way, is a folder. Sets errno when it does not count.
bool entryFits(const std::string& path, bool wantFolder) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return false;
    if (!wantFolder) return true;
    if (S_ISLNK(status.st_mode) && ::stat(path.c_str(), &status) != 0) return false;
    if (S_ISDIR(status.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

Entry findEntry(const std::string& folder, const std::string& component, bool wantFolder) {
    const std::string exact = cp1250::toUtf8(component);
    if (entryFits(joinHost(folder, exact), wantFolder)) return {true, NO_ERROR, exact};
    if (errno == EACCES || errno == ENAMETOOLONG) return {false, errorFromErrno(errno), {}};

    std::vector<std::string> candidates;
    if (!namesFoldingTo(folder, cp1250::lower(component), candidates)) {
        return {false, errorFromErrno(errno, ERROR_PATH_NOT_FOUND), {}};
    }
    for (const std::string& name : candidates) {
        if (name != exact && entryFits(joinHost(folder, name), wantFolder)) return {true, NO_ERROR, name};
    }
    return {};
}

// The host path naming every component exactly as given.
std::string exactPath(const Location& location) {
    std::string path = location.hostRoot;
    for (const std::string& component : location.components) path = joinHost(path, cp1250::toUtf8(component));
    return path;
}

// Whether the whole path exists with every component named exactly: the kernel's walk then
// found each folder on the way (through links too) and the entry at its end, which is what the
// walk below would find one component at a time, so one look-up stands for all of them.
bool existsExactly(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

std::optional<std::string> exactHostPath(std::string_view winPath) {
    const std::optional<Location> location = locate(winPath);
    if (!location) return std::nullopt;
    return exactPath(*location);
}

std::optional<std::string> resolve(std::string_view winPath, bool forCreate) {
    const std::optional<Location> location = locate(winPath);
    if (!location) return std::nullopt;
    if (std::string exact = exactPath(*location); existsExactly(exact)) return exact;
    std::string path = location->hostRoot;
    const size_t count = location->components.size();
    for (size_t i = 0; i < count; ++i) {
        const std::string& component = location->components[i];
        const bool last = i + 1 == count;
        const Entry entry = findEntry(path, component, !last);
        if (entry.error != NO_ERROR) {
            SetLastError(entry.error);
            return std::nullopt;
        }
        if (entry.found) {
            path = joinHost(path, entry.name);
        } else if (last && forCreate) {
            path = joinHost(path, cp1250::toUtf8(component));
        } else {
            SetLastError(last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
            return std::nullopt;
        }
    }
    return path;
}

}  // namespace winplat::files
