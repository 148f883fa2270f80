// FindExecutableA: the desktop's program for a file, as the host's shared associations (xdg-mime
// and the desktop entries) name it.
#include "shell/find_executable.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/call_refusal.h"
#include "shell/program_lookup.h"
#include "winplat/cp1250.h"
#include "winplat/paths.h"
#include "winplat/shell.h"

// The host environment, passed unchanged to xdg-mime.
extern char** environ;

using namespace winplat;
using namespace winplat::shell;

namespace {

constexpr CallRefuser refuse("winplat: FindExecutableA", ERROR_FILE_NOT_FOUND);
// FindExecutableA signals success with a value above 32, and 42 is one.
constexpr uintptr_t kFound = 42;
// xdg-mime answers with a line; anything longer is not an answer.
constexpr size_t kLongestAnswer = 4096;

// The numeric result returned in the HINSTANCE that FindExecutableA gives back.
HINSTANCE result(uintptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

// Owner of a pipe's two ends.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() {
        // A failed pipe leaves both ends at -1, which the caller checks on ends[0].
        if (pipe(ends) != 0) ends[0] = ends[1] = -1;
    }
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeEnd(int n) {
        // Setting -1 after closing lets the destructor call this again without closing a reused
        // descriptor.
        if (ends[n] >= 0) close(ends[n]);
        ends[n] = -1;
    }
};

struct Actions {
    posix_spawn_file_actions_t actions{};
    Actions() { posix_spawn_file_actions_init(&actions); }
    ~Actions() { posix_spawn_file_actions_destroy(&actions); }
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;
};

// The first line the program writes for the arguments, trimmed; nothing when it cannot run, ends
// with a failure, or says nothing.
std::optional<std::string> firstLineOf(const std::string& program, std::vector<std::string> arguments) {
    Pipe output;
    if (output.ends[0] < 0) return std::nullopt;
    Actions setup;
    // In the child, standard output becomes the pipe's write end, the read end is closed and
    // standard error is discarded.
    posix_spawn_file_actions_adddup2(&setup.actions, output.ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&setup.actions, output.ends[0]);
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // arguments is taken by value so data() gives writable char pointers that live until the spawn
    // is done.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &setup.actions, nullptr, argv.data(), environ) != 0) return std::nullopt;
    // The parent closes its write end, so read returns 0 once the child exits instead of waiting
    // forever.
    output.closeEnd(1);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(output.ends[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        // Reading goes on past the limit to drain the pipe, so the child is not left blocked on a
        // full pipe; at most the limit plus one chunk is kept.
        if (text.size() < kLongestAnswer) text.append(buffer, static_cast<size_t>(got));
    }
    output.closeEnd(0);
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    // Only the first line is kept; without a newline find gives npos and the whole text stays.
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t')) text.pop_back();
    if (text.empty()) return std::nullopt;
    return text;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The folders desktop entries lie in, the user's first.
std::vector<std::string> entryFolders() {
    std::vector<std::string> folders;
    std::string home = variable("XDG_DATA_HOME");
    // XDG_DATA_HOME falls back to HOME/.local/share; with neither set there is no user folder.
    if (home.empty() && !variable("HOME").empty()) home = variable("HOME") + "/.local/share";
    if (!home.empty()) folders.push_back(home + "/applications/");
    std::string dirs = variable("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    // Empty pieces are skipped: "a::b" gives a and b, and a trailing colon adds nothing.
    for (size_t start = 0; start <= dirs.size();) {
        const size_t colon = dirs.find(':', start);
        const std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty()) folders.push_back(dir + "/applications/");
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return folders;
}

// The Exec line of the entry's [Desktop Entry] group; nothing without one.
std::optional<std::string> execLineOf(const std::string& entryPath) {
    std::ifstream in(entryPath);
    if (!in) return std::nullopt;
    bool inEntry = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A group header switches groups; only an Exec line inside [Desktop Entry] counts, and the
        // first one wins.
        if (!line.empty() && line[0] == '[') inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.starts_with("Exec=")) return line.substr(5);
    }
    return std::nullopt;
}

}  // namespace

