/*
 * Lists the plain files of one folder into a string list. The folder's entries are read,
 * subfolders are skipped, and the names are sorted without regard to case. Each name is then
 * checked against a wildcard mask and added either bare or with the folder in front. Names too
 * long for the list, or that the list refuses, are left out, and the number returned counts only
 * the names actually added.
 */
#include "shell/folder_files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/strings/string_list.h"
#include "winplat/base.h"
#include "winplat/paths.h"
#include "winplat/refusal.h"
#include "winplat/shell.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: folder listing");

// The cp1250 names of the folder's files, in name order; none when the folder cannot be read.
std::optional<std::vector<std::string>> FileNamesIn(const std::string& folder) {
    // resolve turns the reader's folder text into a host path; when it cannot, the listing fails
    // as an unreadable folder.
    const std::optional<std::string> host = winplat::files::resolve(folder);
    if (!host) return std::nullopt;
    std::error_code error;
    std::filesystem::directory_iterator entries(*host, error);
    if (error) return std::nullopt;
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : entries) {
        if (entry.is_directory(error)) continue;
        // Each path is turned back into Windows form and only the part after its last backslash is
        // kept; an entry with no backslash is dropped.
        const std::string windows = winplat::files::toWindows(entry.path().string());
        const size_t slash = windows.rfind('\\');
        if (slash != std::string::npos) names.push_back(windows.substr(slash + 1));
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
    return names;
}

}  // namespace

uint16_t ListFilesInFolder(const char* folder, StringList& list, const char* mask, FileNaming naming) {
    std::string prefix = folder ? folder : "";
    // The backslash lets prefix + name form a path: "C:\docs" and "a.txt" give "C:\docs\a.txt".
    if (!prefix.empty() && prefix.back() != '\\') prefix += '\\';
    // With no folder, the current folder is read; the prefix stays empty, so even FullPath entries
    // come out bare.
    const auto names = FileNamesIn(prefix.empty() ? std::string(".") : prefix);
    if (!names) return refuse(uint16_t{0}, "the folder cannot be read");
    uint16_t added = 0;
    for (const std::string& name : *names) {
        // A null mask lets every name through.
        if (!PathMatchSpecA(name.c_str(), mask ? mask : "*")) continue;
        const std::string entry = naming == FileNaming::FullPath ? prefix + name : name;
        if (entry.size() > StringList::kMaxLength) {
            refuse.log("a name longer than the list's entries is left out");
            continue;
        }
        // A name the list refuses is skipped and not counted in the return value.
        if (StringList::IsAddFailure(list.AddString(entry.data(), static_cast<int>(entry.size())))) continue;
        ++added;
    }
    return added;
}

}  // namespace lect32
