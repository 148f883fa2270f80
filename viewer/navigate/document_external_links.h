// The open document's program, address and associated-file links, run through the shell's
// external programs: the document's file tables say what to run, the document's folder where
// files are found, its properties which page stands in for a missing program.
#ifndef LECT32_NAVIGATE_DOCUMENT_EXTERNAL_LINKS_H
#define LECT32_NAVIGATE_DOCUMENT_EXTERNAL_LINKS_H

#include <string>

#include "navigate/navigation_messages.h"
#include "shell/external_programs.h"

namespace lect32 {

class DocumentFileTables;
class DocumentProperties;
struct FileDialogMemory;
class NavigationKernel;
class SoundPlayer;
struct EmbeddedFiles;
struct ShellParts;
struct StoreParts;

class DocumentExternalLinks final : public ExternalLinks, public LinkDocument {
public:
    // Sound links play on 'sounds', videos stored in the document are written out of 'files', and
    // the other links are looked up in 'tables'; documents and the page that stands in for a
    // missing program are shown through 'navigation', as the open document's 'properties' say; a
    // link that saves a file asks where with the reader's file 'dialogs'; files are looked for
    // beside the open document of 'store', whose language the boxes speak; the boxes and windows
    // are owned by the main window of 'shell': all the reader's own, which outlive the links.
    DocumentExternalLinks(SoundPlayer& sounds, EmbeddedFiles& files, DocumentFileTables& tables,
                          NavigationKernel& navigation, const DocumentProperties& properties, FileDialogMemory& dialogs,
                          StoreParts& store, const ShellParts& shell)
        : sounds_(sounds),
          files_(files),
          tables_(tables),
          navigation_(navigation),
          properties_(properties),
          dialogs_(dialogs),
          store_(store),
          shell_(shell) {}

    // ExternalLinks: kind 10 program links, 11 sound and 12 video links (the user tool bar's read
    // from member 0's tables), the associated-file table (7011) and addresses (7007, 7012).
    void RunLink(uint16_t kind, bool fromToolBar, uint32_t value) override;
    void OpenAddress(const char* text) override;
    void RunProgramByIndex(uint16_t index) override;
    void OpenAddressByIndex(uint16_t index) override;

    // LinkDocument.
    std::string FindFile(const std::string& path) override;
    bool ShowFallbackPage() override;
    void OpenDocumentAtPage(const std::string& path, int32_t page, bool fresh) override;

private:
    SoundPlayer& sounds_;
    EmbeddedFiles& files_;
    DocumentFileTables& tables_;
    NavigationKernel& navigation_;
    const DocumentProperties& properties_;
    FileDialogMemory& dialogs_;
    StoreParts& store_;
    const ShellParts& shell_;
};

}  // namespace lect32

#endif
