// The national grid against two peers: a transcription of the conversion with its roundings in
// Python (tools/national_grid_extended.py, mpmath at the extended format's precision), which must
// agree to a micrometre, and PROJ's cs2cs (WGS84 to the grid's southing and westing), whose datum
// shift differs a little from the program's seven parameters and must agree within about a metre.
#include <gtest/gtest.h>
#include <stdio.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/angles.h"
#include "drawing/national_grid.h"

namespace linework {
namespace {

struct Position {
    double latitude, longitude, height;
};
// Inside the country the grid serves (PROJ shifts the datum otherwise beyond it): its far west,
// east, north and south, a mountain top, a height below the ellipsoid.
const std::vector<Position> kPositions = {
    {50.0875, 14.4213, 300}, {49.1951, 16.6068, 0},  {48.85, 14.3, 250},   {51.05, 18.86, 0},
    {50, 15, -50},           {49.0, 13.5, 0},        {50.7357, 15.7399, 1602}, {48.55, 17.5, 150},
    {49.83, 18.29, 210.5},   {50.2, 12.2, 700},
};

// What the command prints on its standard output; empty when it cannot be run or fails.
std::string Output(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    return pclose(pipe) == 0 ? out : std::string{};
}

std::string Arguments(const std::string& separator, const std::string& between) {
    std::ostringstream out;
    out.precision(17);
    for (const Position& p : kPositions) out << p.latitude << separator << p.longitude << separator << p.height << between;
    return out.str();
}

TEST(NationalGridPeers, TheTranscriptionWithItsRoundingsAgreesToAMicrometre) {
    const std::string script = std::string(LINEWORK_TOOLS_DIR) + "/national_grid_extended.py";
    if (Output(std::string(LINEWORK_PYTHON) + " -c 'import mpmath' 2>/dev/null; echo $?") != "0\n") {
        GTEST_SKIP() << "Python's mpmath is not installed: the transcription cannot run";
    }
    std::istringstream lines(Output(std::string(LINEWORK_PYTHON) + " -B " + script + " " + Arguments(" ", " ")));
    for (const Position& p : kPositions) {
        double x = 0, y = 0;
        ASSERT_TRUE(lines >> x >> y) << "no values for " << p.latitude << " " << p.longitude;
        const std::optional<GridPoint> ours = Wgs84ToGridPoint(p.latitude, p.longitude, p.height);
        ASSERT_TRUE(ours);
        EXPECT_NEAR(ours->x, x, 1e-6) << p.latitude << " " << p.longitude << " " << p.height;
        EXPECT_NEAR(ours->y, y, 1e-6) << p.latitude << " " << p.longitude << " " << p.height;
    }
}

TEST(NationalGridPeers, ProjPutsThePositionsWithinAboutAMetre) {
    if (Output("command -v cs2cs").empty()) GTEST_SKIP() << "PROJ's cs2cs is not installed (Debian proj-bin)";
    std::istringstream lines(
        Output("printf '" + Arguments(" ", "\\n") + "' | cs2cs -f %.6f EPSG:4326 EPSG:5513 2>/dev/null"));
    for (const Position& p : kPositions) {
        double x = 0, y = 0, h = 0;
        ASSERT_TRUE(lines >> x >> y >> h) << "no values for " << p.latitude << " " << p.longitude;
        const std::optional<GridPoint> ours = Wgs84ToGridPoint(p.latitude, p.longitude, p.height);
        ASSERT_TRUE(ours);
        EXPECT_GT(x, 9e5);  // southing and westing, both positive over the area
        EXPECT_GT(y, 4e5);
        EXPECT_LT(std::hypot(ours->x - x, ours->y - y), 1.5) << p.latitude << " " << p.longitude;
    }
}

TEST(NationalGrid, AnArcSineArgumentRoundedPastOneIsTakenAsOne) {
    const double above = std::nextafter(1.0, 2.0), below = std::nextafter(-1.0, -2.0);
    EXPECT_TRUE(std::isnan(ArcSine(above))) << "the plain arc sine, which the conversion must not use";
    EXPECT_DOUBLE_EQ(GridArcSine(above), M_PI / 2);
    EXPECT_DOUBLE_EQ(GridArcSine(below), -M_PI / 2);
    EXPECT_DOUBLE_EQ(GridArcSine(1), M_PI / 2);
    EXPECT_DOUBLE_EQ(GridArcSine(0.5), M_PI / 6);
    EXPECT_TRUE(std::isnan(GridArcSine(std::numeric_limits<double>::quiet_NaN())));
}

TEST(NationalGrid, AtTheConesPoleThePointIsTheGridsOriginNotAnInvalidValue) {
    // Here the first arc sine's argument rounds past 1; the transcription's values.
    const std::optional<GridPoint> p = Wgs84ToGridPoint(59.756152, 24.82942, 0);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 0.049357770139636825, 1e-6);
    EXPECT_NEAR(p->y, 1.5646950969817808, 1e-6);
}

TEST(NationalGrid, AnIterationThatNeverSettlesLeavesXAndYUnwritten) {
    double x = 7, y = 9;
    EXPECT_FALSE(Wgs84ToNationalGrid(x, y, std::numeric_limits<double>::quiet_NaN(), 15, 0));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    EXPECT_FALSE(Wgs84ToGridPoint(50, 15, std::numeric_limits<double>::infinity()));
}

}  // namespace
}  // namespace linework
