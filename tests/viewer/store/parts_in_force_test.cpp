// A layer's parts are the ones of the newest parts struct alive: a second one made while the first
// lives is in force until it ends, and the first is in force again after; with none alive the
// standby set answers, and it stays the same set.
#include <gtest/gtest.h>

#include <memory>

#include "store/system/parts_in_force.h"

namespace {

struct Parts {
    lect32::PartsInForce<Parts> inForce{*this};
    int value = 0;
};

Parts& InForce() { return lect32::PartsInForce<Parts>::Get(); }

TEST(PartsInForce, TheNewestLivingPartsAnswerAndTheEarlierOnesComeBack) {
    Parts& standby = InForce();
    standby.value = 7;
    {
        Parts outer;
        EXPECT_EQ(&InForce(), &outer);
        {
            Parts inner;
            EXPECT_EQ(&InForce(), &inner);
            EXPECT_EQ(InForce().value, 0) << "a new set starts with nothing of the one before";
        }
        EXPECT_EQ(&InForce(), &outer);
    }
    EXPECT_EQ(&InForce(), &standby);
    EXPECT_EQ(InForce().value, 7);
}

// A set of parts is in force until its last member is gone: the members end while it still is.
struct Ending;
struct EndingParts {
    lect32::PartsInForce<EndingParts> inForce{*this};
    std::unique_ptr<Ending> member;
};
EndingParts* seenAtTheEnd = nullptr;
struct Ending {
    ~Ending() { seenAtTheEnd = &lect32::PartsInForce<EndingParts>::Get(); }
};

TEST(PartsInForce, StayInForceWhileTheirMembersEnd) {
    const EndingParts* made = nullptr;
    {
        EndingParts parts;
        parts.member = std::make_unique<Ending>();
        made = &parts;
    }
    EXPECT_EQ(seenAtTheEnd, made);
}

}  // namespace
