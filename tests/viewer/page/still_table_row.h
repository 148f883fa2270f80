// A table row that takes no room and draws nothing: the base of the test tables that only log or
// answer what reaches them (commands, searches, change queries).
#ifndef LECT32_TESTS_PAGE_STILL_TABLE_ROW_H
#define LECT32_TESTS_PAGE_STILL_TABLE_ROW_H

#include "page/layout/table_row.h"

namespace page_test {

class StillTableRow : public lect32::TableRow {
public:
    void Layout(HDC, lect32::TablePrinting*) override {}
    SIZE TotalSize() const override { return SIZE{0, 0}; }
    void SetOrigin(int16_t, int32_t) override {}
    int16_t OriginX() const override { return 0; }
    int32_t OriginY() const override { return 0; }
    void Paint(HDC, const RECT&, lect32::TablePrinting*, int32_t) override {}
    uint16_t LineCount() const override { return 1; }
    uint32_t SerializedSize() const override { return 0; }
    void SetScrollOffset(int16_t, int32_t) override {}
    void SetPageStyle(const lect32::PageStyle&) override {}
    void SetZoom(uint16_t, uint16_t) override {}
};

}  // namespace page_test

#endif
