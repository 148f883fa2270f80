// Opening a document has two halves that live apart: the checked open (the record file, its
// format, display and password checks, and every part of the reader reading its records in a
// fixed order) and the start of a new navigation on the opened document (history, visited
// documents, the first page). Start-up, the open dialog, the recent documents, Back across
// documents and links to other documents each need one or both, so they meet through these
// interfaces instead of through each other's objects, and tests can stand in a recorder.
#ifndef LECT32_SHELL_DOCUMENT_OPENING_H
#define LECT32_SHELL_DOCUMENT_OPENING_H

#include <cstdint>
#include <string>

namespace lect32 {

class CheckedDocumentOpen {
public:
    virtual ~CheckedDocumentOpen() = default;
    // Opens 'path' (null: asks with the open dialog for documents and packages) as the current
    // document and has every participant read its records; the display requirements are checked
    // only when asked. 1 on success, 0 on failure or refusal.
    virtual int OpenDocumentChecked(const char* path, bool checkDisplay) = 0;
    // Why the last open failed, when no part of it told the user already (a version too new, a
    // display too weak and a wrong password each have their own message); empty otherwise.
    virtual std::string UntoldRefusal() const { return {}; }
};

class NavigationStart {
public:
    virtual ~NavigationStart() = default;
    // Opens a document (never a package) as the new start of navigation and shows 'startPage'
    // (-1: the document's start page, or its home page when it names none). 1 on success.
    virtual int OpenDocument(const char* path, bool checkDisplay, int32_t startPage) = 0;
};

}  // namespace lect32

#endif
