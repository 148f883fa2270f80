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
// set (the reader's shell parts hold it); while a reader has none there is never a document.
class CaptionDocument {
public:
    virtual ~CaptionDocument() = default;
    virtual bool IsOpen() const = 0;
    // The path of the linked set's first member, the document that was opened.
    virtual std::string FirstMemberPath() const = 0;
    // The open document's title (its record file's header).
    virtual std::string Title() const = 0;
};

struct MainChrome;
struct ShellParts;

// The caption's text for the document (null: none), the kind and the name (null: none).
std::string MainCaptionText(const CaptionDocument* document, int kind, const char* name);

// Sends the text for the reader's caption document to its main window as WM_SETTEXT (which titles
// the frame too), after its chapter bar names the document; nothing more without a main window.
void SetMainCaption(const ShellParts& shell, int kind, const char* name);

// The chapter bar of 'chrome' names the open document of 'document' (its title) or says that none
// is open, until the contents tree gives it the path of the page shown.
void ShowDocumentInChapterBar(const MainChrome& chrome, const CaptionDocument* document);

}  // namespace lect32

#endif
