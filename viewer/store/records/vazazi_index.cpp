/*
 * Keeps a record file's two index tables in memory, together with the structures that answer
 * placement questions without scanning. reset builds these from freshly read tables and marks
 * inconsistent entries damaged. Those entries are never linked into the lookups. set keeps every
 * structure in step with a single changed entry. Slots share one position space, table 1 first and
 * then table 2, used by the slack tree, the damaged set and the cached stored forms.
 */
#include "store/records/vazazi_index.h"

#include <algorithm>

namespace lect32 {

void VazaziIndex::reset(std::vector<IndexEntry> table1, std::vector<IndexEntry> table2, uint64_t dataStart,
                        uint64_t dataEnd, uint32_t headerSize) {
    table1_ = std::move(table1);
    table2_ = std::move(table2);
    damaged_.clear();
    byOffset_.clear();
    byEnd_.clear();
    freeNumbered_.clear();
    forms_.assign(table1_.size() + table2_.size(), 0);
    leaves_ = 0;
    // The tree must be sized before link writes slack values into it.
    resizeTree();

    // Spans (record and slack) of the sound records, by offset, to find overlaps.
    std::vector<std::pair<uint64_t, size_t>> spans;
    const size_t total = table1_.size() + table2_.size();
    for (size_t p = 0; p < total; ++p) {
        const SlotRef slot = slotAt(p);
        const IndexEntry& e = entry(slot);
        if (!e.used) {
            if (slot.table == 2) freeNumbered_.insert(slot.index);
            continue;
        }
        // For example, a length below 9 bytes, or a record ending past dataEnd, makes the entry
        // damaged.
        if (e.length < headerSize || e.offset < dataStart || e.end() > dataEnd) {
            damaged_.insert(p);
            continue;
        }
        spans.emplace_back(e.offset, p);
    }
    std::sort(spans.begin(), spans.end());
    uint64_t reached = 0;
    for (const auto& [offset, p] : spans) {
        const IndexEntry& e = entry(slotAt(p));
        // Overlap counts slack. A record at 300 with length 20 and slack 10 reaches 330, so one
        // starting at 325, or a second one at 300, is damaged. The earlier record stays sound.
        if (offset < reached) {
            damaged_.insert(p);
            continue;
        }
        reached = e.end();
        link(slotAt(p));
    }
}

SlotRef VazaziIndex::slotAt(size_t position) const {
    if (position < table1_.size()) return {1, static_cast<int>(position)};
    return {2, static_cast<int>(position - table1_.size())};
}

void VazaziIndex::link(SlotRef slot) {
    const IndexEntry& e = entry(slot);
    byOffset_[e.offset] = slot;
    byEnd_[e.end()] = slot;
    setSlackAt(position(slot), e.slack);
}

void VazaziIndex::unlink(SlotRef slot) {
    const IndexEntry& e = entry(slot);
    // Erasing only when the map still points at this slot keeps another record's lookup intact.
    if (auto it = byOffset_.find(e.offset); it != byOffset_.end() && it->second == slot) byOffset_.erase(it);
    if (auto it = byEnd_.find(e.end()); it != byEnd_.end() && it->second == slot) byEnd_.erase(it);
    setSlackAt(position(slot), 0);
}

void VazaziIndex::set(SlotRef slot, const IndexEntry& value) {
    const size_t p = position(slot);
    const bool wasDamaged = damaged_.erase(p) != 0;
    // A damaged entry was never linked, so there is nothing to unlink.
    if (entry(slot).used && !wasDamaged) unlink(slot);
    table(slot.table)[slot.index] = value;
    // Any change forgets the cached stored form, so the next read checks the record header again.
    forms_[p] = 0;
    if (value.used) link(slot);
    if (slot.table == 2) {
        if (value.used) {
            freeNumbered_.erase(slot.index);
        } else {
            freeNumbered_.insert(slot.index);
        }
    }
}

void VazaziIndex::growTable2(size_t count) {
    while (table2_.size() < count) {
        // Appended slots start unused and so are free.
        freeNumbered_.insert(static_cast<int>(table2_.size()));
        table2_.emplace_back();
    }
    forms_.resize(table1_.size() + table2_.size(), 0);
    // The tree is rebuilt only when the positions outgrow its leaves, and leaves_ at least doubles
    // each time.
    if (table1_.size() + table2_.size() > leaves_) resizeTree();
}

std::optional<StoredForm> VazaziIndex::knownForm(SlotRef slot) const {
    const uint32_t form = forms_[position(slot)];
    if (!(form & kKnownForm)) return std::nullopt;
    return StoredForm{static_cast<uint8_t>(form), static_cast<uint8_t>(form >> 8)};
}

void VazaziIndex::rememberForm(SlotRef slot, StoredForm form) {
    // For example, compressed 1 with version 3 is stored as 0x10301.
    forms_[position(slot)] = kKnownForm | form.compressed | uint32_t{form.version} << 8;
}

void VazaziIndex::resizeTree() {
    size_t needed = 1;
    while (needed < table1_.size() + table2_.size()) needed *= 2;
    // Room to grow, so a table that grows one entry at a time rebuilds rarely.
    leaves_ = std::max(needed, leaves_ * 2);
    slackTree_.assign(2 * leaves_, 0);
    const size_t total = table1_.size() + table2_.size();
    for (size_t p = 0; p < total; ++p) {
        const SlotRef slot = slotAt(p);
        const IndexEntry& e = entry(slot);
        // Damaged and unused positions keep zero slack, so findSlack never picks them.
        if (e.used && !damaged_.count(p)) slackTree_[leaves_ + p] = e.slack;
    }
    for (size_t i = leaves_ - 1; i >= 1; --i) slackTree_[i] = std::max(slackTree_[2 * i], slackTree_[2 * i + 1]);
}

void VazaziIndex::setSlackAt(size_t position, uint32_t slack) {
    size_t i = leaves_ + position;
    slackTree_[i] = slack;
    for (i /= 2; i >= 1; i /= 2) slackTree_[i] = std::max(slackTree_[2 * i], slackTree_[2 * i + 1]);
}

std::optional<SlotRef> VazaziIndex::findSlack(uint32_t atLeast) const {
    // A zero request has no answer. Otherwise the descent prefers the left child, which yields the
    // first position in table order whose slack is large enough.
    if (atLeast == 0 || slackTree_[1] < atLeast) return std::nullopt;
    size_t i = 1;
    while (i < leaves_) i = slackTree_[2 * i] >= atLeast ? 2 * i : 2 * i + 1;
    return slotAt(i - leaves_);
}

std::optional<SlotRef> VazaziIndex::findEndingAt(uint64_t end) const {
    auto it = byEnd_.find(end);
    if (it == byEnd_.end()) return std::nullopt;
    return it->second;
}

std::optional<SlotRef> VazaziIndex::findStartingAt(uint32_t offset) const {
    auto it = byOffset_.find(offset);
    if (it == byOffset_.end()) return std::nullopt;
    return it->second;
}

bool VazaziIndex::rangeFree(uint64_t start, uint64_t count, SlotRef self) const {
    // Records never overlap each other, so only the last record starting before the range's end
    // can reach into it.
    auto it = byOffset_.lower_bound(static_cast<uint32_t>(std::min<uint64_t>(start + count, UINT32_MAX)));
    // Past 32 bits every record starts before the range's end, so the search begins from the last
    // record.
    if (start + count > UINT32_MAX) it = byOffset_.end();
    while (it != byOffset_.begin()) {
        --it;
        // Only self is skipped; the first other record found decides the answer.
        if (it->second == self) continue;
        const IndexEntry& e = entry(it->second);
        // Only offset plus length is compared, so the slack of the record before counts as free
        // space.
        return uint64_t{e.offset} + e.length <= start;
    }
    return true;
}

std::optional<int> VazaziIndex::firstFreeNumbered() const {
    if (freeNumbered_.empty()) return std::nullopt;
    // The set is ordered, so this is the lowest free numbered index.
    return *freeNumbered_.begin();
}

}  // namespace lect32
