// Files for the reader's open-failure tests: a file's bytes, written back whole, and bytes that no
// record file could start with.
#ifndef LECT32_TEST_DAMAGED_FILES_H
#define LECT32_TEST_DAMAGED_FILES_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace lect32_test {

inline std::vector<char> BytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same bytes on every run, so a failure repeats: a linear congruential sequence's high bytes.
inline std::vector<char> PseudoRandomBytes(size_t count) {
    std::vector<char> bytes(count);
    uint32_t state = 0x2545F491u;
    for (char& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace lect32_test

#endif
