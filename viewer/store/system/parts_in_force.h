// What one layer keeps for one reader (its formatter, caches, players, windows' records) is a
// struct of that layer's parts; the reader's context owns one of each and so chooses the order in
// which they are made and ended, before the platform's own tables go, and hands each part to what
// uses it. While a parts struct lives it is the one the tests' accessors answer with (the last one
// made wins, the one before it is in force again when it ends; tests/viewer/*/..._parts_in_force.h),
// so a test makes its own and finds the state of no other test. Nothing else asks which parts are
// in force (tools/layering refuses it): with two readers alive it would be the other one's.
//
//     struct PageParts {
//         PartsInForce<PageParts> inForce{*this};  // first: in force until the last part is gone
//         SoundPlayer soundPlayer;
//     };
//
// There is no set to fall back on: a test that asks with none alive ends with a message naming the
// parts, as the mistake it is.
#ifndef LECT32_STORE_PARTS_IN_FORCE_H
#define LECT32_STORE_PARTS_IN_FORCE_H

#include <cstdio>
#include <cstdlib>

namespace lect32 {

template <typename Parts>
class PartsInForce {
public:
    explicit PartsInForce(Parts& parts) : previous_(Current()) { Current() = &parts; }
    ~PartsInForce() { Current() = previous_; }
    PartsInForce(const PartsInForce&) = delete;
    PartsInForce& operator=(const PartsInForce&) = delete;

    static Parts& Get() {
        if (Parts* parts = Current()) return *parts;
        NoneInForce();
    }
    // The parts in force, or null with none alive.
    static Parts* Find() { return Current(); }

private:
    static Parts*& Current() {
        static Parts* current = nullptr;
        return current;
    }
    [[noreturn]] static void NoneInForce() {
        std::fprintf(stderr, "lect32: %s: no parts in force; make the reader's context (or the layer's parts) "
                             "before using the layer\n", __PRETTY_FUNCTION__);
        std::abort();
    }

    Parts* previous_;
};

}  // namespace lect32

#endif
