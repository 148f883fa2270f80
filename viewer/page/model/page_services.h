// What a page uses beyond its own records: the document's picture table and the loaded-picture
// cache, the media layer that lets go of what an object's pictures, windows and files hold, the
// painter that lays out, invalidates and fills on the page's behalf, and the maker of its text
// frame. Each has a default, so a page made without services works on tables of its own and does
// nothing it cannot do yet.
#ifndef LECT32_PAGE_PAGE_SERVICES_H
#define LECT32_PAGE_PAGE_SERVICES_H

#include <cstdint>
#include <functional>

#include "page/model/object_text_frame.h"
#include "winplat/draw.h"
#include "winplat/types.h"

namespace lect32 {

class CursorSet;

class FileNameTable;
class ImageFileTable;
struct NavigationRequestState;
struct StoreParts;
class Page;
class PopupStack;
class RichTextObject;
class SoundPlayer;
struct EmbeddedFiles;
struct LinkStep;
struct PageTipHooks;

// The sound entries objects that take the mouse play when they have none of their own: on hover
// and on press (-1: none).
struct ObjectSounds {
    int16_t hover = -1;
    int16_t press = -1;
};
// The document's two defaults, which the program around the pages hands in once it has the
// document's properties.
using ObjectSoundSource = std::function<ObjectSounds()>;

// Who prints a page's text object when a button of the page asks (object command 116): the
// reader's printing, handed in by the program around the pages once it is there. True when the
// text object was printed.
using TextObjectPrinter = std::function<bool(Page& page, uint16_t object)>;

// The media layer, as far as freeing a page needs it.
class ObjectMedia {
public:
    virtual ~ObjectMedia() = default;
    // A media object's child window goes: told to give up its state (1159, 2, 2), repainted, its
    // device stopped and closed, then closed itself.
    virtual void CloseObjectWindow(HWND window);
    // An image id an object held: a raster picture of the image library, or a vector picture of
    // the vector-picture library.
    virtual void DeleteImage(uint16_t id, bool vector);
    // A temporary file an object wrote, by its index in its reader's temporary-file table:
    // deleted, and the entry given up.
    virtual void DeleteTempFile(FileNameTable& table, int16_t index);
};

// What the page asks of its painter and view. The defaults do nothing and report a command as
// handled, as a page without a painter has nothing to show.
class PagePainter {
public:
    virtual ~PagePainter() = default;
    // An object's record changed: lay it out again.
    virtual void LayOutObject(uint16_t /*index*/) {}
    virtual void InvalidateObject(uint16_t /*index*/) {}
    // Page commands that belong to the painter: type 2 with value 1 (the selection), type 13
    // with its value, type 9 (place the anchored objects), type 10 with its data.
    virtual int SelectionCommand() { return 1; }
    virtual int ValueCommand(int /*value*/) { return 1; }
    virtual void PlaceAnchoredObjects() {}
    virtual void TakeCommandData(void* /*data*/) {}
    // A band of the layout area (page pixels) that text flow leaves without text, while the page
    // has a background brush.
    virtual void FillBackground(const RECT& /*band*/) {}
};

// The member of the linked documents that is active, and the switch to another. A view showing a
// page of another member paints with that member active, the previous one active again after.
// The navigation layer fills it in; with both functions empty every view paints as things stand.
struct DocumentActivation {
    std::function<int8_t()> active;
    std::function<void(int8_t member)> activate;
};

struct PageServices {
    // The reader's store parts: the open document's path its files are found from, its picture
    // table, picture cache and media lists, and whether it prints (null: no document, no files,
    // never printing).
    StoreParts* store = nullptr;
    FileNameTable* pictures = nullptr;  // null: the store's, else one of the page's own
    ImageFileTable* cache = nullptr;    // null: the store's, else one of the page's own
    ObjectMedia* media = nullptr;       // null: the default above
    PagePainter* painter = nullptr;     // null: the default above
    TextFrameMaker makeFrame;           // empty: the stand-in frame of object_text_frame.h
    // The reader's sound player: the page's background sound, its objects' state sounds, and the
    // sounds that give way to a media object's play (null: the page is silent, as when printed).
    SoundPlayer* sounds = nullptr;
    // The reader's mouse cursors the page shows over its links, pictures that enlarge and other
    // objects (null: the page leaves the cursor as it is).
    CursorSet* cursors = nullptr;
    // The reader's table of temporary files, where a media object's extracted file is listed to be
    // deleted with the object (null: not listed; it goes with the reader's private folder).
    FileNameTable* tempFiles = nullptr;
    // The reader's popup stack: a link that opens a popup places it by the link, and while popups
    // are open only the top one's views follow the mouse (null: the page knows of no popups).
    PopupStack* popups = nullptr;
    // The reader's clipboard view, the frame a copied selection goes onto the clipboard through
    // (null: a frame of the copy's own).
    RichTextObject* clipboardView = nullptr;
    // The switch between the members of the reader's linked documents (null: none).
    const DocumentActivation* activation = nullptr;
    // The reader's tool tip, told of the page's view window and of the mouse over it (null: none).
    const PageTipHooks* tips = nullptr;
    // Where the reader's links send their requests (null: links go nowhere).
    NavigationRequestState* navigation = nullptr;
    // The reader's default object sounds (null, or an empty source: objects without sounds of
    // their own play none).
    const ObjectSoundSource* objectSounds = nullptr;
    // The reader's printer of text objects (null, or an empty one: a request is refused).
    const TextObjectPrinter* textObjectPrinter = nullptr;
    // The reader's link chosen with Tab, one for all its views as one page shows at a time (null:
    // the view keeps its own).
    LinkStep* linkStep = nullptr;
    // Ticks of the timed change of the page shown last, one count for the reader as only one page
    // at a time changes by itself (null: the page window counts its own).
    uint16_t* timedTicks = nullptr;
    // The reader's files carried by its documents, which media objects play from temporary copies
    // (null: a media object whose file lies only inside the document does not play).
    EmbeddedFiles* embeddedFiles = nullptr;
    // The viewer's switch that keeps pictures as they are: images stay when an object moves, and
    // cached pictures get no picture-table entry before storing.
    bool keepPictures = false;
};

}  // namespace lect32

#endif
