// What the page layer keeps for one reader; the reader's context owns one (store/parts_in_force.h).
#ifndef LECT32_PAGE_PAGE_PARTS_H
#define LECT32_PAGE_PAGE_PARTS_H

#include "page/sound_player.h"
#include "store/parts_in_force.h"

namespace lect32 {

struct PageParts {
    PartsInForce<PageParts> inForce{*this};
    SoundPlayer soundPlayer;
};

inline PageParts& PagePartsInForce() { return PartsInForce<PageParts>::Get(); }

}  // namespace lect32

#endif
