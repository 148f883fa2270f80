// The print command: the document's permission, the print dialog, and the run over what the
// person chose (the current page, the current contents item, the whole document, the marked
// block) or over a given text object alone.
#ifndef LECT32_PAGE_PRINT_DOCUMENT_H
#define LECT32_PAGE_PRINT_DOCUMENT_H

#include "page/printing/print_job.h"

namespace lect32 {

class RichTextObject;

// The strings of the refusal.
inline constexpr int kPrintForbiddenTextId = 23;  // 3323 "Tisk není u tohoto dokumentu povolen."
inline constexpr int kErrorCaptionTextId = 3;     // 3303 "Chyba"

// The dialog's input flags for the reader as it stands: what has no current page, contents item
// or marked block is not offered; a text object is printed alone.
uint8_t PrintInputFlags(PrintHost& host, bool textObject);

// Prints with the reader's options and printer settings; 'textObject' (optional) is printed alone.
// 1 after printing, 0 when refused (with a message) or cancelled.
int PrintDocument(PrintHost& host, ReaderPrinting& printing, RichTextObject* textObject = nullptr);

}  // namespace lect32

#endif
