// A page reference's three stored bytes: the page number little-endian and signed, then the member.
#include <gtest/gtest.h>

#include "navigate/page_ref.h"

namespace {

using lect32::PageRef;
using lect32::PageRefBytes;

TEST(PageRef, PacksThePageLittleEndianThenTheMember) {
    struct Case {
        PageRef ref;
        PageRefBytes bytes;
    };
    const Case cases[] = {{{0, 0}, {0x00, 0x00, 0x00}},
                          {{0x1234, 7}, {0x34, 0x12, 0x07}},
                          {{-1, 255}, {0xFF, 0xFF, 0xFF}},
                          {{-32768, 1}, {0x00, 0x80, 0x01}},
                          {{32767, 254}, {0xFF, 0x7F, 0xFE}}};
    for (const Case& c : cases) {
        EXPECT_EQ(lect32::PackPageRef(c.ref), c.bytes) << c.ref.page;
        EXPECT_EQ(lect32::UnpackPageRef(c.bytes), c.ref) << c.ref.page;
    }
}

}  // namespace
