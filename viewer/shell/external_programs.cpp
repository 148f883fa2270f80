/*
 * Helpers that start programs outside the reader. ParseProgramLinkWords splits a program link's
 * parameters into option words, a target and further text. Other helpers find the program for an
 * extension, the mail client or the browser from HKEY_CLASSES_ROOT open commands, with the
 * desktop's associations as a fallback. OpenUrlLink combines these: text with '@' goes to the mail
 * client as a mailto: address, and any other text goes to the browser. Without a registered
 * browser, the text goes to the desktop's opener.
 */
#include "shell/external_programs.h"

#include <array>
#include <cstring>

#include "page/view/image_viewer_start.h"
#include "winplat/base.h"
#include "winplat/process.h"
#include "winplat/refusal.h"
#include "winplat/registry.h"
#include "winplat/shell.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: external programs");
constexpr LONG kRegistryValueRoom = 260;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    size_t end = text.size();
    while (end > first && IsBlank(text[end - 1])) --end;
    return std::string(text.substr(first, end - first));
}

// "#" followed by decimal digits alone, within the range of a page number.
bool PageWord(std::string_view word, int32_t* page) {
    // Two to six characters allow one to five digits after '#', so the value stays at most 99999
    // and cannot overflow; "#0" yields page 0.
    if (word.size() < 2 || word.size() > 6 || word[0] != '#') return false;
    int32_t value = 0;
    for (char c : word.substr(1)) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    *page = value;
    return true;
}

// An option word noted in 'words'; false for any other word.
bool TakeOptionWord(std::string_view word, ProgramLinkWords& words) {
    const std::string lower = Lower(word);
    // Compared in lower case, so "$X" and "$Save" also match; the assignment's value true both
    // sets the flag and reports the word as taken.
    if (lower == "$x") return words.quit = true;
    if (lower == "$save") return words.save = true;
    return PageWord(word, &words.page);
}

// The default value of a key under HKEY_CLASSES_ROOT; "" when the key or value is missing.
std::string ClassesRootValue(const std::string& subKey) {
    char value[kRegistryValueRoom] = {};
    LONG size = kRegistryValueRoom;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, subKey.c_str(), value, &size) != ERROR_SUCCESS) return {};
    // The last byte is set to nul so that a value filling the whole buffer still ends.
    value[kRegistryValueRoom - 1] = '\0';
    return value;
}

bool EndsWithInsensitive(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == Lower(end);
}

}  // namespace

ProgramLinkWords ParseProgramLinkWords(std::string_view parameters) {
    ProgramLinkWords words;
    std::string kept(parameters);
    // From the end, word by word: an option word is cut out with the blank before it.
    size_t end = kept.size();
    while (end > 0) {
        while (end > 0 && IsBlank(kept[end - 1])) --end;
        size_t start = end;
        while (start > 0 && !IsBlank(kept[start - 1])) --start;
        if (start == end) break;
        // Only option words are cut; other words stay in place. "app.exe arg $x #12" keeps
        // "app.exe arg" and sets quit and page 12, and leftover blanks are trimmed below.
        if (TakeOptionWord(std::string_view(kept).substr(start, end - start), words)) kept.erase(start, end - start);
        end = start;
    }
    const std::string rest = Trimmed(kept);
    const size_t blank = rest.find_first_of(" \t");
    // The first word of what remains is the target; everything after its first blank, trimmed,
    // becomes 'further'.
    words.target = rest.substr(0, blank);
    if (blank != std::string::npos) words.further = Trimmed(std::string_view(rest).substr(blank));
    return words;
}

