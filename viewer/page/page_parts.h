// What the page layer keeps for one reader: its sound and media players, the temporary files they
// play and the private folder they are made in, the cursors, the printing choices, the clipboard's
// text frame, the stack of popups, the tips that follow the pointer, the link chosen with Tab and
// what the layers above hand in (the banner's closing question, the background's document switch). The
// reader's context owns one (store/parts_in_force.h); they are made in the order below and end in
// the reverse one, the players closing their devices before the files they play are forgotten.
#ifndef LECT32_PAGE_PAGE_PARTS_H
#define LECT32_PAGE_PAGE_PARTS_H

#include <array>
#include <cstdint>

#include "page/view/cursor_set.h"
#include "page/layout/document_view.h"
#include "page/layout/table_object.h"
#include "page/view/hover_tips.h"
#include "page/media/embedded_files.h"
#include "page/media/mci_device.h"
#include "page/media/private_temp_folder.h"
#include "page/model/page_background.h"
#include "page/media/object_sounds.h"
#include "page/view/popup_stack.h"
#include "page/printing/print_job.h"
#include "page/media/single_media_player.h"
#include "page/media/sound_player.h"
#include "page/view/text_object_printing.h"
#include "page/view/rich_text_object.h"
#include "page/view/banner.h"
#include "page/window/page_tips.h"
#include "store/system/file_name_table.h"
#include "store/system/parts_in_force.h"
#include "store/system/store_parts.h"
#include "store/strings/string_pool.h"

namespace lect32 {

struct PageParts {
    // Made over the store's parts of the same reader, which outlive these.
    explicit PageParts(StoreParts& storeParts);
    PageParts(const PageParts&) = delete;
    PageParts& operator=(const PageParts&) = delete;

    StoreParts& store;
    PartsInForce<PageParts> inForce{*this};
    // What the layers above hand the page layer when the reader is wired; they outlive the rest.
    TextObjectPrinter textObjectPrinter;
    ObjectSoundSource objectSoundSource;
    SoundSwitches soundSwitches;
    ViewerClosingQuery bannerClosingQuery = nullptr;
    PageBackground::DocumentSwitch backgroundDocumentSwitch;
    HoverTipActionsByHolder hoverTips;
    // The temporary files' folders outlive their table. Paths keep their letter case: they name
    // files the program made, not paths a document stored.
    StringPool tempFolders;
    FileNameTable tempFiles{tempFolders};
    PrivateTempFiles privateTempFiles;
    EmbeddedFiles embeddedFiles{store, store.fileTables.associated(), privateTempFiles};
    SoundPlayer soundPlayer{soundSwitches, &embeddedFiles};
    SingleMediaPlayer mediaPlayer{store.soundFileNames, store.documentPath};
    CursorSet cursors{store.documentFileNames, store.documentPath, &embeddedFiles};
    ReaderPrinting printing;
    RichTextObject clipboardView;
    PopupStack popups;
    LinkStep linkStep;
    // Its tables' command counts and painting switch; they look pictures up through the
    // background's document switch.
    ReaderTables tables{.documentSwitch = &backgroundDocumentSwitch, .store = &store};
    // Ticks of the timed change of the page shown last: one count for the reader, as only one page
    // at a time changes by itself.
    uint16_t timedTicks = 0;
};

}  // namespace lect32

#endif
