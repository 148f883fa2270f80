// The reader's command line and the document it names: a path, perhaps with blanks in its folder
// names, then optional words after it: a start page number and switches ("$E").
//
//     lect32.exe doc.lcn                       beside the program (else in the current folder)
//     lect32.exe doc.lcn 12 $E                 at page 12; Back with an empty history quits
//     lect32.exe C:\My Docs\a b\doc.lcn 12     a drive path: blanks inside folder names stay
//     lect32.exe /home/u/My Docs/doc.lcn       a host path, named through the drive table
//
// With an empty command line the document comes from "autorun.inf" beside the program: key "open"
// of section "autorun" holds a program name, a blank and the document.
//
// Paths are held to fixed sizes (the program folder, the autorun value, a document path); a path
// that would not fit is refused, never cut, since a cut path names another file.
#ifndef LECT32_SHELL_COMMAND_LINE_H
#define LECT32_SHELL_COMMAND_LINE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "winplat/user.h"

namespace lect32 {

struct ShellParts;
struct StoreParts;

inline constexpr size_t kProgramFolderLimit = 500;  // characters, with the last backslash
inline constexpr size_t kAutorunValueLimit = 300;
inline constexpr size_t kDocumentPathLimit = 511;   // characters of a resolved path (512 bytes)
inline constexpr int32_t kNoStartPage = -1;

enum class PathStatus : uint8_t {
    None,     // nothing named
    Named,    // 'path' holds the resolved path (whether the file is there is the opener's concern)
    TooLong,  // a path or folder over its limit: refused, with the reason in the debug output
};

struct DocumentRequest {
    PathStatus status = PathStatus::None;
    std::string path;
    int32_t startPage = kNoStartPage;
    bool exitOnBack = false;
};

// The folder of the running program with its last backslash; none (TooLong) when it is longer
// than kProgramFolderLimit, or None when the program has no path.
PathStatus ProgramFolderOf(std::string& folder);

// A document path as the command line or autorun.inf gives it, made a full path:
// - second character ':' or '\' ("C:\...", "\\server\..."): the path as it is;
// - a leading '/': a host path, named through the platform's drive table;
// - a leading single '\': below the program's folder;
// - else relative: the program's folder when the file is there, else the current folder when it
//   is there, else the program's folder (the open then fails on its own).
DocumentRequest ResolveDocumentPath(std::string text);

// Splits a command line into the document path (resolved as above), the start page and the
// switches. Scanning from the end until the document's extension is passed (its first '.' from
// the end): a word starting with '$' is a switch ("$E", any letter case, sets exitOnBack; others
// are dropped); the other words are dropped too, the leftmost of them giving the start page by its
// leading decimal digits (none, or past 32767: kNoStartPage). Blanks left of the extension belong
// to the path. An empty command line gives None.
DocumentRequest ParseCommandLine(const char* commandLine);

// The document autorun.inf beside the program names: everything after the first blank of its
// "open" value (at most kAutorunValueLimit characters), resolved as above. None without the file,
// the key, a value or a blank.
DocumentRequest ReadAutorunOpen();

// The document of the command line, else of autorun.inf (where the start page is always none).
DocumentRequest CommandLineDocument(const char* commandLine, bool* fromAutorun = nullptr);

// Says that the path was refused for its length: the error box "Soubor %s nebyl nalezen" with the
// refused text, caption "Chyba", owned by 'owner', in the language of the reader's 'store'.
void ShowPathTooLong(StoreParts& store, HWND owner, const std::string& text);

// Before any window exists: reads the switches and the document of the command line (or
// autorun.inf) into the reader's 'shell' ("$E" sets its exitOnBack), and when the document opens
// as a record file takes its view settings as the reader's and checks the display requirements
// with the user. 0 only when the user refuses a document whose display requirements are not met;
// 1 otherwise, also when there is nothing to open or it does not open. The settings may name a
// picture of the document's file-name table, which is loaded into the table of the open
// document's pictures of the reader's 'store', whose language the user is asked in.
int ProcessCommandLine(const char* commandLine, StoreParts& store, ShellParts& shell);

}  // namespace lect32

#endif
