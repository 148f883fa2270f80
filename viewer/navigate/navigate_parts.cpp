#include "navigate/navigate_parts.h"

#include "navigate/tree_pane.h"
#include "shell/main_caption.h"
#include "shell/shell_open_steps.h"

namespace lect32 {

NavigateParts::NavigateParts() {
    InstallShellOpenSteps(documentOpener, program.propertiesRecord, program.properties);
    InstallNavigateOpenSteps(documentOpener, program.linkedDocuments, program.searchAreaUnion);
    InstallContentsTreeStep(documentOpener, contentsTree,
                            [this] { ShowLoadedTree(program.linkedDocuments, contentsTree, treeAppearance, treeWindow); });
    navigation.SetContentsTree(&contentsTree);
    SetCaptionDocument(&caption);
}

}  // namespace lect32
