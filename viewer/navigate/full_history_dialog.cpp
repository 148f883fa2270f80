// The history dialog, and the kernel's side of it: the lines it lists and the place chosen.
#include "navigate/full_history_dialog.h"

#include <algorithm>
#include <array>

#include "navigate/keyword_index.h"
#include "navigate/linked_document_set.h"
#include "navigate/navigation_kernel.h"
#include "shell/shell_parts.h"
#include "shell/message_texts.h"
#include "store/system/dialog_setup.h"
#include "store/strings/doc_string_table.h"
#include "store/strings/language_string_tables.h"
#include "store/system/store_parts.h"
#include "store/records/vazazi_file.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: full history");

constexpr int kContentsItemText = 1;  // "Obsah"
// The target of a tree-item record that stands for the contents as a whole rather than one item of
// the tree.
constexpr int16_t kContentsItem = -1;

void FillList(HWND dialog, const std::vector<std::string>& lines) {
    // The lines are added in order, so list index k is the k-th newest place.
    for (const std::string& line : lines) SendDlgItemMessageA(dialog, kFullHistoryList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // The page before the current one is where one goes back to, most likely.
    const WPARAM selected = lines.size() > 1 ? 1 : 0;
    SendDlgItemMessageA(dialog, kFullHistoryList, LB_SETCURSEL, selected, 0);
}

void SetUpDialog(HWND dialog, LPARAM parameter) {
    const auto* question = reinterpret_cast<const FullHistoryQuestion*>(parameter);
    // Without tables the dialog keeps the texts of its resource.
    if (question && question->tables) question->tables->ApplyToDialog(dialog, kFullHistoryDialogTable);
    NormalizeCancelButtonText(dialog);
    CenterWindowOnScreen(dialog);
    if (question && question->lines) FillList(dialog, *question->lines);
    NotifyDialogShown(dialog);
}

// Closes the notification that SetUpDialog opened with NotifyDialogShown, then ends the modal loop
// with 'result'.
void Finish(HWND dialog, INT_PTR result) {
    NotifyDialogClosed(dialog);
    EndDialog(dialog, result);
}

void FinishWithSelection(HWND dialog) {
    const LRESULT selected = SendDlgItemMessageA(dialog, kFullHistoryList, LB_GETCURSEL, 0, 0);
    // The index plus 1, so that 0 stays free for Cancel; no selection (LB_ERR) also ends as 0.
    // Example: the second line selected gives 2.
    Finish(dialog, selected == LB_ERR ? 0 : selected + 1);
}

// The page's name in the string table of a record file, as the other lists show it: a tooltip
// page reached as a page is listed without the mark of its name.
std::string PageName(VazaziFile& document, int16_t page) {
    std::array<char, DocStringTable::kBufferSize> name{};
    DocStringTable names(document);
    // A negative length is clamped to 0, so an unreadable string gives an empty name.
    const int length = names.ReadString(page, name.data());
    return ShownPageTitle(std::string(name.data(), static_cast<size_t>(std::max(length, 0))));
}

}  // namespace

INT_PTR CALLBACK FullHistoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: SetUpDialog(dialog, lParam); return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: FinishWithSelection(dialog); return TRUE;
                case IDCANCEL: Finish(dialog, 0); return TRUE;
                case kFullHistoryList:
                    if (HIWORD(wParam) == LBN_DBLCLK) FinishWithSelection(dialog);
                    return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

int AskFullHistoryLine(LanguageStringTables& tables, HWND owner, const std::vector<std::string>& lines) {
    const FullHistoryQuestion question{&lines, &tables};
    // 'question' lives on the stack for the whole modal call, which is as long as the dialog needs
    // it.
    const INT_PTR answer = DialogBoxParamA(GetModuleHandleA("lect32.exe"), kFullHistoryDialog, owner,
                                           FullHistoryDialogProc, reinterpret_cast<LPARAM>(&question));
    // -1 is how DialogBoxParamA reports that the dialog was not made; any other negative result is
    // treated as a cancel.
    if (answer == -1) return refuse(0, "the history dialog cannot be made");
    return answer < 0 ? 0 : static_cast<int>(answer);
}

std::string NavigationKernel::MemberPath(uint8_t visited, uint8_t member) {
    // Paths recorded for the visited document come first; failing those, member 0 falls back to
    // the visited document's own path and any other member gives an empty path.
    if (visited < memberPaths_.size() && member < memberPaths_[visited].size()) return memberPaths_[visited][member];
    return member == 0 ? VisitedPath(visited) : std::string();
}

std::string NavigationKernel::RecordTitle(const FullHistoryRecord& record) {
    if (record.kind == HistoryKind::TreeItem) {
        if (record.target == kContentsItem) return LocalizedText(store_, kContentsItemText);
        // Only the current document's tree is loaded, so a tree item of another visited document
        // is listed with an empty line.
        return tree_ && record.visited == currentVisited_ ? tree_->ItemText(record.target) : std::string();
    }
    if (record.visited == currentVisited_) {
        // Beside the active member, which stays active.
        VazaziFile* member = set_.OpenMember(record.member);
        if (!member) return refuse(std::string(), "member " + std::to_string(record.member) + " cannot be read");
        std::string name = PageName(*member, record.target);
        // Closing the member here returns the set to its active member.
        set_.CloseMember();
        return name;
    }
    const std::string path = MemberPath(record.visited, record.member);
    // A document that is not the current one is opened on its own just to read the name, and
    // closed again.
    VazaziFile other;
    if (path.empty() || other.Open(path.c_str(), false) != 1) {
        return refuse(std::string(), "visited document " + std::to_string(record.visited) + " cannot be read");
    }
    std::string name = PageName(other, record.target);
    other.Close();
    return name;
}

int NavigationKernel::ShowFullHistory() {
    if (!DocumentOpen()) return refuse(0, "no document is open");
    const uint16_t count = full_.GetCount();
    std::vector<std::string> lines;
    lines.reserve(count);
    // Walking from the newest record down, line k of the list is record count-1-k.
    for (uint16_t i = count; i > 0; --i) {
        const std::optional<FullHistoryRecord> record = full_.Get(static_cast<uint16_t>(i - 1));
        lines.push_back(record ? RecordTitle(*record) : std::string());
    }
    const int chosen = AskFullHistoryLine(store_.languageTables, shell_.mainWindow, lines);
    if (chosen <= 0 || chosen > count) return 0;
    const std::optional<FullHistoryRecord> record = full_.Get(static_cast<uint16_t>(count - chosen));
    if (!record) return 0;
    // The switch comes first because GoToTreeItem and GoToPage act on the current visited
    // document.
    if (record->visited != currentVisited_ && !SwitchToVisited(record->visited)) return 0;
    if (record->kind == HistoryKind::TreeItem) return GoToTreeItem(record->target, true);
    return GoToPage(record->target, record->member, true);
}

}  // namespace lect32
