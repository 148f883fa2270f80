/*
 * Reads the "[CODECS]" section of autorun.inf block by block and keeps the media types that have
 * no associated program and whose installer file exists. It then asks in a tick-list dialog which
 * ones to install, and runs the chosen installers in turn. ReadCodecSection feeds LineSplitter,
 * which hands each line to SectionReader, which passes lines inside the section to ParseCodecLine
 * to fill a CodecOffer. The dialog gets that offer as its creation parameter and, on OK, sets
 * marked per installer index; InstallCodecs then runs the marked installers.
 */
#include "shell/codec_installation.h"

#include <memory>

#include "shell/check_list.h"
#include "shell/external_programs.h"
#include "shell/message_texts.h"
#include "store/strings/language_file.h"
#include "store/strings/language_string_tables.h"
#include "store/system/dialog_setup.h"
#include "store/system/store_parts.h"
#include "winplat/base.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/files.h"
#include "winplat/module.h"
#include "winplat/process.h"
#include "winplat/refusal.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: codec installation");
constexpr DWORD kBlockSize = 1000;
constexpr uint16_t kCodecDialogTable = 19;
// Bounds the messages dispatched between two waits, so a stream of messages cannot keep the
// process's end from being checked.
constexpr int kMessagesPerWait = 100;
constexpr DWORD kWaitSliceMs = 20;
constexpr int kCannotStartText = 27;  // "Soubor %s nebyl nalezen"

std::string Upper(std::string text) {
    if (!text.empty()) CharUpperA(text.data());
    return text;
}

