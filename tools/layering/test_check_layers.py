#!/usr/bin/env python3
"""Self-test of check_layers.py: a small tree whose includes keep to their layers passes, and the
same tree with one include across layers, window state beside the seam or a process-wide reader
object planted fails, naming the file and the line."""

import contextlib
import io
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent / "check_layers.py"
sys.path.insert(0, str(SCRIPT.parent))
import check_layers  # noqa: E402  (found beside this file)

# A tree in the project's shape; every include here is allowed.
GOOD_TREE = {
    "platform/include/winplat/base.h": "",
    "platform/src/gdi/surface.h": '#include "winplat/base.h"\n',
    "platform/src/gdi/surface.cpp": '#include "gdi/surface.h"\n',
    # The platform's areas, each including its own headers and those of the areas below it; from
    # user, the areas above it take what user lends them.
    "platform/src/base/call_refusal.h": '#include "winplat/base.h"\n',
    "platform/src/kernel/module.h": '#include "base/call_refusal.h"\n',
    "platform/src/kernel/module.cpp": '#include "kernel/module.h"\n',
    "platform/src/files/state_folder.h": '#include "base/call_refusal.h"\n',
    "platform/src/registry/reg_tree.h": '#include "files/state_folder.h"\n',
    "platform/src/profile/ini_text.h": '#include "registry/reg_tree.h"\n#include "files/state_folder.h"\n',
    "platform/src/gdi/objects.h": '#include "gdi/surface.h"\n#include "base/call_refusal.h"\n',
    "platform/src/text/face.h": '#include "gdi/objects.h"\n#include "../files/state_folder.h"\n',
    "platform/src/user/window.h": '#include "text/face.h"\n#include "winplat/base.h"\n',
    "platform/include/winplat/window_state.h": '#include "winplat/base.h"\n',
    "platform/src/user/builtin_classes.h": '#include "winplat/base.h"\n',
    "platform/src/user/edge_drawing.h": '#include "gdi/objects.h"\n',
    "platform/src/user/message_pump.h": '#include "user/window.h"\n',
    "platform/src/user/input_feed.h": '#include "user/window.h"\n',
    "platform/src/host/sdl/sdl_host.cpp": '#include "user/input_feed.h"\n#include "gdi/objects.h"\n',
    "platform/src/controls/button.cpp":
        '#include "winplat/window_state.h"\n#include "../user/edge_drawing.h"\n#include "text/face.h"\n'
        "// the dialog manager keeps no std::map<HWND, ...> of its own: a comment may say so\n",
    "platform/src/controls/button.h": '#include "winplat/base.h"\n',
    "platform/src/dialogs/dialog.cpp":
        '#include "controls/button.h"\n#include "user/message_pump.h"\n#include "winplat/window_state.h"\n',
    "platform/src/commdlg/file_dialog.h": '#include "dialogs/dialog.h"\n#include "user/edge_drawing.h"\n',
    "platform/src/commdlg/file_dialog.cpp": '#include "commdlg/file_dialog.h"\n#include "winplat/window_state.h"\n',
    "platform/src/dialogs/dialog.h": '#include "controls/button.h"\n',
    "platform/src/user/timers.cpp": "std::map<HWND, int> timersByWindow;  // user keeps its own tables\n",
    "imagelib/pixmill/pixmill.h": '#include "winplat/base.h"\n',
    "imagelib/core/registry.h": '#include <vector>\n#include "pixmill/pixmill.h"\n',
    "imagelib/core/registry.cpp": '#include "core/registry.h"\n#include "../core/registry.h"\n',
    "viewer/store/pool.h": '#include "winplat/base.h"\n#include "pixmill/pixmill.h"\n',
    "platform/vexmill/include/vexmill/vexmill.h": '#include "winplat/base.h"\n',
    "platform/vexmill/src/player.h": '#include "winplat/base.h"\n',
    "platform/vexmill/src/player.cpp": '#include "player.h"\n#include "vexmill/vexmill.h"\n',
    "viewer/page/pictures.h": '#include "vexmill/vexmill.h"\n#include "pixmill/pixmill.h"\n',
    "viewer/store/pool.cpp": '#include "store/pool.h"\n#include "pool.h"\n',
    "viewer/text/words.h": '#include "store/pool.h"\n',
    "viewer/text/words.cpp": '#include "text/words.h"\n#include "../store/pool.h"\n',
    "viewer/page/lines.h": '#include "text/words.h"\n#include "store/pool.h"\n#include "search/query.h"\n',
    # The search core sits on the text engine and the store; the windows above it use it.
    "viewer/search/query.h": '#include "text/words.h"\n#include "store/pool.h"\n',
    "viewer/search/query.cpp": '#include "search/query.h"\n#include "../text/words.h"\n',
    "viewer/shell/main_window.h": '#include "page/lines.h"\n#include "search/query.h"\n',
    "viewer/navigate/search_dialog.h": '#include "search/query.h"\n#include "shell/main_window.h"\n',
    # The page layer's stages, each on those below it (and itself); the layer's parts for one
    # reader lie above them all, and only a file the check lists may include them.
    "viewer/page/model/page.h": '#include "text/words.h"\n',
    "viewer/page/media/sounds.h": '#include "page/model/page.h"\n',
    "viewer/page/layout/rows.h": '#include "page/model/page.h"\n#include "../media/sounds.h"\n',
    "viewer/page/paint/selection.h": '#include "page/layout/rows.h"\n',
    "viewer/page/paint/rows_paint.cpp": '#include "page/paint/selection.h"\n#include "selection.h"\n',
    "viewer/page/view/links.cpp": '#include "page/paint/selection.h"\n#include "page/model/page.h"\n',
    "viewer/page/window/page_window.h": '#include "page/view/links.h"\n#include "page/layout/rows.h"\n',
    "viewer/page/popups/popup_stack.cpp": '#include "page/window/page_window.h"\n',
    "viewer/page/printing/print_job.cpp": '#include "page/popups/popup_stack.h"\n#include "page/window/page_window.h"\n',
    "viewer/page/printing/print_job.h": "",
    "viewer/page/popups/popup_stack.h": "",
    "viewer/page/view/links.h": "",
    "viewer/page/page_parts.h": '#include "page/window/page_window.h"\n#include "page/media/sounds.h"\n',
    "viewer/page/window/document_pages.cpp": '#include "page/page_parts.h"\n',
    # The programs keep window state through the seam; the window's own fields (its procedure, a
    # dialog's answer), 32-bit values in a class's words and a test's own dialog stay theirs.
    "viewer/page/window/page_window.cpp":
        '#include "winplat/window_state.h"\n'
        "const auto page = winplat::user::windowState<PageWindow>(window);\n"
        "const LONG_PTR previous = GetWindowLongPtrA(window, GWLP_WNDPROC);\n"
        "SetWindowLongPtrA( dialog,  DWLP_MSGRESULT, 1);\n"
        "SetWindowLongA(popup, 0, static_cast<LONG>(frame));\n"
        "// the banner is no longer found through SetPropA or GetWindowLongPtrA(window, 0)\n",
    "drafting/ui/canvas.cpp": "HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);\n",
    "tests/viewer/shell/password_test.cpp": "SetWindowLongPtrA(dialog, DWLP_USER, lParam);\nSetPropA(w, \"x\", p);\n",
    "drafting/drawing/lines.h": '#include "winplat/base.h"\n',
    "drafting/script/engine.h": '#include "drawing/lines.h"\n#include "winplat/base.h"\n',
    # The form library on the platform's public headers; the drafting program uses it.
    "platform/forms/include/winforms/form.h": '#include "winplat/base.h"\n',
    "platform/forms/src/form.cpp": '#include "winforms/form.h"\n#include "winplat/base.h"\n',
    "drafting/script/main_form.h": '#include "winforms/form.h"\n',
    "drafting/display/painter.h": '#include "drawing/lines.h"\n#include "winforms/canvas.h"\n',
    # The main form's layer sees every layer of the program below it.
    "drafting/ui/form.h": '#include "script/engine.h"\n#include "display/painter.h"\n#include "winforms/form.h"\n',
    "platform/forms/include/winforms/canvas.h": '#include "winplat/gdi.h"\n',
    # The platform's own tests may reach its sources (written in two pieces so that a search of the
    # tree for such includes does not find this line).
    "tests/platform/gdi/surface_test.cpp": "#include " + '"../../../platform/src/gdi/surface.h"\n',
    # So may the fuzz targets, which drive its readers directly.
    "tests/fuzz/surface_fuzz.cpp": "#include " + '"gdi/surface.h"\n',
    "tests/viewer/text/words_test.cpp": '#include "text/words.h"\n#include "store/pool.h"\n',
    "tests/imagelib/core/registry_test.cpp": '#include "core/registry.h"\n',
    "bench/bench_registry.cpp": '#include "core/registry.h"\n',
    # The reader's layers keep what a reader keeps in its context: constants (tables, const
    # pointers) may stay at namespace scope, built-in values and pointers inside functions, and
    # what the check's list names; declarations and functions are no values.
    "viewer/page/player.cpp":
        'namespace {\nconstexpr winplat::Refuser refuse("player");\nconst int kTicks = 3;\n'
        "static const uint8_t kSteps[3] = {1, 2, 3};\nconst char* const kName = \"player\";\n"
        "inline constexpr UINT kMessage = 7001;\nint const kLimit = 9;\nextern const uint8_t kShared;\n"
        "HWND GetMainWindow();\nint16_t WidthFor(const PageStyle& style, int clientWidth);\n"
        "Player::~Player() = default;\nusing Ticks = int;\nclass Player;\n}  // namespace\n"
        "PrintOptions& ProgramPrintOptions(PageParts& parts) { return parts.printOptions; }\n"
        "void Tick() {\n    static constexpr Step kSteps[] = {{1}};\n    static const bool once = true;\n"
        "    static int calls = 0;\n    static Parts* current = nullptr;\n"
        "    // static SoundPlayer player; made here before the context held it\n"
        "    static std::unique_ptr<Block> block();\n}\n",
    # Ends inside an anonymous namespace, where a line planted at its end lands.
    "viewer/shell/startup.cpp": "namespace lect32 {\nnamespace {\n\nconstexpr int kPhases = 2;\n",
    "viewer/text/store.h":
        "class Store {\n    static std::unique_ptr<Block> makeBlock(const std::string& bytes);\n"
        "    static Store empty();\n    static Store copied(const Store& other);\n};\n",
    "viewer/search/search_folding.cpp": "const FoldingTable kLowerCase = MakeLowerCase();\n",
    "tests/viewer/page/player_test.cpp": "Harness harness;\nvoid Test() {\n    static SoundPlayer player;\n}\n",
    # The removed accessors' names may stay in comments and as members of the reader's own types.
    "viewer/navigate/search.cpp":
        "// GetReaderSearch() was the reader's one search: each reader has its own now\n"
        "int Find(Parts& parts) { return parts.GetReaderSearch().Run() + parts.tables->GetDocumentFileTables(); }\n",
}

