#!/usr/bin/env python3
"""Checks that the project's layers include only what lies below them.

    check_layers.py [ROOT]

Reads every C and C++ file under ROOT (the repository by default), finds the file each quoted or
angled include names in the tree, and reports each include that reaches into a layer the file may
not use:

- the reader's layers, lowest first, are store, text, search, page, shell and navigate: a layer may
  include its own headers and those of the layers below it, never one above (the search core, below
  the pages and windows, finds words in the store's and the text engine's data alone);
- inside the page layer, its stages (PAGE_STAGES, one folder of viewer/page each), lowest first,
  are the object list and records (model), the media devices and files (media), flow and placement
  (layout), painting (paint), the views that take input (view), the windows, the popups and printing:
  a stage includes its own headers and those of the stages below it, never one above. The page
  layer's parts for one reader (viewer/page itself) lie above every stage; the stage files that
  include them (to hand their parts to the stages) are listed in PAGE_PARTS_PICKERS;
- the image library builds on the platform's public headers alone, and the reader on those, the
  image library's exported header and the vector-picture library's exported header;
- the vector-picture library (platform/vexmill) sits on the platform's public headers: its own
  files and those only, never the platform's private sources;
- the drafting program shares no code with the other two: it builds on the platform's public
  headers and, from its display layer up, the form library's; its drawing layer lies below its
  display, files and script layers, the files layer sees only the drawing layer, the display
  layer does not include the script layer, and the main form's layer (ui) lies above them all;
- the form library (platform/forms) sits on the platform's public headers alone; nothing else of
  the platform includes it, and neither the image library nor the reader does;
- nothing outside platform/ includes the platform's private sources (platform/src), except the
  platform's own tests and the fuzz targets (tests/fuzz), which drive its readers directly;
- inside the platform, each area of platform/src includes its own headers, those of the areas
  below it (PLATFORM_AREAS) and the public headers; from user, the areas above it (host,
  controls, dialogs, commdlg) take only the headers user lends them (USER_LENDS), never the window
  record itself;
- the controls, dialogs and common dialogs, the reader and the drafting program keep a window's
  state only through winplat/window_state.h: no table keyed by window, no pointer in the program's
  own words (GWLP_USERDATA, DWLP_USER); the programs keep no pointer in a window word of their own
  classes nor in a window property either;
- the reader's layers keep no process-wide object of class type (a function-local static, a static
  member of a class or an object at namespace scope) beside the reader's context, which owns what a reader keeps and ends
  it in order; the ones that remain are listed in READER_GLOBALS, each with why;
- nor does a file of the reader's layers keep a mutable value at namespace scope (in an anonymous namespace
  too, of a built-in type, a pointer or a handle as well as of a class): it becomes a member of its
  layer's parts or of the object that uses it. Constants (const, constexpr, a const pointer) pass.

- inside the image library, no two source files reach each other through calls of the library's
  own exported entry points (PXL..., FLIC..., IPL...): one of them calls the internal function
  below the export instead, so the library's files call one way as its headers include one way.

Include-path separation in the build stops most of these; this check also catches a relative
include ("../text/x.h") that climbs out of its folder. Exits with 1 when anything is reported.

    check_layers.py --page-graph [ROOT]

prints the include arrows between the folders of viewer/page instead: how many, how many run back
up against the stages' order, how many lie on a circle of folders, and the pairs of folders that
include each other both ways.
"""

import argparse
import posixpath
import re
import sys
from pathlib import Path

READER_LAYERS = ("store", "text", "search", "page", "shell", "navigate")
# The page layer's stages, lowest first; a stage sees only itself and the stages below it.
#   model     a page's object list and the records of pages, objects, styles and tables, with the
#             services a page is handed and the frames it opens, as interfaces
#   media     the document's embedded and temporary files, the sound and MCI devices, media windows
#   layout    the document view's rows placed line by line, text flow around objects, tables laid
#             out, hot-spot and scroller geometry, the sheets of a print run
#   paint     the document view, its objects and tables painted, pictures loaded and prepared
#   view      the views that take input: hit tests, scrolling, links, search, the rich-text view,
#             text frames, a table's interaction, the banner and what opens popups
#   window    the page window, its document window and banner window, object windows, the
#             open document's pages
#   popups    the popup windows and the stack's opening and closing
#   printing  print runs over page windows
PAGE_STAGES = ("model", "media", "layout", "paint", "view", "window", "popups", "printing")
PAGE = "viewer/page/"
# Stage files that include the page layer's parts (page/page_parts.h), which lie above every stage:
# the open document's pages make a page window's parameters out of the parts, handing each stage
# the part it uses.
PAGE_PARTS_PICKERS = {
    "viewer/page/window/document_pages.cpp",
}
SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".h", ".hpp", ".inc"}
# Folders of the tree that hold no sources of ours.
SKIPPED_FOLDERS = {"build", ".git"}
# Where a non-relative include may be found: the include roots the build hands the compilers.
INCLUDE_ROOTS = ("imagelib", "viewer", "platform/include", "platform/src", "platform/vexmill/include",
                 "platform/forms/include", "platform/forms/src", "drafting")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')