std::string Trimmed(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
    size_t end = text.size();
    while (end > first && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return std::string(text.substr(first, end - first));
}

struct FileCloser {
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, not null, so unique_ptr still calls
    // this deleter after a failed open.
    void operator()(HANDLE file) const {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
};

// Cuts the file into lines at CR and LF, whatever block a line starts in; a CR LF pair ends one
// line, and the last line counts without an end.
class LineSplitter {
public:
    template <class Each>
    void Feed(const char* bytes, size_t count, Each& each) {
        for (size_t i = 0; i < count; ++i) {
            const char c = bytes[i];
            // lastWasCr_ outlives each Feed call, so a CR ending one block and an LF opening the
            // next end only one line.
            if (c == '\n' && lastWasCr_) {
                lastWasCr_ = false;
                continue;
            }
            lastWasCr_ = c == '\r';
            if (c == '\r' || c == '\n') {
                // Two line ends in a row hand on an empty line; SectionReader skips blank lines.
                each(line_);
                line_.clear();
            } else {
                line_ += c;
            }
        }
    }
    template <class Each>
    void Finish(Each& each) {
        // A trailing line without an end is handed on here; an empty remainder is not.
        if (!line_.empty()) each(line_);
        line_.clear();
    }

private:
    std::string line_;
    bool lastWasCr_ = false;
};

// The section state over the lines: before "[CODECS]", inside it, after it.
class SectionReader {
public:
    SectionReader(const std::string& folder, CodecOffer& offer) : folder_(folder), offer_(offer) {}
    void operator()(const std::string& raw) {
        if (done_) return;
        const std::string line = Upper(raw);
        // "[CODECS]" is matched as a prefix and opens the section; the first other header after it
        // closes it for good, and headers before it are skipped.
        if (!line.empty() && line[0] == '[') {
            if (line.compare(0, 8, "[CODECS]") == 0) inside_ = true;
            else if (inside_) done_ = true;
            return;
        }
        if (inside_ && !Trimmed(line).empty()) ParseCodecLine(line, folder_, offer_);
    }

private:
    const std::string& folder_;
    CodecOffer& offer_;
    bool inside_ = false;
    bool done_ = false;
};

// The installer as a path: beside autorun.inf unless it names a drive.
std::string InstallerPath(const std::string& installer, const std::string& folder) {
    // Example: with folder "E:\DISC\", both "CODECS\SETUP.EXE" and "\CODECS\SETUP.EXE" become
    // "E:\DISC\CODECS\SETUP.EXE", while "D:\SETUP.EXE" is kept as it is.
    if (installer.size() > 1 && installer[1] == ':') return installer;
    const size_t skip = !installer.empty() && installer[0] == '\\' ? 1 : 0;
    return folder + installer.substr(skip);
}

bool Exists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void FillCodecList(HWND dialog, const CodecOffer& offer) {
    const HWND list = GetDlgItem(dialog, kCodecList);
    for (const CodecOffer::Codec& codec : offer.codecs) AddCheckListItem(list, codec.type.c_str(), codec.installer, true);
}

// OK: exactly the installers of the ticked rows are marked.
void MarkTicked(HWND dialog, CodecOffer& offer) {
    const HWND list = GetDlgItem(dialog, kCodecList);
    // All marks are cleared first, so only ticked rows set them; two rows sharing an installer
    // mark it if either is ticked.
    offer.marked.assign(offer.installers.size(), false);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto data = static_cast<ULONG_PTR>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        // The low 16 bits of the item data are the installer index and kCheckListChecked is the
        // tick; an index past the installers is skipped.
        const size_t installer = data & 0xFFFF;
        if ((data & kCheckListChecked) && installer < offer.marked.size()) offer.marked[installer] = true;
    }
}

INT_PTR CALLBACK CodecDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG attaches the offer, which is why that case reads lParam directly
    // and OK checks for null.
    const auto offer = winplat::user::windowState<CodecOffer>(dialog);
    switch (message) {
        case WM_INITDIALOG:
            winplat::user::attachWindowState(dialog, winplat::user::borrowedState(*reinterpret_cast<CodecOffer*>(lParam)));
            if (StoreParts* store = reinterpret_cast<CodecOffer*>(lParam)->store) {
                store->languageTables.ApplyToDialog(dialog, kCodecDialogTable);
            }
            NormalizeCancelButtonText(dialog);
            CenterWindowOnScreen(dialog);
            FillCodecList(dialog, *reinterpret_cast<CodecOffer*>(lParam));
            NotifyDialogShown(dialog);
            return TRUE;
        case WM_MEASUREITEM:
            MeasureCheckListItem(dialog, kCodecList, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DRAWITEM:
            DrawCheckListItem(dialog, kCodecList, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_VKEYTOITEM:
            if (LOWORD(wParam) == VK_SPACE) {
                const auto current = static_cast<int>(HIWORD(wParam));
                ToggleCheckListItem(reinterpret_cast<HWND>(lParam), current);
                // -2 as the message result tells the list box the key was fully handled, so it
                // takes no default action of its own.
                SetWindowLongPtrA(dialog, DWLP_MSGRESULT, -2);
                return TRUE;
            }
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == kCodecList && HIWORD(wParam) == LBN_DBLCLK) {
                ToggleCheckListItemAtCursor(reinterpret_cast<HWND>(lParam));
                return TRUE;
            }
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                if (LOWORD(wParam) == IDOK && offer) MarkTicked(dialog, *offer);
                NotifyDialogClosed(dialog);
                // The result is 1 for OK and 0 for Cancel; DialogBoxParamA itself returns -1 only
                // when the dialog cannot be made.
                EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

}  // namespace

std::string CodecFolder(const std::string& commandLine) {
    // Example: "E:\DISC\BOOK.VZ" gives "E:\DISC\"; a path with no backslash gives an empty folder.
    std::string path = commandLine.size() > 1 && commandLine[1] == ':' ? commandLine : ProgramFolder();
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void ParseCodecLine(std::string_view line, const std::string& folder, CodecOffer& offer) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const std::string type = Trimmed(line.substr(0, equals));
    const std::string installer = Trimmed(line.substr(equals + 1));
    std::string program;
    // A type the system already has a program for is dropped, as is a line missing either side of
    // the '='.
    if (type.empty() || installer.empty() || FindAssociatedProgram(type, &program)) return;
    const std::string path = InstallerPath(installer, folder);
    if (!Exists(path)) return;
    size_t index = 0;
    while (index < offer.installers.size() && Upper(offer.installers[index]) != Upper(path)) ++index;
    if (index == offer.installers.size()) {
        offer.installers.push_back(path);
        offer.marked.push_back(false);
    }
    offer.codecs.push_back({type, static_cast<uint16_t>(index)});
}

bool ReadCodecSection(const std::string& folder, CodecOffer* offer) {
    *offer = CodecOffer{};
    const std::string path = folder + "autorun.inf";
    const std::unique_ptr<void, FileCloser> file(
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return false;
    LineSplitter lines;
    SectionReader section(folder, *offer);
    char block[kBlockSize];
    DWORD read = 0;
    while (ReadFile(file.get(), block, kBlockSize, &read, nullptr) && read > 0) lines.Feed(block, read, section);
    lines.Finish(section);
    return !offer->codecs.empty();
}

bool RunAndWait(StoreParts& store, const std::string& program, DWORD* exitCode) {
    // The path is quoted as the command line's first word, so a path with blanks stays one
    // argument.
    std::string line = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ShowTextBox(store, nullptr, FillTextPlaces(LocalizedText(store, kCannotStartText), {Upper(program)}), kErrorCaptionText,
                    MB_OK | MB_ICONERROR);
        return refuse(false, "the installer did not start: " + program);
    }
    CloseHandle(process.hThread);
    // The process's own end, not its exit code: a program may well end with 259 itself.
    while (WaitForSingleObject(process.hProcess, kWaitSliceMs) == WAIT_TIMEOUT) {
        MSG message{};
        for (int i = 0; i < kMessagesPerWait && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
            // A quit request is posted again with its code, so it stays queued for the caller's
            // message loop; the wait goes on until the installer ends.
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    *exitCode = 0;
    GetExitCodeProcess(process.hProcess, exitCode);
    CloseHandle(process.hProcess);
    return true;
}

int InstallCodecs(StoreParts& store, const std::string& commandLine) {
    CodecOffer offer;
    // With no missing type the dialog is never shown and 0 is returned.
    if (!ReadCodecSection(CodecFolder(commandLine), &offer)) return 0;
    offer.store = &store;
    const INT_PTR answer = DialogBoxParamA(GetModuleHandleA("lect32.exe"), kInstallCodecsDialog, nullptr, CodecDialogProc,
                                           reinterpret_cast<LPARAM>(&offer));
    if (answer == -1) return refuse(0, "the codec dialog cannot be made");
    if (answer != 1) return 0;
    for (const CodecOffer::Codec& codec : offer.codecs) {
        // Codecs are visited in file order, so installers run in the order of their first marked
        // type; neither a failed start nor an exit code stops the loop.
        if (!offer.marked[codec.installer]) continue;
        offer.marked[codec.installer] = false;  // a shared installer runs once
        DWORD exitCode = 0;
        RunAndWait(store, offer.installers[codec.installer], &exitCode);
    }
    return 1;
}

}  // namespace lect32
