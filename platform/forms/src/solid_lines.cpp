// One-pixel solid lines written into a bitmap's pixels without a DC call.
//
// The pixels are the platform's for a one-pixel pen: one a step along the longer axis, from the
// start up to but not including the end point, the other coordinate the nearest to the ideal line
// with an exact half going to the smaller one: y = y0 + floor((2k * dy + |dx| - 1) / (2|dx|)) at
// step k for lines longer in x, and likewise with x and y swapped. The quotient and remainder of
// that division move on by one addition a step.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "winforms/bitmap.h"

namespace winforms {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Where the steps of a line lie and which of them fall inside [0, majorSize) on the longer axis.
struct Steps {
    bool xMajor;
    int64_t count, start, direction, minorStart, minorDelta, first, last;
};

Steps StepsOf(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, int height) {
    Steps s{};
    const int64_t dx = x1 - x0, dy = y1 - y0;
    s.xMajor = std::llabs(dx) >= std::llabs(dy);
    s.count = s.xMajor ? std::llabs(dx) : std::llabs(dy);
    s.start = s.xMajor ? x0 : y0;
    s.direction = (s.xMajor ? dx : dy) < 0 ? -1 : 1;
    s.minorStart = s.xMajor ? y0 : x0;
    s.minorDelta = s.xMajor ? dy : dx;
    const int64_t high = s.xMajor ? width : height;
    s.first = std::max<int64_t>(s.direction > 0 ? -s.start : s.start - high + 1, 0);
    s.last = std::min<int64_t>(s.direction > 0 ? high - s.start : s.start + 1, s.count);
    return s;
}

// What the platform refuses to draw as a line: a coordinate beyond 2^27 or more than 2^20 rows.
bool Refused(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    constexpr int64_t kMaxCoordinate = int64_t{1} << 27;
    constexpr int64_t kMaxRows = int64_t{1} << 20;
    for (int64_t v : {x0, y0, x1, y1}) {
        if (v < -kMaxCoordinate || v > kMaxCoordinate) return true;
    }
    return std::llabs(y1 - y0) > kMaxRows;
}

// The line's pixels stored a step at a time; the pixel size is a constant of each instance, so
// that a pixel is stored without a call.
template <size_t kBytes>
void StepPixels(const Steps& s, const uint8_t (&value)[4], uint8_t* bits, size_t stride, int width, int height) {
    const int64_t divisor = 2 * s.count;
    const int64_t numerator = 2 * s.first * s.minorDelta + s.count - 1;
    int64_t quotient = FloorDiv(numerator, divisor);
    int64_t remainder = numerator - quotient * divisor;
    const int64_t increment = 2 * s.minorDelta;
    const int64_t minorSize = s.xMajor ? height : width;
    int64_t major = s.start + s.direction * s.first;
    for (int64_t k = s.first; k < s.last; ++k, major += s.direction) {
        const int64_t minor = s.minorStart + quotient;
        if (minor >= 0 && minor < minorSize) {
            const int64_t x = s.xMajor ? major : minor;
            const int64_t y = s.xMajor ? minor : major;
            // The section is stored bottom-up.
            uint8_t* pixel = bits + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * kBytes;
            std::memcpy(pixel, value, kBytes);
        }
        remainder += increment;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++quotient;
        } else if (remainder < 0) {
            remainder += divisor;
            --quotient;
        }
    }
}

}  // namespace

bool Bitmap::DrawSolidLine(int x0, int y0, int x1, int y1, COLORREF color) {
    if ((format_ != PixelFormat::Bits24 && format_ != PixelFormat::Bits32) || (color >> 24) != 0) return false;
    // The canvas says why it will not draw those.
    if (Refused(x0, y0, x1, y1)) return false;
    const Steps s = StepsOf(x0, y0, x1, y1, width_, height_);
    if (!bits_ || s.count == 0 || s.first >= s.last) return true;
    // Stored as blue, green, red (and a zero byte at 32 bits).
    const uint8_t value[4] = {GetBValue(color), GetGValue(color), GetRValue(color), 0};
    if (format_ == PixelFormat::Bits32) {
        StepPixels<4>(s, value, bits_, stride_, width_, height_);
    } else {
        StepPixels<3>(s, value, bits_, stride_, width_, height_);
    }
    return true;
}

}  // namespace winforms
