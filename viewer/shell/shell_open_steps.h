// The steps of the checked open that the record file and the parts of the reader up to the shell
// take: everything but the search areas, the linked documents, the keyword index, the vector
// pictures and the contents tree, which belong to the parts above the shell.
#ifndef LECT32_SHELL_SHELL_OPEN_STEPS_H
#define LECT32_SHELL_SHELL_OPEN_STEPS_H

#include <functional>
#include <string>

#include "shell/document_open.h"

namespace lect32 {

struct MainChrome;
struct ShellParts;
class DocumentFileTables;
class DocumentProperties;
class PropertiesRecord;
struct StoreParts;
struct TextParts;

// Fills the slots:
// - remove embedded fonts; open record file (read-only; the store's document path follows it);
//   format version (above 4: "Dokument byl vytvořen ve vyšší verzi ..." in an error box, refused);
//   display (only when asked: the document's view settings, or the defaults, against the screen);
//   integrity; close page (the chrome's page window);
// - properties (record 3 into the properties through 'record'); password (see PasswordAllowsOpen,
//   asking with AskViewPassword);
// - empty tables (the file-name and embedded-file tables); style sheet; colour table; font table;
//   font caches; file-name tables (kinds 1, 3, 4); embedded fonts; file tables; record 12 (the
//   view settings become the program's, the defaults when the document has none); language;
//   cursors; panes ("TextIndex" and "Relation" repainted); caption (the view settings' window
//   title when it has one, else the document's title).
// 'properties' is the object 'record' reads into; 'store' and 'text' are the reader's parts whose
// file-name tables and whose styles, colours and fonts the steps empty and load; 'fileTables' are
// the reader's tables of the document's files, emptied and loaded by the steps; the page and popups
// closed, the panes repainted, the cursors loaded, the caption and chapter bar named and the
// document reopened are those of 'shell', the reader's own.
void InstallShellOpenSteps(DocumentOpenSequence& sequence, PropertiesRecord& record,
                           const DocumentProperties& properties, StoreParts& store, TextParts& text,
                           DocumentFileTables& fileTables, ShellParts& shell);

// The password step's rule: asks (through 'ask') only when the document has a password and its
// mode asks on opening, unless the document is being reopened ('reopened', the reader's
// ShellParts::documentReopened, names it). True when the open may go on.
using PasswordQuestion = std::function<int(const char* password)>;
bool PasswordAllowsOpen(const DocumentProperties& properties, const std::string& path, const std::string& reopened,
                        const PasswordQuestion& ask);

// While it lives, the document at 'path' opens without its password being asked in the reader
// whose 'reopened' (ShellParts::documentReopened) it sets: a document reopened after another one
// failed to open was asked for its password when it was first opened.
class ReopenWithoutPassword {
public:
    ReopenWithoutPassword(std::string& reopened, std::string path);
    ~ReopenWithoutPassword();
    ReopenWithoutPassword(const ReopenWithoutPassword&) = delete;
    ReopenWithoutPassword& operator=(const ReopenWithoutPassword&) = delete;

private:
    std::string& reopened_;
    std::string previous_;
};

}  // namespace lect32

#endif
