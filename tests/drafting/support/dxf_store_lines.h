// The program store's lines as the DXF import reaches them (name tables, attribute values), kept
// in a map for tests.
#ifndef TESTS_DRAFTING_SUPPORT_DXF_STORE_LINES_H
#define TESTS_DRAFTING_SUPPORT_DXF_STORE_LINES_H

#include <map>
#include <string>
#include <string_view>

#include "files/dxf_import.h"

namespace linework::test {

struct DxfStoreLines : DxfServices {
    std::map<int32_t, std::string> lines;
    std::string StoreLine(int32_t n) override { return lines.count(n) ? lines[n] : std::string(); }
    void SetStoreLine(int32_t n, std::string_view text) override { lines[n] = std::string(text); }
};

}  // namespace linework::test

#endif
