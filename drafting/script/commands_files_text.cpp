// The value and file commands: "get"/"set" (items of a text to targets), "swp" (two targets, or
// ranges of store lines), the script's text and binary files ("ropen", "wopen", "aopen", "bopen",
// "close", "write") and "ftxt", which exchanges lines between a text file and the store. Every
// file step leaves its I/O result in the status word and never stops the run.
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "drawing/file_names.h"
#include "files/drawing_file_writer.h"
#include "script/io_result.h"
#include "script/script_commands.h"
#include "winplat/base.h"
#include "winplat/paths.h"

namespace linework {
namespace {

using Result = CommandResult;
constexpr Result kNext = Result::Next;
constexpr int32_t kLastStoreLine = ProgramStore::kSlots - 1;

// --- targets

// The target of word k receives a text: a "$" word its store line, any other its value read as
// a number (0 when the text is none). False after a failure ("n$ out of range").
bool StoreItem(CommandContext& c, int k, const std::string& text) {
    const ScriptWord& word = c.Word(k);
    if (word.EndsWith('$')) {
        auto line = IndexOf(word.value, ProgramStore::kSlots);
        if (!line) {
            c.Fail(IndexError(word.value, '$'));
            return false;
        }
        c.engine.store.SetLine(*line, text);
        return true;
    }
    const double value = EvaluateNumberInput(text, c.engine.numberInput.grammar).value_or(0);
    return c.engine.StoreTarget(k, value) || !c.engine.Failed();
}

// The items of a text: blanks at its ends trimmed, then quoted texts (up to the next double
// quote) and runs of other characters up to the next blank.
std::vector<std::string> SplitItems(std::string_view text) {
    std::vector<std::string> items;
    size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && text[at] == ' ') ++at;
    };
    skipBlanks();
    while (at < text.size()) {
        if (text[at] == '"') {
            size_t close = text.find('"', at + 1);
            size_t end = close == std::string_view::npos ? text.size() : close;
            items.emplace_back(text.substr(at + 1, end - at - 1));
            at = close == std::string_view::npos ? text.size() : close + 1;
        } else {
            size_t end = std::min(text.find(' ', at), text.size());
            items.emplace_back(text.substr(at, end - at));
            at = end;
        }
        skipBlanks();
    }
    return items;
}

Result GetFrom(CommandContext& c) {
    int from = 1;
    while (from <= c.Last() && c.Word(from).text != "from") ++from;
    if (from > c.Last()) return c.Fail("Missing from");
    const std::string text = c.Join(from + 1);
    if (c.engine.Failed()) return Result::StopRun;
    const std::vector<std::string> items = SplitItems(text);
    for (int k = 1; k < from; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        if (!StoreItem(c, k, i < items.size() ? items[i] : std::string())) return Result::StopRun;
    }
    return kNext;
}

// Reverses store lines first..last by swapping them pairwise from both ends.
void ReverseLines(ProgramStore& store, int32_t first, int32_t last) {
    for (; first < last; ++first, --last) {
        ProgramStore::Slot kept = store.SlotBytes(first);
        store.SetSlotBytes(first, store.SlotBytes(last));
        store.SetSlotBytes(last, kept);
    }
}

Result Swap(CommandContext& c) {
    if (c.Word(1).text == "lkp") {
        for (int k = 1; k + 2 <= c.Last() && c.Word(k).text == "lkp"; k += 3) {
            auto first = c.InRange(k + 1, 0, kLastStoreLine);
            auto last = first ? c.InRange(k + 2, 0, kLastStoreLine) : std::nullopt;
            if (!last) return Result::StopRun;
            ReverseLines(c.engine.store, *first, *last);
        }
        return kNext;
    }
    if (c.Word(1).IsString() || c.Word(2).IsString()) {
        const std::string one = c.Str(1);
        const std::string two = c.Str(2);
        if (c.engine.Failed()) return Result::StopRun;
        if (c.Word(1).EndsWith('$') && !StoreItem(c, 1, two)) return Result::StopRun;
        if (c.Word(2).EndsWith('$') && !StoreItem(c, 2, one)) return Result::StopRun;
        return kNext;
    }
    const double one = c.Val(1);
    const double two = c.Val(2);
    c.engine.StoreTarget(1, two);
    c.engine.StoreTarget(2, one);
    return c.engine.Failed() ? Result::StopRun : kNext;
}

// --- files

int SlotIndex(int32_t slot) { return slot == 1 ? 0 : slot == 2 ? 1 : 2; }

std::string CompletedName(CommandContext& c, const std::string& name) {
    return CompleteFileName({}, name, c.engine.ProgramFolder());
}

// A file about to be written loses its read-only mark, as the scripts' runtime cleared every
// attribute; the host keeps no hidden or system marks.
void ClearAttributes(const std::string& name) {
    auto host = winplat::files::resolve(name);
    struct stat info {};
    if (host && stat(host->c_str(), &info) == 0 && S_ISREG(info.st_mode)) chmod(host->c_str(), info.st_mode | S_IWUSR);
}

