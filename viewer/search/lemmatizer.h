// The word-forms library: "mlib.dll" beside the program, loaded when a search asks for word forms,
// with one dictionary open for the language of the document's full-text index. Each piece that is
// missing (the library, an entry point the reader calls, a row of the language table, the
// dictionary) leaves the search on unchanged words; nothing is shown.
//
// The library's entry points (C calls):
//   int lemma_init(intptr_t* instance)                       0 = done, the instance filled in
//   int lemma_done(intptr_t instance)
//   intptr_t lemma_open_mdr(uint32_t code, const char* path) a dictionary, -1 = none
//   int lemma_close_mdr(intptr_t dictionary)
//   int lemma_check_wrd(intptr_t dictionary, const char* word, intptr_t instance)
//                                                            the number of stems, 0 = unknown word
//   int lemma_get_stem(intptr_t dictionary, int k, int option, char* buffer, intptr_t instance)
//                                                            stem k written over the word in buffer
// Words and stems are zero-terminated cp1250 in a 256-byte buffer; the code is the language's two
// letters in the low bytes of 32 bits, the path a Windows path to the dictionary's ".spl" file.
//
// Once loaded, the library and its dictionary stay until the reader ends (or CloseDictionary and
// Unload are called): a search loads them on first use, and later searches and the marking of
// the pages found take them as they are. Loading the Czech dictionary costs about a third of a
// second and closing it a sixth, which every search paid while they were let go after each use.
// Nothing the user sees depends on the closing: the library keeps no state between words that
// changes a stem, the dictionaries are read-only files beside the program, and the memory they
// hold (some tens of MB for Czech) is given back when the reader ends.
#ifndef LECT32_SEARCH_LEMMATIZER_H
#define LECT32_SEARCH_LEMMATIZER_H

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "winplat/types.h"

namespace lect32 {

// The option the reader asks stems with: lower-case stems in the reader's code page.
inline constexpr int kStemOption = 6;
// Words and stems are at most this long (a 256-byte buffer with its terminator).
inline constexpr size_t kMaxStem = 255;

class Lemmatizer {
public:
    Lemmatizer() = default;
    ~Lemmatizer();
    Lemmatizer(const Lemmatizer&) = delete;
    Lemmatizer& operator=(const Lemmatizer&) = delete;

    // Loads "mlib.dll" from the program's folder and binds the calls the reader makes: 1 when
    // loaded (at once when it already is), 0 when the file or one of those calls is missing.
    int Load();
    // Opens the dictionary of a Windows language id (1029 Czech, 1051 Slovak, 2057 English, 1031
    // German); 1 at once when that language is open, another language's dictionary is closed.
    // With testOnly only tells whether the dictionary's file can be opened.
    int OpenDictionary(uint16_t languageId, bool testOnly);
    // Replaces the word (at most kMaxStem bytes; buffer of kMaxStem + 1) by its first stem: 1 with
    // the stem's length in 'length', 0 with the word left as it is (unknown word, no dictionary).
    int StemWord(uint8_t* word, uint8_t* length);
    // The number of stems of the word (0: unknown, or no dictionary).
    int CountStems(std::span<const uint8_t> word);
    // Stem k of the word into 'stem': its length, 0 when there is none. The word is handed over
    // fresh for every k, since the library writes each stem over what it was given.
    size_t GetStem(std::span<const uint8_t> word, int k, std::array<uint8_t, kMaxStem + 1>& stem);
    void CloseDictionary();
    void Unload();

    bool IsLoaded() const { return library_ != nullptr; }
    bool IsDictionaryOpen() const { return dictionaryOpen_; }
    uint16_t GetLanguage() const { return dictionaryOpen_ ? language_ : 0; }

private:
    using InitCall = int (*)(intptr_t*);
    using DoneCall = int (*)(intptr_t);
    using OpenCall = intptr_t (*)(uint32_t, const char*);
    using CloseCall = int (*)(intptr_t);
    using CheckCall = int (*)(intptr_t, const char*, intptr_t);
    using StemCall = int (*)(intptr_t, int, int, char*, intptr_t);

    bool bind();
    std::string programFolder() const;
    // The word zero-terminated in the call buffer; false when it is empty or too long.
    bool handOver(std::span<const uint8_t> word);

    HMODULE library_ = nullptr;
    InitCall init_ = nullptr;
    DoneCall done_ = nullptr;
    OpenCall open_ = nullptr;
    CloseCall close_ = nullptr;
    CheckCall check_ = nullptr;
    StemCall stem_ = nullptr;
    intptr_t instance_ = 0;
    intptr_t dictionary_ = -1;
    bool dictionaryOpen_ = false;
    uint16_t language_ = 0;
    // Larger than the 256 bytes the library is promised, so a stem written too long stays in
    // memory of ours; what is read back is cut to kMaxStem.
    std::array<char, 1024> buffer_{};
};

}  // namespace lect32

#endif