PLATFORM_PUBLIC = "platform/include/"
FORMS_PUBLIC = "platform/forms/include/"
PLATFORM_PRIVATE = "platform/src/"
FORMS = "platform/forms/"
PIXMILL_HEADER = "imagelib/pixmill/"
VEXMILL = "platform/vexmill/"
VEXMILL_HEADER = "platform/vexmill/include/vexmill/"

# The areas of platform/src, each with the areas right below it; an area may include those and,
# through them, everything further down. Areas named together in one line are peers, which never
# include each other.
#   base                          handles, errors, cp1250
#   kernel, files, ole            memory and modules; drive paths; streams over global memory
#                                 (through the public calls only)
#   registry < profile            the registry's store sits on the state folder (files); .ini
#                                 files are read with the registry's tree and host file
#   gdi                           bitmaps, DCs and drawing
#   text, clipboard               fonts and text output draw through GDI's DCs; the clipboard
#                                 makes CF_BITMAP from CF_DIB with GDI's bitmaps
#   user                          the window manager draws text (captions, menus)
#   host, controls                the hosts feed input to user and show the screen's bitmap;
#                                 the controls are windows of user's classes
#   print                         the virtual printers: documents of pages on printer DCs
#   dialogs < commdlg             dialogs are made of controls; the common dialogs of dialogs (the
#                                 print dialog makes printer DCs)
#   mci                           media devices read their files and keep time through the public
#                                 calls
#   mciwnd                        the media window: a window of user's classes (as the controls'
#                                 are) over the media devices
#   shell                         starting programs: their files found through the drive paths,
#                                 handles closed through the files' CloseHandle (public calls only)
PLATFORM_AREAS = {
    "base": (),
    "kernel": ("base",),
    "files": ("base",),
    "ole": ("base",),
    "registry": ("files",),
    "profile": ("registry",),
    "gdi": ("kernel", "profile"),
    "text": ("gdi",),
    "clipboard": ("gdi",),
    "user": ("text",),
    "host": ("user",),
    "controls": ("user",),
    "dialogs": ("controls",),
    "print": ("gdi",),
    "commdlg": ("dialogs", "print"),
    "mci": ("files",),
    "mciwnd": ("controls", "mci"),
    "shell": ("files",),
}

# What user lends the areas above it, by the area that first needs it; an area above that one
# (dialogs above controls) may use it too. The window record (user/window.h) is never lent.
USER_LENDS = {
    # the 3-D edges and buttons, the scroll bar's tracking, layout and drawing, and the built-in
    # class list
    "controls": ("user/edge_drawing.h", "user/scroll_tracking.h", "user/builtin_classes.h"),
    "dialogs": ("user/message_pump.h",),  # the modal loops take their messages through it
    "host": ("user/input_feed.h",),  # input in, the cursor to show out
}

# Window state kept outside the seam, as found in the code (comments left out) of these areas of
# the platform and of the programs' folders.
STATE_AREAS = ("controls", "dialogs", "commdlg")
STATE_PROGRAMS = ("viewer/", "drafting/")
STATE_PATTERNS = (
    (re.compile(r"map\s*<\s*HWND\b"), "a table keyed by window (std::map, std::unordered_map)"),
    (re.compile(r"\bDWLP?_USER\b"), "a pointer in DWL_USER, the dialog procedure's own word"),
    (re.compile(r"\bGWLP?_USERDATA\b"), "a pointer in GWLP_USERDATA, the program's own word"),
)
# What the programs may not do either: a pointer in a window word of their own classes (any offset
# but the named GWLP_ and DWLP_ ones, the window's and the dialog's own fields) or a property.
PROGRAM_STATE_PATTERNS = (
    (re.compile(r"\b(?:Get|Set)WindowLongPtrA\s*\([^,]+,(?!\s*(?:GWLP?|DWLP?)_)"),
     "a pointer in a window word of the class (GetWindowLongPtrA, SetWindowLongPtrA)"),
    (re.compile(r"\b(?:Set|Get|Remove)PropA\b"), "a window property (SetPropA, GetPropA, RemovePropA)"),
)
STATE_SEAM = "winplat/window_state.h"


