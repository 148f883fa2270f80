// The log an import leaves of what it did not take, for the person who imported the file.
#ifndef LINEWORK_FILES_IMPORT_LOG_H
#define LINEWORK_FILES_IMPORT_LOG_H

#include <string>
#include <string_view>
#include <vector>

namespace linework {

// Writes the text (Windows-1250) to 'logName' in the imported file's folder, or, when that cannot
// be written (a read-only medium), in the program folder. The written path; empty when neither
// could be written, which never stops an import.
std::string WriteImportLog(std::string_view logName, std::string_view importedFile, std::string_view programFolder,
                           std::string_view text);

// The lines, each ended by CR LF.
std::string JoinLogLines(const std::vector<std::string>& lines);

}  // namespace linework

#endif
