/*
 * Installs the reader's actions into the slots of a DocumentOpenSequence. Each action takes the
 * open's OpenContext (its path, its VazaziFile and the text of an untold fault) and returns
 * whether the open may go on. Checks such as open, version, display, integrity and password can
 * stop the open; the loading and window steps are wrapped by Always and never stop it. Loaders
 * empty each table the document lacks, so nothing of the previous document survives. The lambdas
 * capture the reader's parts by reference, so those parts must outlive the sequence's use of the
 * installed steps.
 */
#include "shell/shell_open_steps.h"

#include "page/view/cursor_set.h"
#include "page/model/document_properties.h"
#include "page/window/page_window.h"
#include "page/view/popup_stack.h"
#include "page/model/properties_record.h"
#include "shell/chrome_page_window.h"
#include "shell/display_requirements.h"
#include "shell/document_view_settings.h"
#include "shell/interface_language.h"
#include "shell/apply_view_settings.h"
#include "shell/main_caption.h"
#include "shell/main_chrome.h"
#include "shell/message_texts.h"
#include "shell/view_password.h"
#include "shell/view_settings.h"
#include "store/records/document_file_tables.h"
#include "store/system/document_paths.h"
#include "store/records/document_tables.h"
#include "store/records/vazazi_file.h"
#include "store/system/store_parts.h"
#include "shell/shell_parts.h"
#include "text/colour_table.h"
#include "text/embedded_fonts.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/style_sheet.h"
#include "winplat/cp1250.h"
#include "winplat/dialogs.h"
#include "text/text_parts.h"