# (file, include planted in it, a fragment of the reason given)
BAD_INCLUDES = [
    ("viewer/store/pool.cpp", '"text/words.h"', "the store layer may not include the text layer"),
    ("viewer/store/pool.h", '"../text/words.h"', "the store layer may not include the text layer"),
    ("viewer/text/words.h", '"page/lines.h"', "the text layer may not include the page layer"),
    # The search core lies between the text engine and the pages: nothing of the windows above it.
    ("viewer/text/words.h", '"search/query.h"', "the text layer may not include the search layer"),
    ("viewer/search/query.h", '"page/lines.h"', "the search layer may not include the page layer"),
    ("viewer/search/query.cpp", '"../page/lines.h"', "the search layer may not include the page layer"),
    ("viewer/search/query.cpp", '"shell/main_window.h"', "the search layer may not include the shell layer"),
    ("viewer/search/search_folding.cpp", '"navigate/search_dialog.h"',
     "the search layer may not include the navigate layer"),
    # Inside the page layer a stage sees only the stages below it: the one right above it is
    # refused as well as the top one, by a path from the layer or relative to the file.
    ("viewer/page/model/page.h", '"page/media/sounds.h"', "the page layer's model stage may not include its media stage"),
    ("viewer/page/media/sounds.h", '"page/layout/rows.h"', "the page layer's media stage may not include its layout stage"),
    ("viewer/page/layout/rows.h", '"../paint/selection.h"', "the page layer's layout stage may not include its paint stage"),
    ("viewer/page/model/page.h", '"page/window/page_window.h"', "the page layer's model stage may not include its window"),
    ("viewer/page/view/links.cpp", '"page/window/page_window.h"', "the page layer's view stage may not include its window"),
    ("viewer/page/window/page_window.h", '"page/popups/popup_stack.h"',
     "the page layer's window stage may not include its popups stage"),
    ("viewer/page/popups/popup_stack.cpp", '"page/printing/print_job.h"',
     "the page layer's popups stage may not include its printing stage"),
    # The layer's parts for one reader are above every stage; only the files the check lists
    # still include them.
    ("viewer/page/view/links.cpp", '"page/page_parts.h"', "the page layer's parts for one reader lie above its stages"),
    ("viewer/page/media/sounds.h", '"page/page_parts.h"', "the page layer's parts for one reader lie above its stages"),
    ("viewer/page/model/page.h", '"../page_parts.h"', "the page layer's parts for one reader lie above its stages"),
    ("viewer/store/pool.cpp", '"core/registry.h"', "exported headers"),
    ("imagelib/core/registry.cpp", '"gdi/surface.h"', "the image library uses its own headers"),
    ("imagelib/core/registry.cpp", '"../../platform/src/gdi/surface.h"', "the image library uses its own headers"),
    ("imagelib/core/registry.h", '"store/pool.h"', "the image library uses its own headers"),
    ("imagelib/core/registry.h", '"../../viewer/text/words.h"', "the image library uses its own headers"),
    ("drafting/drawing/lines.h", '"text/words.h"', "the drafting program shares no code"),
    ("drafting/drawing/lines.h", '"pixmill/pixmill.h"', "the drafting program shares no code"),
    ("drafting/drawing/lines.h", '"script/engine.h"', "the drawing layer may not include the script layer"),
    ("drafting/drawing/lines.h", '"display/painter.h"', "the drawing layer may not include the display layer"),
    ("drafting/drawing/lines.h", '"winforms/canvas.h"', "the drawing layer draws nothing"),
    ("drafting/display/painter.h", '"script/engine.h"', "the display layer may not include the script layer"),
    ("drafting/script/engine.h", '"ui/form.h"', "the main form's layer lies above"),
    ("drafting/display/painter.h", '"ui/form.h"', "the main form's layer lies above"),
    ("drafting/drawing/lines.h", '"ui/form.h"', "the main form's layer lies above"),
    ("platform/src/gdi/surface.cpp", '"pixmill/pixmill.h"', "the platform includes nothing above it"),
    ("platform/vexmill/src/player.cpp", '"gdi/surface.h"', "the vector-picture library uses its own headers"),
    ("platform/vexmill/src/player.h", '"pixmill/pixmill.h"', "the platform includes nothing above it"),
    ("viewer/page/pictures.h", '"../../platform/vexmill/src/player.h"', "exported headers"),
    ("platform/src/user/window.h", '"winforms/form.h"', "the platform includes nothing above it"),
    ("platform/forms/src/form.cpp", '"gdi/surface.h"', "the form library uses its own headers"),
    ("platform/forms/src/form.cpp", '"../../src/gdi/surface.h"', "the form library uses its own headers"),
    ("platform/forms/src/form.cpp", '"pixmill/pixmill.h"', "the form library uses its own headers"),
    ("viewer/store/pool.h", '"winforms/form.h"', "exported headers of the image and vector-picture libraries only"),
    ("imagelib/core/registry.h", '"winforms/form.h"', "the image library uses its own headers"),
    ("tests/imagelib/core/registry_test.cpp", '"../../../platform/src/gdi/surface.h"', "private sources"),
    ("tests/viewer/text/words_test.cpp", "<platform/src/gdi/missing.h>", "private sources"),
    ("bench/bench_registry.cpp", '"gdi/surface.h"', "private sources"),
    # GDI below text: the stock font's face is text's to make.
    ("platform/src/gdi/objects.h", '"text/face.h"', "the gdi area may not include the text area"),
    ("platform/src/gdi/surface.cpp", '"../text/face.h"', "the gdi area may not include the text area"),
    ("platform/src/base/call_refusal.h", '"kernel/module.h"', "the base area may not include the kernel area"),
    ("platform/src/kernel/module.cpp", '"files/state_folder.h"', "the kernel area may not include the files area"),
    ("platform/src/registry/reg_tree.h", '"profile/ini_text.h"', "the registry area may not include the profile area"),
    ("platform/src/text/face.h", '"user/window.h"', "the text area may not include the user area"),
    ("platform/src/user/window.h", '"controls/button.h"', "the user area may not include the controls area"),
    ("platform/src/controls/button.cpp", '"dialogs/dialog.h"', "the controls area may not include the dialogs area"),
    ("platform/src/host/sdl/sdl_host.cpp", '"controls/button.h"', "the host area may not include the controls area"),
    ("platform/src/dialogs/dialog.cpp", '"commdlg/file_dialog.h"', "the dialogs area may not include the commdlg area"),
    # The window record is never lent, nor what user lends one area to another.
    ("platform/src/controls/button.cpp", '"user/window.h"', "the controls area takes from user only what user lends"),
    ("platform/src/controls/button.h", '"../user/window.h"', "the controls area takes from user only what user lends"),
    ("platform/src/dialogs/dialog.cpp", '"user/window.h"', "the dialogs area takes from user only what user lends"),
    ("platform/src/commdlg/file_dialog.cpp", '"user/window.h"', "the commdlg area takes from user only what user lends"),
    ("platform/src/controls/button.cpp", '"user/message_pump.h"', "the controls area takes from user only"),
    ("platform/src/host/sdl/sdl_host.cpp", '"user/builtin_classes.h"', "the host area takes from user only"),
    ("platform/src/host/sdl/sdl_host.cpp", '"user/window.h"', "the host area takes from user only"),
]

