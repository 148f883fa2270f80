/*
 * Opens a document as a fixed list of named steps, each of which a part of the reader may fill
 * with an action. OpenDocumentChecked takes the given path, or asks for one with the open dialog,
 * and runs the actions in kOpenSteps order over one shared OpenContext. The first action that
 * returns false stops the run: the step is logged, the context's untold text is kept, the document
 * is closed and the store's document path is cleared. The file also holds the fixed error texts
 * for a document or page that cannot be read, and a bare probe of whether a file opens as a record
 * file.
 */
#include "shell/document_open.h"

#include <array>

#include "shell/shell_parts.h"
#include "shell/message_texts.h"
#include "store/system/document_paths.h"
#include "store/system/file_dialog.h"
#include "store/records/vazazi_file.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: document open");

// Actions are stored by enum value, so the slot order follows the enum while the running order
// follows kOpenSteps.
size_t SlotOf(OpenStep step) { return static_cast<size_t>(step); }

// The path the open dialog for documents and packages gives; empty when it is cancelled.
std::string AskForPath(FileDialogMemory& dialogs, HWND owner) {
    std::array<char, kFileDialogPathSize> path{};
    // A cancelled dialog gives an empty path, which OpenDocumentChecked takes as nothing to open.
    if (!RunFileDialog(dialogs, kOpenDocumentOrPackage, path.data(), path.size(), nullptr, nullptr, owner)) return {};
    return path.data();
}

}  // namespace

// The running order. Each part of the reader reads what it needs of the new document only after
// the parts it depends on: the properties (with the password) before any table, the style sheet,
// colours and fonts before anything that lays text out, the view settings before the cursors and
// the caption that they name.
const std::array<OpenStepEntry, kOpenStepCount> kOpenSteps = {{
    {OpenStep::RemoveEmbeddedFonts, "remove embedded fonts"},
    {OpenStep::OpenRecordFile, "open record file"},
    {OpenStep::FormatVersion, "format version"},
    {OpenStep::Display, "display"},
    {OpenStep::Integrity, "integrity"},
    {OpenStep::ClosePage, "close page"},
    {OpenStep::SearchAreas, "search areas"},
    {OpenStep::LinkedDocuments, "linked documents"},
    {OpenStep::KeywordIndex, "keyword index"},
    {OpenStep::VectorPictures, "vector pictures"},
    {OpenStep::Properties, "properties"},
    {OpenStep::Password, "password"},
    {OpenStep::EmptyTables, "empty tables"},
    {OpenStep::StyleSheet, "style sheet"},
    {OpenStep::ColourTable, "colour table"},
    {OpenStep::FontTable, "font table"},
    {OpenStep::FontCaches, "font caches"},
    {OpenStep::SearchAreasRead, "search areas read"},
    {OpenStep::FileNameTables, "file-name tables"},
    {OpenStep::EmbeddedFonts, "embedded fonts"},
    {OpenStep::FileTables, "file tables"},
    {OpenStep::Record12, "record 12"},
    {OpenStep::ContentsTree, "contents tree"},
    {OpenStep::Language, "language"},
    {OpenStep::Cursors, "cursors"},
    {OpenStep::Panes, "panes"},
    {OpenStep::Caption, "caption"},
}};

// A step missing from the table gets an empty name.
const char* OpenStepName(OpenStep step) {
    for (const OpenStepEntry& entry : kOpenSteps) {
        if (entry.step == step) return entry.name;
    }
    return "";
}

// Names must match exactly, letter case included.
std::optional<OpenStep> OpenStepNamed(std::string_view name) {
    for (const OpenStepEntry& entry : kOpenSteps) {
        if (name == entry.name) return entry.step;
    }
    return std::nullopt;
}

void DocumentOpenSequence::SetStep(OpenStep step, OpenStepAction action) {
    // A step beyond the slots is ignored; an empty action clears the step, and the run then passes
    // over it.
    if (SlotOf(step) < actions_.size()) actions_[SlotOf(step)] = std::move(action);
}

bool DocumentOpenSequence::SetStep(std::string_view name, OpenStepAction action) {
    const std::optional<OpenStep> step = OpenStepNamed(name);
    // An unknown name is reported and leaves every step as it was.
    if (!step) return refuse(false, "no open step is named " + std::string(name));
    SetStep(*step, std::move(action));
    return true;
}

const OpenStepAction& DocumentOpenSequence::Step(OpenStep step) const { return actions_[SlotOf(step)]; }

int DocumentOpenSequence::OpenDocumentChecked(const char* path, bool checkDisplay) {
    // Cleared first, so after a success untold_ is empty and after a failure it holds only that
    // run's text.
    untold_.clear();
    // Only a null path opens the dialog; an empty string given as the path returns 0 at once, with
    // no box.
    OpenContext context{path ? std::string(path) : AskForPath(store_.fileDialog, shell_.mainWindow), checkDisplay, document_, {}};
    if (context.path.empty()) return 0;
    for (const OpenStepEntry& entry : kOpenSteps) {
        const OpenStepAction& action = actions_[SlotOf(entry.step)];
        // Steps without an action are passed over, so an unfilled step never stops the open.
        if (!action || action(context)) continue;
        refuse.log(std::string("step '") + entry.name + "' refused " + context.path);
        untold_ = context.untold;
        // Later steps do not run; closing and clearing the path leave no half-opened document
        // behind.
        document_.Close();
        store_.documentPath.clear();
        return 0;
    }
    return 1;
}

int ProbeDocumentFile(const char* path) {
    VazaziFile probe;
    // 1 when the file opens as a record file, else 0; the probe is closed with the call's scope.
    return probe.Open(path, false) ? 1 : 0;
}

std::string RecordFileFaultText(RecordFileFault fault) {
    switch (fault) {
        // Each fault has its own text and None has none; a value outside the enum gets the general
        // text after the switch.
        case RecordFileFault::None: return {};
        case RecordFileFault::Missing: return "Soubor neexistuje.";
        case RecordFileFault::Unreadable: return "Soubor nelze \xE8\xEDst.";
        case RecordFileFault::Empty: return "Soubor je pr\xE1zdn\xFD.";
        case RecordFileFault::NotRecordFile: return "Soubor nen\xED dokumentem Tarvo Lecternu.";
        case RecordFileFault::DamagedTables: return "Soubor je po\x9Akozen\xFD: jeho tabulky z\xE1znam\xF9 si odporuj\xED.";
        case RecordFileFault::Cut: return "Soubor je po\x9Akozen\xFD: je krat\x9A\xED, ne\x9E uv\xE1" "d\xED jeho tabulky z\xE1znam\xF9.";
    }
    return "Soubor je po\x9Akozen\xFD.";
}

void TellDocumentNotOpened(StoreParts& store, HWND owner, const std::string& path, const std::string& reason) {
    // The path fills the first place and the reason the second, after a blank line.
    constexpr char kPattern[] = "Dokument %s nelze otev\xF8\xEDt.\n\n%s";
    ShowTextBox(store, owner, FillTextPlaces(kPattern, {path, reason}), kErrorCaptionText, MB_OK | MB_ICONERROR);
}

void TellPageNotReadable(StoreParts& store, HWND owner) {
    constexpr char kText[] = "Str\xE1nku nelze p\xF8\xE8\xEDst: jej\xED z\xE1znam v dokumentu je po\x9Akozen\xFD.";
    ShowTextBox(store, owner, kText, kErrorCaptionText, MB_OK | MB_ICONERROR);
}

}  // namespace lect32
