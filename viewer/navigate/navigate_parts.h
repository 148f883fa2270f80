// What the navigation layer keeps for one reader: the program's objects (the open document and
// its linked set), the open sequence over them, the page windows and their pages, the navigation
// kernel with its messages and popups, and the search's query and hits. The reader's context owns
// one (store/parts_in_force.h); each is made over the ones above it, and they end in the reverse
// order.
#ifndef LECT32_NAVIGATE_NAVIGATE_PARTS_H
#define LECT32_NAVIGATE_NAVIGATE_PARTS_H

#include <memory>

#include "navigate/command_targets.h"
#include "navigate/contents_tree.h"
#include "navigate/contents_tree_panes.h"
#include "navigate/document_external_links.h"
#include "navigate/document_open_steps.h"
#include "navigate/first_document.h"
#include "navigate/list_panes.h"
#include "navigate/navigation_command_targets.h"
#include "navigate/navigation_kernel.h"
#include "navigate/navigation_messages.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "navigate/program_group.h"
#include "navigate/program_pages.h"
#include "navigate/reader_search.h"
#include "navigate/stacked_popups.h"
#include "navigate/tree_appearance.h"
#include "navigate/tree_window.h"
#include "page/window/document_pages.h"
#include "page/page_parts.h"
#include "search/full_text_index.h"
#include "search/lemmatizer.h"
#include "search/search_hit_list.h"
#include "search/search_parts.h"
#include "search/search_query.h"
#include "shell/main_chrome.h"
#include "shell/document_open.h"
#include "shell/shell_parts.h"
#include "store/system/parts_in_force.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace lect32 {

struct NavigateParts {
    // Made over the parts of the layers below of the same reader, which outlive these.
    NavigateParts(StoreParts& storeParts, TextParts& textParts, SearchParts& searchLayerParts, PageParts& pageParts,
                  ShellParts& shellParts);
    NavigateParts(const NavigateParts&) = delete;
    NavigateParts& operator=(const NavigateParts&) = delete;

    StoreParts& store;
    TextParts& text;
    // The reader's searches compare through its folding table.
    SearchParts& searchParts;
    PageParts& page;
    ShellParts& shell;
    // The windows of this reader's main window, which its commands act on: the shell parts' own.
    MainChrome& chrome;
    // What a test that makes no reader of its own finds while these live; the reader's code is
    // handed its parts and never asks.
    PartsInForce<NavigateParts> inForce{*this};
    // What the wiring hands the commands (null: the defaults that do nothing).
    OpenCommandParts* openCommandParts = nullptr;
    // The open commands' parts the wiring made over this reader (openCommandParts points at them).
    std::unique_ptr<OpenCommandParts> readerOpenParts;
    CommandTargets* commandTargets = nullptr;
    ProgramObjects program{store, text};
    LinkedSetCaption caption{program.linkedDocuments};
    DocumentOpenSequence documentOpener{program.openDocument, store, shell};
    PageWindowList pageWindows;
    PageWindowPages pages{pageWindows, program.linkedDocuments};
    NavigationKernel navigation{documentOpener, program.linkedDocuments, program.properties, program.fileTables, pages,
                                store,          shell};
    // The contents tree of the open document and its linked documents, and what the page window
    // asks of it.
    ContentsTree contentsTree{&program.linkedDocuments};
    ContentsTreePanes treePanes{contentsTree};
    // How the tree looks, and its window (the dock's "Tree" pane once the wiring made it).
    TreeAppearance treeAppearance{&store};
    TreeWindow treeWindow{contentsTree, treeAppearance, store.navigationRequests};
    // The list panes: the page's keywords and related pages, the search results, the group.
    ListPanes listPanes{treeAppearance};
    NavigationMessages navigationMessages{navigation, page.soundPlayer, shell};
    // The program, address and associated-file links the messages hand on.
    DocumentExternalLinks externalLinks{page.soundPlayer,   page.embeddedFiles, store.fileTables, navigation,
                                        program.properties, store.fileDialog,   store, shell};
    StackedPopups stackedPopups{page.popups};
    SearchHitList searchHits;
    SearchQuery searchQuery;
    // The open document's full-text index and the word-forms library, while a search uses them.
    FullTextIndex fullTextIndex;
    Lemmatizer lemmatizer;
    // The pages of the open document for the chrome's page window, and the commands' targets over
    // the navigation, as the wiring makes them.
    DocumentPages documentPages{program.openDocument};
    // The search behind Ctrl+F, F3 and Ctrl+F3, its results and their dialog.
    ReaderSearch search{*this};
    NavigationCommandTargets navigationTargets{*this};
    // The documents opened together (packages).
    ProgramGroup documentGroup{navigation, store.fileDialog, store, shell};
    // Whether a member of the open document's set has a keyword index (found as it opens).
    bool keywordIndex = false;
};

}  // namespace lect32

#endif
