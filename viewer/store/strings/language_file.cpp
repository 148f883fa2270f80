/*
 * Finds, opens and loads a language file into the store's string tables and text list, or clears
 * them so the built-in texts apply. LoadLanguageFile builds the file name from the language id and
 * tries the program's folder, then its "lng\" sub-folder. LoadLanguageTexts then reads one record
 * into the tables and then the text list, keeping both empty if either part is refused. After the
 * file is closed, the menu-bar table is applied to the main window. Two small helpers map a
 * language id to a stemming index and pump waiting window messages.
 */
#include "store/strings/language_file.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "store/strings/language_string_tables.h"
#include "store/strings/language_text_list.h"
#include "store/containers/mem_reader.h"
#include "store/records/vazazi_file.h"
#include "store/system/store_parts.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: language file");
constexpr DWORD kPathRoom = 300;
constexpr const char* kLanguageSubFolder = "lng\\";

}  // namespace

std::string LanguageFileName(uint16_t languageId) {
    // Four hex digits, ".clf" and the terminator need 9 bytes; for example, 2057 gives "0809.clf".
    std::array<char, 16> name{};
    std::snprintf(name.data(), name.size(), "%04x.clf", static_cast<unsigned>(languageId));
    return name.data();
}

std::string ProgramFolder() {
    std::array<char, kPathRoom> path{};
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), kPathRoom);
    // When the path is truncated, GetModuleFileNameA can return the full buffer size, so the
    // length is clamped to the bytes before the last one.
    std::string folder(path.data(), std::min<DWORD>(length, kPathRoom - 1));
    const size_t slash = folder.rfind('\\');
    // A path without a backslash leaves an empty folder, so only the bare file name is tried.
    folder.resize(slash == std::string::npos ? 0 : slash + 1);
    return folder;
}

int LoadLanguageTexts(StoreParts& store, VazaziFile& file, int16_t record) {
    store.languageTables.Clear();
    store.languageTexts.Clear();
    MemReader reader;
    if (!file.ReadRecord(2, record, reader)) return refuse(0, "no language record");
    // The tables' Load leaves them empty on failure, and the texts were cleared above, so nothing
    // stays loaded.
    if (!store.languageTables.Load(reader)) return 0;
    if (!store.languageTexts.Load(reader)) {
        // Tables that loaded are dropped as well, so tables and texts are only ever in force
        // together.
        store.languageTables.Clear();
        store.languageTexts.Clear();
        return refuse(0, "text list refused");
    }
    return 1;
}

void ClearLanguageTexts(StoreParts& store, HWND mainWindow) {
    store.languageTables.Clear();
    store.languageTexts.Clear();
    // Without a restorer set, the menu keeps whatever titles it has.
    if (store.mainMenuRestorer) store.mainMenuRestorer(mainWindow);
}

int LoadLanguageFile(StoreParts& store, int16_t record, uint16_t languageId, HWND mainWindow) {
    if (languageId == 0) {
        ClearLanguageTexts(store, mainWindow);
        return 1;
    }
    const std::string folder = ProgramFolder();
    const std::string name = LanguageFileName(languageId);
    VazaziFile file;
    // The sub-folder is tried only when the file is missing from the program's folder.
    if (!file.Open((folder + name).c_str(), false) && !file.Open((folder + kLanguageSubFolder + name).c_str(), false)) {
        ClearLanguageTexts(store, mainWindow);
        return 0;
    }
    const int loaded = LoadLanguageTexts(store, file, record);
    file.Close();
    // Runs even after a failed load; with the tables cleared their count is 0, so nothing on the
    // menu changes.
    store.languageTables.ApplyToMainMenu(mainWindow, LanguageStringTables::kMenuBarTable, store.mainMenuBarKeeper);
    return loaded;
}

uint16_t LanguageIdToIndex(uint16_t languageId) {
    switch (languageId) {
        case 1029: return 0;
        case 1051: return 1;
        case 2057: return 2;
        case 1031: return 3;
        default: return 0xFFFF;
    }
}

void PumpMessages(int n) {
    for (int i = 0; i < n; ++i) {
        MSG message{};
        // A try that finds no message still counts, so the call never waits.
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace lect32
