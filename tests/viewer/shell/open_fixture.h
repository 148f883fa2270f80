// What the tests of opening documents share: documents the document writer (tools/lcnwriter)
// builds from small JSON descriptions into a scratch folder that may be the program's folder, and
// a "GETVIEWPASSWORD" dialog template of the tests' own, registered in a module of its own, since
// the program's resources may not hold one.
#ifndef LECT32_TESTS_SHELL_OPEN_FIXTURE_H
#define LECT32_TESTS_SHELL_OPEN_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/view_password.h"
#include "store/system/store_parts.h"
#include "support/tool_runner.h"
#include "viewer/store/vazazi_test_support.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/resources.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"

namespace open_fixture {

#ifdef LCNWRITER_DIR
inline const std::string kWriter = LCNWRITER_DIR;
#else
inline const std::string kWriter = std::string(LCNWRITER_PARENT) + "/lcnwriter";
#endif

// Asked once a test program: every case that writes a document asks it.
inline bool pythonRuns() {
    static const bool runs = tool_runner::run(std::string(PYTHON_EXECUTABLE) + " -c pass");
    return runs;
}

// Every regular file under the folder, by its path there, with its bytes.
using FolderFiles = std::map<std::string, std::string>;

inline FolderFiles filesIn(const std::filesystem::path& folder) {
    FolderFiles files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), folder).string()].assign(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// What the writer reads: the description, the files beside it (pictures, media, documents written
// before) and the stemmer the environment names; as one key.
inline std::string writerInput(const FolderFiles& folder) {
    const char* stemmer = std::getenv("LCNWRITER_STEMMER");
    std::string key = stemmer ? stemmer : "";
    for (const auto& [path, bytes] : folder) key += '\0' + path + '\0' + std::to_string(bytes.size()) + '\0' + bytes;
    return key;
}

// The files one run of the writer made or changed, for each input it was run on. Many tests build
// the same documents from the same descriptions, and a run costs far more than copying what it
// made; its output depends on nothing else (the folder's own path is not written into it).
inline std::map<std::string, FolderFiles>& writtenBefore() {
    static std::map<std::string, FolderFiles> written;
    return written;
}

// Builds "<name>.lcn" in the folder from the description (UTF-8 JSON, "name" included), which
// is left beside it; a description built before on the same files is copied from that run.
inline bool build(const std::filesystem::path& folder, const std::string& name, const std::string& json) {
    const std::filesystem::path description = folder / (name + ".json");
    std::ofstream(description) << json;
    const FolderFiles before = filesIn(folder);
    const std::string input = writerInput(before);
    const auto known = writtenBefore().find(input);
    if (known != writtenBefore().end()) {
        for (const auto& [path, bytes] : known->second) {
            std::filesystem::create_directories((folder / path).parent_path());
            std::ofstream(folder / path, std::ios::binary) << bytes;
        }
        return true;
    }
    if (!tool_runner::run(std::string(PYTHON_EXECUTABLE) + " -B " + kWriter + " build " +
                          tool_runner::quoted(description) + " " + tool_runner::quoted(folder))) {
        return false;
    }
    FolderFiles made = filesIn(folder);
    std::erase_if(made, [&before](const auto& file) {
        const auto old = before.find(file.first);
        return old != before.end() && old->second == file.second;
    });
    writtenBefore().emplace(input, std::move(made));
    return true;
}

inline bool build(const vazazi_test::ScratchFolder& scratch, const std::string& name, const std::string& json) {
    return build(scratch.host(""), name, json);
}

// A scratch folder the program lies in while it lives: drive C: is the host root, and the
// program's own module is "lect32.exe" in the folder.
class ProgramFolder : public vazazi_test::ScratchFolder {
public:
    ProgramFolder() {
        winplat::testing::setDrives("C:/");
        winplat::testing::setModulePath(nullptr, windows("lect32.exe"));
    }
    ~ProgramFolder() {
        winplat::testing::clearModulePaths();
        winplat::testing::setDrives("");
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
};

// A screen of 800 x 600, smaller than some documents ask for.
inline winplat::test::Harness::Options smallScreen() {
    winplat::test::Harness::Options options;
    options.width = 800;
    options.height = 600;
    return options;
}

// A message box as the user saw it.
struct SeenBox {
    std::string text;
    std::string caption;
    bool yesNo = false;  // it offered Yes and No
};

// Answers the next message box by pressing 'button', and notes what the box showed.
inline void answerBox(winplat::test::Harness& h, std::vector<SeenBox>& seen, int button) {
    h.answer(winplat::host::ModalKind::MessageBox, [](std::string_view) { return true; },
             [&seen, button](const winplat::host::ModalLoop& loop) -> std::optional<INT_PTR> {
                 char caption[256] = {};
                 GetWindowTextA(loop.window, caption, sizeof caption);
                 seen.push_back({loop.name, caption, GetDlgItem(loop.window, IDYES) && GetDlgItem(loop.window, IDNO)});
                 return button;
             });
}

// The dialog's template as the resource compiler stores it: a caption, edit 1001, OK and Cancel.
class PasswordTemplate {
public:
    PasswordTemplate() {
        header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 3, {0, 0, 160, 60});
        text("Heslo");
        word(8);
        text("MS Sans Serif");
        item(ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP, {7, 7, 146, 12}, lect32::kViewPasswordEdit, 0x81, "");
        item(BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, {30, 38, 50, 14}, IDOK, 0x80, "OK");
        item(WS_VISIBLE | WS_TABSTOP, {85, 38, 50, 14}, IDCANCEL, 0x80, "Zru\x9Ait");
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    struct Box {
        int16_t x, y, cx, cy;
    };
    void word(uint16_t value) {
        bytes_.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<uint8_t>(value >> 8));
    }
    void dword(uint32_t value) {
        word(static_cast<uint16_t>(value & 0xFFFF));
        word(static_cast<uint16_t>(value >> 16));
    }
    // Zero-ended UTF-16 of cp1250 text (the tests' texts map byte for byte, but for 0x9A "š").
    void text(std::string_view cp1250) {
        for (const char c : cp1250) word(static_cast<uint8_t>(c) == 0x9A ? 0x0161 : static_cast<uint8_t>(c));
        word(0);
    }
    void box(Box b) {
        for (const int16_t v : {b.x, b.y, b.cx, b.cy}) word(static_cast<uint16_t>(v));
    }
    void header(uint32_t style, uint16_t items, Box b) {
        dword(style);
        dword(0);
        word(items);
        box(b);
        word(0);  // no menu
        word(0);  // the dialog class
    }
    void item(uint32_t style, Box b, uint16_t id, uint16_t atom, std::string_view caption) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        dword(style | WS_CHILD);
        dword(0);
        box(b);
        word(id);
        word(0xFFFF);
        word(atom);
        text(caption);
        word(0);  // no creation data
    }

    std::vector<uint8_t> bytes_;
};

