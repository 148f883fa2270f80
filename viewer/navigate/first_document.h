// The ways a person opens a document: the command line (or autorun.inf) at start-up, the open
// dialog (command 1002) and the recent documents (commands 1100-1105). Each gives the document
// group (packages, which hold several documents) the first chance, and otherwise starts a new
// navigation on the document.
#ifndef LECT32_NAVIGATE_FIRST_DOCUMENT_H
#define LECT32_NAVIGATE_FIRST_DOCUMENT_H

#include <string>

#include "shell/document_opening.h"
#include "winplat/user.h"

namespace lect32 {

struct ShellParts;
struct StoreParts;

struct FileDialogMemory;
struct NavigateParts;

inline constexpr UINT kOpenDocumentCommand = 1002;

// What opening asks of the parts of the reader around it. Each does nothing (and opens no
// package) until its part joins.
class OpenCommandParts {
public:
    virtual ~OpenCommandParts() = default;
    // The document group: the user may save its changes (false: the user cancelled, and the open
    // stops); a path may name a package, which the group then opens; the group is emptied before
    // a plain document opens.
    virtual bool OfferGroupSave() { return true; }
    virtual bool OpenPackage(const std::string& /*path*/) { return false; }
    virtual void EmptyGroup() {}
    virtual std::string PackagePath() const { return {}; }
    // The open document's path (the linked set's first member); empty when none is open.
    virtual std::string DocumentPath() const { return {}; }
    // Puts the path at the head of the recent documents.
    virtual void RememberRecent(const std::string& /*path*/) {}
    // The menu's and tool bar's command states follow the open document.
    virtual void UpdateCommandStates() {}
};

// The document of the command line, else of autorun.inf: "$E" sets the exit-on-back flag, a page
// number after the path is the start page (from autorun.inf: none). The group is offered its save
// and the path tried as a package; otherwise the group is emptied and 'navigation' opens the
// document, checking the display for a document of the command line. A path too long to hold is
// refused with an error box. 1 when a document or package was opened, 0 when nothing was. 'store'
// and 'shell' are the reader's: the box speaks the store's language, "$E" sets the shell's switch,
// and its main window owns the box.
int OpenFirstDocument(const char* commandLine, NavigationStart& navigation, OpenCommandParts& parts, StoreParts& store,
                      ShellParts& shell);

// Command 1002: the open dialog for documents and packages (cancelled: nothing), starting from
// and leaving its choice in the reader's 'dialogs'; the dialog's owner is the reader's main window.
void OpenDocumentFromDialog(NavigationStart& navigation, OpenCommandParts& parts, FileDialogMemory& dialogs,
                            const ShellParts& shell);

// Commands 1100-1105: recent document n, when it is listed and opens as a record file; a path
// too long is told in a box the reader's main window owns, in the language of its 'store'.
void OpenRecentDocument(UINT command, NavigationStart& navigation, OpenCommandParts& parts, StoreParts& store,
                        const ShellParts& shell);

// The same for a reader's navigation, with the open commands' parts its wiring set
// (NavigateParts::openCommandParts; none: the ones that do nothing but name the open document).
int OpenFirstDocument(const char* commandLine, NavigateParts& reader);
void OpenDocumentFromDialog(NavigateParts& reader);
void OpenRecentDocument(UINT command, NavigateParts& reader);

}  // namespace lect32

#endif
