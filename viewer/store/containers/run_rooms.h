// The spare room a byte buffer keeps between the runs of bytes its caller lays back to back (the
// items of a text store): each room sits at a logical position, between byte at - 1 and byte at,
// and holds unused bytes there in the buffer's block. An edit of a run then moves only the run's
// own tail into or out of the room behind it, not every byte after it.
//
// Positions are logical (what the buffer's callers see); physical offsets in the block add the
// rooms in front. Rooms are sorted, none shares a position with another, none is empty.
#ifndef LECT32_STORE_RUN_ROOMS_H
#define LECT32_STORE_RUN_ROOMS_H

#include <algorithm>
#include <array>
#include <cstdint>

namespace lect32 {

class RunRooms {
public:
    struct Room {
        uint16_t at;
        uint16_t length;
    };

    // Bounds on what a buffer keeps unused: rooms are made only within them.
    static constexpr int kMaxRooms = 64;
    static constexpr uint32_t kMaxRoom = 1024;
    static constexpr uint32_t kMaxTotal = 8192;

    void clear();
    int count() const { return count_; }
    uint32_t total() const { return total_; }
    Room operator[](int i) const { return Room{at_[i], length_[i]}; }

    // The first room behind position (also one at position when 'atToo'; count() when there is
    // none) and the bytes of the rooms in front of it.
    struct Place {
        int index;
        uint32_t roomBytes;
    };
    //
    // Inline, as is shiftFrom: every edit of a buffer asks for a place and shifts the rooms behind
    // it. Rooms in front of the place are those before position, and the one at position unless
    // 'atToo'. The rooms are sorted, so those are the rooms below a bound: counted in one pass over
    // all of them without an early exit, which the compiler turns into a few wide compares and sums
    // (a text store's block keeps dozens of rooms). The sums fit 16 bits (at most kMaxRooms rooms,
    // kMaxTotal bytes), so the pass works on 16-bit lanes throughout.
    Place place(uint32_t position, bool atToo) const {
        static_assert(kMaxRooms <= 0xFFFF && kMaxTotal <= 0xFFFF);
        if (atToo && position == 0) return Place{0, 0};
        // In front: at <= last. Every room lies at 0xFFFF or below.
        const auto last = static_cast<uint16_t>(std::min<uint32_t>(atToo ? position - 1 : position, 0xFFFF));
        uint16_t index = 0;
        uint16_t roomBytes = 0;
        for (int i = 0; i < count_; ++i) {
            const auto front = static_cast<uint16_t>(at_[i] <= last ? 0xFFFF : 0);
            index = static_cast<uint16_t>(index - front);  // adds 1 where in front
            roomBytes = static_cast<uint16_t>(roomBytes + (front & length_[i]));
        }
        return Place{index, roomBytes};
    }
    int firstFrom(uint32_t position, bool atToo) const { return place(position, atToo).index; }

    // Physical offset of logical byte 'at': behind a room kept at 'at' (after) or in front of it
    // (before).
    uint32_t after(uint32_t at) const { return at + place(at, false).roomBytes; }
    uint32_t before(uint32_t at) const { return at + place(at, true).roomBytes; }

    // The index of the room at exactly 'at', or count().
    int find(uint32_t at) const;
    // Whether a room of 'length' bytes may be added (or an existing one grown by that much).
    bool mayAdd(uint32_t length, bool newRoom) const;

    // The rooms from index i on move by 'delta' logical bytes (bytes inserted or removed in front
    // of them).
    void shiftFrom(int i, int delta) {
        for (; i < count_; ++i) at_[i] = static_cast<uint16_t>(at_[i] + delta);
    }
    // Room i grows (shrinks) by 'bytes'; a room shrunk to nothing goes.
    void grow(int i, uint32_t bytes);
    void shrink(int i, uint32_t bytes);
    // A new room, merged with one already at the same position.
    void add(uint32_t at, uint32_t length);
    // Room i and the next one, when at the same position (the run between them was emptied),
    // become one.
    void mergeAt(int i);

private:
    void remove(int i);

    // Positions and lengths apart, so that finding a place is one pass without branches.
    std::array<uint16_t, kMaxRooms> at_{};
    std::array<uint16_t, kMaxRooms> length_{};
    int count_ = 0;
    uint32_t total_ = 0;
};

}  // namespace lect32

#endif
