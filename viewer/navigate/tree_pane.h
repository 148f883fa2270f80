// The contents tree's window as the reader wires it: the "Tree" pane of the side dock is the tree
// window, and every document opened brings its tree's appearance and shows its tree there.
#ifndef LECT32_NAVIGATE_TREE_PANE_H
#define LECT32_NAVIGATE_TREE_PANE_H

#include "winplat/user.h"

namespace lect32 {

struct ViewSettings;

class ContentsTree;
class LinkedDocumentSet;
class TreeAppearance;
class TreeWindow;
struct NavigateParts;
struct ReaderServices;
class FontFaceList;
struct TextParts;

// The window procedures of the tree and its tip, the pane 'services' make as the tree window, and
// the window's questions answered by the reader's 'parts'.
void WireTreePane(NavigateParts& parts, ReaderServices& services);

// After a document's tree was loaded: its appearance (record type 12, else the block of its tree
// record, else the reader's 'current' view settings), the fonts for the screen and the text zoom
// in the document's faces, and the view reset.
void ShowLoadedTree(LinkedDocumentSet& set, ContentsTree& tree, TreeAppearance& appearance, TreeWindow& window,
                    const TextParts& text, const ViewSettings& current);

}  // namespace lect32

#endif
