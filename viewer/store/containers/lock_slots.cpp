/*
 * Hands out slots 1 to 63 in order from a shared table and lets a container pin its block and park
 * the pointer there; suspend, resume and emptied keep the slot's pointer in step with the block
 * across reshapes until unpark.
 */
#include "store/containers/lock_slots.h"

#include "store/containers/block_pool.h"

namespace lect32 {

uint8_t LockSlotTable::Park(void* pointer) {
    if (next_ == 0 || next_ >= kSlots) {
        ReportContractBreach("more locks parked than the lock-slot table holds");
        return 0;
    }
    const auto slot = static_cast<uint8_t>(next_++);
    slots_[slot] = pointer;
    return slot;
}

void LockSlotTable::Replace(uint8_t slot, void* pointer) {
    if (slot == 0 || slot >= next_ || slot >= kSlots) {
        ReportContractBreach("a lock slot replaced that is not in use");
        return;
    }
    slots_[slot] = pointer;
}

void* LockSlotTable::Get(uint8_t slot) const {
    if (slot == 0 || slot >= kSlots) return nullptr;
    return slots_[slot];
}

uint8_t ParkedLock::park(LockSlotTable& table, HGLOBAL block, const char* who) {
    if (slot_) {
        ReportContractBreach(who);
        return slot_;
    }
    winplat::GlobalPin pin(block);
    const uint8_t parked = table.Park(pin.data());
    // On a full table the pin goes out of scope here and gives the lock back.
    if (!parked) return 0;  // the pin gives the lock back
    pin_ = std::move(pin);
    table_ = &table;
    slot_ = parked;
    return parked;
}

void ParkedLock::unpark() {
    pin_.reset();
    table_ = nullptr;
    slot_ = 0;
}

void ParkedLock::resume(HGLOBAL block) {
    if (!slot_) return;
    pin_ = winplat::GlobalPin(block);
    // The slot is repointed even when the lock fails, so it then holds null while the owner is
    // unparked.
    table_->Replace(slot_, pin_.data());
    if (!pin_) unpark();
}

void ParkedLock::resumeAfterReshape(HGLOBAL block, bool reshaped, const char* who) {
    if (reshaped) ReportContractBreach(who);
    resume(block);
}

void ParkedLock::emptied() {
    pin_.reset();
    if (slot_) table_->Replace(slot_, nullptr);
}

}  // namespace lect32
