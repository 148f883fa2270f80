// A layer's parts are the ones of the newest parts struct alive: a second one made while the first
// lives is in force until it ends, and the first is in force again after; with none alive, asking
// ends the program with a message naming the parts, rather than answering with a set of its own.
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
    EXPECT_EQ(lect32::PartsInForce<Parts>::Find(), nullptr);
    {
        Parts outer;
        outer.value = 7;
        EXPECT_EQ(&InForce(), &outer);
        {
            Parts inner;
            EXPECT_EQ(&InForce(), &inner);
            EXPECT_EQ(InForce().value, 0) << "a new set starts with nothing of the one before";
        }
        EXPECT_EQ(&InForce(), &outer);
        EXPECT_EQ(InForce().value, 7);
    }
    EXPECT_EQ(lect32::PartsInForce<Parts>::Find(), nullptr) << "no set stays in force once all have ended";
}

// With no set alive there is none to answer: the program ends, naming the parts asked for.
TEST(PartsInForceDeathTest, AskingWithNoneAliveEndsTheProgramNamingTheParts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(InForce(), "Parts.*no parts in force");
    {
        Parts made;
        EXPECT_EQ(&InForce(), &made);
    }
    EXPECT_DEATH(InForce(), "no parts in force") << "the set that ended answers no more";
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