enum class OpenMode { Read, Write, Append, Binary };

FileHandle OpenScriptFile(const std::string& name, OpenMode mode) {
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
        case OpenMode::Read: break;
        case OpenMode::Write: access = GENERIC_WRITE, disposition = CREATE_ALWAYS; break;
        case OpenMode::Append: access = GENERIC_WRITE, disposition = OPEN_ALWAYS; break;
        case OpenMode::Binary: access = GENERIC_READ | GENERIC_WRITE, disposition = OPEN_ALWAYS; break;
    }
    if (mode != OpenMode::Read) ClearAttributes(name);
    HANDLE raw = CreateFileA(name.c_str(), access, FILE_SHARE_READ, nullptr, disposition, 0, nullptr);
    FileHandle file(raw == INVALID_HANDLE_VALUE ? nullptr : raw);
    if (file && mode == OpenMode::Append) SetFilePointer(file.get(), 0, nullptr, FILE_END);
    return file;
}

void OpenInto(ScriptRuntime& runtime, ScriptFileSlot& slot, const std::string& name, OpenMode mode) {
    slot.file = OpenScriptFile(name, mode);
    slot.open = static_cast<bool>(slot.file);
    if (!slot.open) runtime.NoteIoResult(IoResultOfSystemError(GetLastError()));
    runtime.CheckIOResult();
}

template <OpenMode Mode>
Result OpenText(CommandContext& c) {
    const int index = SlotIndex(c.Num(1));
    const std::string name = c.Name(2);
    if (c.engine.Failed()) return Result::StopRun;
    ScriptRuntime& runtime = c.engine.runtime;
    runtime.CloseScriptTextFile(index);
    OpenInto(runtime, runtime.TextSlot(index), CompletedName(c, name), Mode);
    return kNext;
}

Result OpenBinary(CommandContext& c) {
    const std::string name = c.Name(1);
    if (c.engine.Failed()) return Result::StopRun;
    ScriptRuntime& runtime = c.engine.runtime;
    runtime.CloseScriptBinaryFile();
    OpenInto(runtime, runtime.BinarySlot(), CompletedName(c, name), OpenMode::Binary);
    return kNext;
}

Result Close(CommandContext& c) {
    if (c.Word(1).text == "bin") {
        c.engine.runtime.CloseScriptBinaryFile();
    } else {
        c.engine.runtime.CloseScriptTextFile(SlotIndex(c.Num(1)));
    }
    return kNext;
}

