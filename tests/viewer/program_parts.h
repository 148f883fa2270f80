// The parts a reader test program keeps in force for its tests that make none of their own: the
// parts of the program's layer and of those below it, made before the first test and ended, in
// order, after the last while the platform is still there. A test that makes its own parts (or a
// whole ReaderContext) works on those while they live. Asking a layer for its parts with none in
// force ends a program, so a tool, a benchmark or a fuzz target makes its own.
#ifndef LECT32_TESTS_PROGRAM_PARTS_H
#define LECT32_TESTS_PROGRAM_PARTS_H

#include <gtest/gtest.h>

#include <memory>

namespace lect32_tests {

template <typename Parts>
class ProgramParts final : public ::testing::Environment {
public:
    void SetUp() override { parts_ = std::make_unique<Parts>(); }
    void TearDown() override { parts_.reset(); }

private:
    std::unique_ptr<Parts> parts_;
};

// Registers the parts for the whole program (at static initialisation, before gtest's main runs).
template <typename Parts>
::testing::Environment* KeepProgramParts() {
    return ::testing::AddGlobalTestEnvironment(new ProgramParts<Parts>);
}

}  // namespace lect32_tests

#endif
