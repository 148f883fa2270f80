/*
 * Loads the interface language through LoadLanguageFile, and fills a language combo box with two
 * fixed entries and then one entry per language file in the program's language folder. For each
 * listed file name, RecordFileTitle reads the title from the file's header for the entry's text,
 * and LanguageIdOfName turns the name into the entry's item data. AddItem attaches the data only
 * when the combo accepted the string.
 */
#include "shell/interface_language.h"

#include <array>
#include <charconv>
#include <string>

#include "shell/folder_files.h"
#include "shell/shell_parts.h"
#include "store/system/disk_file.h"
#include "store/strings/language_file.h"
#include "store/strings/string_list.h"
#include "winplat/controls.h"

namespace lect32 {
namespace {

constexpr const char* kUndefinedText = "<nedefinov\xE1no>";
constexpr const char* kCzechText = "\xC8" "e\x9Atina";
constexpr const char* kLanguageFolder = "lng\\";
constexpr const char* kLanguageMask = "*.clf";
// The title of a record file begins at byte 10 of its header.
constexpr int32_t kTitleOffset = 10;
// Room for the header's title. The buffer below is one byte longer and starts zeroed, so even a
// title that fills the whole room still ends in a terminator.
constexpr uint32_t kTitleRoom = 199;

void AddItem(HWND combo, const char* text, uint32_t data) {
    const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // CB_ADDSTRING answers a negative value (CB_ERR or CB_ERRSPACE) when it fails; then there is
    // no item to attach data to.
    if (index >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}

// The title stored in the file's header, empty when it cannot be read.
std::string RecordFileTitle(const std::string& path) {
    std::array<char, kTitleRoom + 1> title{};
    DiskFile file;
    if (!file.Open(path.c_str(), DiskFile::kRead)) return {};
    // A short seek leaves the buffer all zeros, so the title comes back empty and the caller shows
    // the file's name instead.
    if (file.Seek(kTitleOffset, DiskFile::kBegin) == static_cast<uint32_t>(kTitleOffset)) file.Read(title.data(), kTitleRoom);
    file.Close();
    // The string ends at the first zero byte, so a title shorter than the room ends where the
    // header's text does.
    return title.data();
}

// The name up to its first dot, read as a hexadecimal number; 0 when it is none.
uint32_t LanguageIdOfName(const std::string& name) {
    const std::string base = name.substr(0, name.find('.'));
    uint32_t id = 0;
    const auto [end, error] = std::from_chars(base.data(), base.data() + base.size(), id, 16);
    // A parse error, an overflow or trailing characters all give 0. For example, "0409.clf" gives
    // 0x409, while "xyz.clf" or "04x9.clf" give 0, which is the same item data as the undefined
    // entry.
    return error == std::errc() && end == base.data() + base.size() ? id : 0;
}

}  // namespace

int LoadInterfaceLanguage(StoreParts& store, const ShellParts& shell, int16_t record) {
    return LoadLanguageFile(store, record, shell.viewSettings.languageId, shell.mainWindow);
}

int FillLanguageCombo(HWND combo, bool withUndefined) {
    if (withUndefined) AddItem(combo, kUndefinedText, 0);
    AddItem(combo, kCzechText, kCzechLanguage);
    const std::string folder = ProgramFolder() + kLanguageFolder;
    StringList files;
    const uint16_t found = ListFilesInFolder(folder.c_str(), files, kLanguageMask, FileNaming::Bare);
    for (uint16_t i = 0; i < files.GetCount(); ++i) {
        std::array<char, StringList::kMaxLength + 1> name{};
        files.GetString(i, name.data());
        const std::string title = RecordFileTitle(folder + name.data());
        AddItem(combo, title.empty() ? name.data() : title.c_str(), LanguageIdOfName(name.data()));
    }
    // The count comes from 'found' as ListFilesInFolder reported it, while the loop above goes by
    // the list's own count and ignores any item the combo refused.
    return found + (withUndefined ? 2 : 1);
}

}  // namespace lect32
