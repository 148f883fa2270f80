// The main window's caption: the program's name, and with a document what names it.
//
//     "Tarvo Lectern 4"                    no document, or nothing to name it by
//     "Tarvo Lectern 4 - [name]"           a name given
//     "Tarvo Lectern 4 - C:\docs\a.lcn "   kind 1: the first member of the linked documents
//     "Tarvo Lectern 4 - [title]"          any other kind: the open document's title
#ifndef LECT32_SHELL_MAIN_CAPTION_H
#define LECT32_SHELL_MAIN_CAPTION_H

#include <string>

namespace lect32 {

inline constexpr const char* kProgramCaption = "Tarvo Lectern 4";
inline constexpr int kCaptionByPath = 1;

// What the caption names a document by. Navigation answers for the open document and its linked
// set; until one is set there is never a document.
class CaptionDocument {
public:
    virtual ~CaptionDocument() = default;
    virtual bool IsOpen() const = 0;
    // The path of the linked set's first member, the document that was opened.
    virtual std::string FirstMemberPath() const = 0;
    // The open document's title (its record file's header).
    virtual std::string Title() const = 0;
};

// The object stays the caller's while set; null: none.
void SetCaptionDocument(const CaptionDocument* document);

// The caption's text for the kind and the name (null: none).
std::string MainCaptionText(int kind, const char* name);

// Sends the text to the main window as WM_SETTEXT (which titles the frame too); nothing without
// a main window.
void SetMainCaption(int kind, const char* name);

struct MainChrome;

// The chapter bar of 'chrome' names the open document (its title) or says that none is open,
// until the contents tree gives it the path of the page shown.
void ShowDocumentInChapterBar(const MainChrome& chrome);

}  // namespace lect32

#endif
