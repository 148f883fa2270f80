/*
 * Chooses the start, splash or end screen. When autorun.inf exists in the folder CodecFolder gives
 * for the command line, its sections supply the file, delay and background flag; without it, only
 * the start screen can come from the document's own splash record, which can also name an embedded
 * file by record number. Relative names are completed with the inf's folder or the document's
 * folder.
 */
#include "shell/splash_choice.h"

#include <cstdlib>
#include <string>

#include "shell/codec_installation.h"
#include "shell/document_view_settings.h"
#include "shell/view_settings.h"
#include "store/records/vazazi_file.h"
#include "store/strings/language_file.h"
#include "winplat/files.h"
#include "winplat/profile.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: splash screen");
// A name of this length or shorter counts as no file: "x.bm" (4) is refused, "x.bmp" (5) is taken.
constexpr size_t kShortestName = 4;
constexpr int kFileRoom = 260;
constexpr int kDelayRoom = 20;

// The buffer holds room-1 characters plus the terminator; the returned count cuts the string to
// what was read, so a missing key gives "".
std::string ProfileText(const std::string& file, const char* section, const char* key, int room) {
    std::string text(static_cast<size_t>(room), '\0');
    const DWORD length = GetPrivateProfileStringA(section, key, "", text.data(), static_cast<DWORD>(room), file.c_str());
    text.resize(length);
    return text;
}

// Only the second character is tested, a drive colon or a leading double backslash: "C:\a" and
// "\\srv" count as full, "pics\a" does not.
bool IsFullPath(const std::string& path) { return path.size() > 1 && (path[1] == ':' || path[1] == '\\'); }

std::string Completed(const std::string& name, const std::string& folder) {
    return IsFullPath(name) ? name : folder + name;
}

// The trailing backslash is kept so that folder + name joins directly; a bare name gives "".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The full-screen background colour of a document's view settings; black when it has none.
COLORREF DocumentBackground(const std::string& path) {
    VazaziFile document;
    ViewSettings settings;
    if (path.empty() || !document.Open(path.c_str(), false) || !ReadDocumentViewSettings(document, settings)) {
        return RGB(0, 0, 0);
    }
    return settings.backgroundColour;
}

// autorun.inf's "open" names the medium's document after its first blank.
std::string AutorunDocument(const std::string& inf, const std::string& folder) {
    const std::string open = ProfileText(inf, "autorun", "open", kFileRoom);
    // For open="prog.exe   talk.doc" the first blank is at 8, the text starts at 11, and
    // "talk.doc" is completed with the folder; an open value with no blank names no document.
    const size_t blank = open.find(' ');
    if (blank == std::string::npos) return {};
    const size_t start = open.find_first_not_of(' ', blank);
    return start == std::string::npos ? std::string() : Completed(open.substr(start), folder);
}

bool ChooseFromAutorun(const std::string& folder, const std::string& inf, int mode, SplashChoice* choice) {
    const char* section = mode == kEndScreen ? "endscreen" : "splash";
    choice->background = GetPrivateProfileIntA(section, "blackbackground", 0, inf.c_str()) != 0;
    if (choice->background) choice->colour = DocumentBackground(AutorunDocument(inf, folder));
    choice->file = ProfileText(inf, section, "file", kFileRoom);
    // The delay below is read from the section that gave the file, "startscreen" after the
    // fallback.
    if (choice->file.empty() && mode != kEndScreen) {
        section = "startscreen";
        choice->file = ProfileText(inf, section, "file", kFileRoom);
    }
    if (choice->file.size() <= kShortestName) return false;
    // atoi turns a missing or non-numeric delay into 0.
    choice->delay = static_cast<uint32_t>(std::atoi(ProfileText(inf, section, "delay", kDelayRoom).c_str()));
    choice->file = Completed(choice->file, folder);
    return true;
}

bool ChooseFromDocument(const std::string& commandLine, SplashChoice* choice) {
    const std::string path = SplashDocumentPath(commandLine);
    VazaziFile document;
    if (path.empty() || !document.Open(path.c_str(), false)) return false;
    SplashRecord record;
    ViewSettings settings;
    if (!ReadDocumentSplash(document, &record, &settings)) return false;
    if (record.name.size() <= kShortestName) return refuse(false, "the document's splash names no file");
    choice->file = Completed(record.name, FolderOf(path));
    choice->delay = record.delay;
    choice->background = record.background;
    choice->colour = settings.backgroundColour;
    // A record number of 0 means not embedded (-1); others become zero-based, 3 giving 2.
    choice->record = record.recordNumber > 0 ? record.recordNumber - 1 : -1;
    choice->document = path;
    return true;
}

}  // namespace

std::string SplashDocumentPath(const std::string& commandLine) {
    std::string path = commandLine;
    // "talk.doc /x" has its last dot at 4 and the next blank at 8, leaving "talk.doc"; a line
    // without a dot is kept whole.
    const size_t dot = path.find_last_of('.');
    const size_t blank = dot == std::string::npos ? std::string::npos : path.find(' ', dot);
    if (blank != std::string::npos) path.resize(blank);
    if (path.empty() || IsFullPath(path)) return path;
    return ProgramFolder() + path;
}

bool HasExtension(const std::string& name, const char* extension) {
    const std::string end(extension);
    if (name.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i) {
        // Only the name's letters are lowered, so the extension must be passed in lower case.
        char c = name[name.size() - end.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != end[i]) return false;
    }
    return true;
}

bool ChooseSplash(const std::string& commandLine, int mode, SplashChoice* choice) {
    const std::string folder = CodecFolder(commandLine);
    const std::string inf = folder + "autorun.inf";
    // When autorun.inf exists its answer is final, even false; the document is not tried.
    if (GetFileAttributesA(inf.c_str()) != INVALID_FILE_ATTRIBUTES) return ChooseFromAutorun(folder, inf, mode, choice);
    // A document's own record has one screen, shown at the start.
    return mode != kEndScreen && ChooseFromDocument(commandLine, choice);
}

}  // namespace lect32
