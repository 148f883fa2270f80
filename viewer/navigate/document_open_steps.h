// The program's checked open of a document with the steps of every part of the reader that takes
// part: the shell's (shell/shell_open_steps.h) and navigation's, which need the linked-document
// set. The search areas, the keyword index, the page model's vector pictures and the contents tree
// put their steps into their slots as they join the program.
#ifndef LECT32_NAVIGATE_DOCUMENT_OPEN_STEPS_H
#define LECT32_NAVIGATE_DOCUMENT_OPEN_STEPS_H

#include <functional>

#include <string>

#include "shell/document_open.h"
#include "shell/main_caption.h"

namespace lect32 {

struct MainChrome;
struct ShellParts;
class ContentsTree;
class LinkedDocumentSet;
class SearchAreaUnion;

// Linked documents: the set and the union of the members' search areas emptied, then the set built
// from the opened document (member 0) and the documents its record type 2 links, and theirs.
void InstallNavigateOpenSteps(DocumentOpenSequence& sequence, LinkedDocumentSet& set, SearchAreaUnion& areas);

// The contents tree: emptied, then loaded from the opened document (member 0) with the trees of
// the linked documents it grafts; its paths go to the chapter bar of 'shell', the reader's own,
// which names its caption document when no item is selected. 'loaded', when given, runs after
// the tree is loaded (the tree window shows it).
void InstallContentsTreeStep(DocumentOpenSequence& sequence, ContentsTree& tree, const ShellParts& shell,
                             std::function<void()> loaded = {});

// The caption's document: the set's record file and its first member.
class LinkedSetCaption final : public CaptionDocument {
public:
    explicit LinkedSetCaption(LinkedDocumentSet& set) : set_(set) {}
    bool IsOpen() const override;
    std::string FirstMemberPath() const override;
    std::string Title() const override;

private:
    LinkedDocumentSet& set_;
};

}  // namespace lect32

#endif
