// The reader's packages (.lnp) under fuzzing: the bytes are a package file, as a damaged or
// hand-edited one reaches the document group. It is opened as the group opens a package (its
// document list read, a row made for each listed document that opens, the first shown), then saved
// again under its name and opened once more. What must hold: nothing crashes, hangs or reads
// outside a record; every row names an entry of the list; at most 255 documents are listed; and a
// package the group saved lists the same documents when it is opened again. The drive C: of the
// run is a folder of its own, so the paths a package lists reach only the documents put there.
// Seeds are packages of the group's own writer: one, two and three documents, one removed again.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_entry.h"
#include "fuzz_quiet.h"
#include "fuzz_reader_parts.h"
#include "fuzz_scratch.h"
#include "navigate/document_group.h"
#include "store/records/vazazi_file.h"
#include "winplat/testing.h"

namespace {

namespace fs = std::filesystem;

void check(bool holds) {
    if (!holds) __builtin_trap();
}

FuzzBytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct NoPane : lect32::DocumentGroupPaneLink {
    void SetRows(const std::vector<lect32::DocumentGroupRow>&) override {}
    void Close() override {}
};

// The run's drive C:, a folder of this process holding two documents (empty record files); made
// once, removed at the end of the process.
struct Drive {
    fs::path folder = fuzzScratchPath("Package_fuzz");
    Drive() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::create_directories(folder, ignored);
        winplat::testing::setDrives("C:" + folder.string());
        for (const char* name : {"C:\\PRVNI.LCN", "C:\\DRUHY.LCN", "C:\\TRETI.LCN"}) {
            lect32::VazaziFile document;
            document.Create(name, 0);
            document.Close();
        }
    }
    ~Drive() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const Drive& drive() {
    static const Drive made;
    return made;
}

lect32::DocumentGroupHost host(bool& shown) {
    lect32::DocumentGroupHost h;
    h.showDocument = [&shown](const std::string&) { return shown = true; };
    h.askSave = [] { return 7; };  // IDNO
    h.choosePackageName = [](std::string& path) {
        path = "C:\\SEED.LNP";
        return true;
    };
    return h;
}

// The group's list as names compare on the system: without regard to case (a saved list keeps
// its folders as the file-name table writes them, "C:\" may come back as "c:\").
std::vector<std::string> listOf(const lect32::DocumentGroup& group) {
    std::vector<std::string> paths;
    for (uint16_t i = 0; i < group.GetCount(); ++i) {
        std::string path = group.GetDocumentPath(i);
        std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        paths.push_back(std::move(path));
    }
    return paths;
}

void checkRows(const lect32::DocumentGroup& group) {
    check(group.GetCount() <= 255);
    for (const lect32::DocumentGroupRow& row : group.rows()) check(row.entry < group.GetCount());
}

// A package the group writes for 'documents', after removing entry 'removed' when it is not -1.
FuzzBytes written(const std::vector<const char*>& documents, int removed = -1) {
    drive();
    NoPane pane;
    bool shown = false;
    lect32::DocumentGroup group(host(shown), pane);
    for (size_t i = 1; i < documents.size(); ++i) group.AddDocument(documents[i], documents[0]);
    if (removed >= 0) group.RemoveEntry(static_cast<uint16_t>(removed));
    if (!group.SavePackage()) return {};
    return readBytes(drive().folder / "SEED.LNP");
}

}  // namespace

using FuzzParts = lect32_fuzz::AllLayersParts;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzParts readerParts;
    const QuietInput quiet;  // the refusals of damaged packages
    const fs::path file = drive().folder / "IN.LNP";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return 0;
    }
    NoPane pane;
    bool shown = false;
    lect32::DocumentGroup group(host(shown), pane);
    const int opened = group.OpenPackage("C:\\IN.LNP");
    checkRows(group);
    check(opened == 0 || shown);
    if (group.GetCount() == 0 || !group.SavePackage()) return 0;
    lect32::DocumentGroup again(host(shown), pane);
    again.OpenPackage("C:\\IN.LNP");
    checkRows(again);
    check(listOf(again) == listOf(group));
    return 0;
}

std::vector<FuzzBytes> fuzzSeeds() {
    const FuzzParts readerParts;
    return {written({"C:\\PRVNI.LCN", "C:\\DRUHY.LCN"}), written({"C:\\PRVNI.LCN", "C:\\DRUHY.LCN", "C:\\TRETI.LCN"}),
            written({"C:\\PRVNI.LCN", "C:\\DRUHY.LCN", "C:\\TRETI.LCN"}, 1),
            written({"C:\\PRVNI.LCN", "C:\\NENI.LCN", "C:\\DRUHY.LCN"})};
}
