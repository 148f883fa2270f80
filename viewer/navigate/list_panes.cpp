/*
 * Fills the four list panes from their string lists and carries out what choosing a row does. Each
 * load clears the list, then adds rows until the list refuses one; it logs that and stops, then
 * calls ResetRows so the selection, scrolling and tip start over. Activation checks the row
 * against the list and passes the row's key, or its page and member, to the pane's hook; an unset
 * hook does nothing. The group pane makes its window through the dock hook when first filled and
 * hands it to undock on Close.
 */
#include "navigate/list_panes.h"

#include "winplat/byte_reader.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: list panes");

std::string TextOf(StringList& list, int n) {
    // A row outside the list gives empty text, and so does a length the buffer could not hold.
    if (n < 0 || n >= list.GetCount()) return {};
    char text[StringList::kMaxLength + 1] = {};
    const uint16_t length = list.GetBytes(static_cast<uint16_t>(n), text);
    return std::string(text, length <= StringList::kMaxLength ? length : 0);
}

}  // namespace

// ---- keywords

void KeywordPane::LoadKeywords(const std::vector<PageKeyword>& keywords) {
    list_.Clear();
    for (const PageKeyword& keyword : keywords) {
        // Rows already added stay; only the refused keyword and those after it are dropped.
        if (!list_.Add(keyword.text, keyword.key)) {
            refuse.log("the keyword list is full");
            break;
        }
    }
    ResetRows();
}

bool KeywordPane::LoadTextItems(winplat::ByteReader& in) {
    // A refused list leaves the keywords empty.
    std::vector<PageKeyword> keywords;
    const bool read = ReadKeywordItems(in, keywords);
    LoadKeywords(keywords);
    // The result reports only the read; the pane is reloaded either way.
    return read;
}

void KeywordPane::Clear() {
    list_.Clear();
    ResetRows();
}

// A negative row is refused before the cast to uint16_t would wrap it to a large index.
bool KeywordPane::DeleteItem(int n) { return n >= 0 && list_.DeleteString(static_cast<uint16_t>(n), 1) != 0; }

std::string KeywordPane::GetItemText(int n) { return TextOf(list_, n); }

// A negative row, or one without a key, gives 0.
uint16_t KeywordPane::ItemKey(int n) { return n < 0 ? 0 : list_.GetKey(static_cast<uint16_t>(n)).value_or(0); }

void KeywordPane::ActivateItem(int n) {
    if (n < 0 || n >= GetItemCount()) return;
    if (scrollToMark) scrollToMark(ItemKey(n));
}

// ---- related pages

void PageItemPane::Clear() {
    list_.Clear();
    ResetRows();
}

bool PageItemPane::LoadRelations(winplat::ByteReader& in, uint8_t member) {
    std::vector<PageRelation> relations;
    const bool read = ReadPageRelations(in, relations);
    // A failed read discards any relations it had gathered, so the pane is cleared.
    LoadRelations(read ? relations : std::vector<PageRelation>{}, member);
    return read;
}

void PageItemPane::LoadRelations(const std::vector<PageRelation>& relations, uint8_t member) {
    // The tip may still show a row of the old list, so it is removed before the list changes.
    DestroyTip();
    list_.Clear();
    for (const PageRelation& relation : relations) {
        // Link 0 keeps the current member. A link with no resolveLink hook also falls back to the
        // current member.
        const uint8_t target =
            relation.link != 0 && pageHooks_.resolveLink ? pageHooks_.resolveLink(member, relation.link) : member;
        const std::string title = pageHooks_.pageTitle ? pageHooks_.pageTitle(relation.page, target) : std::string();
        // A page without a title has no row to show.
        if (title.empty()) continue;
        if (!list_.Add({title, relation.page, target, static_cast<int16_t>(relation.linkNumber)})) {
            refuse.log("the related-page list is full");
            break;
        }
    }
    ResetRows();
}

std::string PageItemPane::GetItemText(int n) { return TextOf(list_, n); }

void PageItemPane::ActivateItem(int n) {
    const std::optional<PageRefEntry> row = Row(n);
    if (!row) return;
    DestroyTip();
    if (pageHooks_.goToPage) pageHooks_.goToPage(row->page, row->member);
}

// ---- search results

bool SearchViewPane::AddRow(const std::string& title, int16_t page, uint8_t member) {
    return list().Add({title, page, member, 0});
}

void SearchViewPane::ActivateItem(int n) {
    // -1 and -2 step from the selection to the next or previous result. For example, with row 3
    // selected, -1 shows row 4 and -2 shows row 2; with nothing selected (-1), -1 gives row 0.
    if (n == -1) n = Selected() + 1;
    else if (n == -2) n = Selected() - 1;
    const std::optional<PageRefEntry> row = Row(n);
    if (!row) return;
    DestroyTip();
    if (showHit) showHit(row->page, row->member);
    // The shown hit becomes the selection, so the next step counts from it.
    SelectRow(n, true);
    ScrollToSelection();
}

// ---- document group

void DocumentGroupPane::SetRows(const std::vector<DocumentGroupRow>& rows) {
    // The rows are loaded even if the window could not be made; the failure is only logged.
    if (!Window() && dock && !dock(*this)) refuse.log("the group's pane cannot be made");
    list_.Clear();
    for (const DocumentGroupRow& row : rows) {
        if (!list_.Add(row.title, row.entry)) {
            refuse.log("the group's list is full");
            break;
        }
    }
    ResetRows();
}

void DocumentGroupPane::Close() {
    list_.Clear();
    ResetRows();
    HWND window = Window();
    if (!window) return;
    // The pane lets go of the window before undock destroys it.
    AttachWindow(nullptr);
    if (undock) undock(window);
}

std::string DocumentGroupPane::GetItemText(int n) { return TextOf(list_, n); }

std::optional<uint16_t> DocumentGroupPane::SelectedEntry() {
    // No selection (kNoRow), or a selection past the rows, yields no entry.
    if (Selected() < 0 || Selected() >= GetItemCount()) return std::nullopt;
    return ItemKey(Selected());
}

uint16_t DocumentGroupPane::ItemKey(int n) { return n < 0 ? 0 : list_.GetKey(static_cast<uint16_t>(n)).value_or(0); }

void DocumentGroupPane::ActivateItem(int n) {
    if (n < 0 || n >= GetItemCount()) return;
    DestroyTip();
    if (showEntry) showEntry(ItemKey(n));
}

}  // namespace lect32
