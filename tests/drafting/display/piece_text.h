// Coordinates of exploded pieces as the display tests compare them: two decimals, trailing zeros
// and a lone point dropped, tiny values as 0.
#ifndef TESTS_DRAFTING_DISPLAY_PIECE_TEXT_H
#define TESTS_DRAFTING_DISPLAY_PIECE_TEXT_H

#include <cmath>
#include <cstdio>
#include <string>

#include "drawing/geometry.h"

namespace linework::test {

inline std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::fabs(value) < 0.005 ? 0.0 : value);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

inline std::string PointText(Point p) { return "(" + Number(p.x) + "," + Number(p.y) + ")"; }

}  // namespace linework::test

#endif
