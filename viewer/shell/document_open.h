// The checked open of a document: the record file replaces the open one, its format, display and
// password are checked, and every part of the reader reads its records, in one fixed order that
// the table in document_open.cpp spells out. Each step is a named slot; a part of the reader puts
// its action into its slot, a slot left empty does nothing, and tests put recorders there.
//
// A step answers false to refuse the document: the steps after it do not run, and the open record
// file is closed, so a failed open never leaves half a document open.
#ifndef LECT32_SHELL_DOCUMENT_OPEN_H
#define LECT32_SHELL_DOCUMENT_OPEN_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/document_opening.h"
#include "store/records/vazazi_file.h"
#include "store/system/store_parts.h"
#include "winplat/user.h"

namespace lect32 {

struct ShellParts;

// The steps in the order they run.
enum class OpenStep : uint8_t {
    RemoveEmbeddedFonts,  // the previous document's, before the new file is even tried
    OpenRecordFile,
    FormatVersion,
    Display,
    Integrity,
    ClosePage,
    SearchAreas,          // emptied
    LinkedDocuments,      // emptied, then the links of record type 2
    KeywordIndex,         // its companion files looked for
    VectorPictures,       // the page model's loaded vector pictures dropped
    Properties,
    Password,
    EmptyTables,          // file-name tables, embedded-file tables, contents tree
    StyleSheet,
    ColourTable,
    FontTable,
    FontCaches,
    SearchAreasRead,
    FileNameTables,
    EmbeddedFonts,
    FileTables,
    Record12,             // view settings and the contents tree's appearance
    ContentsTree,
    Language,
    Cursors,
    Panes,
    Caption,
};
inline constexpr size_t kOpenStepCount = static_cast<size_t>(OpenStep::Caption) + 1;

// The steps in their running order, each with its name.
struct OpenStepEntry {
    OpenStep step;
    const char* name;
};
extern const std::array<OpenStepEntry, kOpenStepCount> kOpenSteps;

const char* OpenStepName(OpenStep step);
std::optional<OpenStep> OpenStepNamed(std::string_view name);

// What every step is given.
struct OpenContext {
    std::string path;  // the document being opened
    bool checkDisplay = false;
    VazaziFile& document;  // the program's open record file
    // A step that refuses without telling the user itself says why here, for the caller that
    // asked for the document to tell.
    std::string untold;
};

// True to go on; false refuses the document.
using OpenStepAction = std::function<bool(OpenContext& context)>;

class DocumentOpenSequence final : public CheckedDocumentOpen {
public:
    // The record file is the program's open document, the store's parts its reader's (the open
    // dialog's memory, the document path a refused document clears), the shell's parts those whose
    // main window owns the open dialog; all outlive the sequence.
    DocumentOpenSequence(VazaziFile& document, StoreParts& store, const ShellParts& shell)
        : document_(document), store_(store), shell_(shell) {}
    DocumentOpenSequence(const DocumentOpenSequence&) = delete;
    DocumentOpenSequence& operator=(const DocumentOpenSequence&) = delete;

    // An empty action empties the slot.
    void SetStep(OpenStep step, OpenStepAction action);
    // False for a name no step has.
    bool SetStep(std::string_view name, OpenStepAction action);
    // The action in the slot (empty when none), for a part that wraps another's action.
    const OpenStepAction& Step(OpenStep step) const;

    // Null path: asks with the open dialog for documents and packages (cancelled: 0). Runs the
    // steps in order; 1 when every one went on.
    int OpenDocumentChecked(const char* path, bool checkDisplay) override;
    std::string UntoldRefusal() const override { return untold_; }

    VazaziFile& document() const { return document_; }

private:
    VazaziFile& document_;
    StoreParts& store_;
    const ShellParts& shell_;
    std::array<OpenStepAction, kOpenStepCount> actions_;
    std::string untold_;
};

// 1 when the path opens as a record file; it is closed again at once.
int ProbeDocumentFile(const char* path);

// The reason a person reads for what the record file found wrong (empty for no fault).
std::string RecordFileFaultText(RecordFileFault fault);

// The error box of a document that did not open: its path and the reason.
// Both boxes speak the language of the reader's 'store'.
void TellDocumentNotOpened(StoreParts& store, HWND owner, const std::string& path, const std::string& reason);

// The error box of a page of the open document whose record cannot be read.
void TellPageNotReadable(StoreParts& store, HWND owner);

}  // namespace lect32

#endif