# Objects of class type that live for the whole process in the reader's layers: a function-local
# static or a static member of a class (inline or not), or an object at namespace scope (comments
# left out; pointers, handles, built-in types and constexpr values are no objects of class type).
# Types are CamelCase or the standard library's; objects are named in lower camel case.
READER_STATIC = re.compile(r"^\s+(?:inline\s+)?static\s+(?:inline\s+)?(?!constexpr\b)(?:const\s+)?"
                           r"(?P<type>(?:\w+::)*\w+(?:\s*<[^;]*>)?)\s+(?P<name>[a-z_]\w*)\s*(?:;|\{|\(|=)")
READER_NAMESPACE_OBJECT = re.compile(r"^(?:(?:static|inline)\s+)*(?!constexpr\b)(?:const\s+)?"
                                     r"(?P<type>(?:\w+::)*\w+(?:\s*<[^;]*>)?)\s+(?P<name>[a-z_]\w*)\s*"
                                     r"(?:;|\{.*\};|=.*;)\s*$")

# A variable defined at namespace scope (at the start of a line: the tree indents class members and
# function bodies, never a namespace's contents): storage specifiers, the type (built-in words such
# as "unsigned long" included), pointer and reference marks, the name (a class's static member
# qualified) and an initialiser with "=", braces or parentheses around a literal, then ";".
NAMESPACE_VALUE = re.compile(
    r"^(?:(?:static|inline|thread_local)\s+)*"
    r"(?!(?:constexpr|consteval|constinit|return|using|typedef|extern|namespace|class|struct|union|enum|"
    r"friend|template|typename|goto|delete|case|default|else|throw|static_assert|co_return)\b)"
    r"(?P<leading_const>const\s+)?"
    r"(?P<type>(?:(?:unsigned|signed|long|short)\s+)*(?:\w+::)*\w+(?:\s*<[^;()]*>)?)"
    r"(?P<marks>(?:\s*\*\s*(?:const\b\s*)?|\s*&\s*|\s+)+?)"
    r"(?P<name>(?:\w+::)*[A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*"
    r"(?:=(?!=)[^;]*|\{[^;]*\}|\(\s*(?:\"|'|-?\d|nullptr|true|false)[^;]*\))?\s*;\s*$")

READER_GLOBALS = {
    # Tables made once from constants and never changed.
    "viewer/search/search_folding.cpp": {"kLowerCase"},
    "viewer/text/text_search.cpp": {"kFolded", "kKept"},
    "viewer/page/model/view_search.h": {"kOneWord"},
    "viewer/page/view/banner.cpp": {"none"},
    "viewer/page/layout/document_view.cpp": {"none"},
    "viewer/text/run_painter.cpp": {"empty", "plain"},
    "viewer/text/font_cache.cpp": {"system"},
    # Defaults without state, answering when nothing was handed in.
    "viewer/navigate/command_targets.cpp": {"none"},
    "viewer/navigate/first_document.cpp": {"fallback"},
    "viewer/navigate/reader_wiring.cpp": {"openParts"},
    "viewer/page/paint/object_preparation.cpp": {"fallback"},
    "viewer/page/model/page.cpp": {"media", "painter"},
    "viewer/page/paint/document_paint.cpp": {"painter"},
    "viewer/text/font_faces.cpp": {"probe"},
    # One process's log of what was said once, under its own lock.
    "viewer/page/paint/picture_loading.cpp": {"guard", "said"},
}

