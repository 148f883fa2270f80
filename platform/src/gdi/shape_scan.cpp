#include "gdi/shape_scan.h"

#include <algorithm>
#include <cmath>

#include "winplat/region.h"

namespace winplat::gdi {
namespace {

// floor(sqrt(n)), exactly.
uint64_t squareRoot(uint64_t n) {
    auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    while (root > 0 && root * root > n) --root;
    while ((root + 1) * (root + 1) <= n) ++root;
    return root;
}

int64_t ceilDiv(int64_t n, int64_t d) {  // d > 0
    const int64_t q = n / d;
    return (n % d != 0 && n > 0) ? q + 1 : q;
}

}  // namespace

int64_t ellipseRowInset(int64_t width, int64_t height, int64_t row) {
    // With u = 2x + 1 - width and v = 2 * row + 1 - height (twice a centre's offset from the
    // middle of the box), pixel x is covered when u^2 h^2 + v^2 w^2 <= w^2 h^2, that is when
    // |u| <= m = floor(sqrt(w^2 (h^2 - v^2) / h^2)). The products need 112 bits.
    using Wide = unsigned __int128;
    const int64_t v = 2 * row + 1 - height;
    const Wide w = static_cast<uint64_t>(width);
    const Wide h = static_cast<uint64_t>(height);
    const Wide rest = h * h - static_cast<Wide>(static_cast<uint64_t>(v * v));
    auto m = static_cast<int64_t>(squareRoot(static_cast<uint64_t>(w * w * rest / (h * h))));
    // u has the parity of width + 1.
    if ((m & 1) != ((width + 1) & 1)) --m;
    if (m < 0) return (width + 1) / 2;
    return (width - 1 - m) / 2;
}

int64_t roundRectRowInset(int64_t width, int64_t height, int64_t cornerWidth, int64_t cornerHeight,
                          int64_t row) {
    cornerWidth = std::clamp<int64_t>(cornerWidth, 0, width);
    cornerHeight = std::clamp<int64_t>(cornerHeight, 0, height);
    if (cornerWidth == 0 || cornerHeight == 0) return 0;
    const int64_t half = cornerHeight / 2;
    if (row < half) return ellipseRowInset(cornerWidth, cornerHeight, row);
    if (row >= height - half) return ellipseRowInset(cornerWidth, cornerHeight, cornerHeight - (height - row));
    return 0;
}

PolygonScan::PolygonScan(std::span<const POINT> points, int fillMode) : winding_(fillMode == WINDING) {
    addRing(points);
    finish();
}

PolygonScan::PolygonScan(std::span<const POINT> points, std::span<const int> counts, int fillMode)
    : winding_(fillMode == WINDING) {
    size_t at = 0;
    for (int count : counts) {
        const auto size = static_cast<size_t>(std::max(count, 0));
        if (size > points.size() - at) break;
        addRing(points.subspan(at, size));
        at += size;
    }
    finish();
}

void PolygonScan::addRing(std::span<const POINT> ring) {
    for (size_t i = 0; i < ring.size(); ++i) {
        const POINT& a = ring[i];
        const POINT& b = ring[(i + 1) % ring.size()];
        if (a.y == b.y) continue;  // a horizontal edge crosses no row's centre line
        edges_.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
    }
}

void PolygonScan::finish() {
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    if (edges_.empty()) return;
    int64_t top = INT64_MAX;
    int64_t bottom = INT64_MIN;
    for (const Edge& edge : edges_) {
        top = std::min(top, edge.y0);
        bottom = std::max(bottom, edge.y1);
    }
    top_ = static_cast<int>(top);
    bottom_ = static_cast<int>(bottom);
}

PolygonScan::Active PolygonScan::enter(const Edge& edge, int64_t y) {
    const int64_t dx = edge.x1 - edge.x0;
    const int64_t dy = edge.y1 - edge.y0;
    // The edge meets the centre line y + 1/2 at x = x0 + (y + 1/2 - y0) dx / dy; the first pixel
    // on or right of it is ceil(x - 1/2) = ceil(n / 2dy).
    const int64_t numerator = 2 * edge.x0 * dy + (2 * y + 1 - 2 * edge.y0) * dx - dy;
    const int64_t column = ceilDiv(numerator, 2 * dy);
    const int64_t step = 2 * dx / (2 * dy);
    return Active{column, column * 2 * dy - numerator, step, 2 * dx - step * 2 * dy, 2 * dy, edge.y1,
                  edge.direction};
}

// n grows by rows * 2dx, that is rows * step whole columns and rows * carry more, of which the
// excess takes up what it can.
void PolygonScan::advance(Active& edge, int64_t rows) {
    if (rows == 1) {
        edge.column += edge.step;
        edge.excess -= edge.carry;
        if (edge.excess < 0) {
            edge.excess += edge.twiceHeight;
            ++edge.column;
        } else if (edge.excess >= edge.twiceHeight) {
            edge.excess -= edge.twiceHeight;
            --edge.column;
        }
        return;
    }
    const int64_t more = edge.carry * rows - edge.excess;
    const int64_t columns = ceilDiv(more, edge.twiceHeight);
    edge.column += edge.step * rows + columns;
    edge.excess = columns * edge.twiceHeight - more;
}

// How many rows from the current one the edge keeps its column (INT64_MAX: every row).
int64_t PolygonScan::rowsKeepingColumn(const Active& edge) {
    if (edge.step != 0) return 1;
    // The column moves right once carry * r > excess, left once -carry * r >= 2dy - excess.
    if (edge.carry > 0) return edge.excess / edge.carry + 1;
    if (edge.carry < 0) return ceilDiv(edge.twiceHeight - edge.excess, -edge.carry);
    return INT64_MAX;
}

// The active edges as they are on row y: those that ended gone, the others moved down, those
// that reach it joined.
void PolygonScan::moveTo(int64_t y) {
    if (row_ != INT64_MIN && y > row_) {
        if (firstEnd_ <= y) {
            std::erase_if(active_, [&](const Active& e) { return e.end <= y; });
            firstEnd_ = INT64_MAX;
            for (const Active& e : active_) firstEnd_ = std::min(firstEnd_, e.end);
        }
        for (Active& e : active_) advance(e, y - row_);
    }
    row_ = y;
    // An edge crosses the centre line y + 1/2 when y0 <= y < y1.
    for (; next_ < edges_.size() && edges_[next_].y0 <= y; ++next_) {
        if (edges_[next_].y1 <= y) continue;  // passed over wholly between two bands
        active_.push_back(enter(edges_[next_], y));
        firstEnd_ = std::min(firstEnd_, edges_[next_].y1);
    }
}

// From one row to the next the columns keep their order but where edges cross, so an insertion
// sort moves few; after a jump or many joining edges it may not, and a full sort takes over.
void PolygonScan::sortByColumn() {
    const size_t limit = 8 * active_.size() + 16;
    size_t moved = 0;
    for (size_t i = 1; i < active_.size(); ++i) {
        if (active_[i - 1].column <= active_[i].column) continue;
        const Active item = active_[i];
        size_t j = i;
        for (; j > 0 && active_[j - 1].column > item.column; --j) active_[j] = active_[j - 1];
        active_[j] = item;
        moved += i - j;
        if (moved > limit) {
            std::sort(active_.begin(), active_.end(),
                      [](const Active& a, const Active& b) { return a.column < b.column; });
            return;
        }
    }
}

int PolygonScan::band(int y, std::vector<Span>& spans) {
    spans.clear();
    moveTo(y);
    sortByColumn();
    int count = 0;  // the winding number, or the crossings so far
    bool inside = false;
    int64_t start = 0;
    for (size_t i = 0; i < active_.size();) {
        const int64_t column = active_[i].column;
        for (; i < active_.size() && active_[i].column == column; ++i) count += winding_ ? active_[i].direction : 1;
        const bool now = winding_ ? count != 0 : (count & 1) != 0;
        if (now == inside) continue;
        if (now) {
            start = column;
        } else {
            spans.push_back(Span{static_cast<int>(start), static_cast<int>(column)});
        }
        inside = now;
    }
    // The spans hold until an edge joins, ends or moves.
    int64_t end = std::min<int64_t>(firstEnd_, bottom_);
    if (next_ < edges_.size()) end = std::min(end, edges_[next_].y0);
    for (size_t i = 0; i < active_.size() && end > y + 1; ++i) {
        const int64_t rows = rowsKeepingColumn(active_[i]);
        if (rows < end - y) end = y + rows;
    }
    return static_cast<int>(std::max<int64_t>(end, y + 1));
}

}  // namespace winplat::gdi
