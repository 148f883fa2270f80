/*
 * Reads and writes an animation's record (u16 frame count, current frame, elapsed time, repeats,
 * then one u16 delay per frame) and steps it on by one tick. Parse refuses a short header, zero
 * frames, fewer delays than frames, or a current frame past the count. Bytes writes the same
 * layout back, and Tick moves through the delays.
 */
#include "page/media/animation_record.h"

#include "winplat/byte_reader.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: animation record");

// Low byte first, the order Parse's reader takes them in.
void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

std::optional<AnimationRecord> AnimationRecord::Parse(std::span<const uint8_t> bytes) {
    winplat::ByteReader in(bytes);
    const uint16_t count = in.u16();
    AnimationRecord record;
    record.current = in.u16();
    record.elapsed = in.u16();
    record.repeats = in.u16();
    if (!in.ok()) return refuse(std::nullopt, "the record ends before its header");
    if (count == 0) return refuse(std::nullopt, "the record has no frames");
    // Every delay is checked to be there before any is read.
    if (!in.has(size_t{count} * 2)) return refuse(std::nullopt, "the record holds fewer delays than frames");
    if (record.current >= count) return refuse(std::nullopt, "the current frame lies past the frames");
    record.delays.reserve(count);
    for (uint16_t n = 0; n < count; ++n) record.delays.push_back(in.u16());
    return record;
}

std::vector<uint8_t> AnimationRecord::Bytes() const {
    std::vector<uint8_t> out;
    out.reserve(8 + delays.size() * 2);
    put16(out, static_cast<uint16_t>(delays.size()));
    put16(out, current);
    put16(out, elapsed);
    put16(out, repeats);
    for (const uint16_t delay : delays) put16(out, delay);
    return out;
}

bool AnimationRecord::Tick() {
    if (!Running() || delays.empty()) return false;
    // Summed in 32 bits so that it cannot wrap past 65535.
    const uint32_t spent = uint32_t{elapsed} + kTick;
    if (spent < delays[current]) {
        elapsed = static_cast<uint16_t>(spent);
        return false;
    }
    elapsed = 0;
    if (current + 1u < delays.size()) {
        ++current;
        return true;
    }
    // After the last frame each pass spends one repeat: with repeats 2, the first pass restarts at
    // frame 0, and the second stops on the last frame.
    if (--repeats == 0) return false;
    current = 0;
    return true;
}

}  // namespace lect32
