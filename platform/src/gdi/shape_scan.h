// The pixels a filled ellipse, round rectangle or polygon covers, row by row: the one scan
// conversion behind the regions made from those shapes and the calls that fill them.
//
// Pixel (x, y) is covered when its centre (x + 1/2, y + 1/2) lies inside the shape.
//
// Ellipse: the ellipse inscribed in the box [left, right) x [top, bottom), so the box's right and
// bottom edges stay outside as they do for rectangles. A centre exactly on the curve counts as
// inside, which keeps the pixels symmetric about both axes of the box. A 1 x 1 or 2 x 2 box is
// covered whole; a 3 x 3 box too (its corner centres lie inside the circle), a 4 x 4 box loses
// its four corner pixels.
//
// Round rectangle: the box with each corner cut by a quarter of the ellipse whose box is the
// corner size (clamped to the box), that ellipse's rows split at its middle and the rows between
// the halves covering the box's full width.
//
// Polygon: vertices are whole numbers, the last joined to the first. A pixel centre is inside by
// the fill mode: ALTERNATE when a ray from it crosses the outline an odd number of times, WINDING
// when the outline winds round it a non-zero number of times. Several polygons scanned together
// (each closed on its own) count as one outline: under WINDING their winding numbers add, so a
// ring inside another that runs the other way cuts a hole and one that runs the same way does not. A centre exactly on an edge belongs
// to the side to the right of the edge (the top-left rule: left edges are in, right edges out);
// no centre lies on a horizontal edge, since centres sit at half-pixel heights.
//
// All arithmetic is exact for coordinates within +-2^27.
#ifndef WINPLAT_SRC_GDI_SHAPE_SCAN_H
#define WINPLAT_SRC_GDI_SHAPE_SCAN_H

#include <cstdint>
#include <span>
#include <vector>

#include "gdi/device_rect.h"
#include "winplat/draw.h"

namespace winplat::gdi {

// Pixels [left, right) of one row.
struct Span {
    int left = 0;
    int right = 0;
    bool operator==(const Span&) const = default;
};

// Row 'row' (0 at the top) of the ellipse inscribed in a width x height box covers the box's
// columns [inset, width - inset); the row is empty when 2 * inset >= width. Both sizes positive.
int64_t ellipseRowInset(int64_t width, int64_t height, int64_t row);

// The same for a rectangle of width x height whose corners are rounded by an ellipse of
// cornerWidth x cornerHeight (each clamped to 0 .. the box size; 0 leaves the corner square).
int64_t roundRectRowInset(int64_t width, int64_t height, int64_t cornerWidth, int64_t cornerHeight,
                          int64_t row);

// A polygon scanned top to bottom, a band of rows with the same spans at a time.
class PolygonScan {
  public:
    // fillMode: ALTERNATE or WINDING.
    PolygonScan(std::span<const POINT> points, int fillMode);
    // Polygons one after another in 'points', counts[i] points each (the counts add up to at
    // most points.size()).
    PolygonScan(std::span<const POINT> points, std::span<const int> counts, int fillMode);

    // The rows [top(), bottom()) any edge reaches; top() == bottom() when no edge crosses a row.
    int top() const { return top_; }
    int bottom() const { return bottom_; }

    // The spans of row y, sorted and apart (never touching), and the row below the last one that
    // has the very same spans: rows [y, end) all have them, and y < end. Rows are asked for in
    // increasing order; rows between two asked for are passed over at the cost of one step per
    // edge, not per row. A band never reaches past a row where an edge starts or ends or changes
    // its column, so it may end where the next band has the same spans.
    int band(int y, std::vector<Span>& spans);

  private:
    void addRing(std::span<const POINT> ring);
    void finish();

    struct Edge {
        int64_t x0, y0;  // upper end
        int64_t x1, y1;  // lower end, y1 > y0
        int direction;   // +1 when the outline runs downwards along it, -1 upwards
    };
    // An edge crossing the row being scanned, followed from row to row by whole steps: with
    // n(y) = 2 x0 dy + (2y + 1 - 2 y0) dx - dy, the edge's column on row y is ceil(n / 2dy), and
    // n grows by 2dx a row, which is step whole columns and a part 'carry' of 2dy.
    struct Active {
        int64_t column;  // the first pixel whose centre is on the edge or right of it
        int64_t excess;  // column * 2dy - n, in [0, 2dy)
        int64_t step;    // 2dx / 2dy, rounded towards zero
        int64_t carry;   // 2dx - step * 2dy: |carry| < 2dy, with the sign of dx
        int64_t twiceHeight;  // 2dy
        int64_t end;     // the lower end's row, the first the edge no longer crosses
        int direction;
    };

    static Active enter(const Edge& edge, int64_t y);
    static void advance(Active& edge, int64_t rows);
    static int64_t rowsKeepingColumn(const Active& edge);
    void moveTo(int64_t y);
    void sortByColumn();

    std::vector<Edge> edges_;  // by upper end
    std::vector<Active> active_;  // by column once a band is made
    size_t next_ = 0;  // the first edge not yet active
    int64_t row_ = INT64_MIN;  // the row the active edges' columns are of
    int64_t firstEnd_ = INT64_MAX;  // the lowest lower end among the active edges
    bool winding_ = false;
    int top_ = 0;
    int bottom_ = 0;
};

}  // namespace winplat::gdi

#endif
