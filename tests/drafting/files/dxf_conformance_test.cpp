// The DXF import against an independent writer: ezdxf (Debian's python3-ezdxf, run by the system's
// Python) writes a floor plan in R12 and in R2000 and, from its own model of each file, the
// entities an import must add; the import's records are compared with them to 1e-9. Skipped with
// the reason where ezdxf is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/layer_table.h"
#include "files/dxf_import.h"
#include "support/dxf_store_lines.h"
#include "support/temp_folder.h"

#ifndef LINEWORK_TOOLS_DIR
#error "LINEWORK_TOOLS_DIR names the project's tools folder"
#endif

namespace linework {
namespace {

using namespace entity_field;

// A fixed interpreter path is used, so the ezdxf check and the fixture script run under the same
// Python.
constexpr char kSystemPython[] = "/usr/bin/python3";

bool EzdxfPresent() {
    // True only when the import exits with status 0; all output is thrown away.
    return std::system((std::string(kSystemPython) + " -c 'import ezdxf' > /dev/null 2>&1").c_str()) == 0;
}

std::string Number(double value) {
    // 17 significant digits let each double print exactly enough to be compared within 1e-9.
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}

// A record in the fixtures' line form: kind and numbers, then "|" and the strings.
std::string LineOf(const EntityRecord& r) {
    std::string line;
    auto numbers = [&line](std::initializer_list<double> values) {
        for (double v : values) line += " " + Number(v);
    };
    switch (r.Kind()) {
        case EntityKind::Polyline: {
            // The stored value is the index of the last vertex: 0 means one vertex, written as
            // "point"; more vertices give "poly" followed by the style.
            const int last = r.Byte(kLastVertex);
            line = last == 0 ? "point" : "poly " + std::to_string(r.Byte(kStyle));
            for (int i = 0; i <= last; ++i) {
                // Each vertex takes 16 bytes, x then y as doubles.
                const size_t at = kVertices + 16 * static_cast<size_t>(i);
                numbers({r.Double(at), r.Double(at + 8)});
            }
            return line;
        }
        case EntityKind::Arc:
            line = "arc";
            numbers({r.Double(kCentre), r.Double(kCentre + 8), r.Double(kArcStart), r.Double(kArcStart + 8),
                     r.Double(kArcEnd), r.Double(kArcEnd + 8)});
            return line;
        case EntityKind::Text:
            line = "text";
            numbers({r.Double(kTextX), r.Double(kTextY), r.Double(kTextHeight), r.Double(kCharWidth), r.Double(kTextAngle)});
            return line + "|" + std::string(r.ShortString(kText));
        case EntityKind::BlockInsert: {
            line = "insert";
            numbers({r.Double(kInsertX), r.Double(kInsertY), r.Double(kXScale), r.Double(kYScale), r.Double(kRotation)});
            const int count = r.Byte(kAttributeCount);
            // The attribute strings follow the count 16-byte positions; each is a length byte and
            // then its bytes. With count 2, the first string starts at kAttributePositions + 32.
            size_t at = kAttributePositions + 16 * static_cast<size_t>(count);
            for (int i = 0; i < count; ++i) {
                line += "|" + std::string(reinterpret_cast<const char*>(r.Bytes().data()) + at + 1, r.Byte(at));
                at += 1 + r.Byte(at);
            }
            return line;
        }
        default:
            // Kinds other than these four reduce to "other", which matches no expected line.
            return "other";
    }
}

// The program store's lines the import uses (names, attribute values).
// Equal kinds and strings, and numbers within 1e-9.
bool Matches(const std::string& expected, const std::string& found) {
    const auto split = [](const std::string& line) {
        // Splits at the first '|'. The string part keeps its bar, and a line with no bar gets an
        // empty string part.
        const size_t bar = line.find('|');
        return std::pair{line.substr(0, bar), bar == std::string::npos ? std::string() : line.substr(bar)};
    };
    auto [eHead, eStrings] = split(expected);
    auto [fHead, fStrings] = split(found);
    // The strings must be equal exactly; only the numbers are allowed a tolerance.
    if (eStrings != fStrings) return false;
    std::istringstream e(eHead), f(fHead);
    std::string eKind, fKind;
    e >> eKind;
    f >> fKind;
    if (eKind != fKind) return false;
    double a = 0, b = 0;
    // Each expected number must have a found number within 1e-9 of it. The final check then
    // rejects any extra found numbers.
    while (e >> a) {
        if (!(f >> b) || std::abs(a - b) > 1e-9) return false;
    }
    return !(f >> b);
}

TEST(DxfConformance, ImportsWhatEzdxfWroteAsEzdxfReadsIt) {
    if (!EzdxfPresent()) GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (Debian python3-ezdxf)";
    test::TempFolder folder("linework_ezdxf");
    const std::string script = std::string(LINEWORK_TOOLS_DIR) + "/dxf_conformance/ezdxf_fixtures.py";
    // The script writes each NAME.DXF and its NAME.expect into the temporary folder; -B keeps
    // Python from writing bytecode files.
    ASSERT_EQ(std::system((std::string(kSystemPython) + " -B '" + script + "' '" + folder.path() + "'").c_str()), 0);
    for (const char* name : {"PLAN12", "PLAN2K"}) {
        SCOPED_TRACE(name);
        std::ifstream dxf(folder.path() + "/" + name + ".DXF", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(dxf), std::istreambuf_iterator<char>()};
        std::ifstream expect(folder.path() + "/" + name + ".expect");
        std::vector<std::string> expected;
        for (std::string line; std::getline(expect, line);) expected.push_back(line);
        // More than ten expected lines guards against a fixture that came out nearly empty.
        ASSERT_GT(expected.size(), 10u);

        Drawing drawing;
        SystemVariableImage variables;
        UndoRecorder undo;
        ResetDrawingSettings(variables);
        variables.SetInteger(kDxfImportOptions, 0x0C);
        AdderContext context{.drawing = drawing, .variables = variables, .undo = undo, .programFolder = "C:\\",
                             .textLine = {}, .drawMode = 0};
        test::DxfStoreLines services;
        // The returned log is shown only when the count of records does not match.
        const std::string log = ImportDxfBytes(context, services, bytes, name);
        std::vector<std::string> found;
        // Each record is put at the front, so found runs from the list's last entity back to its
        // head; that is the order the .expect lines are compared in.
        for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) found.insert(found.begin(), LineOf(drawing[at]));
        ASSERT_EQ(found.size(), expected.size()) << "log: " << log;
        for (size_t i = 0; i < found.size(); ++i) EXPECT_TRUE(Matches(expected[i], found[i])) << expected[i] << "\n" << found[i];
    }
}

}  // namespace
}  // namespace linework
