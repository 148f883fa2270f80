// libmlib.so: the word-forms library the reader loads as "mlib.dll". Its dictionaries are small
// ".spl" text files beside the program naming a Hunspell dictionary:
//
//     backend=hunspell
//     dictionary=cs_CZ          (cs_CZ.aff and cs_CZ.dic)
//     folder=/usr/share/hunspell (optional; this is where Debian's dictionary packages put them)
//
// Words come and stems go as cp1250; Hunspell works in UTF-8. A stem is handed back in lower case,
// at most 255 bytes; one that cp1250 cannot hold is not offered, so a word whose every stem is
// such counts as unknown and is searched for unchanged.
#include <hunspell/hunspell.hxx>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "winplat/cp1250.h"
#include "winplat/paths.h"

#define MLIB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr size_t kMaxStem = 255;
constexpr const char* kDefaultFolder = "/usr/share/hunspell";
constexpr int kVersion = 0x0100;

struct Dictionary {
    std::unique_ptr<Hunspell> speller;
    // The stems of the word asked about last: a page walk asks for every stem of one word in turn.
    std::string word;
    std::vector<std::string> stems;
};

// The instance value lemma_init fills in: only its being given back is checked.
struct Instance {
    uint32_t magic = 0x4D4C4942;
};

struct SplFile {
    std::string backend, dictionary, folder = kDefaultFolder;
};

std::optional<SplFile> ReadSpl(const std::string& hostPath) {
    std::ifstream in(hostPath);
    if (!in) return std::nullopt;
    SplFile spl;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "backend") spl.backend = value;
        else if (key == "dictionary") spl.dictionary = value;
        else if (key == "folder") spl.folder = value;
    }
    if (spl.backend != "hunspell" || spl.dictionary.empty() || spl.dictionary.find('/') != std::string::npos)
        return std::nullopt;
    return spl;
}

bool FileExists(const std::string& path) {
    return static_cast<bool>(std::ifstream(path));
}

// A Hunspell stem as the reader takes it: cp1250, lower case, at most 255 bytes; none when cp1250
// cannot hold it.
std::optional<std::string> ReaderStem(const std::string& utf8) {
    bool exact = false;
    const std::string stem = winplat::cp1250::lower(winplat::cp1250::fromUtf8(utf8, &exact));
    if (!exact || stem.empty()) return std::nullopt;
    return stem.substr(0, kMaxStem);
}

std::vector<std::string> StemsOf(Hunspell& speller, const std::string& word) {
    const std::string utf8 = winplat::cp1250::toUtf8(word);
    std::vector<std::string> found = speller.stem(utf8);
    // A proper noun is known with its capital only; the reader hands over folded words.
    if (found.empty()) {
        const std::string capital = winplat::cp1250::toUtf8(
            std::string(1, static_cast<char>(winplat::cp1250::toUpper(static_cast<uint8_t>(word[0])))) + word.substr(1));
        found = speller.stem(capital);
    }
    std::vector<std::string> stems;
    for (const std::string& candidate : found) {
        const std::optional<std::string> stem = ReaderStem(candidate);
        if (!stem) continue;
        bool seen = false;
        for (const std::string& s : stems) seen = seen || s == *stem;
        if (!seen) stems.push_back(*stem);
    }
    return stems;
}

const std::vector<std::string>& Stems(Dictionary& dictionary, const char* word) {
    const std::string given(word, strnlen(word, kMaxStem));
    if (given != dictionary.word || given.empty()) {
        dictionary.word = given;
        dictionary.stems = given.empty() ? std::vector<std::string>{} : StemsOf(*dictionary.speller, given);
    }
    return dictionary.stems;
}

Dictionary* AsDictionary(intptr_t handle) {
    return handle == -1 || handle == 0 ? nullptr : reinterpret_cast<Dictionary*>(handle);
}

}  // namespace

MLIB_EXPORT int lemma_version(void) {
    return kVersion;
}

MLIB_EXPORT int lemma_init(intptr_t* instance) {
    if (!instance) return 1;
    *instance = reinterpret_cast<intptr_t>(new Instance);
    return 0;
}

MLIB_EXPORT int lemma_done(intptr_t instance) {
    delete reinterpret_cast<Instance*>(instance);
    return 0;
}

// 'path' is the Windows path of a ".spl" file.
MLIB_EXPORT intptr_t lemma_open_mdr(uint32_t code, const char* path) {
    (void)code;  // the ".spl" file names the dictionary
    if (!path) return -1;
    const std::optional<std::string> hostPath = winplat::files::resolve(path);
    if (!hostPath) return -1;
    const std::optional<SplFile> spl = ReadSpl(*hostPath);
    if (!spl) return -1;
    const std::string base = spl->folder + "/" + spl->dictionary;
    if (!FileExists(base + ".aff") || !FileExists(base + ".dic")) return -1;
    auto dictionary = std::make_unique<Dictionary>();
    dictionary->speller = std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
    return reinterpret_cast<intptr_t>(dictionary.release());
}

MLIB_EXPORT int lemma_close_mdr(intptr_t handle) {
    delete AsDictionary(handle);
    return 0;
}

MLIB_EXPORT int lemma_check_wrd(intptr_t handle, const char* word, intptr_t instance) {
    (void)instance;
    Dictionary* dictionary = AsDictionary(handle);
    if (!dictionary || !word) return 0;
    return static_cast<int>(Stems(*dictionary, word).size());
}

// Writes stem k of the word in 'buffer' (256 bytes) over it; -1, the buffer unchanged, when the
// word has no stem k.
MLIB_EXPORT int lemma_get_stem(intptr_t handle, int k, int option, char* buffer, intptr_t instance) {
    (void)option;  // every stem is given in lower case, the only form the reader asks for
    (void)instance;
    Dictionary* dictionary = AsDictionary(handle);
    if (!dictionary || !buffer) return -1;
    const std::vector<std::string>& stems = Stems(*dictionary, buffer);
    if (k < 0 || static_cast<size_t>(k) >= stems.size()) return -1;
    const std::string& stem = stems[static_cast<size_t>(k)];
    std::memcpy(buffer, stem.data(), stem.size());
    buffer[stem.size()] = '\0';
    return 0;
}
