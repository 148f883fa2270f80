#include "shell/command_line.h"

#include <array>
#include <optional>

#include "shell/display_requirements.h"
#include "shell/document_view_settings.h"
#include "shell/message_texts.h"
#include "shell/shell_parts.h"
#include "shell/view_settings.h"
#include "store/system/disk_file.h"
#include "store/records/document_tables.h"
#include "store/system/file_name_table.h"
#include "store/system/store_parts.h"
#include "store/records/vazazi_file.h"
#include "winplat/cp1250.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/paths.h"
#include "winplat/profile.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: command line");

constexpr const char* kAutorunFile = "autorun.inf";
constexpr const char* kAutorunSection = "autorun";
constexpr const char* kAutorunKey = "open";
constexpr std::string_view kExitOnBackSwitch = "$E";
constexpr int32_t kLastPage = 0x7FFF;
// Room to see a module path that is too long, rather than have it cut to the limit.
constexpr DWORD kModulePathRoom = 2 * kProgramFolderLimit;
constexpr int kPictureNames = 1;

DocumentRequest Refused(std::string_view why) {
    refuse.log(why);
    return {PathStatus::TooLong, {}, kNoStartPage, false};
}

DocumentRequest PathTooLong(size_t length) {
    return Refused("the document path has " + std::to_string(length) + " characters, more than " +
                   std::to_string(kDocumentPathLimit));
}

DocumentRequest Named(std::string path) {
    if (path.size() > kDocumentPathLimit) return PathTooLong(path.size());
    return {PathStatus::Named, std::move(path), kNoStartPage, false};
}

bool IsBlank(const char* text) {
    for (; text && *text; ++text) {
        if (*text != ' ') return false;
    }
    return true;
}

// The leading decimal digits of the word as a page; none without digits or past the last page.
int32_t StartPageOf(std::string_view word) {
    int32_t page = kNoStartPage;
    for (const char c : word) {
        if (c < '0' || c > '9') break;
        page = (page == kNoStartPage ? 0 : page * 10) + (c - '0');
        if (page > kLastPage) return kNoStartPage;
    }
    return page;
}

bool IsExitOnBack(std::string_view word) {
    if (word.size() != kExitOnBackSwitch.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (winplat::cp1250::toUpper(static_cast<uint8_t>(word[i])) != static_cast<uint8_t>(kExitOnBackSwitch[i])) {
            return false;
        }
    }
    return true;
}

// The relative path in the current folder, when the file is there.
std::optional<std::string> InCurrentFolder(const std::string& text) {
    std::optional<std::string> full = winplat::files::fullPath(text);
    if (!full || !DiskFile::Exists(full->c_str())) return std::nullopt;
    return full;
}

}  // namespace

PathStatus ProgramFolderOf(std::string& folder) {
    std::array<char, kModulePathRoom> path{};
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), kModulePathRoom);
    if (length == 0) return refuse(PathStatus::None, "the program has no path");
    folder.assign(path.data(), length);
    const size_t slash = folder.rfind('\\');
    folder.resize(slash == std::string::npos ? 0 : slash + 1);
    if (length >= kModulePathRoom || folder.size() > kProgramFolderLimit) {
        folder.clear();
        return refuse(PathStatus::TooLong, "the program's folder is longer than " + std::to_string(kProgramFolderLimit) +
                                               " characters");
    }
    return folder.empty() ? PathStatus::None : PathStatus::Named;
}