# The reader's process-wide accessors that are gone, each with what its callers take instead: the
# part of their own reader, handed to them, so that two readers (or a view and its print preview)
# never share one by accident. A call of one anywhere (the reader, its tests, tools) is refused.
REMOVED_READER_ACCESSORS = {
    "GetSoundPlayer": "the reader's SoundPlayer handed in (PageServices::sounds, PageParts::soundPlayer)",
    "GetSoundSwitches": "the SoundSwitches its SoundPlayer or MciDevice was made over",
    "GetReaderSearch": "the ReaderSearch of its own reader (NavigateParts::search)",
    "GetSearchQuery": "the SearchQuery of its own reader (NavigateParts::searchQuery)",
    "GetSearchHitList": "the SearchHitList of its own reader (NavigateParts::searchHits)",
    "GetDocumentFileTables": "the DocumentFileTables handed in (StoreParts::fileTables)",
    "GetClipboardView": "the clipboard view of the view's page services (PageServices::clipboardView)",
    "GetDocumentActivation": "the switch the view's page services name (PageServices::activation)",
    "SetDocumentActivation": "the switch of the reader's pages (DocumentPages::activation)",
    "GetPageTipHooks": "the tip the view's page services name (PageServices::tips)",
    "SetPageTipHooks": "the tip of the reader's pages (DocumentPages::tips)",
    "ProgramNavigation": "the NavigationKernel of its own reader (NavigateParts::navigation, handed in)",
    "Program": "the ProgramObjects of its own reader (NavigateParts::program, handed in)",
    "Cursors": "the CursorSet handed in (PageServices::cursors, PageParts::cursors; the shell: ShellParts::cursors)",
    "TempFileTable": "the temporary-file table handed in (PageServices::tempFiles, PageParts::tempFiles)",
    "ProgramPopups": "the popup stack handed in (PageServices::popups, DocumentPages::popups, PageParts::popups; "
                     "a popup window: the stack it was made by; the shell: ShellParts::popups)",
    "GetSingleMediaPlayer": "the reader's own player (PageParts::mediaPlayer; its timer: the window's state)",
    "ProgramStackedPopups": "the StackedPopups of its own reader (NavigateParts::stackedPopups)",
    "ProgramExternalLinks": "the DocumentExternalLinks of its own reader (NavigateParts::externalLinks)",
    "ProgramNavigationMessages": "the NavigationMessages of its own reader (NavigateParts::navigationMessages)",
    "Targets": "the command targets of its own reader (TargetsOf(NavigateParts&); NavigateParts::commandTargets)",
    "SetCommandTargets": "the command targets of its own reader, set in NavigateParts::commandTargets",
    "ProgramPageWindows": "the PageWindowList of its own reader (NavigateParts::pageWindows)",
    "ProgramPaneRing": "the PaneFocusRing of its own reader (ShellParts::paneRing; the navigate layer: NavigateParts::shell)",
}
REMOVED_ACCESSOR_CALL = re.compile(r"(?<![\w.])(?<!->)\b(?P<name>" + "|".join(REMOVED_READER_ACCESSORS) + r")\s*\(")

# Plain values (built-in types, which may otherwise stay process-wide) that moved into their
# layer's parts so that two readers keep their own; put back beside the context, they are refused.
READER_VALUES_MOVED = {
    "viewer/shell/user_tool_bar.cpp": {"pageWidth"},
}


# The reader's text parts (text/text_parts.h) are handed to what lays out and paints text: a view
# through ViewServices::text, a banner through BannerServices::text, tables through
# TableObjectReader, inside the text layer each part through the parts that own it, and above it
# through the parts that hold the text's (NavigateParts::text); their settings (zoom, resolution,
# printer, tab interval) go with them, and the chrome's fonts take the faces bound to their main
# window's shell parts. Nothing in the reader picks the parts in force; the accessors that once
# answered with them, their settings or a fallback to them are gone and must not come back.
TEXT_PARTS_PICK = re.compile(r"\b(?P<name>TextPartsInForce|TextPartsOr|TextSettingsInForce|GetTextFormatter|"
                             r"GetTextFontCache|GetMarkerFontCache|GetDocumentFonts|GetStyleSheet|GetDocumentColours|"
                             r"GetLinkColours|GetEmbeddedFonts|InstallEmbeddedFonts|RemoveEmbeddedFonts|"
                             r"GetTextZoom|SetTextZoom|GetTextResolution|SetTextResolution|GetPrintJobDevice|"
                             r"SetPrintJobDevice)\s*\(")
# None: the accessor that answers with the parts in force is the tests' own
# (tests/viewer/text/text_parts_in_force.h).
TEXT_PARTS_PICKERS: set[str] = set()

# Which reader's parts are in force is known to the tests alone, which keep parts in force for the
# cases that make no reader of their own (tests/viewer/*/..._parts_in_force.h). The reader, its
# tools and its benchmarks are handed the parts of the context that owns them; a call that asks
# for the parts in force would act on another reader's state while two live.
PARTS_IN_FORCE_PICK = re.compile(r"(?<![\w.])(?<!->)\b(?P<name>(?:Store|Text|Search|Page|Shell|Navigate)PartsInForce|"
                                 r"PartsInForce\s*<\s*\w+\s*>\s*::\s*(?:Get|Find))\s*\(")

# A chrome window of the reader (the frame, the main window, its bars, dock, splitter, tip, the
# background and the exit splash) reaches the chrome set of its own main window: the set it was
# made for, or the one bound to its main window (shell/main_chrome.h). Chrome() answers with the
# set of the shell's parts in force, which is another reader's while two live, so only tests and
# the caption's text, which does not know its set yet, may call it.
CHROME_PICK = re.compile(r"(?<![\w.])(?<!->)\bChrome\s*\(")
# None: every reader's code is handed its set or reaches it through its windows; the tests pick the
# set in force through a helper of their own (tests/viewer/chrome_in_force.h).
CHROME_PICKERS: set[str] = set()


