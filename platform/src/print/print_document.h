// A document printed on a virtual printer, kept with its printer DC from StartDocA to EndDoc or
// AbortDoc: its printer, where its files go, which it wrote, and the page in progress.
#ifndef WINPLAT_SRC_PRINT_PRINT_DOCUMENT_H
#define WINPLAT_SRC_PRINT_PRINT_DOCUMENT_H

#include <optional>
#include <string>
#include <vector>

#include <memory>
#include "gdi/png_output.h"
#include "print/pdf_canvas.h"

namespace winplat::print {

class PrintDocument {
public:
    // Starts a document for the printer ("PNG" or "PDF") whose files are named from 'stem' (a host
    // path without extension); none when the PDF file cannot be begun.
    static std::unique_ptr<PrintDocument> begin(std::string printer, std::string name, std::string stem);
    // What was not ended goes: its files are removed.
    ~PrintDocument();
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;

    bool pageOpen() const { return pageOpen_; }
    // Opens a page of width x height dots; 'pixelsToo' when the page's pixels are wanted as well
    // as its shapes (someone collects them).
    void openPage(int width, int height, int dpiX, int dpiY, bool pixelsToo);
    // What takes the open page's drawing as shapes and text: the PDF's canvas; null for the PNG
    // printer or without an open page.
    gdi::VectorDevice* vectorDevice();
    // Whether the open page's pixels are printed, and so must be read.
    bool printsPixels() const { return printer_ != "PDF" || pdf_.needsPixels(); }
    // Prints the page: for the PNG printer its pixels; for the PDF printer its shapes, with the
    // pixels (when not empty) beneath. False when they cannot be written.
    bool printPage(const gdi::RgbImage& page);
    // Finishes the files; false when the PDF could not be finished (it is removed then).
    bool end();
    // Removes what was written.
    void abort();
    int pagesPrinted() const { return pagesPrinted_; }
    const std::string& name() const { return name_; }

private:
    PrintDocument(std::string printer, std::string name, std::string stem)
        : printer_(std::move(printer)), name_(std::move(name)), stem_(std::move(stem)) {}

    std::string pngName(int page) const;
    std::string pdfName() const { return stem_ + ".pdf"; }
    std::string pdfWorkName() const { return stem_ + ".pdf.part"; }

    std::string printer_;
    std::string name_;  // cp1250
    std::string stem_;
    PdfCanvas pdf_;
    std::vector<std::string> written_;
    bool pageOpen_ = false;
    bool ended_ = false;
    int pagesPrinted_ = 0;
};

// The stem of a document's files: the output's host path without its extension, else the
// document's name (made a safe file name) in "<state>/printer", numbered when files of that stem
// for the printer ("PDF" or "PNG") are there already. None when the output names no place we
// can write to.
std::optional<std::string> outputStem(const char* output, const char* documentName, const std::string& printer);

}  // namespace winplat::print

#endif