DocumentRequest ResolveDocumentPath(std::string text) {
    if (text.empty()) return {};
    // Refused without handing the text on: g++ 12 at -O2 misreads a move of a string it knows to be long.
    if (text.size() > kDocumentPathLimit) return PathTooLong(text.size());
    if (text.size() >= 2 && (text[1] == ':' || text[1] == '\\')) return Named(std::move(text));
    if (text[0] == '/') {
        // The host names its files in UTF-8; the text is in the reader's code page.
        std::string windows = winplat::files::toWindows(winplat::cp1250::toUtf8(text));
        if (windows.empty()) return refuse(DocumentRequest{}, "no drive holds the host path " + text);
        return Named(std::move(windows));
    }
    std::string folder;
    const PathStatus status = ProgramFolderOf(folder);
    if (status == PathStatus::TooLong) return {PathStatus::TooLong, {}, kNoStartPage, false};
    // A path below the program's folder starts with the backslash the folder ends with.
    if (text[0] == '\\' && !folder.empty()) folder.pop_back();
    std::string besideProgram = folder + text;
    if (text[0] != '\\' && !DiskFile::Exists(besideProgram.c_str())) {
        if (std::optional<std::string> current = InCurrentFolder(text)) return Named(std::move(*current));
    }
    return Named(std::move(besideProgram));
}

// Scans from the end, word by word, until the document's extension is passed; the words and
// switches found there come off the text. A '$' inside the path (after the extension's dot,
// counting from the end) is part of a folder name, not a switch.
DocumentRequest ParseCommandLine(const char* commandLine) {
    if (IsBlank(commandLine)) return {};
    const std::string text(commandLine);
    size_t end = text.size();
    std::string_view pageWord;
    bool exit = false;
    for (size_t at = text.size(); at-- > 0;) {
        const char c = text[at];
        if (c == '.') break;
        if (c == '$' && (at == 0 || text[at - 1] == ' ')) {
            if (IsExitOnBack(std::string_view(text).substr(at, end - at))) exit = true;
            end = at == 0 ? 0 : at - 1;  // the blank before the switch ends the text
            at = end;
        } else if (c == ' ') {
            if (end > at + 1) pageWord = std::string_view(text).substr(at + 1, end - at - 1);
            end = at;
        }
    }
    DocumentRequest request = ResolveDocumentPath(text.substr(0, end));
    if (request.status == PathStatus::Named) request.startPage = StartPageOf(pageWord);
    request.exitOnBack = exit;
    return request;
}

DocumentRequest ReadAutorunOpen() {
    std::string folder;
    if (const PathStatus status = ProgramFolderOf(folder); status != PathStatus::Named) return {status, {}, kNoStartPage, false};
    const std::string file = folder + kAutorunFile;
    // One byte more than the limit: a longer value fills it and is refused instead of cut.
    std::array<char, kAutorunValueLimit + 2> value{};
    const DWORD length = GetPrivateProfileStringA(kAutorunSection, kAutorunKey, "", value.data(),
                                                  static_cast<DWORD>(value.size()), file.c_str());
    if (length > kAutorunValueLimit) {
        return Refused("the autorun value is longer than " + std::to_string(kAutorunValueLimit) + " characters");
    }
    const std::string open(value.data(), length);
    const size_t blank = open.find(' ');
    if (blank == std::string::npos) return {};
    return ResolveDocumentPath(open.substr(blank + 1));
}

DocumentRequest CommandLineDocument(const char* commandLine, bool* fromAutorun) {
    const bool autorun = IsBlank(commandLine);
    if (fromAutorun) *fromAutorun = autorun;
    return autorun ? ReadAutorunOpen() : ParseCommandLine(commandLine);
}

void ShowPathTooLong(StoreParts& store, HWND owner, const std::string& text) {
    ShowTextBox(store, owner, FillTextPlaces(LocalizedText(store, kFileNotFoundText), {text}), kErrorCaptionText, MB_OK | MB_ICONERROR);
}

int ProcessCommandLine(const char* commandLine, StoreParts& store, ShellParts& shell) {
    ViewSettings settings;
    const DocumentRequest request = CommandLineDocument(commandLine);
    if (request.exitOnBack) shell.exitOnBack = true;
    if (request.status != PathStatus::Named) return 1;
    VazaziFile document;
    if (!document.Open(request.path.c_str(), false)) return 1;
    // The settings may name a picture of the document's first file-name table (the caption's).
    store.documentFileNames.LoadFromDocument(kPictureNames, nullptr, &document);
    ReadDocumentViewSettings(document, settings);
    if (!CheckDisplayRequirements(store, nullptr, settings)) return 0;
    shell.viewSettings = settings;
    return 1;
}

}  // namespace lect32
