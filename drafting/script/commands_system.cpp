// The system commands: "os" (clipboard text, memory status, a registry read, and the files and
// folders: attributes, copy, rename, delete, time stamp, make and remove folders), "postmsg",
// "apmsg", "mbeep", "psound" and "print". Names are completed against the program folder and
// found through the platform's case-insensitive files, never through a shell; no name is
// expanded as a pattern. Each leaves its result in the status word and the run goes on.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>

#include "drawing/file_names.h"
#include "script/io_result.h"
#include "script/memory_status.h"
#include "script/script_commands.h"
#include "winplat/base.h"
#include "winplat/clipboard.h"
#include "winplat/host.h"
#include "winplat/mci.h"
#include "winplat/memory.h"
#include "winplat/owners.h"
#include "winplat/paths.h"
#include "winplat/time.h"
#include "winplat/user.h"

namespace linework {
namespace {

using Result = CommandResult;
constexpr Result kNext = Result::Next;
constexpr int32_t kFailed = 1;                 // "copy", "ren", "del": 1 on failure
constexpr int32_t kSoundSwitch = 24;           // byte: "mbeep" sounds
constexpr int32_t kSoundFileSwitch = 35;       // byte: "psound" plays
constexpr int32_t kStopSwitches[] = {42, 43};  // bytes: "apmsg" may be stopped

std::string Completed(CommandContext& c, int k) { return CompleteFileName({}, c.Name(k), c.engine.ProgramFolder()); }

bool IsPattern(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

void SetStatus(CommandContext& c, int32_t status) { c.engine.runtime.SetStatusWord(status); }

int32_t LastIoResult() { return IoResultOfSystemError(GetLastError()); }

// --- clipboard: text in CF_TEXT, so other programs (and the desktop) exchange it too

bool PutClipboardText(const std::string& text) {
    winplat::GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
    if (!block) return false;
    {
        winplat::GlobalPin pin(block.get());
        if (!pin) return false;
        std::memcpy(pin.data(), text.c_str(), text.size() + 1);
    }
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // The clipboard owns the block once it takes it.
    const bool taken = SetClipboardData(CF_TEXT, block.get()) != nullptr;
    if (taken) (void)block.release();
    CloseClipboard();
    return taken;
}

bool TakeClipboardText(std::string& text) {
    if (!OpenClipboard(nullptr)) return false;
    auto data = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    if (data) {
        const winplat::GlobalPin pin(data);
        if (const auto* bytes = pin.as<const char>()) text.assign(bytes, strnlen(bytes, GlobalSize(data)));
    }
    CloseClipboard();
    return data != nullptr;
}

// "os clipbrd set null words 4..", "os clipbrd get null target 4". The script bitmap and the
// form's picture are the drawing view's: they are not offered here (status -1).
Result Clipboard(CommandContext& c) {
    const bool set = c.Word(2).text == "set";
    if (c.Word(3).text != "null" || (!set && c.Word(2).text != "get")) {
        SetStatus(c, -1);
        return kNext;
    }
    if (set) {
        const std::string text = c.Join(4);
        if (c.engine.Failed()) return Result::StopRun;
        SetStatus(c, PutClipboardText(text) ? 0 : kFailed);
        return kNext;
    }
    std::string text;
    const bool got = TakeClipboardText(text);
    auto line = IndexOf(c.Word(4).value, ProgramStore::kSlots);
    if (!c.Word(4).EndsWith('$') || !line) return c.Fail(IndexError(c.Word(4).value, '$'));
    c.engine.store.SetLine(*line, text);
    SetStatus(c, got ? 0 : kFailed);
    return kNext;
}

// The memory status (script/memory_status.h) to the targets of words 3..9.
Result MemoryStatusToTargets(CommandContext& c) {
    const std::optional<MemoryStatus> status = ReadMemoryStatus();
    if (!status) {
        SetStatus(c, kFailed);
        return kNext;
    }
    const std::array<double, 7> values = status->Values();
    for (int k = 0; k < 7 && c.Has(3 + k); ++k) c.engine.StoreTarget(3 + k, values[static_cast<size_t>(k)]);
    SetStatus(c, 0);
    return c.engine.Failed() ? Result::StopRun : kNext;
}

// "os reg get root key value target$ type": the value's data as text and its type (0 none,
// 1 string, 2 integer, 3 binary).
Result RegistryGet(CommandContext& c) {
    const std::string key = c.Str(4);
    const std::string value = c.Str(5);
    if (c.engine.Failed()) return Result::StopRun;
    const RegistryRead read = ReadRegistryValue(static_cast<uint32_t>(static_cast<int64_t>(c.Val(3))), key, value);
    auto line = IndexOf(c.Word(6).value, ProgramStore::kSlots);
    if (!c.Word(6).EndsWith('$') || !line) return c.Fail(IndexError(c.Word(6).value, '$'));
    c.engine.store.SetLine(*line, read.text);
    c.engine.StoreTarget(7, std::max(read.type, 0));
    SetStatus(c, read.type < 0 ? kFailed : 0);
    return c.engine.Failed() ? Result::StopRun : kNext;
}

// --- files and folders

// Only the read-only attribute means something on the host; hidden and system are ignored.
Result Attributes(CommandContext& c) {
    const bool readOnly = (static_cast<uint32_t>(c.Num(2)) & FILE_ATTRIBUTE_READONLY) != 0;
    const std::string name = Completed(c, 3);
    auto host = winplat::files::resolve(name);
    struct stat info {};
    if (!host || stat(host->c_str(), &info) != 0) {
        SetStatus(c, host ? kIoFileNotFound : LastIoResult());
        return kNext;
    }
    const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
    const mode_t mode = readOnly ? info.st_mode & ~writable : info.st_mode | S_IWUSR;
    SetStatus(c, chmod(host->c_str(), mode) == 0 ? 0 : kIoAccessDenied);
    return kNext;
}

bool CopyWhole(const std::string& from, const std::string& to) {
    HANDLE source = CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FileHandle in(source == INVALID_HANDLE_VALUE ? nullptr : source);
    if (!in) return false;
    HANDLE target = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    FileHandle out(target == INVALID_HANDLE_VALUE ? nullptr : target);
    if (!out) return false;
    std::array<char, 65536> buffer;
    DWORD got = 0;
    while (ReadFile(in.get(), buffer.data(), buffer.size(), &got, nullptr) && got > 0) {
        DWORD written = 0;
        if (!WriteFile(out.get(), buffer.data(), got, &written, nullptr) || written != got) return false;
    }
    return true;
}

// Whether two names are one file: names are found without regard to case, so "a.txt" is A.TXT.
bool SameFile(const std::string& one, const std::string& other) {
    auto first = winplat::files::resolve(one);
    auto second = winplat::files::resolve(other, true);
    return first && second && *first == *second;
}

Result Copy(CommandContext& c) {
    const std::string from = CompleteFileName({}, c.NameWord(2), c.engine.ProgramFolder());
    const std::string to = Completed(c, 3);
    // A copy onto itself would empty the file before reading it.
    const bool ok = !IsPattern(from) && !IsPattern(to) && !SameFile(from, to) && CopyWhole(from, to);
    SetStatus(c, ok ? 0 : kFailed);
    return kNext;
}

Result Rename(CommandContext& c) {
    const std::string from = CompleteFileName({}, c.NameWord(2), c.engine.ProgramFolder());
    const std::string to = Completed(c, 3);
    const bool ok = !IsPattern(from) && !IsPattern(to) && MoveFileA(from.c_str(), to.c_str());
    SetStatus(c, ok ? 0 : kFailed);
    return kNext;
}

Result Delete(CommandContext& c) {
    const std::string name = Completed(c, 2);
    SetStatus(c, !IsPattern(name) && DeleteFileA(name.c_str()) ? 0 : kFailed);
    return kNext;
}

// The present time as the file's time of last writing, its content untouched; a missing or
// read-only file is left as it is.
Result Touch(CommandContext& c) {
    const std::string name = Completed(c, 2);
    const DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        SetStatus(c, LastIoResult());
        return kNext;
    }
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        SetStatus(c, kIoAccessDenied);
        return kNext;
    }
    auto host = winplat::files::resolve(name);
    SetStatus(c, host && utimensat(AT_FDCWD, host->c_str(), nullptr, 0) == 0 ? 0 : kIoAccessDenied);
    return kNext;
}

// Every missing folder of the path, from the top down.
Result MakeFolder(CommandContext& c) {
    const std::string name = Completed(c, 2);
    int32_t status = 0;
    for (size_t at = name.find_first_of("\\/", 3); status == 0; at = name.find_first_of("\\/", at + 1)) {
        const std::string part = name.substr(0, at);
        if (!part.empty() && GetFileAttributesA(part.c_str()) == INVALID_FILE_ATTRIBUTES &&
            !CreateDirectoryA(part.c_str(), nullptr)) {
            status = LastIoResult();
        }
        if (at == std::string::npos) break;
    }
    SetStatus(c, status);
    return kNext;
}

Result RemoveFolder(CommandContext& c) {
    const std::string name = Completed(c, 2);
    SetStatus(c, !IsPattern(name) && RemoveDirectoryA(name.c_str()) ? 0 : LastIoResult());
    return kNext;
}

Result Os(CommandContext& c) {
    const std::string_view word = c.Word(1).text;
    if (word == "clipbrd") return Clipboard(c);
    if (word == "mem" && c.Word(2).text == "status") return MemoryStatusToTargets(c);
    if (word == "reg" && c.Word(2).text == "get") return RegistryGet(c);
    if (word == "atr") return Attributes(c);
    if (word == "copy") return Copy(c);
    if (word == "ren") return Rename(c);
    if (word == "del") return Delete(c);
    if (word == "dt") return Touch(c);
    if (word == "md") return MakeFolder(c);
    if (word == "rd") return RemoveFolder(c);
    return c.Fail("Unknown os command " + std::string(word.substr(0, 32)));
}

// --- messages, sounds, the prompt

Result PostMessage(CommandContext& c) {
    if (c.Last() != 4) return kNext;
    auto window = reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<int64_t>(c.Val(1))));
    PostMessageA(window, static_cast<UINT>(c.Num(2)), static_cast<WPARAM>(static_cast<int64_t>(c.Val(3))),
                 static_cast<LPARAM>(static_cast<int64_t>(c.Val(4))));
    return kNext;
}