# (file, line planted in it, a fragment of the reason given): window state kept beside the seam.
KEPT_STATE = [
    ("platform/src/controls/button.cpp", "std::map<HWND, Button> buttons;", "a table keyed by window"),
    ("platform/src/controls/button.h", "static std::unordered_map< HWND, int>& all();", "a table keyed by window"),
    ("platform/src/dialogs/dialog.cpp", "SetWindowLongPtrA(dialog, DWL_USER, lParam);", "a pointer in DWL_USER"),
    ("platform/src/commdlg/file_dialog.cpp", "GetWindowLongPtrA(dialog, GWLP_USERDATA);", "GWLP_USERDATA"),
    # The programs: a pointer in a word of their own classes, whatever names the offset, or a property.
    ("viewer/page/window/page_window.cpp", "auto* page = reinterpret_cast<PageWindow*>(GetWindowLongPtrA(hwnd, 0));",
     "a pointer in a window word of the class"),
    ("viewer/page/window/page_window.cpp", "SetWindowLongPtrA(window, PageWindow::kWindowWord, made);",
     "a pointer in a window word of the class"),
    ("viewer/page/lines.h", "SetWindowLongPtrA(dialog, DWLP_USER, lParam);", "a pointer in DWL_USER"),
    ("viewer/page/lines.h", "SetPropA(dialog, kOptions, options);", "a window property"),
    ("viewer/text/words.cpp", "static std::map<HWND, Words*> byWindow;", "a table keyed by window"),
    ("drafting/ui/canvas.cpp", "GetWindowLongPtrA(window, 8);", "a pointer in a window word of the class"),
    ("drafting/ui/form.h", "RemovePropA(window, kForm);", "a window property"),
    ("drafting/script/engine.h", "SetWindowLongPtrA(window, GWLP_USERDATA, this);", "GWLP_USERDATA"),
]