namespace winplat::shell {

std::string programOfExecLine(std::string_view line) {
    size_t at = line.find_first_not_of(' ');
    if (at == std::string_view::npos) return {};
    std::string program;
    // Unquoted, the program runs to the next blank, or to the end when there is none: "viewer %f"
    // gives "viewer".
    if (line[at] != '"') return std::string(line.substr(at, line.find(' ', at) - at));
    for (++at; at < line.size() && line[at] != '"'; ++at) {
        // Inside quotes a backslash keeps the next character, so "\"/opt/my app/run\" %u" gives
        // "/opt/my app/run".
        if (line[at] == '\\' && at + 1 < line.size()) ++at;
        program += line[at];
    }
    return program;
}

}  // namespace winplat::shell

namespace {

// The program of the desktop entry (a file name such as "viewer.desktop") as a Windows name.
std::optional<std::string> programOfEntry(const std::string& entry) {
    // A name with '/' is refused, so only files directly inside the entry folders are read.
    if (entry.find('/') != std::string::npos) return std::nullopt;
    // The first folder that has the entry with an Exec line decides, even when its program comes
    // out empty.
    for (const std::string& folder : entryFolders()) {
        const std::optional<std::string> exec = execLineOf(folder + entry);
        if (!exec) continue;
        const std::string program = programOfExecLine(*exec);
        if (program.empty()) return std::nullopt;
        if (program.find('/') == std::string::npos) return cp1250::fromUtf8(program);  // found on the PATH when started
        // A name Windows cannot hold comes back with '?' for what it could not: no such program starts.
        const std::string windows = files::toWindows(program);
        if (windows.empty() || windows.find('?') != std::string::npos) return std::nullopt;
        return windows;
    }
    return std::nullopt;
}

uintptr_t find(const std::string& windowsFile, LPSTR out) {
    const std::optional<std::string> host = files::resolve(windowsFile);
    if (!host) return refuse(uintptr_t{SE_ERR_FNF}, "no such file: " + windowsFile);
    const FoundProgram mime = findProgram("xdg-mime");
    if (mime.error != 0) return refuse(uintptr_t{SE_ERR_NOASSOC}, "no xdg-mime on this host to ask about " + windowsFile);
    // The answer must look like a MIME type such as "text/plain"; one without a slash counts as
    // none.
    const std::optional<std::string> type = firstLineOf(mime.hostPath, {mime.hostPath, "query", "filetype", *host});
    if (!type || type->find('/') == std::string::npos) {
        return refuse(uintptr_t{SE_ERR_NOASSOC}, "xdg-mime knows no type of " + windowsFile);
    }
    const std::optional<std::string> entry = firstLineOf(mime.hostPath, {mime.hostPath, "query", "default", *type});
    if (!entry) return refuse(uintptr_t{SE_ERR_NOASSOC}, "no program opens " + *type);
    const std::optional<std::string> program = programOfEntry(*entry);
    // The answer and its terminating zero must fit in MAX_PATH bytes of the caller's buffer.
    if (!program || program->size() >= MAX_PATH) {
        return refuse(uintptr_t{SE_ERR_NOASSOC}, "the desktop entry " + *entry + " names no program this layer can start");
    }
    std::memcpy(out, program->c_str(), program->size() + 1);
    return kFound;
}

}  // namespace

HINSTANCE FindExecutableA(LPCSTR file, LPCSTR directory, LPSTR out) {
    if (!file || !out) return result(refuse(uintptr_t{SE_ERR_FNF}, "no file or no room for the answer"));
    // The buffer is emptied first, so every refusal below leaves an empty answer.
    out[0] = '\0';
    std::string path = file;
    // Absolute only with a drive ("C:\a") or a UNC prefix ("\\srv\x"); "a.txt" and "\a.txt" are
    // joined onto the directory when one is given.
    const bool relative = !(path.size() > 1 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\')));
    if (relative && directory && *directory) path = std::string(directory) + "\\" + path;
    return result(find(path, out));
}