def under(path, folder):
    return path.startswith(folder)


def reader_layer(path):
    """The reader layer a path of viewer/ lies in, or None outside a layer folder."""
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "viewer" else None


def reader_rule(source, target):
    """Why a reader file may not include target, or None when it may."""
    layer = reader_layer(source)
    if layer is None:
        return None  # a file of viewer/ itself may use every layer
    if layer not in READER_LAYERS:
        return f"viewer/{layer} is not one of the reader's layers ({', '.join(READER_LAYERS)})"
    if under(target, "viewer/"):
        other = reader_layer(target)
        if other in READER_LAYERS and READER_LAYERS.index(other) > READER_LAYERS.index(layer):
            return f"the {layer} layer may not include the {other} layer above it"
        return page_stage_rule(source, target)
    if under(target, PLATFORM_PUBLIC) or under(target, PIXMILL_HEADER) or under(target, VEXMILL_HEADER):
        return None
    return ("the reader uses the platform's public headers and the exported headers of the image and "
            "vector-picture libraries only")


def page_stage(path):
    """The stage of the page layer a path lies in: its folder of viewer/page, "" for a file of
    viewer/page itself, None outside the page layer."""
    if not under(path, PAGE):
        return None
    parts = path[len(PAGE):].split("/")
    return parts[0] if len(parts) > 1 else ""


def page_stage_rule(source, target):
    """Why a file of the page layer may not include target, or None when it may."""
    stage, other = page_stage(source), page_stage(target)
    if not stage or other is None or other == stage or stage not in PAGE_STAGES:
        return None  # the layer's own parts see every stage; a folder that is no stage is reported alone
    if other == "":
        if source in PAGE_PARTS_PICKERS:
            return None
        return ("the page layer's parts for one reader lie above its stages: take the part handed in "
                "(PageServices, ViewServices, the parts that own it)")
    if other in PAGE_STAGES and PAGE_STAGES.index(other) > PAGE_STAGES.index(stage):
        return (f"the page layer's {stage} stage may not include its {other} stage above it: move the "
                "declaration down, split the class by stage or hand a callback down")
    return None


def drafting_rule(source, target):
    """Why a drafting file may not include target, or None when it may."""
    if under(source, "drafting/drawing/") and under(target, "drafting/script/"):
        return "the drawing layer may not include the script layer above it"
    if under(source, "drafting/drawing/") and under(target, "drafting/files/"):
        return "the drawing layer may not include the files layer above it"
    if under(source, "drafting/files/") and under(target, ("drafting/script/", "drafting/display/")):
        return "the files layer reads drawings into the model: it may not include the display or script layers"
    if under(source, "drafting/drawing/") and under(target, "drafting/display/"):
        return "the drawing layer may not include the display layer above it"
    if under(source, "drafting/display/") and under(target, "drafting/script/"):
        return "the display layer may not include the script layer"
    if under(target, "drafting/ui/") and not under(source, "drafting/ui/"):
        return "the main form's layer lies above the drawing, display and script layers"
    if under(target, FORMS_PUBLIC):
        if under(source, "drafting/drawing/"):
            return "the drawing layer draws nothing: the form library is for the display layer and above"
        return None
    if under(target, "drafting/") or under(target, PLATFORM_PUBLIC):
        return None
    return ("the drafting program shares no code with the other programs: its own headers and the public ones of "
            "the platform and the form library only")


def forms_rule(target):
    """Why a file of the form library may not include target, or None when it may."""
    if under(target, FORMS) or under(target, PLATFORM_PUBLIC):
        return None
    return "the form library uses its own headers and the platform's public headers only"


def platform_area(path):
    """The area of platform/src a path lies in, or None outside the areas' folders."""
    parts = path.split("/")
    return parts[2] if len(parts) > 3 and under(path, PLATFORM_PRIVATE) else None


def areas_below(area):
    """Every area the given one may include, itself left out."""
    found = set()
    waiting = list(PLATFORM_AREAS.get(area, ()))
    while waiting:
        lower = waiting.pop()
        if lower not in found:
            found.add(lower)
            waiting.extend(PLATFORM_AREAS[lower])
    return found


def lent_by_user(area):
    """The user headers an area above user may include."""
    lent = set()
    for borrower in areas_below(area) | {area}:
        lent.update(USER_LENDS.get(borrower, ()))
    return lent


