#include "navigate/document_open_steps.h"

#include <array>

#include "navigate/contents_tree.h"
#include "navigate/linked_document_set.h"
#include "navigate/member_documents.h"
#include "navigate/search_area_union.h"
#include "navigate/program_objects.h"
#include "shell/chapter_bar.h"
#include "shell/main_chrome.h"
#include "shell/main_caption.h"
#include "shell/shell_open_steps.h"
#include "shell/shell_parts.h"
#include "store/records/vazazi_file.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: document open");

}  // namespace

void InstallNavigateOpenSteps(DocumentOpenSequence& sequence, LinkedDocumentSet& set, SearchAreaUnion& areas) {
    sequence.SetStep(OpenStep::LinkedDocuments, [&set, &areas](OpenContext&) {
        set.Clear();
        areas.Clear();
        // The document stays open with the members read so far: what it links is extra.
        if (!set.LoadLinks(nullptr, 0, 0)) refuse.log("the linked documents could not all be read");
        return true;
    });
}

void InstallContentsTreeStep(DocumentOpenSequence& sequence, ContentsTree& tree, const ShellParts& shell,
                             std::function<void()> loaded) {
    tree.SetPathSink([&shell](const std::vector<std::string>& texts) {
        const HWND bar = shell.chrome.chapterBar;
        if (!bar) return;
        // No item: the bar names the document again.
        if (texts.empty()) return ShowDocumentInChapterBar(shell.chrome, shell.captionDocument);
        SetChapterPath(bar, texts);
    });
    sequence.SetStep(OpenStep::ContentsTree, [&tree, loaded = std::move(loaded)](OpenContext&) {
        tree.Clear();
        // A document without a tree, or with a damaged one, opens with the tree empty or cut.
        tree.LoadFromDocument(nullptr, 0, -1, true);
        if (loaded) loaded();
        return true;
    });
}

bool LinkedSetCaption::IsOpen() const { return set_.openDocument().IsOpen(); }

std::string LinkedSetCaption::FirstMemberPath() const {
    std::array<char, MAX_PATH> path{};
    GetMainDocumentPath(set_, path.data());
    return path.data();
}

std::string LinkedSetCaption::Title() const {
    std::array<char, 256> title{};
    set_.openDocument().GetTitle(title.data());
    return title.data();
}

}  // namespace lect32
