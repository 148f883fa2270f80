#include "text/mono_ink.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace winplat::text {
namespace {

struct Run {
    int left;
    int right;
};

bool pixelSet(const uint8_t* row, int x) {
    return (row[x >> 3] & (0x80u >> (x & 7))) != 0;
}

// Whether the 64 pixels from byte b on are all `value` (0 blank, 0xFF ink).
bool wordIs(const uint8_t* row, int b, uint8_t value) {
    uint64_t word = 0;
    std::memcpy(&word, row + b, sizeof word);
    return word == (value ? ~uint64_t{0} : uint64_t{0});
}

// Steps x over whole bytes that are all `value`, 64 pixels at a time where it can: large type is
// mostly long stretches of one or the other.
int skipWhole(const uint8_t* row, int x, int width, uint8_t value) {
    if ((x & 7) != 0) return x;
    while (x + 64 <= width && wordIs(row, x >> 3, value)) x += 64;
    while (x + 8 <= width && row[x >> 3] == value) x += 8;
    return x;
}

void rowRuns(const uint8_t* row, int width, std::vector<Run>& runs) {
    runs.clear();
    int x = 0;
    while (x < width) {
        x = skipWhole(row, x, width, 0);
        if (x >= width) break;
        if (!pixelSet(row, x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && pixelSet(row, x)) x = std::max(x + 1, skipWhole(row, x, width, 0xFF));
        runs.push_back(Run{start, x});
    }
}

}  // namespace

std::vector<InkBox> inkBoxes(const MonoImage& image) {
    std::vector<InkBox> boxes;
    // Indices into 'boxes' of the boxes that reach the row above, left to right; a run of this
    // row that spans exactly the same columns extends its box down.
    std::vector<size_t> open;
    std::vector<size_t> stillOpen;
    std::vector<Run> runs;
    for (int r = 0; r < image.rows; ++r) {
        rowRuns(image.bits + static_cast<ptrdiff_t>(r) * image.pitch, image.width, runs);
        const int y = image.top + r;
        stillOpen.clear();
        size_t next = 0;
        for (const Run& run : runs) {
            const int left = image.left + run.left;
            const int right = image.left + run.right;
            while (next < open.size() && boxes[open[next]].left < left) ++next;
            if (next < open.size() && boxes[open[next]].left == left && boxes[open[next]].right == right) {
                boxes[open[next]].bottom = y + 1;
                stillOpen.push_back(open[next++]);
                continue;
            }
            stillOpen.push_back(boxes.size());
            boxes.push_back(InkBox{left, y, right, y + 1});
        }
        open.swap(stillOpen);
    }
    return boxes;
}

InkBox inkBounds(std::span<const InkBox> boxes) {
    if (boxes.empty()) return InkBox{};
    InkBox bounds = boxes.front();
    for (const InkBox& box : boxes.subspan(1)) {
        bounds.left = std::min(bounds.left, box.left);
        bounds.top = std::min(bounds.top, box.top);
        bounds.right = std::max(bounds.right, box.right);
        bounds.bottom = std::max(bounds.bottom, box.bottom);
    }
    return bounds;
}

}  // namespace winplat::text