def platform_rule(source, target):
    """Why a platform file may not include target, or None when it may."""
    if under(source, FORMS):
        return forms_rule(target)
    if not under(target, "platform/") or under(target, FORMS):
        return "the platform includes nothing above it"
    if under(source, VEXMILL):
        if under(target, VEXMILL) or under(target, PLATFORM_PUBLIC):
            return None
        return "the vector-picture library uses its own headers and the platform's public headers only"
    area = platform_area(source)
    other = platform_area(target)
    if area is None or other is None or other == area:
        return None
    if area not in PLATFORM_AREAS:
        return f"platform/src/{area} is not one of the platform's areas ({', '.join(PLATFORM_AREAS)})"
    if other not in areas_below(area):
        return f"the {area} area may not include the {other} area, which is not below it"
    lent = lent_by_user(area)
    if other == "user" and target[len(PLATFORM_PRIVATE):] not in lent:
        return f"the {area} area takes from user only what user lends it: {', '.join(sorted(lent))}"
    return None


def violation(source, target):
    """Why source may not include target (both relative to the root), or None when it may."""
    if under(source, "platform/"):
        return platform_rule(source, target)
    if under(source, "imagelib/"):
        if under(target, "imagelib/") or under(target, PLATFORM_PUBLIC):
            return None
        return "the image library uses its own headers and the platform's public headers only"
    if under(source, "viewer/"):
        return reader_rule(source, target)
    if under(source, "drafting/"):
        return drafting_rule(source, target)
    if under(target, PLATFORM_PRIVATE) and not (under(source, "tests/platform/") or under(source, "tests/fuzz/")):
        return "only the platform, its own tests and the fuzz targets include the platform's private sources"
    return None


def candidates(root, source, name):
    """The files of the tree an include of name in source may reach, relative to root."""
    found = []
    for base in (posixpath.dirname(source),) + INCLUDE_ROOTS:
        path = posixpath.normpath(posixpath.join(base, name))
        if not path.startswith("../") and (root / path).is_file() and path not in found:
            found.append(path)
    return found


def check_include(root, source, name):
    """Why the include is refused, or None. A name the tree holds under several roots is refused
    only when each of them is; one that names platform/src is refused even when it is not found."""
    found = candidates(root, source, name)
    reasons = [violation(source, target) for target in found]
    if found and all(reasons):
        return f"includes {found[0]}: {reasons[0]}"
    if "platform/src/" in posixpath.normpath(name):
        reason = violation(source, PLATFORM_PRIVATE + posixpath.basename(name))
        if reason:
            return f"includes {name}: {reason}"
    return None


def sources(root):
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        if relative.parts and relative.parts[0] in SKIPPED_FOLDERS:
            continue
        if path.suffix in SOURCE_SUFFIXES and path.is_file():
            yield relative.as_posix()


def state_patterns(source):
    """The patterns of window state kept outside the seam that apply to a file."""
    if platform_area(source) in STATE_AREAS:
        return STATE_PATTERNS
    if under(source, STATE_PROGRAMS):
        return STATE_PATTERNS + PROGRAM_STATE_PATTERNS
    return ()


def kept_state(source, line):
    """Why a line of code keeps window state outside the seam, or None."""
    code = line.split("//", 1)[0]
    for pattern, what in state_patterns(source):
        if pattern.search(code):
            return f"keeps window state outside {STATE_SEAM}: {what}"
    return None


def class_type(name):
    """Whether a type's name is one of a class: CamelCase, or the standard library's."""
    if name.startswith("std::"):
        return True
    return re.match(r"[A-Z][a-z]\w*$", re.sub(r"\s*<.*", "", name).split("::")[-1]) is not None


def reader_global(source, line):
    """Why a line of the reader's layers keeps a process-wide object beside the context, or None."""
    if reader_layer(source) not in READER_LAYERS:
        return None
    code = line.split("//", 1)[0]
    match = READER_STATIC.match(code) or READER_NAMESPACE_OBJECT.match(code)
    if not match:
        return None
    moved = match.group("name") in READER_VALUES_MOVED.get(source, ())
    if not moved and not class_type(match.group("type")):
        return None
    # In a class, "static T name(...)" declares a function; in a function, "static T name();" does.
    rest = code[match.end():]
    if match.group(0).endswith("(") and (source.endswith((".h", ".hpp")) or rest.lstrip().startswith(")")):
        return None
    if match.group("name") in READER_GLOBALS.get(source, ()):
        return None
    return (f"keeps a process-wide {match.group('type')} '{match.group('name')}' beside the reader's context: "
            "make it a part of its layer's parts (store/parts_in_force.h)")