// Writes the bytes at the slot's position; the I/O result is noted (a file opened for reading
// is one not open for output).
void WriteBytes(ScriptRuntime& runtime, ScriptFileSlot& slot, std::string_view bytes) {
    if (!slot.open) return runtime.NoteIoResult(kIoNotOpen);
    DWORD written = 0;
    if (!WriteFile(slot.file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        const DWORD error = GetLastError();
        runtime.NoteIoResult(error == ERROR_ACCESS_DENIED ? kIoNotOpenForOutput : IoResultOfSystemError(error));
    } else if (written != bytes.size()) {
        runtime.NoteIoResult(kIoWriteFailed);
    }
}

// Moves to byte w3 (at most the file's size; "eof" its end) and gives the position to word 4.
bool SeekBinary(CommandContext& c, ScriptFileSlot& slot) {
    ScriptRuntime& runtime = c.engine.runtime;
    if (!slot.open) {
        runtime.NoteIoResult(kIoNotOpen);
        return false;
    }
    const DWORD size = GetFileSize(slot.file.get(), nullptr);
    const double wanted = c.Word(3).text == "eof" ? size : std::clamp(c.Val(3), 0.0, static_cast<double>(size));
    const auto position = static_cast<LONG>(wanted);
    if (SetFilePointer(slot.file.get(), position, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        runtime.NoteIoResult(IoResultOfSystemError(GetLastError()));
        return false;
    }
    c.engine.StoreTarget(4, position);
    return true;
}

Result WriteBinary(CommandContext& c) {
    ScriptRuntime& runtime = c.engine.runtime;
    ScriptFileSlot& slot = runtime.BinarySlot();
    // Words are counted with the command: four words give a position, seven a block of lines.
    bool placed = c.Last() < 3 || SeekBinary(c, slot);
    if (placed && c.Word(2).text == "eof") {
        if (!slot.open) {
            runtime.NoteIoResult(kIoNotOpen);
        } else if (!SetEndOfFile(slot.file.get())) {
            runtime.NoteIoResult(IoResultOfSystemError(GetLastError()));
        }
    } else if (placed) {
        WriteBytes(runtime, slot, c.Str(2));
    }
    if (placed && c.Last() >= 6) {
        const int32_t first = std::max(c.Num(6), 0);
        const int32_t count = c.Num(5);
        for (int32_t line = first; line < first + count && line <= kLastStoreLine; ++line) {
            WriteBytes(runtime, slot, c.engine.store.GetTextLine(line));
        }
    }
    runtime.CheckIOResult();
    return c.engine.Failed() ? Result::StopRun : kNext;
}

Result Write(CommandContext& c) {
    if (c.Word(1).text == "bin") return WriteBinary(c);
    ScriptRuntime& runtime = c.engine.runtime;
    const std::string text = c.Has(2) ? c.Join(2) : std::string("\r\n");
    if (c.engine.Failed()) return Result::StopRun;
    WriteBytes(runtime, runtime.TextSlot(SlotIndex(c.Num(1))), text);
    runtime.CheckIOResult();
    return kNext;
}

// --- ftxt

// The lines of a text file (line ends LF or CR LF); false and the I/O result when it cannot be read.
bool ReadLines(const std::string& name, std::vector<std::string>& lines, int32_t& status) {
    HANDLE raw = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FileHandle file(raw == INVALID_HANDLE_VALUE ? nullptr : raw);
    if (!file) {
        status = IoResultOfSystemError(GetLastError());
        return false;
    }
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return true;
}

std::vector<uint8_t> JoinLines(const std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

// One exchange of lines between a file and the store; p counts the store lines used.
struct FileLines {
    ProgramStore& store;
    int32_t first;  // w3
    int32_t last;   // w4: the last file line (modes 0..2), the last store line (3), a count (4)
    int32_t p;      // the store line used last

    std::string NextStoreLine() { return store.GetTextLine(++p); }
};

// Modes 0..2: the file rewritten through a temporary file beside it.
int32_t Rewrite(const std::string& name, int32_t mode, FileLines& f) {
    std::vector<std::string> lines;
    int32_t status = 0;
    if (!ReadLines(name, lines, status)) return status;
    std::vector<std::string> out;
    const int32_t count = static_cast<int32_t>(lines.size());
    // Inserted before line a; before the first line when a is below 1, after the last beyond it.
    const int32_t insertAt = std::clamp(f.first, 1, count + 1);
    for (int32_t n = 1; n <= count + 1; ++n) {
        if (mode == 2 && n == insertAt) {
            for (int32_t k = f.first; k <= f.last && f.p < kLastStoreLine; ++k) out.push_back(f.NextStoreLine());
        }
        if (n > count) break;
        const bool inRange = n >= f.first && n <= f.last;
        if (mode == 2 || !inRange) {
            out.push_back(lines[static_cast<size_t>(n - 1)]);
        } else if (mode == 1 && f.p < kLastStoreLine) {
            out.push_back(f.NextStoreLine());
        }
    }
    ClearAttributes(name);
    return ReplaceFileContents(name, JoinLines(out));
}

int32_t Append(const std::string& name, FileLines& f) {
    FileHandle file = OpenScriptFile(name, OpenMode::Append);
    if (!file) return IoResultOfSystemError(GetLastError());
    std::vector<std::string> lines;
    for (int32_t line = std::max(f.first, 0); line <= std::min(f.last, kLastStoreLine); ++line) {
        lines.push_back(f.store.GetTextLine(line));
        f.p = line;
    }
    const std::vector<uint8_t> bytes = JoinLines(lines);
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        return IoResultOfSystemError(GetLastError());
    }
    return written == bytes.size() ? 0 : kIoWriteFailed;
}

int32_t ReadIntoStore(const std::string& name, FileLines& f) {
    std::vector<std::string> lines;
    int32_t status = 0;
    if (!ReadLines(name, lines, status)) return status;
    int32_t taken = 0;
    for (int32_t n = std::max(f.first, 1); n <= static_cast<int32_t>(lines.size()) && taken < f.last &&
                                           f.p < kLastStoreLine;
         ++n, ++taken) {
        f.store.SetLine(++f.p, lines[static_cast<size_t>(n - 1)]);
    }
    return 0;
}

Result FileText(CommandContext& c) {
    auto mode = c.InRange(1, 0, 4);
    if (!mode) return Result::StopRun;
    const std::string name = CompletedName(c, c.Str(2));
    if (c.engine.Failed()) return Result::StopRun;
    FileLines f{c.engine.store, c.Num(3), c.Num(4), c.Num(5) - 1};
    int32_t status = 0;
    switch (*mode) {
        case 3: status = Append(name, f); break;
        case 4: status = ReadIntoStore(name, f); break;
        default: status = Rewrite(name, *mode, f); break;
    }
    c.engine.runtime.SetStatusWord(status);
    if (c.Has(6)) c.engine.StoreTarget(6, f.p);
    return c.engine.Failed() ? Result::StopRun : kNext;
}

constexpr CommandEntry kCommands[] = {
    {"get", GetFrom},
    {"set", GetFrom},
    {"swp", Swap},
    {"ropen", OpenText<OpenMode::Read>},
    {"wopen", OpenText<OpenMode::Write>},
    {"aopen", OpenText<OpenMode::Append>},
    {"bopen", OpenBinary},
    {"close", Close},
    {"write", Write},
    {"ftxt", FileText},
};

}  // namespace

std::span<const CommandEntry> ValueFileCommands() { return kCommands; }

}  // namespace linework
