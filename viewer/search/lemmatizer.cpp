/*
 * Loads the word-forms library from the program's folder, binds its six calls, and keeps at most
 * one dictionary open, for one language at a time. Load must succeed before OpenDictionary can
 * open anything. CountStems, GetStem and StemWord work only while a dictionary is open. Each word
 * is copied into the member buffer, because the library writes its stem over the word it was
 * given.
 */
#include "search/lemmatizer.h"

#include <algorithm>
#include <cstring>

#include "store/strings/language_file.h"
#include "store/system/disk_file.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

// Word forms are an extra: every refusal here is logged and the search goes on without them.
constexpr winplat::Refuser refuse("lect32: word forms");

constexpr const char* kLibraryName = "mlib.dll";

struct DictionaryRow {
    const char* file;
    char code[2];
};

// By the language index of the language-file service: Czech, Slovak, English, German.
constexpr std::array<DictionaryRow, 4> kDictionaries{{
    {"cz.spl", {'C', 'Z'}},
    {"sk.spl", {'S', 'K'}},
    {"us.spl", {'U', 'S'}},
    {"gr.spl", {'G', 'R'}},
}};

// The first letter goes in the low byte and the second in the next byte: 'C','Z' gives 0x43 | 0x5A
// << 8 = 0x5A43.
constexpr uint32_t LanguageCode(const DictionaryRow& row) {
    return uint32_t{static_cast<uint8_t>(row.code[0])} | uint32_t{static_cast<uint8_t>(row.code[1])} << 8;
}

// The address is cast through void* to the call's type. A name the library does not export leaves
// the call null and returns false.
template <class Call>
bool BindCall(HMODULE library, const char* name, Call* call) {
    *call = reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return *call != nullptr;
}

}  // namespace

// The dictionary is closed while the library is still loaded, since close_ and done_ are the
// library's own code.
Lemmatizer::~Lemmatizer() {
    CloseDictionary();
    Unload();
}

int Lemmatizer::Load() {
    if (library_) return 1;
    const std::string folder = programFolder();
    // Without the program's folder the name alone would be looked for in the current folder.
    if (folder.empty()) return refuse(0, "the program's folder is not known");
    const std::string path = folder + kLibraryName;
    library_ = LoadLibraryA(path.c_str());
    if (!library_) return refuse(0, "the word-forms library is not beside the program");
    // Unload clears every pointer, so a library that binds only some calls is not kept half bound.
    if (!bind()) {
        Unload();
        return refuse(0, "the word-forms library lacks a call the reader makes");
    }
    return 1;
}

// The six calls the reader makes; the version and the list of all forms are never asked for, so
// a library without them still serves.
bool Lemmatizer::bind() {
    return BindCall(library_, "lemma_init", &init_) && BindCall(library_, "lemma_done", &done_) &&
           BindCall(library_, "lemma_open_mdr", &open_) && BindCall(library_, "lemma_close_mdr", &close_) &&
           BindCall(library_, "lemma_check_wrd", &check_) && BindCall(library_, "lemma_get_stem", &stem_);
}

std::string Lemmatizer::programFolder() const {
    std::array<char, 261> path{};
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer's size means the path was cut short, and 0 means the call
    // failed; both give an empty folder.
    if (length == 0 || length >= path.size()) return {};
    std::string folder(path.data(), length);
    const size_t slash = folder.find_last_of('\\');
    // The trailing backslash is kept so a file name can be appended directly. With no backslash
    // the folder is empty, which callers refuse.
    folder.resize(slash == std::string::npos ? 0 : slash + 1);
    return folder;
}

int Lemmatizer::OpenDictionary(uint16_t languageId, bool testOnly) {
    if (dictionaryOpen_ && language_ == languageId) return 1;
    // Closing comes before every check, so any failure after this point, and a testOnly call,
    // leave no dictionary open.
    CloseDictionary();
    if (!library_) return 0;
    const uint16_t index = LanguageIdToIndex(languageId);
    if (index >= kDictionaries.size()) return refuse(0, "no dictionary for the index's language");
    const DictionaryRow& row = kDictionaries[index];
    const std::string folder = programFolder();
    if (folder.empty()) return refuse(0, "the program's folder is not known");
    const std::string path = folder + row.file;
    if (testOnly) return DiskFile::Exists(path.c_str()) ? 1 : 0;
    intptr_t instance = 0;
    // A new instance is started for each dictionary; if the dictionary then fails to open, the
    // instance is ended again.
    if (init_(&instance) != 0) return refuse(0, "the word-forms library did not start");
    const intptr_t dictionary = open_(LanguageCode(row), path.c_str());
    if (dictionary == -1) {
        done_(instance);
        return refuse(0, "the dictionary cannot be opened");
    }
    // The state is set only after both calls succeed.
    instance_ = instance;
    dictionary_ = dictionary;
    dictionaryOpen_ = true;
    language_ = languageId;
    return 1;
}

bool Lemmatizer::handOver(std::span<const uint8_t> word) {
    // The 255-byte limit keeps the terminator inside the promised 256 bytes.
    if (word.empty() || word.size() > kMaxStem) return false;
    std::memcpy(buffer_.data(), word.data(), word.size());
    buffer_[word.size()] = '\0';
    return true;
}

int Lemmatizer::CountStems(std::span<const uint8_t> word) {
    if (!dictionaryOpen_ || !handOver(word)) return 0;
    // A negative result from the library counts as no stems.
    return std::max(check_(dictionary_, buffer_.data(), instance_), 0);
}

size_t Lemmatizer::GetStem(std::span<const uint8_t> word, int k, std::array<uint8_t, kMaxStem + 1>& stem) {
    if (!dictionaryOpen_ || !handOver(word)) return 0;
    stem_(dictionary_, k, kStemOption, buffer_.data(), instance_);
    // The library's return value is not used; the stem is read back from the buffer and cut at
    // kMaxStem, so stem[length] stays inside its 256 bytes.
    const size_t length = strnlen(buffer_.data(), kMaxStem);
    std::memcpy(stem.data(), buffer_.data(), length);
    stem[length] = 0;
    return length;
}

int Lemmatizer::StemWord(uint8_t* word, uint8_t* length) {
    // The length is written before any check, so a 0 result still leaves the word's own length in
    // 'length'.
    const size_t size = strnlen(reinterpret_cast<const char*>(word), kMaxStem);
    *length = static_cast<uint8_t>(size);
    const std::span<const uint8_t> given(word, size);
    if (CountStems(given) == 0) return 0;
    std::array<uint8_t, kMaxStem + 1> stem;
    const size_t stemLength = GetStem(given, 0, stem);
    if (stemLength == 0) return 0;  // an empty stem would leave no word to look for
    // The copy includes the terminator.
    std::memcpy(word, stem.data(), stemLength + 1);
    *length = static_cast<uint8_t>(stemLength);
    return 1;
}

void Lemmatizer::CloseDictionary() {
    if (!dictionaryOpen_) return;
    // The dictionary is closed before its instance ends, the reverse of the order they were opened
    // in. The fields then return to their closed values.
    close_(dictionary_);
    done_(instance_);
    dictionaryOpen_ = false;
    dictionary_ = -1;
    instance_ = 0;
    language_ = 0;
}

void Lemmatizer::Unload() {
    CloseDictionary();
    if (library_) FreeLibrary(library_);
    library_ = nullptr;
    init_ = nullptr;
    done_ = nullptr;
    open_ = nullptr;
    close_ = nullptr;
    check_ = nullptr;
    stem_ = nullptr;
}

}  // namespace lect32