std::string ReduceCommandToProgram(std::string_view command) {
    std::string text = Trimmed(command);
    // Example: "C:\Prog\app.exe" /dde "%1" loses the quoted %1, then the trailing /dde word, then
    // the leading quote, and the text is cut at the next quote, leaving C:\Prog\app.exe.
    if (EndsWithInsensitive(text, "\"%1\"")) text = Trimmed(text.substr(0, text.size() - 4));
    else if (EndsWithInsensitive(text, "%1")) text = Trimmed(text.substr(0, text.size() - 2));
    const size_t lastBlank = text.find_last_of(' ');
    if (lastBlank != std::string::npos && lastBlank + 1 < text.size() && text[lastBlank + 1] == '/') {
        text = Trimmed(text.substr(0, lastBlank));
    }
    size_t start = 0;
    while (start < text.size() && text[start] == '"') ++start;
    const size_t end = text.find_first_of("/\"", start);
    return Trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

bool FindAssociatedProgram(std::string_view extension, std::string* program, const std::string& file) {
    const std::string fileClass = ClassesRootValue("." + std::string(extension));
    // A class name of zero or one character counts as none, so no command key is looked up.
    const std::string command = fileClass.size() <= 1 ? std::string() : ClassesRootValue(fileClass + "\\shell\\open\\command");
    const std::string reduced = ReduceCommandToProgram(command);
    if (!reduced.empty()) {
        *program = reduced;
        return true;
    }
    if (file.empty()) return false;
    // The registry does not know the extension: the desktop's own associations may.
    std::array<char, MAX_PATH> desktops{};
    // FindExecutableA reports failure with a value of 32 or less.
    if (reinterpret_cast<INT_PTR>(FindExecutableA(file.c_str(), nullptr, desktops.data())) <= 32) return false;
    *program = desktops.data();
    return true;
}

bool FindMailClient(std::string* command) {
    std::string text = ClassesRootValue("mailto\\shell\\open\\command");
    if (!text.empty() && text[0] == '"') text.erase(0, 1);
    for (char& c : text) {
        if (c == '"') c = ' ';
    }
    // The leading quote is dropped, other quotes become blanks, and everything from the first '%'
    // on is cut, so the command keeps its own switches but not its placeholder.
    text = Trimmed(text.substr(0, text.find('%')));
    if (text.empty()) return false;
    *command = text;
    return true;
}

bool FindBrowser(std::string* command) { return FindAssociatedProgram("htm", command) || FindAssociatedProgram("html", command); }

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder) {
    std::vector<std::string> vector{program};
    vector.insert(vector.end(), arguments.begin(), arguments.end());
    std::string line = CommandLineOf(vector);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // A bare name (the desktop's associations give them) is looked for on the search path, which
    // only the command line's first word is.
    const bool bare = program.find_first_of("\\:") == std::string::npos;
    // When an application name is given, it is not searched for on the path. The command line must
    // be writable, which is why line.data() is passed.
    if (!CreateProcessA(bare ? nullptr : program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        refuse.log("cannot start " + program + ": error " + std::to_string(GetLastError()));
        return false;
    }
    // Both handles are closed at once: the started program is neither waited for nor tracked.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool OpenUrlLink(const std::string& text) {
    const bool mail = text.find('@') != std::string::npos;
    std::string command;
    if (mail ? !FindMailClient(&command) : !FindBrowser(&command)) {
        if (mail) return refuse(false, "no mail client is registered");
        // No browser in the registry: the desktop's opener takes the address.
        return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, nullptr, text.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
    }
    command = Trimmed(command);
    const size_t folderEnd = command.find_last_of('\\');
    const std::string folder = folderEnd == std::string::npos ? std::string() : command.substr(0, folderEnd);
    // The program ends at the first blank after the last backslash, so a folder with blanks stays
    // whole. Example: C:\Program Files\Mail\mail.exe -n gives folder C:\Program Files\Mail, that
    // program, and "-n" placed before the quoted address.
    const size_t programEnd = command.find(' ', folderEnd == std::string::npos ? 0 : folderEnd);
    const std::string program = command.substr(0, programEnd);
    const std::string given = programEnd == std::string::npos ? std::string() : Trimmed(command.substr(programEnd));
    std::string parameters = given;
    if (!parameters.empty()) parameters += ' ';
    parameters += QuoteArgument((mail ? "mailto:" : "") + text);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, nullptr, program.c_str(), parameters.c_str(), folder.empty() ? nullptr : folder.c_str(),
                      SW_SHOWNORMAL));
    if (result <= 32) return refuse(false, "cannot open " + program + ": error " + std::to_string(result));
    return true;
}

}  // namespace lect32
