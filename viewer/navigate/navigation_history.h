// The Back history: the places the reader went to, newest last, at most 256. The last entry is
// where the reader is now; Back drops it and returns to the one before. When the history is full
// the oldest place but one goes, so that the very first place (the start page of the navigation)
// stays reachable however long the reading goes on.
#ifndef LECT32_NAVIGATE_NAVIGATION_HISTORY_H
#define LECT32_NAVIGATE_NAVIGATION_HISTORY_H

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace lect32 {

enum class HistoryKind : uint8_t {
    Page = 0,
    TreeItem = 1,  // a contents-tree item shown as its generated contents page
    Popup = 2,
};

struct HistoryEntry {
    HistoryKind kind = HistoryKind::Page;
    int16_t target = 0;  // page number, or tree item (-1: the contents page)
    uint8_t member = 0;  // in the linked-document set of the document
    uint8_t visited = 0;  // the document, in the visited documents
    // The scroll position saved when the page was left, or the mark of a jump within the page.
    int32_t position = 0;
    bool operator==(const HistoryEntry&) const = default;
};

class NavigationHistory {
public:
    static constexpr int16_t kCapacity = 256;
    static constexpr uint16_t kNoEntry = 0xFFFF;

    int16_t GetCount() const { return count_; }
    // Entry i, 0 the oldest; i must be below the count.
    const HistoryEntry& Entry(int16_t i) const { return entries_.at(static_cast<size_t>(i)); }

    // Appends the entry unless the last one equals it; the index of the entry that is now last.
    uint16_t Add(const HistoryEntry& entry);
    // Drops the last entry and returns the one that is then last (it stays as the current place).
    // With one entry or none nothing changes: none.
    std::optional<HistoryEntry> Pop();
    // The scroll position of the page being left, kept in the last entry. Nothing without one.
    void SetLastPosition(int32_t position);
    void Clear();

    // Runs after every change of the count, where the Back and Home command states follow it.
    std::function<void()> onHistoryChanged;

private:
    void changed() const;

    std::array<HistoryEntry, kCapacity> entries_{};
    int16_t count_ = 0;
};

}  // namespace lect32

#endif
