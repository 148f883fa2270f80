/*
 * Builds the navigation layer over the lower layers' parts and wires the open sequence's steps to
 * them.
 */
#include "navigate/navigate_parts.h"

#include "navigate/keyword_index.h"
#include "navigate/tree_pane.h"
#include "shell/main_caption.h"
#include "shell/shell_open_steps.h"
#include "shell/shell_parts.h"

namespace lect32 {

NavigateParts::NavigateParts(StoreParts& storeParts, TextParts& textParts, SearchParts& searchLayerParts,
                             PageParts& pageParts, ShellParts& shellParts)
    : store(storeParts),
      text(textParts),
      searchParts(searchLayerParts),
      page(pageParts),
      shell(shellParts),
      chrome(shellParts.chrome) {
    // Members are initialized before this body runs, so the opener and program objects already
    // exist here.
    InstallShellOpenSteps(documentOpener, program.propertiesRecord, program.properties, store, text,
                          store.fileTables, shell);
    InstallNavigateOpenSteps(documentOpener, program.linkedDocuments, program.searchAreaUnion);
    InstallContentsTreeStep(documentOpener, contentsTree, shell,
                            [this] {
                                ShowLoadedTree(program.linkedDocuments, contentsTree, treeAppearance, treeWindow, text,
                                               shell.viewSettings);
                            });
    documentOpener.SetStep(OpenStep::KeywordIndex, [this](OpenContext&) {
        keywordIndex = DetectKeywordIndex(program.linkedDocuments);
        // The step returns true whatever detection found.
        return true;
    });
    navigation.SetContentsTree(&contentsTree);
    // Other parts now hold addresses of these members and must not use them after these parts end.
    documentPages.popups = &page.popups;
    shell.captionDocument = &caption;
}

}  // namespace lect32
