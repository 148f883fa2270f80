// lcnstem LANGUAGE: the stems of words, for the document writer's full-text indexes. Reads cp1250
// words a line each and answers each line with the word's stems separated by tabs (an empty line
// for a word without stems), asking the word-forms library beside this program through the
// reader's own binding, so that an index holds the stems a search will look for. Exits with 1 when
// the library or the language's dictionary is missing.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "search/lemmatizer.h"
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

int main(int argc, char** argv) {
    const long language = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1029;
    // The layers' parts the binding works with.
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::Lemmatizer lemmatizer;
    if (!lemmatizer.Load() || !lemmatizer.OpenDictionary(static_cast<uint16_t>(language), false)) {
        std::fprintf(stderr, "lcnstem: no word-forms library or no dictionary for language %ld beside the program\n",
                     language);
        return 1;
    }
    std::string word;
    while (std::getline(std::cin, word)) {
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(word.data()), word.size());
        const int count = lemmatizer.CountStems(bytes);
        for (int k = 0; k < count; ++k) {
            std::array<uint8_t, lect32::kMaxStem + 1> stem;
            const size_t length = lemmatizer.GetStem(bytes, k, stem);
            if (k > 0) std::cout << '\t';
            std::cout.write(reinterpret_cast<const char*>(stem.data()), static_cast<std::streamsize>(length));
        }
        std::cout << '\n';
    }
    return 0;
}
