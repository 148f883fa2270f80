#include "navigate/document_open_steps.h"

#include <array>

#include "navigate/linked_document_set.h"
#include "navigate/member_documents.h"
#include "navigate/navigate_parts.h"
#include "navigate/program_objects.h"
#include "shell/shell_open_steps.h"
#include "store/records/vazazi_file.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: document open");

}  // namespace

void InstallNavigateOpenSteps(DocumentOpenSequence& sequence, LinkedDocumentSet& set) {
    sequence.SetStep(OpenStep::LinkedDocuments, [&set](OpenContext&) {
        set.Clear();
        // The document stays open with the members read so far: what it links is extra.
        if (!set.LoadLinks(nullptr, 0, 0)) refuse.log("the linked documents could not all be read");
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

const CaptionDocument& ProgramCaption() { return NavigatePartsInForce().caption; }

DocumentOpenSequence& DocumentOpener() { return NavigatePartsInForce().documentOpener; }

}  // namespace lect32
