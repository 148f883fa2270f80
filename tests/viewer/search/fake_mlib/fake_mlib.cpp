// A word-forms library for the reader's tests: the calls the reader makes, over a table of a few
// words, writing down every call it gets. Built twice: whole, and without lemma_check_wrd
// (FAKE_MLIB_WITHOUT_CHECK). It offers neither lemma_version nor lemma_get_allw, which the reader
// never calls.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Word {
    const char* word;
    const char* stems[2];
};

const std::string kLongStem(300, 's');

// "dvojice" has two stems; asking for stem 1 of anything but the word itself gives nothing.
constexpr Word kWords[] = {
    {"hradu", {"hrad", nullptr}},
    {"hradem", {"hrad", nullptr}},
    {"dvojice", {"dvoj", "dvojka"}},
    {"dlouhy", {"", nullptr}},  // stands for kLongStem
};

std::string calls;
int initResult = 0;
intptr_t kDictionary = 7;
intptr_t kInstance = 11;

const Word* Find(const char* text) {
    for (const Word& w : kWords)
        if (std::strcmp(w.word, text) == 0) return &w;
    return nullptr;
}

int StemCount(const Word& w) {
    return w.stems[1] ? 2 : 1;
}

// The host file of a Windows path on drive C: (the host root in the tests).
std::string HostPath(const char* path) {
    std::string host = path[0] && path[1] == ':' ? path + 2 : path;
    for (char& c : host)
        if (c == '\\') c = '/';
    return host;
}

}  // namespace

FAKE_EXPORT const char* fake_mlib_calls() { return calls.c_str(); }
FAKE_EXPORT void fake_mlib_reset(int init) {
    calls.clear();
    initResult = init;
}

FAKE_EXPORT int lemma_init(intptr_t* instance) {
    calls += "init;";
    if (initResult == 0) *instance = kInstance;
    return initResult;
}

FAKE_EXPORT int lemma_done(intptr_t instance) {
    calls += instance == kInstance ? "done;" : "done(wrong instance);";
    return 0;
}

FAKE_EXPORT intptr_t lemma_open_mdr(uint32_t code, const char* path) {
    const char letters[3] = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8 & 0xFF), 0};
    const char* name = std::strrchr(path, '\\');
    calls += std::string("open ") + letters + (code >> 16 ? "+" : "") + " " + (name ? name + 1 : path) + ";";
    FILE* file = std::fopen(HostPath(path).c_str(), "r");
    if (!file) return -1;
    std::fclose(file);
    return kDictionary;
}

FAKE_EXPORT int lemma_close_mdr(intptr_t dictionary) {
    calls += dictionary == kDictionary ? "close;" : "close(wrong dictionary);";
    return 0;
}

#ifndef FAKE_MLIB_WITHOUT_CHECK
FAKE_EXPORT int lemma_check_wrd(intptr_t dictionary, const char* word, intptr_t instance) {
    calls += std::string("check ") + word + (dictionary == kDictionary && instance == kInstance ? ";" : "(wrong);");
    const Word* w = Find(word);
    return w ? StemCount(*w) : 0;
}
#endif

FAKE_EXPORT int lemma_get_stem(intptr_t dictionary, int k, int option, char* buffer, intptr_t instance) {
    calls += "stem " + std::to_string(k) + " " + buffer +
             (dictionary == kDictionary && instance == kInstance && option == 6 ? ";" : "(wrong);");
    const Word* w = Find(buffer);
    if (!w || k < 0 || k >= StemCount(*w)) return -1;
    const std::string stem = *w->stems[k] ? w->stems[k] : kLongStem;
    std::memcpy(buffer, stem.c_str(), stem.size() + 1);
    return 0;
}