# (file, line planted in it, what is reported): process-wide objects in the reader's layers.
READER_GLOBALS = [
    ("viewer/page/player.cpp", "    static SoundPlayer player;", "SoundPlayer 'player'"),
    ("viewer/page/player.cpp", "    static FileNameTable table(tempFolders());", "FileNameTable 'table'"),
    ("viewer/page/player.cpp", "    static const LinkedSetCaption caption(Program().linkedDocuments);",
     "LinkedSetCaption 'caption'"),
    ("viewer/page/player.cpp", "    static std::map<UINT_PTR, SoundPlayer*> owners;", "'owners'"),
    ("viewer/page/player.cpp", "    static lect32::PopupStack stack{};", "lect32::PopupStack 'stack'"),
    ("viewer/page/player.cpp", "MainChrome chrome;", "MainChrome 'chrome'"),
    ("viewer/page/player.cpp", "static ViewSettings globalSettings{};", "ViewSettings 'globalSettings'"),
    ("viewer/page/player.cpp", "std::array<uint32_t, 256> commandCounts{};", "'commandCounts'"),
    ("viewer/page/player.cpp", "std::function<void()> onClose = nullptr;", "'onClose'"),
    ("viewer/text/store.h", "    static TextFormatter formatter;", "TextFormatter 'formatter'"),
    ("viewer/text/store.h", "inline FontCache cache{FontCache::Faces::Main};", "FontCache 'cache'"),
    ("viewer/text/store.h", "    static inline LockSlotTable slots;", "LockSlotTable 'slots'"),
    ("viewer/text/store.h", "    inline static BlockPool pool{};", "BlockPool 'pool'"),
    # The list names a file's objects one by one: another one beside a listed one is refused.
    ("viewer/search/search_folding.cpp", "const FoldingTable kUpperCase = MakeUpperCase();", "'kUpperCase'"),
]

# (file, line planted in it, the name reported): mutable values at namespace scope in the reader's
# layers, of a built-in type, a pointer or a handle as well as of a class, named or anonymous
# namespace alike. An object of class type is reported as a process-wide object (the check before).
NAMESPACE_VALUES = [
    ("viewer/page/player.cpp", "static int g_x;", "keeps a mutable value 'g_x'"),
    ("viewer/page/player.cpp", "int g_y = 0;", "keeps a mutable value 'g_y'"),
    ("viewer/page/player.cpp", "HWND window = nullptr;", "keeps a mutable value 'window'"),
    ("viewer/page/player.cpp", "const char* name = nullptr;", "keeps a mutable value 'name'"),
    ("viewer/page/player.cpp", "const FoldingTable* currentFolding = &kLowerCase;",
     "keeps a mutable value 'currentFolding'"),
    ("viewer/shell/startup.cpp", "HINSTANCE readerInstance = nullptr;", "keeps a mutable value 'readerInstance'"),
    ("viewer/shell/startup.cpp", "bool arialExists = false;", "keeps a mutable value 'arialExists'"),
    ("viewer/page/player.cpp", "unsigned long counter{0};", "keeps a mutable value 'counter'"),
    ("viewer/page/player.cpp", "static char buffer[64];", "keeps a mutable value 'buffer'"),
    ("viewer/page/player.cpp", "thread_local int depth = 0;", "keeps a mutable value 'depth'"),
    ("viewer/page/player.cpp", "int Player::count = 0;", "keeps a mutable value 'Player::count'"),
    ("viewer/text/store.h", "inline int16_t resolution = 96;", "keeps a mutable value 'resolution'"),
    ("viewer/text/store.h", "std::string s;", "keeps a process-wide std::string 's'"),
    ("viewer/text/store.h", 'std::string text("x");', "keeps a mutable value 'text'"),
    ("viewer/search/search_folding.cpp", "bool caseSensitive = false;", "keeps a mutable value 'caseSensitive'"),
    ("viewer/navigate/search.cpp", "int exitCode = 0;", "keeps a mutable value 'exitCode'"),
]

