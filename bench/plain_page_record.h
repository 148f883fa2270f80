// The content of a page of plain paragraphs as a page record stores it, for the benchmarks that
// show pages: no objects, then each row with an empty record and its text, then the closing
// bytes of an empty page-object list.
#ifndef LECT32_BENCH_PLAIN_PAGE_RECORD_H
#define LECT32_BENCH_PLAIN_PAGE_RECORD_H

#include <cstdint>
#include <string>
#include <vector>

namespace bench_pages {

inline void PutWord(std::vector<uint8_t>& out, size_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline std::vector<uint8_t> PlainPageRecord(const std::vector<std::string>& rows) {
    std::vector<uint8_t> out;
    PutWord(out, 0);
    PutWord(out, rows.size());
    for (const std::string& text : rows) {
        PutWord(out, 7);
        out.insert(out.end(), 7, 0);
        PutWord(out, 0);
        PutWord(out, text.size());
        out.insert(out.end(), text.begin(), text.end());
    }
    out.push_back(0);
    out.push_back(5);
    PutWord(out, 0);
    return out;
}

}  // namespace bench_pages

#endif