def namespace_value(source, line):
    """Why a line of the reader's layers keeps a mutable value at namespace scope, or None."""
    if reader_layer(source) not in READER_LAYERS:
        return None
    match = NAMESPACE_VALUE.match(line.split("//", 1)[0])
    if not match:
        return None
    marks = match.group("marks")
    if "*" in marks:
        constant = marks.rstrip().endswith("const")  # the pointer itself is const
    else:
        constant = match.group("leading_const") is not None or re.search(r"\bconst\s*$", marks) is not None
    if constant:
        return None
    return (f"keeps a mutable value '{match.group('name')}' at namespace scope beside the reader's context: "
            "make it a member of its layer's parts or of the object that uses it")


def text_parts_pick(source, line):
    """Why a line of the reader picks the text parts in force instead of taking those handed in,
    or None."""
    if not under(source, "viewer/") or source in TEXT_PARTS_PICKERS:
        return None
    match = TEXT_PARTS_PICK.search(line.split("//", 1)[0])
    if not match:
        return None
    return (f"picks the reader's text parts through {match.group('name')}(): take the TextParts handed in "
            "(ViewServices::text, BannerServices::text, the parts that own a part) or their settings")


def parts_in_force_pick(source, line):
    """Why a line outside the tests asks which reader's parts are in force, or None."""
    if under(source, "tests/"):
        return None
    match = PARTS_IN_FORCE_PICK.search(line.split("//", 1)[0])
    if not match:
        return None
    name = re.sub(r"\s+", "", match.group("name"))
    return (f"asks for the parts in force through {name}(), which only the tests do: take the parts handed "
            "down from the reader's context (a services struct, the object's own parts, its window's state)")


def chrome_pick(source, line):
    """Why a line of the reader picks the chrome set in force instead of its own, or None."""
    if not under(source, "viewer/") or source in CHROME_PICKERS:
        return None
    if not CHROME_PICK.search(line.split("//", 1)[0]):
        return None
    return ("picks the chrome set in force through Chrome(): take the set the window was made for, the one "
            "bound to its main window (ChromeOfWindow) or a MainChrome& handed in")


def removed_accessor(line):
    """Why a line of code calls one of the reader's removed accessors, or None."""
    match = REMOVED_ACCESSOR_CALL.search(line.split("//", 1)[0])
    if not match:
        return None
    name = match.group("name")
    return f"calls {name}(), the reader's process-wide accessor that is gone: take {REMOVED_READER_ACCESSORS[name]}"


def unknown_folders(root):
    """The folders of the reader and of platform/src that are none of their layers or areas."""
    problems = []
    for folder in sorted((root / "viewer").glob("*/")):
        if folder.is_dir() and folder.name not in READER_LAYERS:
            problems.append(f"viewer/{folder.name}: not one of the reader's layers ({', '.join(READER_LAYERS)})")
    for folder in sorted((root / PAGE).glob("*/")):
        if folder.is_dir() and folder.name not in PAGE_STAGES:
            problems.append(f"{PAGE}{folder.name}: not one of the page layer's stages ({', '.join(PAGE_STAGES)})")
    for folder in sorted((root / PLATFORM_PRIVATE).glob("*/")):
        if folder.is_dir() and folder.name not in PLATFORM_AREAS:
            problems.append(f"{PLATFORM_PRIVATE}{folder.name}: not one of the platform's areas "
                            f"({', '.join(PLATFORM_AREAS)})")
    return problems


# An exported entry point of the image library as defined (at the start of a line) or called.
EXPORT_DEFINITION = re.compile(r"^[A-Za-z_][\w:<>*&\s]*?\b((?:PXL|FLIC|IPL)\w+)\s*\(")
EXPORT_CALL = re.compile(r"(?<![\w.])((?:PXL|FLIC|IPL)\w+)\s*\(")


def exported_calls(text):
    """The entry points a file defines and those it calls."""
    defined, called = set(), set()
    for line in text.splitlines():
        code = line.split("//", 1)[0]
        match = EXPORT_DEFINITION.match(code)
        if match:
            defined.add(match.group(1))
            code = code[match.end():]
        called.update(call.group(1) for call in EXPORT_CALL.finditer(code))
    return defined, called