// Lets waiting messages through; with a time, until it has passed or a stop is asked for while
// one of the stop switches is on. The stop request stays for the run's own test.
Result ApplicationMessages(CommandContext& c) {
    const uint64_t start = winplat::host::clock().nowMs();
    const double wait = c.Has(1) && !c.engine.LineLimited() ? c.Val(1) : 0;
    auto stoppable = [&] {
        return std::any_of(std::begin(kStopSwitches), std::end(kStopSwitches),
                           [&](int32_t k) { return c.engine.image.Byte(k) != 0; });
    };
    for (;;) {
        if (c.Host().PumpMessages()) c.engine.RequestStop();
        if (wait <= 0 || (stoppable() && c.engine.StopRequested())) break;
        if (static_cast<double>(winplat::host::clock().nowMs() - start) >= wait) break;
        Sleep(1);
    }
    return kNext;
}

Result MessageSound(CommandContext& c) {
    if (c.engine.image.Byte(kSoundSwitch) == 0) return kNext;
    static constexpr UINT kTypes[] = {0xFFFFFFFFu, MB_ICONINFORMATION, MB_ICONEXCLAMATION, MB_ICONSTOP,
                                      MB_ICONQUESTION, MB_OK};
    const int32_t n = c.Num(1);
    MessageBeep(n >= 1 && n <= 5 ? kTypes[n] : kTypes[0]);
    return kNext;
}

Result PlaySoundFile(CommandContext& c) {
    if (c.engine.image.Byte(kSoundFileSwitch) == 0) return kNext;
    const std::string name = Completed(c, 2);
    if (c.engine.Failed()) return Result::StopRun;
    const bool wait = c.Val(1) != 0 && !c.engine.LineLimited();
    if (wait) c.Host().RefreshPanels();
    PlaySoundA(name.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT | (wait ? SND_SYNC : SND_ASYNC));
    return kNext;
}

Result Print(CommandContext& c) {
    const bool status = c.Word(1).text == "status";
    const std::string text = c.Join(status ? 2 : 1);
    if (c.engine.Failed()) return Result::StopRun;
    if (status) {
        c.Host().ShowStatusPrompt(text);
    } else {
        c.Host().SetCommandPrompt(text);
    }
    return kNext;
}

constexpr CommandEntry kCommands[] = {
    {"os", Os},
    {"postmsg", PostMessage},
    {"apmsg", ApplicationMessages},
    {"mbeep", MessageSound},
    {"psound", PlaySoundFile},
    {"print", Print},
};

}  // namespace

std::span<const CommandEntry> SystemCommands() { return kCommands; }

}  // namespace linework
