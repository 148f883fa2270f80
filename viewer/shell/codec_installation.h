// Installers of media codecs that a disc beside the reader may carry: the "[CODECS]" section of
// autorun.inf names a media type and its installer a line ("AVI=CODECS\SETUP.EXE"); the types the
// system cannot open yet are offered in a tick list before the reader shows its first window, and
// the installers chosen run one after the other, each to its end.
#ifndef LECT32_SHELL_CODEC_INSTALLATION_H
#define LECT32_SHELL_CODEC_INSTALLATION_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "winplat/types.h"

namespace lect32 {

struct StoreParts;

inline constexpr char kInstallCodecsDialog[] = "INSTALLCODECS";
inline constexpr int kCodecList = 1001;

// What the section offers: the missing types in file order, each with its installer's index.
struct CodecOffer {
    struct Codec {
        std::string type;        // upper case
        uint16_t installer = 0;  // index into installers
    };
    std::vector<Codec> codecs;
    std::vector<std::string> installers;  // resolved paths, each once
    std::vector<bool> marked;             // per installer: run it
    StoreParts* store = nullptr;          // the reader whose language the dialog speaks
};

// The folder autorun.inf is looked for in: the command line's folder when the line starts with
// a drive ("X:"), else the program's; with its trailing backslash.
std::string CodecFolder(const std::string& commandLine);

// Reads the "[CODECS]" section of autorun.inf in 'folder' (ending in a backslash) into 'offer'.
// True when some type is missing.
bool ReadCodecSection(const std::string& folder, CodecOffer* offer);

// One line of the section (upper case): a type with an associated program is present; an
// installer that is not there is not offered; else the type joins the offer.
void ParseCodecLine(std::string_view line, const std::string& folder, CodecOffer& offer);

// Offers the missing codecs and runs the installers chosen. 0 when nothing was offered or the
// user cancelled; 1 after the chosen installers ran. The texts are the reader's 'store''s.
int InstallCodecs(StoreParts& store, const std::string& commandLine);

// Starts the program and waits for it to end, letting window messages through meanwhile. Its exit
// code; false (after saying why, in the texts of the reader's 'store') when it did not start.
bool RunAndWait(StoreParts& store, const std::string& program, DWORD* exitCode);

}  // namespace lect32

#endif
