/*
 * Writes an import's log text to a file, first beside the imported file and then in the program
 * folder, and returns the first path that took the whole text, or an empty string when neither
 * did; JoinLogLines builds that text.
 */
#include "files/import_log.h"

#include "drawing/file_handle.h"
#include "drawing/file_names.h"

namespace linework {
namespace {

bool WriteText(const std::string& path, std::string_view text) {
    // CREATE_ALWAYS truncates any earlier log, so the file holds only this import's lines.
    HANDLE raw = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) return false;
    FileHandle file(raw);
    DWORD written = 0;
    return WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

}  // namespace

std::string JoinLogLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string WriteImportLog(std::string_view logName, std::string_view importedFile, std::string_view programFolder,
                           std::string_view text) {
    const std::string beside = GetFileNamePart(true, importedFile) + std::string(logName);
    // When GetFileNamePart gives an empty part for the imported name, the first attempt is skipped
    // rather than writing logName relative to the current folder.
    if (!GetFileNamePart(true, importedFile).empty() && WriteText(beside, text)) return beside;
    const std::string inProgram = std::string(programFolder) + std::string(logName);
    if (WriteText(inProgram, text)) return inProgram;
    return {};
}

}  // namespace linework
