#include "navigate/first_document.h"

#include <array>
#include <vector>

#include "navigate/document_group.h"
#include "navigate/member_documents.h"
#include "navigate/navigation_kernel.h"
#include "navigate/program_objects.h"
#include "shell/command_line.h"
#include "navigate/navigate_parts.h"
#include "shell/document_open.h"
#include "shell/recent_documents.h"
#include "shell/shell_parts.h"
#include "store/system/file_dialog.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: opening documents");
// Why a document named by a word the code page cannot hold is not looked for.
constexpr char kUnheldNameText[] =
    "Jeho n\xE1zev z p\xF8\xEDkazov\xE9ho \xF8\xE1" "dku obsahuje znak, kter\xFD nelze zapsat v k\xF3" "dov\xE1n\xED "
    "Windows-1250 (v n\xE1zvu je vyzna\xE8" "en v ostr\xFD" "ch z\xE1vork\xE1" "ch). P\xF8" "ejmenujte soubor nebo slo\x9Eku.";

// A reader's parts until its wiring sets the document group and the recent list: only its open
// document is known.
class ProgramParts final : public OpenCommandParts {
public:
    explicit ProgramParts(ProgramObjects& program) : program_(program) {}
    std::string DocumentPath() const override {
        if (!program_.openDocument.IsOpen()) return {};
        std::array<char, MAX_PATH> path{};
        GetMainDocumentPath(program_.linkedDocuments, path.data());
        return path.data();
    }

private:
    ProgramObjects& program_;
};

// Runs 'open' with the open parts the reader's wiring set, else those that know its document only.
template <typename Open>
auto WithOpenParts(NavigateParts& reader, Open open) {
    if (reader.openCommandParts) return open(*reader.openCommandParts);
    ProgramParts known(reader.program);
    return open(known);
}

// The group first: a package opens through it (one that does not open is told there and leaves
// the group and the document shown as they were); any other path starts a new navigation.
int OpenPath(const std::string& path, bool checkDisplay, int32_t startPage, NavigationStart& navigation,
             OpenCommandParts& parts) {
    if (!parts.OfferGroupSave()) return refuse(0, "the document group was kept: " + path);
    if (parts.OpenPackage(path)) return 1;
    if (IsPackagePath(path)) return refuse(0, "the package did not open: " + path);
    parts.EmptyGroup();
    return navigation.OpenDocument(path.c_str(), checkDisplay, startPage);
}

// The document open now goes to the head of the recent documents, its package when it has one.
void RememberCurrent(OpenCommandParts& parts) {
    std::string current = parts.PackagePath();
    if (current.empty()) current = parts.DocumentPath();
    if (!current.empty()) parts.RememberRecent(current);
}

void OpenChosen(const std::string& path, NavigationStart& navigation, OpenCommandParts& parts) {
    RememberCurrent(parts);
    OpenPath(path, true, kNoStartPage, navigation, parts);
    parts.UpdateCommandStates();
}

}  // namespace

int OpenFirstDocument(const char* commandLine, NavigationStart& navigation, OpenCommandParts& parts, StoreParts& store,
                      ShellParts& shell) {
    if (!shell.unheldArgument.empty()) {
        TellDocumentNotOpened(store, shell.mainWindow, shell.unheldArgument, kUnheldNameText);
        return refuse(0, "a word of the command line does not fit the code page: " + shell.unheldArgument);
    }
    bool fromAutorun = false;
    const DocumentRequest request = CommandLineDocument(commandLine, &fromAutorun);
    if (request.exitOnBack) shell.exitOnBack = true;
    if (request.status == PathStatus::TooLong) {
        ShowPathTooLong(store, shell.mainWindow, fromAutorun ? std::string("autorun.inf") : std::string(commandLine));
        return 0;
    }
    if (request.status != PathStatus::Named) return 0;
    return OpenPath(request.path, !fromAutorun, fromAutorun ? kNoStartPage : request.startPage, navigation, parts);
}

void OpenDocumentFromDialog(NavigationStart& navigation, OpenCommandParts& parts, FileDialogMemory& dialogs,
                            const ShellParts& shell) {
    std::array<char, kFileDialogPathSize> path{};
    if (!RunFileDialog(dialogs, kOpenDocumentOrPackage, path.data(), path.size(), nullptr, nullptr, shell.mainWindow))
        return;
    OpenChosen(path.data(), navigation, parts);
}

void OpenRecentDocument(UINT command, NavigationStart& navigation, OpenCommandParts& parts, StoreParts& store,
                        const ShellParts& shell) {
    if (command < kFirstRecentCommand || command >= kFirstRecentCommand + kMaxRecentDocuments) return;
    const std::vector<std::string> recent = ReadRecentDocuments();
    const size_t n = command - kFirstRecentCommand;
    if (n >= recent.size()) return refuse.log("no recent document " + std::to_string(n));
    if (recent[n].size() > kDocumentPathLimit) {
        refuse.log("recent document " + std::to_string(n) + " has a path too long to open");
        return ShowPathTooLong(store, shell.mainWindow, recent[n]);
    }
    if (!ProbeDocumentFile(recent[n].c_str())) return refuse.log("recent document " + recent[n] + " does not open");
    OpenChosen(recent[n], navigation, parts);
}

int OpenFirstDocument(const char* commandLine, NavigateParts& reader) {
    return WithOpenParts(reader, [&](OpenCommandParts& parts) {
        return OpenFirstDocument(commandLine, reader.navigation, parts, reader.store, reader.shell);
    });
}

void OpenDocumentFromDialog(NavigateParts& reader) {
    WithOpenParts(reader, [&](OpenCommandParts& parts) {
        OpenDocumentFromDialog(reader.navigation, parts, reader.store.fileDialog, reader.shell);
    });
}

void OpenRecentDocument(UINT command, NavigateParts& reader) {
    WithOpenParts(reader, [&](OpenCommandParts& parts) { OpenRecentDocument(command, reader.navigation, parts, reader.store, reader.shell);
    });
}

}  // namespace lect32
