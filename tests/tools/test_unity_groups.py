#!/usr/bin/env python3
"""Checks of tools/unity_groups.py: the names a test file declares at file scope, and groups that
never join two files declaring the same name nor pass their size."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import unity_groups  # noqa: E402

SOURCE = """\
// A comment naming(something) = 1;
#include <gtest/gtest.h>
#define REQUIRE_TOOL() GTEST_SKIP()

namespace {

using page_test::Bytes;
using namespace lect32;
using Rows = std::vector<int>;

struct Shape {
    int left = 0;
};
enum class Kind : uint8_t { A, B };
class Fixture : public ::testing::Test {};

constexpr int kLimit = 3;
const Shape kSquare{0, 0, 20, 20};
const char* const kNames[] = {"a", "b"};
static int counter;

Bytes shapeBytes(const Shape& s,
                 int extra) {
    return {};
}
std::vector<std::pair<int, int>> pairsOf(const Rows& rows) { return {}; }

}  // namespace

TEST(Shapes, Hold) {
    const int inner = 1;
    EXPECT_EQ(inner, 1);
}

TEST_F(Fixture, Works) {}
"""


class DeclaredNames(unittest.TestCase):
    def test_every_file_scope_declaration_and_nothing_else(self):
        with tempfile.NamedTemporaryFile("w", suffix="_test.cpp", delete=False) as source:
            source.write(SOURCE)
        try:
            names = unity_groups.file_names(source.name)
        finally:
            os.unlink(source.name)
        self.assertEqual(names, {"REQUIRE_TOOL", "Rows", "Shape", "Kind", "Fixture", "kLimit", "kSquare",
                                 "kNames", "counter", "shapeBytes", "pairsOf"})

    def test_lines_of_each_kind(self):
        cases = [
            ("int helper(int a) {", "helper"),
            ("static void draw(HDC dc);", "draw"),
            ("std::vector<uint8_t> bytesOf(const Image& image) {", "bytesOf"),
            ("constexpr std::array<int, 3> kSizes = {1, 2, 3};", "kSizes"),
            ("const RECT kBox{0, 0, 4, 4};", "kBox"),
            ("uint8_t buffer[16];", "buffer"),
            ("const Rows kRows = rowsOf(3);", "kRows"),
            ("Image image{load(\"x.bmp\")};", "image"),
            # A constant named after the member it copies is the file's own, the member's name notwithstanding.
            ("constexpr size_t kGap = EntityArena::kGap;", "kGap"),
            ("Shape shape(Shape::kSquare);", "shape"),
            ("template <class T> struct Holder {", "Holder"),
            ("#define CHECK_ROWS(rows) EXPECT_TRUE(rows)", "CHECK_ROWS"),
            ("    int indented = 0;", None),
            ("TEST(Suite, Case) {", None),
            ("TEST_P(Suite, Case) {", None),
            ("INSTANTIATE_TEST_SUITE_P(All, Suite, ::testing::Values(1));", None),
            ("using winplat::testing::VirtualClock;", None),
            ("using namespace std::chrono_literals;", None),
            ("namespace page_test {", None),
            ("}  // namespace", None),
            ("#include \"page.h\"", None),
            ("// int commented(int);", None),
        ]
        for line, name in cases:
            with self.subTest(line=line):
                self.assertEqual(unity_groups.declared_name(line), name)


class Groups(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def files(self, *declarations):
        paths = []
        for index, lines in enumerate(declarations):
            path = os.path.join(self.folder.name, f"f{index}_test.cpp")
            with open(path, "w") as out:
                out.write("namespace {\n" + "".join(line + "\n" for line in lines) + "}  // namespace\n")
            paths.append(path)
        return paths

    def test_files_sharing_a_name_go_to_different_groups(self):
        paths = self.files(["int helper() {"], ["struct Other {"], ["int helper() {"], ["const int kOther = 1;"])
        self.assertEqual(unity_groups.groups(paths, 8), [0, 0, 1, 0])

    def test_a_group_holds_at_most_its_size_and_the_equal_case_fills_it(self):
        paths = self.files(*[[f"int f{i}() {{"] for i in range(7)])
        self.assertEqual(unity_groups.groups(paths, 3), [0, 0, 0, 1, 1, 1, 2])
        self.assertEqual(unity_groups.groups(paths[:3], 3), [0, 0, 0])
        self.assertEqual(unity_groups.groups(paths[:4], 3), [0, 0, 0, 1])

    def test_files_join_only_files_that_bring_in_the_same_namespaces(self):
        paths = self.files(["int a() {"], ["using namespace dibtest;", "int b() {"], ["int c() {"],
                           ["using namespace dibtest;", "int d() {"], ["using namespace page_test;"],
                           ["using namespace page_test;", "using namespace dibtest;"])
        self.assertEqual(unity_groups.groups(paths, 8), [0, 1, 0, 1, 2, 3])

    def test_names_of_the_test_headers_a_file_includes_clash_with_another_files_own(self):
        with open(os.path.join(self.folder.name, "helpers.h"), "w") as header:
            header.write("#define HELPERS_H\nstruct Rgb {\n};\nnamespace shapes {\nint area(int side);\n"
                         "}  // namespace shapes\n")
        with open(os.path.join(self.folder.name, "more.h"), "w") as header:
            header.write('#include "helpers.h"\n')
        paths = self.files(['#include "more.h"'], ["using Rgb = int;"], ['#include "helpers.h"', "int area() {"],
                           ["struct Other {"], ["int rgb(int side) {"])
        self.assertEqual(unity_groups.groups(paths, 8, self.folder.name), [0, 1, 0, 0, 0])

    def test_a_using_declaration_clashes_with_a_name_of_a_files_own_not_with_itself(self):
        paths = self.files(["using page_test::Bytes;"], ["using Bytes = int;"], ["using page_test::Bytes;"],
                           ["using other::Bytes;"])
        self.assertEqual(unity_groups.groups(paths, 8), [0, 1, 0, 2])

    def test_names_inside_a_named_namespace_clash_there_only(self):
        paths = self.files(["}  // namespace", "namespace lect32 {", "using picture::kRed;"],
                           ["}  // namespace", "namespace lect32 {", "const int kRed = 1;"],
                           ["const int kRed = 1;"])
        self.assertEqual(unity_groups.groups(paths, 8), [0, 1, 0])

    def test_a_file_joins_the_first_group_it_fits(self):
        paths = self.files(["int a() {"], ["int a() {"], ["int b() {"], ["int a() {", "int c() {"])
        self.assertEqual(unity_groups.groups(paths, 8), [0, 1, 0, 2])

    def test_a_qualified_definition_defines_a_name_declared_elsewhere_and_clashes_with_nothing(self):
        paths = self.files(["}  // namespace", "void Page::layout(int width) {"],
                           ["}  // namespace", "void View::layout(int width) {"],
                           ["}  // namespace", "const int Page::kLimit = 3;"], ["int layout() {"], ["int layout() {"])
        self.assertEqual(unity_groups.groups(paths, 8), [0, 0, 0, 0, 1])

    def test_names_the_build_renames_in_each_file_share_a_group_in_any_namespace(self):
        paths = self.files(['constexpr Refuser refuse("a");'], ['constexpr Refuser refuse("b");'],
                           ["}  // namespace", "namespace lect32 {", 'constexpr Refuser refuse("c");'],
                           ['constexpr Refuser refused("d");'], ['constexpr Refuser refused("e");'])
        self.assertEqual(unity_groups.groups(paths, 8), [0, 1, 0, 0, 1])
        self.assertEqual(unity_groups.groups(paths, 8, per_file={"refuse"}), [0, 0, 0, 0, 1])

    def test_in_a_library_a_name_two_headers_declare_is_one_thing_unless_a_using_declaration_names_it(self):
        for name, text in (("forward.h", "class Store;\n"), ("store.h", "class Store {\n};\n"),
                           ("alias.h", "using other::Store;\n")):
            with open(os.path.join(self.folder.name, name), "w") as header:
                header.write(text)
        paths = self.files(['#include "forward.h"'], ['#include "store.h"'], ['#include "alias.h"'])
        self.assertEqual(unity_groups.groups(paths, 8, self.folder.name), [0, 1, 2])
        self.assertEqual(unity_groups.groups(paths, 8, self.folder.name, library=True), [0, 0, 1])


if __name__ == "__main__":
    unittest.main()