// The template registered as "GETVIEWPASSWORD" of module "openfixture.dll" while it lives.
class PasswordDialogModule {
public:
    PasswordDialogModule() {
        resource_ = {5, 0, lect32::kViewPasswordDialog, template_.bytes().data(),
                     static_cast<uint32_t>(template_.bytes().size())};
        descriptor_ = {"openfixture.dll", false, nullptr, 0, &resource_, 1};
        module_ = winplat::registerModule(descriptor_, &descriptor_);
    }
    ~PasswordDialogModule() {
        if (module_) winplat::unregisterModule(module_);
    }
    PasswordDialogModule(const PasswordDialogModule&) = delete;
    PasswordDialogModule& operator=(const PasswordDialogModule&) = delete;

    HINSTANCE module() const { return module_; }
    // Runs the dialog with the shell's procedure, as AskViewPassword does with the program's.
    int ask(HWND owner, const char* password) const {
        const lect32::ViewPasswordQuestion question{password, &lect32::StorePartsInForce()};
        return static_cast<int>(DialogBoxParamA(module_, lect32::kViewPasswordDialog, owner,
                                                lect32::ViewPasswordDialogProc, reinterpret_cast<LPARAM>(&question)));
    }

private:
    PasswordTemplate template_;
    winplat::BinaryResource resource_{};
    winplat::ModuleResources descriptor_{};
    HINSTANCE module_ = nullptr;
};

}  // namespace open_fixture

#define REQUIRE_DOCUMENT_WRITER()                                                                 \
    do {                                                                                          \
        if (!::open_fixture::pythonRuns()) GTEST_SKIP() << "python3 is missing: no document writer"; \
    } while (0)

#endif
