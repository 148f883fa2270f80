/*
 * Prints documents to host files. outputStem picks the file stem, either from an explicit output
 * path or as a free, numbered name in the state folder's "printer" folder. begin opens the PDF
 * work file for the "PDF" printer. Each page then takes openPage and printPage, which writes into
 * the PDF canvas or into one PNG file per page. end renames the PDF work file into place, while
 * abort, or destroying a document that was not ended, removes the work file and every file listed
 * in written_. Each file is written under a ".part" name and renamed once whole, so a file never
 * bears its final name half written.
 */
#include "print/print_document.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "files/state_folder.h"
#include "winplat/cp1250.h"
#include "winplat/paths.h"
#include "winplat/refusal.h"

namespace winplat::print {
namespace {

constexpr Refuser refuse("winplat: printing");
// Highest suffix tried: "name (2)" up to "name (9999)"; past that no stem is given.
constexpr int kMostNumbers = 9999;
namespace fs = std::filesystem;

// A document's name as a file name: no separators or controls; "dokument" when nothing is left.
std::string safeName(const char* documentName) {
    std::string name;
    for (const char c : std::string_view(documentName ? documentName : "")) {
        // The byte is compared as unsigned so that cp1250 letters at 0x80 and above are kept; only
        // control bytes and the listed reserved characters become '_'.
        const bool bad = static_cast<unsigned char>(c) < 32 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += bad ? '_' : c;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    // The cleaned cp1250 name is turned into UTF-8 for the host path.
    return name.empty() ? std::string("dokument") : cp1250::toUtf8(name);
}

// A stem is taken only by files of the printer's own kind: a PNG print leaves the next PDF of the
// same document its plain name.
bool stemTaken(const std::string& stem, const std::string& printer) {
    std::error_code error;
    // The error_code overload makes a folder that cannot be read count as free rather than throw;
    // for PNG only the first page's file is looked at.
    return printer == "PDF" ? fs::exists(stem + ".pdf", error) : fs::exists(stem + "-001.png", error);
}

// Writes to a file beside the target and renames it over the target once whole.
bool replaceWith(const std::string& work, const std::string& target) {
    std::error_code error;
    // On a failed rename the work file is removed, so no ".part" file is left behind and false is
    // returned.
    fs::rename(work, target, error);
    if (error) fs::remove(work, error);
    return !error;
}

}  // namespace

std::optional<std::string> outputStem(const char* output, const char* documentName, const std::string& printer) {
    if (output && *output) {
        const auto host = files::resolve(output, true);
        // An output that cannot be resolved to a host path refuses the whole stem rather than
        // falling back to the printer folder.
        if (!host) return refuse(std::optional<std::string>{}, std::string("no place for the output ") + output);
        const fs::path path(*host);
        // Only the extension goes: a host path "/x/a.pdf" gives the stem "/x/a".
        return (path.parent_path() / path.stem()).string();
    }
    const std::string folder = files::stateFolder() + "/printer";
    if (!files::ensureFolder(folder)) return refuse(std::optional<std::string>{}, "the printer folder cannot be made");
    const std::string base = folder + "/" + safeName(documentName);
    // The plain name is tried first; numbering starts at 2 only when it is taken.
    if (!stemTaken(base, printer)) return base;
    for (int number = 2; number <= kMostNumbers; ++number) {
        const std::string stem = base + " (" + std::to_string(number) + ")";
        if (!stemTaken(stem, printer)) return stem;
    }
    return refuse(std::optional<std::string>{}, "too many printed documents of that name");
}

std::unique_ptr<PrintDocument> PrintDocument::begin(std::string printer, std::string name, std::string stem) {
    std::unique_ptr<PrintDocument> document(new PrintDocument(std::move(printer), std::move(name), std::move(stem)));
    // Only the PDF printer opens a file here; PNG pages make their files in printPage.
    if (document->printer_ == "PDF" && !document->pdf_.open(document->pdfWorkName())) {
        return refuse(std::unique_ptr<PrintDocument>{}, "the file " + document->pdfWorkName() + " cannot be made");
    }
    return document;
}

PrintDocument::~PrintDocument() {
    // A document dropped without end removes everything it wrote.
    if (!ended_) abort();
}

std::string PrintDocument::pngName(int page) const {
    char number[24];  // room for any int, so the name is never cut
    // "%03d" pads to three digits: page 7 gives "-007.png", page 1234 gives "-1234.png".
    std::snprintf(number, sizeof number, "-%03d.png", page);
    return stem_ + number;
}

void PrintDocument::openPage(int width, int height, int dpiX, int dpiY, bool pixelsToo) {
    // Set for both printers; vectorDevice also requires the PDF printer.
    pageOpen_ = true;
    if (printer_ != "PDF") return;
    pdf_.setPixelsToo(pixelsToo);
    pdf_.beginPage(width, height, dpiX, dpiY);
}

gdi::VectorDevice* PrintDocument::vectorDevice() { return printer_ == "PDF" && pageOpen_ ? &pdf_ : nullptr; }

bool PrintDocument::printPage(const gdi::RgbImage& page) {
    // The page counts as closed even when writing it fails.
    pageOpen_ = false;
    // pagesPrinted_ moves only on success, so after a failed page the next printPage reuses its
    // number.
    const int number = pagesPrinted_ + 1;
    if (printer_ == "PDF") {
        if (!pdf_.endPage(page)) return refuse(false, "page " + std::to_string(number) + " cannot be written");
    } else {
        const std::string target = pngName(number), work = target + ".part";
        if (!gdi::writeImage(page, work.c_str()) || !replaceWith(work, target)) {
            return refuse(false, "the page file " + target + " cannot be written");
        }
        // Kept so that abort can remove the page files.
        written_.push_back(target);
    }
    pagesPrinted_ = number;
    return true;
}

bool PrintDocument::end() {
    // Marked ended first, so the destructor does not abort after a failed finish, which cleans up
    // below by itself.
    ended_ = true;
    if (printer_ != "PDF") return true;
    // The document's cp1250 name goes to the PDF's finish.
    if (!pdf_.finish(name_) || !replaceWith(pdfWorkName(), pdfName())) {
        std::error_code error;
        fs::remove(pdfWorkName(), error);
        return refuse(false, "the file " + pdfName() + " cannot be finished");
    }
    written_.push_back(pdfName());
    return true;
}

void PrintDocument::abort() {
    ended_ = true;
    pdf_.close();
    std::error_code error;
    if (printer_ == "PDF") fs::remove(pdfWorkName(), error);
    // After a successful end written_ holds the finished PDF, so abort after end removes it too.
    for (const std::string& file : written_) fs::remove(file, error);
    written_.clear();
}

}  // namespace winplat::print
