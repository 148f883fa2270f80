#include "shell/recent_documents.h"

#include <array>
#include <cstring>

#include "shell/caption_bar.h"
#include "shell/main_window.h"
#include "store/system/registry_key.h"
#include "winplat/base.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: recent documents");

constexpr const char* kRecentKey = "MRU";
constexpr DWORD kPathRoom = kMaxRecentPath + 1;  // and its zero

HMENU FileMenuOf(HWND main) {
    const CaptionBarState* bar = CaptionBarOf(main);
    const HMENU menu = bar ? MainMenuBarMenu(*bar) : nullptr;
    return menu ? GetSubMenu(menu, 0) : nullptr;
}

// Deletes commands 1100, 1101, ... while they exist and, when there were any, the separator
// inserted with them.
void RemoveRecentEntries(HMENU file) {
    UINT command = kFirstRecentCommand;
    while (DeleteMenu(file, command, MF_BYCOMMAND)) ++command;
    if (command == kFirstRecentCommand) return;
    DeleteMenu(file, static_cast<UINT>(GetMenuItemCount(file) - 2), MF_BYPOSITION);
}

// Before the last two items of the menu.
void InsertBeforeExit(HMENU file, UINT flags, UINT_PTR command, const char* text) {
    InsertMenuA(file, static_cast<UINT>(GetMenuItemCount(file) - 2), MF_BYPOSITION | flags, command, text);
}

std::string EntryText(size_t n, std::string path) {
    CharLowerBuffA(path.data(), static_cast<DWORD>(path.size()));
    return "&" + std::to_string(n + 1) + "  " + path;
}

// The values "0", "1", ... of an open key up to the first missing or empty one, six at most.
std::vector<std::string> ReadList(RegistryKey& key) {
    std::vector<std::string> paths;
    std::array<char, kPathRoom> path{};
    for (int n = 0; n < kMaxRecentDocuments; ++n) {
        if (!key.ReadString(std::to_string(n).c_str(), path.data(), kPathRoom) || path[0] == 0) break;
        paths.emplace_back(path.data());
    }
    return paths;
}

// The paths as "0" to "n-1", then "n" empty: a longer list written before ends there.
void WriteList(RegistryKey& key, const std::vector<std::string>& paths) {
    for (size_t n = 0; n < paths.size(); ++n) key.WriteString(std::to_string(n).c_str(), paths[n].c_str(), 0);
    key.WriteString(std::to_string(paths.size()).c_str(), "", 0);
}

void PutAtHead(std::vector<std::string>& paths, const char* path) {
    std::erase_if(paths, [path](const std::string& entry) { return lstrcmpiA(entry.c_str(), path) == 0; });
    if (paths.size() >= static_cast<size_t>(kMaxRecentDocuments)) paths.pop_back();
    paths.insert(paths.begin(), path);
}

}  // namespace

std::vector<std::string> ReadRecentDocuments() {
    RegistryKey key;
    if (!key.Open(kRecentKey, true)) return {};
    return ReadList(key);
}

int AddRecentDocument(HWND main, const char* path) {
    // An empty value ends the list: an empty path at its head would hide every other entry.
    if (!path || !*path) return refuse(1, "no path given");
    if (std::strlen(path) > kMaxRecentPath) return refuse(1, "a path longer than 512 characters is not kept");
    {
        RegistryKey key;
        if (!key.Create(kRecentKey, true)) return 1;
        std::vector<std::string> paths = ReadList(key);
        PutAtHead(paths, path);
        WriteList(key, paths);
    }
    BuildRecentDocumentsMenu(main);
    return 1;
}

int GetRecentDocument(UINT command, std::string& out) {
    out.clear();
    if (command < kFirstRecentCommand) return 0;
    const std::vector<std::string> paths = ReadRecentDocuments();
    const size_t index = command - kFirstRecentCommand;
    if (index >= paths.size()) return 0;
    out = paths[index];
    return 1;
}

void BuildRecentDocumentsMenu(HWND main) {
    const HMENU file = FileMenuOf(main);
    if (!file) return;
    RemoveRecentEntries(file);
    const std::vector<std::string> paths = ReadRecentDocuments();
    if (paths.empty()) return;
    InsertBeforeExit(file, MF_SEPARATOR, 0, nullptr);
    for (size_t n = 0; n < paths.size(); ++n) {
        InsertBeforeExit(file, MF_STRING, kFirstRecentCommand + n, EntryText(n, paths[n]).c_str());
    }
}

}  // namespace lect32