# (file, line planted in it, the accessor named): calls of the reader's removed accessors.
REMOVED_ACCESSOR_CALLS = [
    ("viewer/page/player.cpp", "void Bell() { GetSoundPlayer().Play(3); }", "GetSoundPlayer"),
    ("viewer/page/player.cpp", "bool on() { return lect32::GetSoundSwitches().sounds; }", "GetSoundSwitches"),
    ("viewer/navigate/search.cpp", "int n = GetReaderSearch ().Results().size();", "GetReaderSearch"),
    ("viewer/navigate/search.cpp", "SearchQuery& GetSearchQuery();", "GetSearchQuery"),
    ("viewer/navigate/search.cpp", "auto& hits = GetSearchHitList();", "GetSearchHitList"),
    ("viewer/text/words.cpp", "GetDocumentFileTables().Free();", "GetDocumentFileTables"),
    ("tests/viewer/page/player_test.cpp", "    lect32::GetSoundPlayer().Close();", "GetSoundPlayer"),
    ("viewer/page/lines.h", "RichTextObject& GetClipboardView();", "GetClipboardView"),
    ("viewer/page/lines.h", "    lect32::SetDocumentActivation({});", "SetDocumentActivation"),
    ("tests/viewer/page/player_test.cpp", "    lect32::SetPageTipHooks({});", "SetPageTipHooks"),
    ("viewer/page/lines.h", "const PageTipHooks& GetPageTipHooks();", "GetPageTipHooks"),
    ("viewer/page/lines.h", "const DocumentActivation& a = GetDocumentActivation();", "GetDocumentActivation"),
    ("viewer/page/player.cpp", "    Cursors().Init(instance, main);", "Cursors"),
    ("tests/viewer/page/player_test.cpp", "    const HCURSOR link = lect32::Cursors().Get(0);", "Cursors"),
    ("viewer/page/player.cpp", "    TempFileTable().GetPath(index, path);", "TempFileTable"),
    ("viewer/navigate/search.cpp", "    if (ProgramPopups().GetCount() > 0) return;", "ProgramPopups"),
    ("viewer/page/player.cpp", "    if (id == 101) GetSingleMediaPlayer().Poll();", "GetSingleMediaPlayer"),
    ("viewer/navigate/search.cpp", "    ProgramStackedPopups().CloseAll();", "ProgramStackedPopups"),
    ("viewer/navigate/search.cpp", "    auto& links = lect32::ProgramExternalLinks();", "ProgramExternalLinks"),
    ("viewer/navigate/search.cpp", "    SetNavigationSink(&ProgramNavigationMessages());", "ProgramNavigationMessages"),
    ("viewer/navigate/search.cpp", "    if (!Targets().CloseTopPopup()) Targets().GoBack();", "Targets"),
    ("tests/viewer/page/player_test.cpp", "    lect32::SetCommandTargets(&spy);", "SetCommandTargets"),
    ("viewer/navigate/search.cpp", "    ProgramPageWindows().Push(window);", "ProgramPageWindows"),
    ("viewer/navigate/search.cpp", "    ProgramPaneRing().Insert(pane);", "ProgramPaneRing"),
]


# (file, line): objects that once were process-wide and now belong to the reader's context; put
# back where they were, they are refused again.
MOVED_INTO_CONTEXT = [
    ("viewer/store/system/document_paths.cpp", "    static std::string path;"),
    ("viewer/store/system/file_dialog.cpp", "    static Memory kept;"),
    ("viewer/store/records/document_tables.cpp", "    static FileNameTable table(folders);"),
    ("viewer/store/records/document_file_tables.cpp", "    static DocumentFileTables tables;"),
    ("viewer/store/strings/language_string_tables.cpp", "    static LanguageStringTables tables;"),
    ("viewer/store/strings/language_text_list.cpp", "    static LanguageTextList texts;"),
    ("viewer/store/containers/block_pool.cpp", "BlockPool gBlockPool;"),
    ("viewer/store/containers/lock_slots.cpp", "LockSlotTable gLockSlots;"),
    ("viewer/store/strings/text_slots.cpp", "std::array<char, 2 * kTextSlotSize> slots{};"),
    ("viewer/page/window/banner_window.cpp", "ViewerClosingQuery closingQuery = nullptr;"),
    ("viewer/page/media/embedded_files.cpp", "    static MediaFileExtractor installed;"),
    ("viewer/page/media/embedded_files.cpp", "    static std::array<std::string, kTempSlots> paths;"),
    ("viewer/page/view/hover_tips.cpp", "    static std::array<HoverTipActions, 3> holders;"),
    ("viewer/page/view/link_stepping.cpp", "    static LinkStep step;"),
    ("viewer/page/model/page_background.cpp", "    static PageBackground::DocumentSwitch hook;"),
    ("viewer/page/media/private_temp_folder.cpp", "    static std::string path;"),
    ("viewer/page/media/sound_player.cpp", "    static std::map<UINT_PTR, SoundPlayer*> owners;"),
    ("viewer/page/view/table_interaction.cpp", "std::array<uint32_t, 256> commandCounts{};"),
    ("viewer/shell/apply_view_settings.cpp", "std::function<void()> createBlackBackground = CreateBlackBackground;"),
    ("viewer/shell/caption_bar.cpp", "CaptionBarState state;"),
    ("viewer/shell/command_states.cpp", "PageButtonStates keptStates = kAllPageButtonsEnabled;"),
    ("viewer/shell/shell_open_steps.cpp", "std::string documentReopened;"),
    ("viewer/shell/shown_page_window.cpp", "    static std::unique_ptr<ShownPageWindow> current;"),
    ("viewer/shell/standard_tool_bar.cpp", "ToolBarBitmapSource bitmapSource;"),
    ("viewer/shell/tool_tip.cpp", "ToolTipState tip;"),
    ("viewer/shell/user_tool_bar.cpp", "UserToolBarLoader loader;"),
    # A plain value moved into its layer's parts is refused too, though built-in values elsewhere pass.
    ("viewer/shell/user_tool_bar.cpp", "int pageWidth = 0;"),
    ("viewer/shell/user_tool_bar.cpp", "    static int pageWidth = 0;"),
]

