/*
 * Both accessors return a reference into the printing state of the parts that StorePartsInForce()
 * returns, so reads and writes reach that reader's PrintingState.
 */
#include "store/system/printing_state.h"

#include "store/system/store_parts.h"

namespace lect32 {

uint8_t& PrintingFlag() { return StorePartsInForce().printing.printing; }
uint8_t& IgnoreBackgroundsFlag() { return StorePartsInForce().printing.ignoreBackgrounds; }

}  // namespace lect32