namespace lect32 {
namespace {

// Documents with a format version above 4 are refused with an error box.
constexpr uint16_t kNewestFormatVersion = 4;
// The password scope value under which the password is asked when the document opens.
constexpr uint8_t kAskOnOpening = 1;
constexpr int kPictureNames = 1;
constexpr int16_t kLanguageRecord = 0;

// Compares the paths byte by byte after cp1250 lower-casing, so "C:\A.VAZ" equals "c:\a.vaz", and
// paths of different lengths never match.
bool SamePath(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (winplat::cp1250::toLower(static_cast<uint8_t>(a[i])) != winplat::cp1250::toLower(static_cast<uint8_t>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Every step of the table that goes on whatever happens.
template <class Work>
OpenStepAction Always(Work work) {
    return [work](OpenContext& context) {
        work(context);
        return true;
    };
}

bool OpenRecordFile(StoreParts& store, OpenContext& context) {
    // The false opens the file read-only. On failure, 'untold' carries the file's fault text and
    // the store's path stays as it was.
    if (!context.document.Open(context.path.c_str(), false)) {
        context.untold = RecordFileFaultText(context.document.fault());
        return false;
    }
    // The store's document path changes only once the file has opened.
    store.documentPath = context.path;
    return true;
}

bool FormatVersionKnown(StoreParts& store, const ShellParts& shell, OpenContext& context) {
    if (context.document.formatVersion() <= kNewestFormatVersion) return true;
    // This step reports the problem itself, in a box, rather than through 'untold'.
    ShowTextBox(store, shell.mainWindow, LocalizedText(store, kNewerVersionText), kErrorCaptionText, MB_OK | MB_ICONERROR);
    return false;
}

bool IntegrityKept(OpenContext& context) {
    // A non-zero result from CheckIntegrity is a damaged file; its fault text goes into 'untold'.
    if (context.document.CheckIntegrity() == 0) return true;
    context.untold = RecordFileFaultText(context.document.fault());
    return false;
}

bool DisplaySuffices(StoreParts& store, const ShellParts& shell, OpenContext& context) {
    if (!context.checkDisplay) return true;
    ViewSettings settings;
    ReadDocumentViewSettings(context.document, settings);
    // The open goes on only when the display check answers exactly 1.
    return CheckDisplayRequirements(store, shell.mainWindow, settings) == 1;
}

void CloseShownPage(const ShellParts& shell) {
    // Popups show pages of the document going too.
    if (PopupStack* popups = shell.popups) popups->CloseAll(nullptr);
    if (PageWindow* page = ChromePageWindow(shell.chrome)) page->ClosePage();
}

// The folders the entries refer to are cleared as well, so no entry of the old list remains.
void EmptyList(FileNameTable& list) {
    list.Clear();
    list.folders().Clear();
}

void EmptyFileTables(StoreParts& store, DocumentFileTables& fileTables) {
    EmptyList(store.documentFileNames);
    EmptyList(store.soundFileNames);
    EmptyList(store.videoFileNames);
    fileTables.Free();
}

// A table the document lacks (or holds damaged) is emptied: the previous document's entries
// would name its files.
void LoadList(FileNameTable& list, int kind, VazaziFile& document) {
    // Anything other than 1 from the load counts as failure.
    if (list.LoadFromDocument(kind, nullptr, &document) != 1) EmptyList(list);
}

void LoadFileNameTables(StoreParts& store, VazaziFile& document) {
    // Pictures use kind 1; sound and video use their own list kinds.
    LoadList(store.documentFileNames, kPictureNames, document);
    LoadList(store.soundFileNames, kSoundList, document);
    LoadList(store.videoFileNames, kVideoList, document);
}

// The previous document's styles, colours and fonts must not stand in for a missing record.
void LoadStyleSheet(StyleSheet& styleSheet, VazaziFile& document) {
    if (!styleSheet.Load(document)) styleSheet.Reset();
}

void LoadColourTable(ColourTable& colours, VazaziFile& document) {
    if (!colours.Load(document)) colours.Clear();
}

void LoadFontTable(DocumentFonts& fonts, VazaziFile& document) {
    // If the load fails, both the main and the marker fonts are emptied, so neither keeps the old
    // document's faces.
    if (fonts.Load(document, PlatformFaceProbe())) return;
    fonts.main.Clear();
    fonts.markers.Clear();
}

// The document's own settings replace the current ones and are applied to the windows. A
// document without them keeps the chrome in force, but not the window title and the cursor ids
// of the document before: those name that document and its files.
void ReadViewSettingsRecord(ShellParts& shell, VazaziFile& document) {
    ViewSettings settings;
    // With settings present they are applied and the function returns here. The clearing below
    // runs only for a document without them.
    if (ReadDocumentViewSettings(document, settings)) return SetViewSettings(shell, settings, false);
    shell.viewSettings.title[0] = '\0';
    for (uint16_t& id : shell.viewSettings.cursorIds) id = ViewSettings::kNoId;
}

void LoadCursors(const ShellParts& shell) {
    const ViewSettings& settings = shell.viewSettings;
    // The first three view-setting cursor ids, narrowed to 16-bit signed values. Nothing is loaded
    // when the reader has no cursor set.
    if (CursorSet* cursors = shell.cursors)
        cursors->LoadDocumentCursors(static_cast<int16_t>(settings.cursorIds[0]),
                                     static_cast<int16_t>(settings.cursorIds[1]),
                                     static_cast<int16_t>(settings.cursorIds[2]));
}

void RepaintPanes(const MainChrome& chrome) {
    for (const HWND pane : {chrome.textIndexPane, chrome.relationPane}) {
        if (pane) InvalidateRect(pane, nullptr, TRUE);
    }
}

void ShowCaption(const ShellParts& shell) {
    const ViewSettings& settings = shell.viewSettings;
    // A title from the view settings wins, but only when a main window exists to show it.
    // Otherwise SetMainCaption names the window.
    if (settings.title[0] && shell.mainWindow) {
        SendMessageA(shell.mainWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(settings.title));
        ShowDocumentInChapterBar(shell.chrome, shell.captionDocument);
    } else {
        SetMainCaption(shell, 0, nullptr);
    }
}

void InstallRecordFileSteps(DocumentOpenSequence& sequence, StoreParts& store, TextParts& text, const ShellParts& shell) {
    // Fonts installed for the previous document are removed before the new file is touched.
    sequence.SetStep(OpenStep::RemoveEmbeddedFonts, Always([&text](OpenContext&) { text.embeddedFonts.Remove(); }));
    sequence.SetStep(OpenStep::OpenRecordFile, [&store](OpenContext& context) { return OpenRecordFile(store, context); });
    sequence.SetStep(OpenStep::FormatVersion,
                     [&store, &shell](OpenContext& context) { return FormatVersionKnown(store, shell, context); });
    sequence.SetStep(OpenStep::Display,
                     [&store, &shell](OpenContext& context) { return DisplaySuffices(store, shell, context); });
    // Stored directly, since it already has the step signature and needs no captured parts.
    sequence.SetStep(OpenStep::Integrity, IntegrityKept);
    sequence.SetStep(OpenStep::ClosePage, Always([&shell](OpenContext&) { CloseShownPage(shell); }));
}

void InstallTableSteps(DocumentOpenSequence& sequence, StoreParts& store, TextParts& text,
                       DocumentFileTables& fileTables) {
    sequence.SetStep(OpenStep::EmptyTables,
                     Always([&store, &fileTables](OpenContext&) { EmptyFileTables(store, fileTables); }));
    sequence.SetStep(OpenStep::StyleSheet,
                     Always([&text](OpenContext& context) { LoadStyleSheet(text.styleSheet, context.document); }));
    sequence.SetStep(OpenStep::ColourTable,
                     Always([&text](OpenContext& context) { LoadColourTable(text.colours, context.document); }));
    sequence.SetStep(OpenStep::FontTable,
                     Always([&text](OpenContext& context) { LoadFontTable(text.documentFonts, context.document); }));
    // Cached fonts were made from the previous font table, so they are dropped once the new table
    // is loaded.
    sequence.SetStep(OpenStep::FontCaches, Always([&text](OpenContext&) {
                         text.textFonts.Clear();
                         text.markerFonts.Clear();
                     }));
    sequence.SetStep(OpenStep::FileNameTables,
                     Always([&store](OpenContext& context) { LoadFileNameTables(store, context.document); }));
    // Fonts are written out and installed from the document at the open's path, with the text
    // layer's progress shown.
    sequence.SetStep(OpenStep::EmbeddedFonts, Always([&store, &text](OpenContext& context) {
                         text.embeddedFonts.Install(store, context.path.c_str(), text.progress);
                     }));
    sequence.SetStep(OpenStep::FileTables, Always([&fileTables](OpenContext& context) { fileTables.Load(context.document); }));
}

void InstallWindowSteps(DocumentOpenSequence& sequence, StoreParts& store, ShellParts& shell) {
    MainChrome& chrome = shell.chrome;
    sequence.SetStep(OpenStep::Record12,
                     Always([&shell](OpenContext& context) { ReadViewSettingsRecord(shell, context.document); }));
    sequence.SetStep(OpenStep::Language,
                     Always([&store, &shell](OpenContext&) { LoadInterfaceLanguage(store, shell, kLanguageRecord); }));
    sequence.SetStep(OpenStep::Cursors, Always([&shell](OpenContext&) { LoadCursors(shell); }));
    sequence.SetStep(OpenStep::Panes, Always([&chrome](OpenContext&) { RepaintPanes(chrome); }));
    sequence.SetStep(OpenStep::Caption, Always([&shell](OpenContext&) { ShowCaption(shell); }));
}

}  // namespace

void InstallShellOpenSteps(DocumentOpenSequence& sequence, PropertiesRecord& record,
                           const DocumentProperties& properties, StoreParts& store, TextParts& text,
                           DocumentFileTables& fileTables, ShellParts& shell) {
    InstallRecordFileSteps(sequence, store, text, shell);
    // Loads the properties that the password step then reads.
    sequence.SetStep(OpenStep::Properties, Always([&record](OpenContext&) { record.Read(); }));
    sequence.SetStep(OpenStep::Password, [&properties, &store, &shell](OpenContext& context) {
        const HWND owner = shell.mainWindow;
        // The question captures the owner window by value and the store by reference, and returns
        // what AskViewPassword answers.
        const PasswordQuestion ask = [&store, owner](const char* password) { return AskViewPassword(store, owner, password); };
        return PasswordAllowsOpen(properties, context.path, shell.documentReopened, ask);
    });
    InstallTableSteps(sequence, store, text, fileTables);
    InstallWindowSteps(sequence, store, shell);
}

bool PasswordAllowsOpen(const DocumentProperties& properties, const std::string& path, const std::string& reopened,
                        const PasswordQuestion& ask) {
    // For example, a document with a password but a scope other than 1 opens without asking.
    if (!properties.HasPassword || properties.PasswordScope != kAskOnOpening) return true;
    // A document being reopened is named in 'reopened'. It skips the question only when its path
    // matches without regard to case.
    if (!reopened.empty() && SamePath(reopened, path)) return true;
    // Only an answer of exactly 1 lets the open continue.
    return ask(properties.Password) == 1;
}

// reopened_ is bound first, so previous_ can take the old name from it before the new path
// replaces it.
ReopenWithoutPassword::ReopenWithoutPassword(std::string& reopened, std::string path)
    : reopened_(reopened), previous_(std::move(reopened)) {
    reopened_ = std::move(path);
}

// Restores the name that was in force before, so nested guards unwind in reverse order.
ReopenWithoutPassword::~ReopenWithoutPassword() { reopened_ = std::move(previous_); }

}  // namespace lect32
