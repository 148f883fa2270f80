/*
 * Converts a WGS84 position to the grid's plane coordinates in a fixed sequence of steps. The
 * position goes to geocentric coordinates, through a seven-parameter shift to the Bessel datum,
 * then to Bessel latitude and longitude, then to the Gaussian sphere, and finally onto the cone.
 * Arithmetic runs in long double, and each D call rounds to double at a fixed point of the
 * sequence. Wgs84ToNationalGrid writes the point and then applies the box test.
 */
#include "drawing/national_grid.h"

#include <algorithm>
#include <cmath>

#include "drawing/angles.h"

namespace linework {

namespace {

using Real = long double;  // extended precision where the hardware has it

// Each call marks a point where an intermediate value is cut to double; moving or dropping one
// changes the last bits of the result.
double D(Real value) { return static_cast<double>(value); }

// WGS84.
constexpr Real kWgsMajor = 6378137.0L;
constexpr Real kWgsMinor = 6356752.31425L;
// The seven-parameter shift to the Bessel datum: scale, rotations (radians), translations (m).
constexpr Real kShiftScale = 0.99999261L;
constexpr Real kRotationZ = 2.495151863188e-5L;
constexpr Real kRotationY = 3.8299999998721e-6L;
constexpr Real kRotationX = 3.1619999999999e-5L;
constexpr Real kShiftX = 574.4L, kShiftY = 119.4L, kShiftZ = 421.6L;
// Bessel: the ratio of its axes and its major axis.
constexpr Real kBesselAxisRatio = 0.99665722681815124026L;
constexpr Real kBesselMajor = 6377397.15508L;
// The loop stops once the tangent of the latitude changes by no more than the tolerance between
// rounds; after 100 rounds without that, there is no result.
constexpr int kLatitudeRounds = 100;
constexpr Real kLatitudeTolerance = 1e-16L;
// The Gaussian sphere, the cone's pole and its standard parallel.
constexpr Real kPoleLatitude = 59.71186025L;
constexpr Real kStandardParallel = 78.5L;
constexpr Real kSphereRadius = 6380065.54013895L;

struct Geocentric {
    double x, y, z;
};

// Steps 1 to 4: geocentric coordinates on WGS84.
Geocentric ToGeocentric(double latitude, double longitude, double height) {
    const double phi = D(DegToRad(latitude));
    const double lambda = D(DegToRad(longitude));
    // The eccentricity is rounded to double before it is squared, and the square is then taken in
    // long double.
    const double e = D(std::sqrt(1 - kWgsMinor * kWgsMinor / (kWgsMajor * kWgsMajor)));
    const Real e2 = static_cast<Real>(e) * e;
    const Real sinPhi = std::sin(static_cast<Real>(phi));
    const Real cosPhi = std::cos(static_cast<Real>(phi));
    const double n = D(kWgsMajor / std::sqrt(1 - e2 * sinPhi * sinPhi));
    return {D((n + static_cast<Real>(height)) * cosPhi * std::cos(static_cast<Real>(lambda))),
            D((n + static_cast<Real>(height)) * cosPhi * std::sin(static_cast<Real>(lambda))),
            D(((1 - e2) * n + height) * sinPhi)};
}

// Step 5: to the Bessel datum.
Geocentric ToBesselDatum(const Geocentric& p) {
    const Real x = p.x, y = p.y, z = p.z;
    // The coordinates are rotated by small angles, scaled, and then the translations are
    // subtracted.
    return {D(kShiftScale * (x + kRotationZ * y - kRotationY * z) - kShiftX),
            D(kShiftScale * (y - kRotationZ * x + kRotationX * z) - kShiftY),
            D(kShiftScale * (kRotationY * x - kRotationX * y + z) - kShiftZ)};
}

}  // namespace

double GridArcSine(double x) { return ArcSine(std::clamp(x, -1.0, 1.0)); }

std::optional<GridPoint> Wgs84ToGridPoint(double latitude, double longitude, double height) {
    const Geocentric b = ToBesselDatum(ToGeocentric(latitude, longitude, height));

    // Step 6: latitude and longitude on the Bessel ellipsoid; the latitude by iteration.
    const double p = D(std::sqrt(static_cast<Real>(b.x) * b.x + static_cast<Real>(b.y) * b.y));
    // Twice the arctangent of y/(x+p) gives the longitude without a separate quadrant test.
    // Example: x = 0 and y = p give atan(1) = 45°, doubled to 90°.
    const double lambdaB = D(2 * RadToDeg(std::atan(static_cast<Real>(b.y) / (static_cast<Real>(b.x) + p))));
    const Real e2B = D(1 - kBesselAxisRatio * kBesselAxisRatio);
    const Real z = b.z;
    // The starting tangent is z / ((1 - e²) p); each round recomputes it from the previous one
    // until two rounds agree.
    Real t = z / ((1 - e2B) * p);
    Real next = t;
    bool settled = false;
    for (int round = 0; round < kLatitudeRounds; ++round) {
        next = z / (p - kBesselMajor * e2B / std::sqrt(1 + (1 - e2B) * t * t));
        if (std::fabs(next - t) <= kLatitudeTolerance) {
            settled = true;
            break;
        }
        t = next;
    }
    if (!settled) return std::nullopt;
    // Latitude as an offset from 49.5°. At exactly 49.5° every power is 0, so the sphere latitude
    // u comes out as 49.45995729°.
    const Real delta = D(RadToDeg(std::atan(next)) - 49.5L);
    const Real delta2 = D(delta * delta);
    const Real delta3 = D(delta2 * delta);

    // Step 7: latitude on the Gaussian sphere.
    const Real u = D(DegToRad(49.45995729L + 0.998585979496L * delta + 8.650351075e-5L * delta2 -
                              1.510901e-7L * delta3 - 1.173673e-8L * delta2 * delta2 - 1.8e-12L * delta3 * delta2));
    // Step 8: longitude from the cone's axis.
    const Real dv = D(DegToRad(42.5253936805556L - (17.666666667L + lambdaB) * 1.000597498372L));
    // Step 9: to the cone's pole.
    const Real poleU = DegToRad(kPoleLatitude);
    // The sine of the cone latitude comes from sines and cosines of the pole, u and dv;
    // GridArcSine keeps a rounded argument just past 1 from giving a value that is not a number.
    const Real sRadians = GridArcSine(D(std::sin(poleU) * std::sin(u) + std::cos(poleU) * std::cos(u) * std::cos(dv)));
    const Real d = D(RadToDeg(GridArcSine(D(std::cos(u) / std::cos(sRadians) * std::sin(dv)))));
    const Real s = D(RadToDeg(sRadians));
    // Step 10: onto the cone.
    const Real n = D(std::sin(DegToRad(kStandardParallel)));
    const Real rho0 = D(Cotangent(DegToRad(kStandardParallel)) * kSphereRadius);
    // The cone radius scales rho0 by the ratio of the half-angle tangents at the standard parallel
    // and at s, raised to the power n.
    const Real rho = D(std::pow(Tangent(DegToRad(kStandardParallel / 2 + 45)) / Tangent(DegToRad(s / 2 + 45)), n) * rho0);
    const Real epsilon = D(DegToRad(n * d));
    return GridPoint{D(rho * std::cos(epsilon)), D(rho * std::sin(epsilon))};
}

bool InGridBox(const GridPoint& p, const GridBox& box) {
    if (box.maxX <= 0 || box.maxY <= 0) return true;
    // Comparisons with a value that is not a number are false, so such a point passes this test.
    return !(p.x < box.minX || p.y < box.minY || p.x > box.maxX || p.y > box.maxY);
}

bool Wgs84ToNationalGrid(double& x, double& y, double latitude, double longitude, double height,
                         const GridBox& box) {
    const std::optional<GridPoint> point = Wgs84ToGridPoint(latitude, longitude, height);
    if (!point) return false;
    // x and y are written before the box test, so a point outside the box still comes back.
    x = point->x;
    y = point->y;
    return InGridBox(*point, box);
}

}  // namespace linework