# (file, line planted in it, the name reported): the reader's text parts picked outside its wiring.
TEXT_PARTS_PICKS = [
    ("viewer/page/lines.h", "    TextFormatter& formatter = TextPartsInForce().formatter;", "TextPartsInForce()"),
    ("viewer/page/lines.h", "    const StyleSheet& styles = lect32::GetStyleSheet();", "GetStyleSheet()"),
    ("viewer/text/words.cpp", "    font_ = GetTextFontCache().GetFont(device, format);", "GetTextFontCache()"),
    ("viewer/text/words.cpp", "return GetLinkColours ( ).Colours();", "GetLinkColours()"),
    ("viewer/page/player.cpp", "params.view = ViewServices{&GetStyleSheet(), &GetDocumentColours()};",
     "GetStyleSheet()"),
    ("viewer/store/pool.cpp", "RemoveEmbeddedFonts();", "RemoveEmbeddedFonts()"),
    ("viewer/search/search_folding.cpp", "auto& fonts = GetDocumentFonts();", "GetDocumentFonts()"),
    # The wiring and the open steps of the navigation and the shell take the text parts handed in.
    ("viewer/navigate/search.cpp", "    PageWindowParams params = DocumentPageParams(pages, TextPartsInForce());",
     "TextPartsInForce()"),
    ("viewer/shell/startup.cpp", "TextPartsInForce().styleSheet.Reset();", "TextPartsInForce()"),
    # The chrome's fonts take the faces bound to their main window.
    ("viewer/shell/startup.cpp", "    const DocumentFonts& fonts = TextPartsInForce().documentFonts;",
     "TextPartsInForce()"),
    # No fallback to the parts in force, and no settings of the reader in force.
    ("viewer/page/view/links.cpp", "Banner::Banner(BannerServices s) : parts_(TextPartsOr(s.text)) {}", "TextPartsOr()"),
    ("viewer/page/paint/rows_paint.cpp", "    const int zoom = TextSettingsInForce().zoom;",
     "TextSettingsInForce()"),
    ("viewer/navigate/search.cpp", "    appearance.BuildFonts(screen, GetTextZoom(), faces);", "GetTextZoom()"),
    ("viewer/page/printing/print_job.cpp", "    SetPrintJobDevice(printer());", "SetPrintJobDevice()"),
    ("viewer/page/player.cpp", "    const int dpi = GetTextResolution ();", "GetTextResolution()"),
]

# Where picking them is the wiring's own business, or no call at all.
TEXT_PARTS_ALLOWED = {
    "viewer/shell/chrome_fonts.cpp": "    const DocumentFonts* fonts = ChromeFontFaces(window);\n",
    "viewer/navigate/reader_wiring.cpp": "    PageWindowParams params = DocumentPageParams(pages, parts.text, parts.page);\n",
    "tests/viewer/text/text_parts_in_force.h":
        "inline TextParts& TextPartsInForce() { return PartsInForce<TextParts>::Get(); }\n",
    "viewer/page/frame.cpp": "    Banner banner(BannerServices{styles, colours, &text});\n"
                             "// no longer GetTextFormatter() here, but the view's own formatter\n"
                             "    TextParts& parts = HandedTextParts(services.text);\n"
                             "    const int zoom = parts.settings.zoom;  // not GetTextZoom() of the reader in force\n",
    "tests/viewer/page/view_test.cpp": "lect32::TextPartsInForce().styleSheet.Reset();\n",
}

# (file, line planted in it, the call reported): the parts in force asked for outside the tests.
PARTS_IN_FORCE_PICKS = [
    ("viewer/store/pool.cpp", "std::string& documentPath() { return StorePartsInForce().documentPath; }",
     "StorePartsInForce()"),
    ("viewer/navigate/search.cpp", "ViewSettings& SettingsInForce() { return ShellPartsInForce().viewSettings; }",
     "ShellPartsInForce()"),
    ("viewer/shell/startup.cpp", "HWND& mainWindow() { return lect32::ShellPartsInForce ().mainWindow; }",
     "ShellPartsInForce()"),
    ("viewer/page/player.cpp", "    SoundPlayer& player = PagePartsInForce().soundPlayer;", "PagePartsInForce()"),
    ("viewer/search/query.cpp", "    const auto* folding = SearchPartsInForce().folding;", "SearchPartsInForce()"),
    ("viewer/navigate/search.cpp", "    NavigateParts& parts = NavigatePartsInForce();", "NavigatePartsInForce()"),
    # The class itself asked, by its own name or with spaces.
    ("viewer/store/pool.cpp", "    TextSlots& slots = PartsInForce<StoreParts>::Get().textSlots;",
     "PartsInForce<StoreParts>::Get()"),
    ("viewer/page/page_parts.h", "    if (ShellParts* shell = PartsInForce < ShellParts > :: Find ()) {}",
     "PartsInForce<ShellParts>::Find()"),
    # The benchmarks and tools make a context of their own and use its parts.
    ("bench/bench_registry.cpp", "    auto& fonts = lect32::TextPartsInForce().documentFonts;", "TextPartsInForce()"),
]

# The tests ask, comments name them, and a member or a longer name is none of them.
PARTS_IN_FORCE_ALLOWED = {
    "tests/viewer/store/store_parts_in_force.h":
        "inline StoreParts& StorePartsInForce() { return PartsInForce<StoreParts>::Get(); }\n",
    "tests/viewer/shell/main_layout_test.cpp": "    lect32::ShellPartsInForce().mainWindow = main;\n",
    "tests/fuzz/fuzz_page_parts.h": "    EXPECT(lect32::PartsInForce<lect32::PageParts>::Find() == &page);\n",
    "viewer/store/system/store_parts.h": "// Not StorePartsInForce(): the context hands its parts down.\n",
    "viewer/shell/shell_parts.h": "    int oldShellPartsInForce(int a);\n    reader.ShellPartsInForce(1);\n",
}