def export_call_circles(root):
    """Each pair of the image library's files that call each other's exported entry points,
    directly or through files between them (a strongly connected group of the call graph)."""
    defined_in, calls = {}, {}
    for source in sources(root):
        if under(source, "imagelib/") and source.endswith(".cpp"):
            defined, called = exported_calls((root / source).read_text(encoding="utf-8", errors="replace"))
            defined_in.update(dict.fromkeys(defined, source))
            calls[source] = called
    edges = {source: {defined_in[name] for name in called if defined_in.get(name, source) != source}
             for source, called in calls.items()}
    reach = {source: reachable(edges, source) for source in edges}
    problems = []
    for source in sorted(edges):
        for target in sorted(edges[source]):
            if source in reach[target]:
                names = sorted(name for name in calls[source] if defined_in.get(name) == target)
                problems.append(f"{source}: calls {', '.join(names)} of {target}, which reaches back through "
                                "exported entry points: call the internal function below the export")
    return problems


def reachable(edges, start):
    seen, pending = set(), [start]
    while pending:
        for target in edges.get(pending.pop(), ()):
            if target not in seen:
                seen.add(target)
                pending.append(target)
    return seen


def check(root):
    """Every refused include or kept state as 'file:line: why', and how many files were read."""
    problems = []
    count = 0
    for source in sources(root):
        count += 1
        text = (root / source).read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if match:
                reason = check_include(root, source, match.group(1))
            else:
                reason = (kept_state(source, line) or reader_global(source, line) or text_parts_pick(source, line)
                          or chrome_pick(source, line) or parts_in_force_pick(source, line) or removed_accessor(line) or namespace_value(source, line))
            if reason:
                problems.append(f"{source}:{number}: {reason}")
    return problems + unknown_folders(root) + export_call_circles(root), count


def page_arrows(root):
    """The includes between the folders of viewer/page, by (from, to) folder ("" for the layer's
    own files)."""
    arrows = {}
    for source in sources(root):
        if page_stage(source) is None:
            continue
        for line in (root / source).read_text(encoding="utf-8", errors="replace").splitlines():
            match = INCLUDE.match(line)
            found = candidates(root, source, match.group(1)) if match else []
            if found and page_stage(found[0]) not in (None, page_stage(source)):
                pair = (page_stage(source), page_stage(found[0]))
                arrows[pair] = arrows.get(pair, 0) + 1
    return arrows


def stage_rank(folder):
    """Where a folder of viewer/page stands among the stages (the layer's own files on top), or
    None for a folder that is no stage."""
    if folder == "":
        return len(PAGE_STAGES)
    return PAGE_STAGES.index(folder) if folder in PAGE_STAGES else None


def folder_name(folder):
    return folder or "(the layer's parts)"


def page_graph(root, among_stages):
    """The lines that describe the include arrows between the folders of viewer/page (among the
    stages alone, or with the layer's own files), and a summary line."""
    arrows = {pair: count for pair, count in page_arrows(root).items() if not among_stages or "" not in pair}
    edges = {}
    for source, target in arrows:
        edges.setdefault(source, set()).add(target)
    lines, back, circled, unjudged = [], 0, 0, 0
    for (source, target), count in sorted(arrows.items()):
        ranks = (stage_rank(source), stage_rank(target))
        notes = []
        if None in ranks:
            unjudged += 1
        elif ranks[1] > ranks[0]:
            back += 1
            notes.append("back up")
        if source in reachable(edges, target):
            circled += 1
            notes.append("on a circle")
        lines.append(f"  {folder_name(source)} -> {folder_name(target)}: {count} include(s)" + (f" ({', '.join(notes)})" if notes else ""))
    both = sorted({tuple(sorted(pair)) for pair in arrows if pair[::-1] in arrows})
    what = "its stages" if among_stages else "its folders and its own files"
    summary = (f"viewer/page, {what}: {len(arrows)} arrows, {back} back up against the stages' order"
               + (f" ({unjudged} from or to a folder that is no stage, not judged)" if unjudged else "")
               + f", {circled} on a circle of folders, {len(both)} pairs of folders both ways")
    lines += [f"  both ways: {folder_name(a)} <-> {folder_name(b)}" for a, b in both]
    return [summary] + lines


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=Path(__file__).resolve().parents[2], type=Path)
    parser.add_argument("--page-graph", action="store_true",
                        help="print the include arrows between the folders of viewer/page and check nothing")
    args = parser.parse_args(argv)
    if args.page_graph:
        for among_stages in (True, False):
            print("\n".join(page_graph(args.root, among_stages)))
        return 0
    problems, count = check(args.root)
    if count == 0:
        print(f"check_layers: no C or C++ files under {args.root}", file=sys.stderr)
        return 1
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} include(s) across layers, state outside the seam, process-wide "
              "reader objects, text parts picked outside the reader's wiring or calls of removed reader "
              "accessors", file=sys.stderr)
        return 1
    print(f"check_layers: {count} files, every include within its layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
