/*
 * Builds the document group's host from the reader's parts: callbacks that open a document through
 * the navigation, ask the save question and run the package save dialog, plus a report callback
 * that turns each GroupTrouble into a message box over the main window. ProgramGroup's commands
 * check their input and refuse with a log line when it is missing. Otherwise they hand the work to
 * the group, and a group result of 1 counts as success.
 */
#include "navigate/program_group.h"

#include <array>
#include <functional>

#include "shell/command_line.h"
#include "shell/document_open.h"
#include "shell/document_opening.h"
#include "shell/shell_parts.h"
#include "shell/message_texts.h"
#include "store/system/document_paths.h"
#include "store/system/file_dialog.h"
#include "store/system/store_parts.h"
#include "winplat/dialogs.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: document group");
constexpr int kSaveChangesText = 50;  // 3350
constexpr int kWarningCaption = 6;    // 3306
constexpr int kErrorCaption = 3;      // 3303
constexpr int kNotesFailedText = 17;  // 3317, the failed write of the reader's own files

// At most this many documents are named in one box; the rest are counted.
constexpr size_t kNamedDocuments = 10;

// Each path goes on a line of its own after a newline. Past ten paths only a count follows, on one
// last line, so 13 paths give ten names and then a line ending in 3.
std::string ListOf(const std::vector<std::string>& paths) {
    std::string list;
    for (size_t i = 0; i < paths.size() && i < kNamedDocuments; ++i) list += "\n" + paths[i];
    if (paths.size() > kNamedDocuments) list += "\na dal\x9A\xED: " + std::to_string(paths.size() - kNamedDocuments);
    return list;
}

// Why a package does not open, said as the reason of "Dokument ... nelze otevřít.".
std::string PackageRefusalText(GroupTrouble trouble, const PackageOpenReport& open) {
    // NotSaved and DocumentsMissing get no reason here, since Report shows its own boxes for them.
    switch (trouble) {
        case GroupTrouble::PackageUnreadable:
            // A file that is not a record file at all gets a text of its own; any other fault of
            // the record file is worded by RecordFileFaultText.
            if (open.fault == RecordFileFault::NotRecordFile) return "Soubor nen\xED bal\xED\xE8kem dokument\xF9 Tarvo Lecternu.";
            return RecordFileFaultText(open.fault);
        case GroupTrouble::NoDocumentList: return "Soubor neobsahuje seznam dokument\xF9.";
        case GroupTrouble::DocumentListDamaged: return "Seznam dokument\xF9 v souboru je po\x9Akozen\xFD.";
        case GroupTrouble::NoDocumentOpens:
            return "\x8E\xE1" "dn\xFD z dokument\xF9, kter\xE9 bal\xED\xE8" "ek uv\xE1" "d\xED, nebyl nalezen:" + ListOf(open.missing);
        case GroupTrouble::NotSaved:
        case GroupTrouble::DocumentsMissing: break;
    }
    return {};
}

// There are three kinds of box: an error with the localized text for a failed save, a warning that
// names the package and its missing documents, and, for every other trouble, the not-opened
// message with the reason from PackageRefusalText.
void Report(StoreParts& store, const DocumentGroup& group, HWND main, GroupTrouble trouble) {
    const PackageOpenReport& open = group.LastPackageOpen();
    if (trouble == GroupTrouble::NotSaved) {
        ShowTextBox(store, main, LocalizedText(store, kNotesFailedText), kErrorCaption, MB_OK | MB_ICONERROR);
    } else if (trouble == GroupTrouble::DocumentsMissing) {
        constexpr char kPattern[] = "Tyto dokumenty bal\xED\xE8ku %s nebyly nalezeny:\n%s";
        ShowTextBox(store, main, FillTextPlaces(kPattern, {open.package, ListOf(open.missing)}), kWarningCaption,
                    MB_OK | MB_ICONEXCLAMATION);
    } else {
        TellDocumentNotOpened(store, main, open.package, PackageRefusalText(trouble, open));
    }
}

// Every callback holds references to the reader's parts, so those parts must outlive the group
// that keeps the host. askSave hands back the box's button, and choosePackageName changes path
// only when the dialog returns a choice.
DocumentGroupHost HostOver(NavigationStart& navigation, FileDialogMemory& dialogs, StoreParts& store,
                           const ShellParts& shell,
                           std::function<void(GroupTrouble)> report) {
    DocumentGroupHost host;
    host.showDocument = [&navigation](const std::string& path) {
        return navigation.OpenDocument(path.c_str(), false, kNoStartPage) != 0;
    };
    host.askSave = [&store, &shell] {
        return ShowTextBox(store, shell.mainWindow, LocalizedText(store, kSaveChangesText), kWarningCaption,
                           MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    };
    host.choosePackageName = [&dialogs, &shell](std::string& path) {
        std::array<char, kFileDialogPathSize> chosen{};
        if (!RunFileDialog(dialogs, kSaveGroupPackage, chosen.data(), chosen.size(), nullptr, nullptr,
                           shell.mainWindow))
            return false;
        path = chosen.data();
        return true;
    };
    host.report = std::move(report);
    return host;
}

}  // namespace

ProgramGroup::ProgramGroup(NavigationStart& navigation, FileDialogMemory& dialogs, StoreParts& store,
                           const ShellParts& shell)
    : navigation_(navigation),
      dialogs_(dialogs),
      store_(store),
      shell_(shell),
      group_(HostOver(navigation, dialogs, store, shell,
                      [this](GroupTrouble trouble) { Report(store_, group_, shell_.mainWindow, trouble); }),
             relay_) {}

bool ProgramGroup::OfferSave() {
    return group_.QuerySave() != IDCANCEL;
}

bool ProgramGroup::OpenPackage(const std::string& path) {
    // The extension test comes first, so a path of any other kind never reaches the group.
    return IsPackagePath(path) && group_.OpenPackage(path) == 1;
}

bool ProgramGroup::ShowEntry(uint16_t entry) {
    const std::string path = group_.GetDocumentPath(entry);
    if (path.empty()) return refuse(false, "no document at that entry of the group");
    return navigation_.OpenDocument(path.c_str(), false, kNoStartPage) != 0;
}

bool ProgramGroup::RemoveSelected(std::optional<uint16_t> entry) {
    if (!entry) return refuse(false, "no document of the group is selected");
    return group_.RemoveEntry(*entry) == 1;
}

bool ProgramGroup::AddDocumentFromFile(const std::string& current) {
    if (current.empty()) return refuse(false, "a document joins the group only while one is open");
    std::array<char, kFileDialogPathSize> path{};
    if (!RunFileDialog(dialogs_, kOpenDocument, path.data(), path.size(), nullptr, nullptr, shell_.mainWindow))
        return false;
    // The chosen file must be found through the store's document path before the group is asked to
    // add it beside the open document.
    if (!ResolveDocumentFile(path.data(), store_.documentPath.c_str()))
        return refuse(false, std::string("the document is not there: ") + path.data());
    return group_.AddDocument(path.data(), current) == 1;
}

}  // namespace lect32
