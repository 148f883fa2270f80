// What one layer keeps for one reader (its formatter, caches, players, windows' records) is a
// struct of that layer's parts; the reader's context owns one of each and so chooses the order in
// which they are made and ended, before the platform's own tables go. While a parts struct lives
// it is the one its layer's accessors answer with (the last one made wins, the one before it is in
// force again when it ends), so a test makes its own and finds the state of no other test.
//
//     struct PageParts {
//         PartsInForce<PageParts> inForce{*this};  // first: in force until the last part is gone
//         SoundPlayer soundPlayer;
//     };
//
// Code that makes no context (a tool, a benchmark, a fuzz target) gets a standby set, made on
// first use and never destroyed: nothing of it runs after the platform has ended.
#ifndef LECT32_STORE_PARTS_IN_FORCE_H
#define LECT32_STORE_PARTS_IN_FORCE_H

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
        return Standby();
    }

private:
    static Parts*& Current() {
        static Parts* current = nullptr;
        return current;
    }
    static Parts& Standby() {
        static Parts* const standby = new Parts;
        return *standby;
    }

    Parts* previous_;
};

}  // namespace lect32

#endif
