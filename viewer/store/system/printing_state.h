// Whether a document is being printed right now: text colours that would vanish on white paper
// are printed black while it is set; and whether its page backgrounds are left out.
#ifndef LECT32_STORE_PRINTING_STATE_H
#define LECT32_STORE_PRINTING_STATE_H

#include <cstdint>

namespace lect32 {

// One reader's printing state, kept in its store parts (StoreParts::printing) and handed to
// whoever prints or paints for that reader; user-interface thread only.
struct PrintingState {
    // Set by printing for its duration, read by whoever sets text colours.
    uint8_t printing = 0;
    // The print option that leaves page backgrounds out: set by printing for its duration; every
    // background fill is white while it is set.
    uint8_t ignoreBackgrounds = 0;
};

}  // namespace lect32

#endif
