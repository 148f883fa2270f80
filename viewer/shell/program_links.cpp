// Program links and the program table: which program runs, with what, where; and what the user is
// told when it cannot.
#include <string>
#include <vector>

#include "page/media/embedded_files.h"
#include "page/media/mci_device.h"
#include "page/media/sound_player.h"
#include "page/media/video_window.h"
#include "shell/external_programs.h"
#include "shell/info_window.h"
#include "shell/message_texts.h"
#include "store/system/file_dialog.h"
#include "winplat/base.h"

namespace lect32 {
namespace {

constexpr int kNoAssociationText = 39;  // "... k příponě %s není v systému asociována žádná aplikace."
constexpr int kCopyingFileText = 54;    // "Probíhá kopírování souboru..."
constexpr size_t kLinkExtensionRoom = 8;
constexpr size_t kTableExtensionRoom = 7;

std::string Upper(std::string text) {
    if (!text.empty()) CharUpperA(text.data());
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

void ShowNotFound(StoreParts& store, HWND owner, const std::string& path) {
    ShowTextBox(store, owner, FillTextPlaces(LocalizedText(store, kFileNotFoundText), {Upper(path)}), kErrorCaptionText,
                MB_OK | MB_ICONERROR);
}

void ShowNoAssociation(StoreParts& store, HWND owner, const std::string& extension) {
    ShowTextBox(store, owner, FillTextPlaces(LocalizedText(store, kNoAssociationText), {"." + Upper(extension)}), kErrorCaptionText,
                MB_OK | MB_ICONERROR);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text after the last dot of the file's name; false without one or when it is longer than
// 'room' characters.
bool ExtensionOf(const std::string& path, size_t room, std::string* extension) {
    const std::string name = FileNameOf(path);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == name.size() || name.size() - dot - 1 > room) return false;
    *extension = name.substr(dot + 1);
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Offers the file for saving under its own name and copies it where the user says.
bool SaveCopy(StoreParts& store, HWND owner, const std::string& source, FileDialogMemory& dialogs) {
    char target[kFileDialogPathSize] = {};
    const std::string name = FileNameOf(source);
    if (name.size() >= sizeof target) return false;
    name.copy(target, name.size());
    if (!RunFileDialog(dialogs, kSaveCopy, target, sizeof target, nullptr, nullptr, owner)) return false;
    InfoWindow info;
    info.Create(store, owner, LocalizedText(store, kCopyingFileText).c_str(), true);
    return CopyFileWithProgress(source, target, &info);
}

// "$findapp": the target's own program. False (after saying why, where there is something to
// say) when the target or its program is missing.
bool FindTargetsProgram(StoreParts& store, HWND owner, LinkDocument& document, ProgramLinkWords& words, std::string* program) {
    const std::string found = document.FindFile(words.target);
    if (found.empty()) {
        ShowNotFound(store, owner, words.target);
        return false;
    }
    std::string extension;
    if (!ExtensionOf(found, kLinkExtensionRoom, &extension)) return false;
    if (!FindAssociatedProgram(extension, program, found)) {
        ShowNoAssociation(store, owner, extension);
        return false;
    }
    words.target = found;
    return true;
}

}  // namespace

bool RunProgramLink(StoreParts& store, HWND owner, const std::string& program, const std::string& parameters, LinkDocument& document,
                    FileDialogMemory& dialogs) {
    ProgramLinkWords words = ParseProgramLinkWords(parameters);
    const std::string word = Lower(program);
    if (word == "$lectern") {
        document.OpenDocumentAtPage(words.target, words.page, words.quit);
        return true;
    }
    std::string programPath = program;
    const bool findApp = word == "$findapp";
    if (findApp && !FindTargetsProgram(store, owner, document, words, &programPath)) return false;
    // The desktop's associations may name a program by its bare name, found on the search path.
    const bool bare = findApp && programPath.find_first_of("\\/:") == std::string::npos;
    const std::string found = bare ? programPath : document.FindFile(programPath);
    if (found.empty()) {
        if (document.ShowFallbackPage()) return true;
        ShowNotFound(store, owner, programPath);
        return false;
    }
    if (words.save) return SaveCopy(store, owner, found, dialogs);
    if (!words.target.empty() && words.target[0] == '\\') {
        const std::string beside = document.FindFile(words.target);
        if (!beside.empty()) words.target = beside;
    }
    std::vector<std::string> arguments;
    if (!words.target.empty()) arguments.push_back(words.target);
    if (!words.further.empty()) arguments.push_back(words.further);
    if (!StartProgram(found, arguments, FolderOf(found))) {
        ShowNotFound(store, owner, programPath);
        return false;
    }
    if (words.quit) PostQuitMessage(0);
    return true;
}

bool RunMediaLink(HWND owner, uint16_t kind, int16_t index, SoundPlayer& sounds, EmbeddedFiles& files) {
    if (kind == kSoundLinkKind) return sounds.Play(index) == 1;
    if (kind != kVideoLinkKind) return false;
    std::string path;
    std::string stored;
    // A video written out of the document goes to the video list's own temporary slot, reused by
    // the next one and deleted at exit.
    StoreParts* store = sounds.Store();
    if (!store || !ResolveMediaFile(*store, &files, kVideoFiles, index, -1, path, &stored)) {
        if (!stored.empty()) ShowNotFound(*store, owner, stored);
        return false;
    }
    return OpenVideoWindow(owner, path.c_str()) != nullptr;
}

bool RunProgramByPath(StoreParts& store, HWND owner, const std::string& path, LinkDocument& document) {
    std::string found = document.FindFile(path);
    if (found.empty()) found = document.ExtractEmbedded(FileNameOf(path));
    if (found.empty()) {
        ShowNotFound(store, owner, path);
        return false;
    }
    std::string extension;
    if (!ExtensionOf(found, kTableExtensionRoom, &extension)) return false;
    std::string program;
    if (!FindAssociatedProgram(extension, &program, found)) {
        ShowNoAssociation(store, owner, extension);
        return false;
    }
    if (!StartProgram(program, {found}, "")) {
        ShowNotFound(store, owner, program);
        return false;
    }
    return true;
}

}  // namespace lect32
