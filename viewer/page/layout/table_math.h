// The small arithmetic the table's files share: a line's halves on either side of a cell
// boundary, and sums held to the ranges their users take.
#ifndef LECT32_PAGE_TABLE_MATH_H
#define LECT32_PAGE_TABLE_MATH_H

#include <algorithm>
#include <cstdint>
#include <limits>

#include "winplat/draw.h"

namespace lect32::table_math {

// The part of a line of width w in the cell below or right of it, and in the one above or left.
constexpr int CeilHalf(int width) { return (width + 1) / 2; }
constexpr int FloorHalf(int width) { return width / 2; }

// A size sum from the grid: never negative, at most the largest 32-bit value.
constexpr int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// A device coordinate: far enough out to be off any surface, near enough that adding a cell's
// size to it stays in range. The page's object rectangles are held to it as well.
constexpr int Coordinate(int64_t value) {
    constexpr int64_t kFar = int64_t{1} << 29;
    return static_cast<int>(std::clamp<int64_t>(value, -kFar, kFar));
}

// A cell text's box moved to (x, y) keeping its size, and its size changed keeping its place. A
// damaged table's sizes can be anything: every sum is made in 64 bits and held as a coordinate.
inline RECT MovedBox(const RECT& box, int x, int y) {
    const int64_t width = int64_t{box.right} - box.left;
    const int64_t height = int64_t{box.bottom} - box.top;
    return RECT{Coordinate(x), Coordinate(y), Coordinate(x + width), Coordinate(y + height)};
}
inline RECT ResizedBox(const RECT& box, int width, int height) {
    return RECT{box.left, box.top, Coordinate(int64_t{box.left} + std::max(width, 0)),
                Coordinate(int64_t{box.top} + std::max(height, 0))};
}

}  // namespace lect32::table_math

#endif