def write_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run_check(root, *options):
    """The check run on root as its command line would run it: its exit code and what it printed.
    It runs inside this process (the planted trees are checked hundreds of times, and starting an
    interpreter for each cost most of the self-test's time); one run with a process of its own
    (test_the_command_line_runs_the_same_check) keeps the command line itself tested."""
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        try:
            code = check_layers.main([*options, str(root)])
        except SystemExit as stop:  # argparse refusing the command line
            code = stop.code
    return subprocess.CompletedProcess([str(SCRIPT), *options, str(root)], code, out.getvalue(), err.getvalue())


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = Path(self.folder.name)
        write_tree(self.root, GOOD_TREE)

    def tearDown(self):
        self.folder.cleanup()

    def test_a_tree_within_its_layers_passes(self):
        result = run_check(self.root)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn(f"{len(GOOD_TREE)} files", result.stdout)

    def test_the_command_line_runs_the_same_check(self):
        """What a build and CI run: the script started on its own, on a passing tree and on the
        same tree with a climbing include, exits and prints as the check run in this process."""
        def by_command_line():
            return subprocess.run([sys.executable, "-B", str(SCRIPT), str(self.root)], capture_output=True, text=True)
        for planted in ("", '#include "page/lines.h"\n'):
            with self.subTest(planted=planted):
                write_tree(self.root, {"viewer/text/words.cpp": GOOD_TREE["viewer/text/words.cpp"] + planted})
                started, inside = by_command_line(), run_check(self.root)
                self.assertEqual(started.returncode, 1 if planted else 0, started.stdout + started.stderr)
                self.assertEqual((started.returncode, started.stdout, started.stderr),
                                 (inside.returncode, inside.stdout, inside.stderr))

    def assert_planted_line_fails(self, source, line, report, reason):
        """The tree with the line added at the end of source fails, naming the file, the line's
        number, what is reported and why."""
        path = self.root / source
        path.write_text(GOOD_TREE[source] + line + "\n")
        result = run_check(self.root)
        path.write_text(GOOD_TREE[source])
        self.assertEqual(result.returncode, 1, result.stdout)
        number = GOOD_TREE[source].count("\n") + 1
        self.assertIn(f"{source}:{number}: {report}", result.stdout)
        self.assertIn(reason, result.stdout)

    def test_each_include_across_layers_fails_naming_file_line_and_reason(self):
        for source, include, reason in BAD_INCLUDES:
            with self.subTest(source=source, include=include):
                self.assert_planted_line_fails(source, f"#include {include}", "includes ", reason)

    def test_window_state_beside_the_seam_fails_naming_file_line_and_reason(self):
        for source, line, reason in KEPT_STATE:
            with self.subTest(source=source, line=line):
                self.assert_planted_line_fails(source, line, "keeps window state outside winplat/window_state.h", reason)

    def test_process_wide_objects_in_the_reader_fail_naming_file_line_and_object(self):
        for source, line, named in READER_GLOBALS:
            with self.subTest(source=source, line=line):
                self.assert_planted_line_fails(source, line, "keeps a process-wide ", named)

    def test_mutable_values_at_namespace_scope_in_the_reader_fail_naming_file_line_and_value(self):
        for source, line, named in NAMESPACE_VALUES:
            with self.subTest(source=source, line=line):
                self.assert_planted_line_fails(source, line, named, "its layer's parts")

    def test_calls_of_removed_reader_accessors_fail_naming_the_accessor_and_what_to_take(self):
        for source, line, name in REMOVED_ACCESSOR_CALLS:
            with self.subTest(source=source, line=line):
                self.assert_planted_line_fails(source, line, f"calls {name}(), the reader's process-wide accessor that is gone",
                                               "take ")

    def test_objects_moved_into_the_context_are_refused_where_they_were(self):
        for source, line in MOVED_INTO_CONTEXT:
            with self.subTest(source=source, line=line):
                write_tree(self.root, {source: line + "\n"})
                result = run_check(self.root)
                (self.root / source).unlink()
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f"{source}:1: keeps a process-wide ", result.stdout)

    def test_text_parts_picked_outside_the_wiring_fail_naming_file_line_and_call(self):
        for source, line, name in TEXT_PARTS_PICKS:
            with self.subTest(source=source, line=line):
                self.assert_planted_line_fails(source, line, "picks the reader's text parts through ", name)

    def test_text_parts_picked_by_the_wiring_or_named_in_comments_pass(self):
        write_tree(self.root, TEXT_PARTS_ALLOWED)
        result = run_check(self.root)
        self.assertEqual(result.returncode, 0, result.stdout)
        # The same call one file over, in a view, is refused.
        write_tree(self.root, {"viewer/page/frame.cpp": TEXT_PARTS_ALLOWED["tests/viewer/page/view_test.cpp"]})
        result = run_check(self.root)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("viewer/page/frame.cpp:1: picks the reader's text parts through TextPartsInForce()", result.stdout)

    def test_the_parts_in_force_asked_for_outside_the_tests_fail_naming_file_line_and_call(self):
        for source, line, name in PARTS_IN_FORCE_PICKS:
            with self.subTest(source=source, line=line):
                self.assert_planted_line_fails(source, line, "asks for the parts in force through ", name)

    def test_the_parts_in_force_asked_for_by_the_tests_or_named_in_comments_pass(self):
        write_tree(self.root, PARTS_IN_FORCE_ALLOWED)
        result = run_check(self.root)
        self.assertEqual(result.returncode, 0, result.stdout)
        # The tests' own accessor, put back in the reader's header, is refused.
        write_tree(self.root, {"viewer/store/system/store_parts.h":
                               PARTS_IN_FORCE_ALLOWED["tests/viewer/store/store_parts_in_force.h"]})
        result = run_check(self.root)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("viewer/store/system/store_parts.h:1: asks for the parts in force through StorePartsInForce()",
                      result.stdout)

    def test_the_chrome_set_in_force_picked_outside_the_wiring_fails_naming_file_and_line(self):
        picks = [
            ("viewer/shell/main_layout.cpp", "    const MainChrome& chrome = Chrome();"),
            ("viewer/shell/frame_window.cpp", "    if (HWND main = Chrome ().main) SetActiveWindow(main);"),
            ("viewer/shell/tool_bar.cpp", "void ToolBarState::OnDestroy() { lect32::Chrome().toolBar = nullptr; }"),
            ("viewer/navigate/reader_screen.cpp", "    HWND page = Chrome().pageWindow;"),
            # Neither where the set was kept nor the caption's text picks it any longer.
            ("viewer/shell/main_caption.cpp", "    ShowDocumentInChapterBar(Chrome(), document);"),
            ("viewer/shell/main_chrome.cpp", "MainChrome& Chrome() { return ShellPartsInForce().chrome; }"),
        ]
        for source, line in picks:
            with self.subTest(source=source, line=line):
                write_tree(self.root, {source: "int before;\n" + line + "\n"})
                result = run_check(self.root)
                (self.root / source).unlink()
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f"{source}:2: picks the chrome set in force through Chrome()", result.stdout)

    def test_the_chrome_set_picked_by_the_wiring_or_reached_through_the_window_passes(self):
        write_tree(self.root, {
            "viewer/shell/main_caption.cpp": "    ShowDocumentInChapterBar(shell.chrome, shell.captionDocument);\n",
            "viewer/shell/main_window_proc.cpp": "    return state ? state->OwnChrome() : nullptr;\n"
                                                 "MainChrome* MainWindowChrome(HWND main);\n"
                                                 "// never Chrome() here: the set it was made for\n",
            "viewer/shell/tool_bar.cpp": "    if (MainChrome* chrome = ChromeOfWindow(window)) chrome->toolBar = nullptr;\n",
            "tests/viewer/shell/main_layout_test.cpp": "    lect32::MainChrome& first = lect32_tests::Chrome();\n",
            "tests/viewer/chrome_in_force.h": "inline lect32::MainChrome& Chrome() { return lect32::ShellPartsInForce().chrome; }\n",
        })
        result = run_check(self.root)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_process_wide_object_outside_the_reader_layers_passes(self):
        write_tree(self.root, {"viewer/lect32_main.cpp": "ReaderContext spare;\n",
                               "drafting/ui/form.cpp": "MainForm form;\n"})
        result = run_check(self.root)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_platform_folder_that_is_no_area_fails(self):
        write_tree(self.root, {"platform/src/widgets/slider.h": '#include "winplat/base.h"\n'})
        result = run_check(self.root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("platform/src/widgets: not one of the platform's areas", result.stdout)

    def test_a_reader_folder_that_is_no_layer_fails(self):
        write_tree(self.root, {"viewer/widgets/button.h": ""})
        result = run_check(self.root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("viewer/widgets: not one of the reader's layers", result.stdout)

    def test_a_page_folder_that_is_no_stage_fails(self):
        write_tree(self.root, {"viewer/page/objects/object_list.h": '#include "page/model/page.h"\n'})
        result = run_check(self.root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("viewer/page/objects: not one of the page layer's stages", result.stdout)

    def test_the_page_graph_counts_arrows_back_up_and_pairs_both_ways(self):
        def graph():
            result = run_check(self.root, "--page-graph")
            self.assertEqual(result.returncode, 0, result.stderr)
            return result.stdout
        stages = graph().splitlines()[0]
        self.assertIn("its stages: 11 arrows, 0 back up against the stages' order, 0 on a circle of folders, "
                      "0 pairs of folders both ways", stages)
        self.assertIn("  layout -> media: 1 include(s)\n", graph())
        # The parts include the window and media stages, and the window includes them back.
        self.assertIn("its folders and its own files: 14 arrows, 1 back up against the stages' order, "
                      "2 on a circle of folders, 1 pairs of folders both ways", graph())
        # One climbing include of model closes a circle through layout and media.
        (self.root / "viewer/page/model/page.h").write_text('#include "page/layout/rows.h"\n#include "rows.h"\n')
        stages = graph().splitlines()[0]
        self.assertIn("its stages: 12 arrows, 1 back up against the stages' order, 4 on a circle of folders, "
                      "1 pairs of folders both ways", stages)
        self.assertIn("  model -> layout: 1 include(s) (back up, on a circle)\n", graph())
        self.assertIn("  both ways: layout <-> model\n", graph())
        # A folder that is no stage is counted but not judged.
        write_tree(self.root, {"viewer/page/objects/object_list.h": '#include "page/model/page.h"\n'})
        self.assertIn("(1 from or to a folder that is no stage, not judged)", graph().splitlines()[0])

    def test_image_library_files_calling_each_others_exports_fail_naming_both(self):
        tree = {"imagelib/core/edit/turn.cpp": "int16_t PXLTurn(PxlImageId id) {\n    return PXLMaskOf(id);\n}\n",
                "imagelib/core/mask/mask.cpp": "int16_t PXLMaskOf(PxlImageId id) {\n    return PXLCopy(id);\n}\n",
                "imagelib/core/copy/copy.cpp": "int16_t PXLCopy(PxlImageId id) { return id; }\n"}
        write_tree(self.root, tree)
        self.assertEqual(run_check(self.root).returncode, 0)
        # The circle closes through a third file: each file on it is named.
        write_tree(self.root, {"imagelib/core/copy/copy.cpp":
                               "int16_t PXLCopy(PxlImageId id) {\n    // PXLTurn( in a comment calls nothing\n"
                               "    return PXLTurn(id);\n}\n"})
        result = run_check(self.root)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("imagelib/core/edit/turn.cpp: calls PXLMaskOf of imagelib/core/mask/mask.cpp", result.stdout)
        self.assertIn("imagelib/core/copy/copy.cpp: calls PXLTurn of imagelib/core/edit/turn.cpp", result.stdout)
        # A file calling its own exports is no circle.
        write_tree(self.root, {"imagelib/core/copy/copy.cpp": "int16_t PXLCopy(PxlImageId id) {\n"
                               "    return id ? PXLCopy(0) : 0;\n}\n"})
        self.assertEqual(run_check(self.root).returncode, 0)

    def test_a_root_without_sources_fails(self):
        with tempfile.TemporaryDirectory() as empty:
            result = run_check(Path(empty))
        self.assertEqual(result.returncode, 1)
        self.assertIn("no C or C++ files", result.stderr)

    def test_build_folders_are_not_read(self):
        write_tree(self.root, {"build/viewer/store/x.cpp": '#include "text/words.h"\n'})
        self.assertEqual(run_check(self.root).returncode, 0)


if __name__ == "__main__":
    unittest.main()
