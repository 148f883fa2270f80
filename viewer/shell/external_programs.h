// Programs, files and addresses that document links start: the program-link words ("$lectern",
// "$findapp", "$x", "$save", "#n"), the programs the registry associates with a file extension,
// the mail client and the browser. Every program starts from an argument vector the reader builds
// itself: no text of a document is ever read as shell syntax, and a target or parameter text
// reaches the program as the one argument it was written as.
#ifndef LECT32_SHELL_EXTERNAL_PROGRAMS_H
#define LECT32_SHELL_EXTERNAL_PROGRAMS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "winplat/user.h"

namespace lect32 {

struct FileDialogMemory;
class InfoWindow;
struct StoreParts;
class SoundPlayer;
struct EmbeddedFiles;

// A program link's parameter text with its option words taken out.
struct ProgramLinkWords {
    std::string target;   // the first word left
    std::string further;  // the rest after the target, blanks at both ends trimmed
    bool quit = false;    // "$x"
    bool save = false;    // "$save"
    int32_t page = -1;    // "#n"; -1 without one
};

// Takes "$x", "$save" and "#" with a decimal number out of the text wherever they stand (compared
// in lower case), then splits what is left at its first blank.
ProgramLinkWords ParseProgramLinkWords(std::string_view parameters);

// A registered open command reduced to the program's path: a trailing "%1" (bare or quoted) and
// a trailing "/switch" cut, leading quotes dropped, ended before the first "/" or quote left.
std::string ReduceCommandToProgram(std::string_view command);

// The program the registry opens files with the extension (no dot) with; when the registry has
// none and a file of that extension is given, the program the desktop opens that file with. False
// when neither names one.
bool FindAssociatedProgram(std::string_view extension, std::string* program, const std::string& file = {});
// The mail client's command ("mailto" open command: leading quote dropped, other quotes blanks,
// ended before the first "%"); false when none.
bool FindMailClient(std::string* command);
// The browser: the program of ".htm", else of ".html"; false when neither.
bool FindBrowser(std::string* command);

// Starts 'program' with the arguments (the program's own name comes first by itself) in
// 'folder' (empty: the current folder). The reader's own current folder never changes. False when
// nothing started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder);

// What running a link asks of the open document; the navigation above the shell supplies it.
class LinkDocument {
public:
    virtual ~LinkDocument() = default;
    // The path a link names as a file exists: as written, or beside the document; "" when neither.
    virtual std::string FindFile(const std::string& path) = 0;
    // Writes an embedded file of that name out for use; its path, or "" when the document has none.
    virtual std::string ExtractEmbedded(const std::string& /*name*/) { return {}; }
    // Shows the page the document names for missing programs; false when it names none.
    virtual bool ShowFallbackPage() = 0;
    // Opens a document of this reader at a page (-1: its start page); 'fresh' starts a new history.
    virtual void OpenDocumentAtPage(const std::string& path, int32_t page, bool fresh) = 0;
};

// Runs a program link (its program word and parameter text, cp1250). True when it did what the
// link asks (started, opened, saved); false after telling the user why not, or when nothing was to
// be done. 'owner' owns the message boxes and dialogs, which speak the language of the reader's
// 'store'; the save dialog starts from and leaves its choice in the reader's 'dialogs'.
bool RunProgramLink(StoreParts& store, HWND owner, const std::string& program, const std::string& parameters, LinkDocument& document,
                    FileDialogMemory& dialogs);

// Link kinds besides program links (10): a sound and a video of the document's media lists.
inline constexpr uint16_t kSoundLinkKind = 11;
inline constexpr uint16_t kVideoLinkKind = 12;

// A sound link plays entry 'index' of the document's sound list on 'sounds' as a link's sound; a video link
// opens entry 'index' of its video list (beside the document, or written out of the reader's
// embedded 'files') in a window of its own owned by 'owner', playing. A video that is in neither
// place is named to the user. True when it plays.
bool RunMediaLink(HWND owner, uint16_t kind, int16_t index, SoundPlayer& sounds, EmbeddedFiles& files);

// Opens a file of the document's program table with the program associated with its extension;
// what fails is told in the language of the reader's 'store'.
bool RunProgramByPath(StoreParts& store, HWND owner, const std::string& path, LinkDocument& document);

// An address with "@" goes to the mail client as "mailto:" and the address; anything else to the
// browser, or to the desktop's opener when no browser is registered. False when nothing opened.
bool OpenUrlLink(const std::string& text);

// Copies in blocks of up to 63488 bytes, the info window (may be null) following the bytes
// copied; Stop there breaks the copy off. Every write is checked; a copy that fails or is broken
// off leaves no target behind. Refuses to copy a file onto itself. True when the whole file was
// copied.
bool CopyFileWithProgress(const std::string& source, const std::string& target, InfoWindow* progress);

}  // namespace lect32

#endif
