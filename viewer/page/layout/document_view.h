// The content of one page of a document in a window: rows (paragraphs) of formatted text with
// their control codes, rows that hold a table, and the page's objects around which the text
// flows. The view lays the rows out line by line through the reader's formatter and keeps per
// row where each line went (its placement); painting, printing and the mapping of points to text
// positions and back read the placement and never walk the bands again.
//
// Four operations are virtual, in this order, so that embedded views (text frames, table cells)
// and the input layer take part: SetScrollRange, SetScrollPos, Layout, ScrollIntoView.
//
// Vertical positions are 32-bit (a page may be taller than 32,767 pixels), horizontal ones
// 16-bit; row, line and character indices are 16-bit.
#ifndef LECT32_PAGE_DOCUMENT_VIEW_H
#define LECT32_PAGE_DOCUMENT_VIEW_H

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "page/layout/document_geometry.h"
#include "page/layout/hotspot_geometry.h"
#include "page/model/page.h"
#include "page/model/page_background.h"
#include "page/model/page_style.h"
#include "page/layout/table_row.h"
#include "page/model/text_line.h"
#include "page/layout/text_link.h"
#include "text/text_format.h"
#include "text/text_formatter.h"
#include "winplat/byte_reader.h"
#include "winplat/types.h"

namespace lect32 {

class ColourTable;
class MarkerLabel;
class PrintSheets;
class StyleSheet;
struct TextParts;

// One laid-out line of a row: the bytes of the row text it takes and its height (what a stored
// text frame keeps of its lines; where a line is, its placement says).
struct LineEntry {
    uint16_t chars = 0;
    uint16_t height = 0;
    bool operator==(const LineEntry&) const = default;
};

// A part of a band: its span across the layout area and its top and height from the row's top.
struct BandPart {
    int16_t left = 0;
    int16_t width = 0;
    int32_t top = 0;
    int32_t height = 0;
};

// Where the layout put one line of a row. Places across are from the layout area's left edge,
// tops from the row's top.
struct PlacedLine {
    LaidOutLine shape;   // the line as it is painted: aligned in its band, trimmed as shown
    uint16_t start = 0;  // its first byte in the row's text
    uint16_t chars = 0;
    uint16_t height = 0;  // the leading included
    int16_t leading = 0;
    int32_t top = 0;     // the room above the row's first line included
    int16_t left = 0;    // the room the line was placed in
    int16_t width = 0;
    int16_t textX = 0;     // where the text starts, past a left border and frame
    int16_t inkLeft = 0;   // a box-form line: its shape moved left by this, to hug its text
    int16_t inkWidth = -1; // a box-form line: the width its box hugs; -1 otherwise
    int16_t bandLeft = 0;
    bool overObject = false;  // its band lies over an object behind the text: drawn transparent
    // A line across the seam of two bands of which only one lies over such an object: the part
    // in the old band's rest is drawn in that band's mode.
    bool seam = false;
    bool seamOverObject = false;
    BandPart seamRest;
    // While printing: a new sheet starts before the line, at sheetTop from the row's top.
    bool turnsSheet = false;
    int64_t sheetTop = 0;
};

// What is painted around a row's lines, in the order the layout walked them: a piece of the
// paragraph's frame in one band, or band room painted as the page (solid, or with the page's
// background where shown: the space after the row), or room beside the bands' spans that no text
// takes and no object covers (the page's background, exactly its part).
struct RowMark {
    enum class Kind : uint8_t { Piece, Fill, PageFill, Room };
    Kind kind = Kind::Fill;
    uint16_t beforeLine = 0;  // painted before this line (the line count: after the last)
    BandPart part;
    FramePiece piece;  // of a Piece: all but its place, which the painting takes from 'part'
};

struct RowPlacement {
    std::vector<PlacedLine> lines;
    std::vector<RowMark> marks;
};

// Where a line of a row stands (filled by PositionToPoint and LocateLine).
struct LineInfo {
    uint16_t line = 0;
    uint16_t lineCount = 0;
    uint16_t firstChar = 0;
    uint16_t charCount = 0;
    int32_t top = 0;  // relative to the visible area
    int16_t left = 0;
    int16_t width = 0;
};

struct CaretBox {
    int16_t x = 0;
    int16_t top = 0;
    int16_t baseline = 13;
    int16_t ascent = 13;
    int16_t descent = 3;
    int16_t height = 16;
};

// The row record as the page stores it: u32 height, style byte, u16 presence flags of the packed
// paragraph format (bit 15: the row holds a table), then the packed parts.
struct RowRecord {
    static constexpr size_t kHeaderSize = 7;
    static constexpr uint16_t kAnchorBit = 0x0001;
    static constexpr uint16_t kTableBit = 0x8000;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kHeaderSize, 0);

    uint32_t Height() const;
    void SetHeight(uint32_t height);
    uint8_t Style() const { return bytes[4]; }
    uint16_t Flags() const;
    void SetFlags(uint16_t flags);
    uint16_t AnchorNumber() const;
};

struct ViewRow {
    RowRecord record;
    std::vector<TabStop> tabs;  // as stored; the view uses the first C - 1 of C
    std::vector<uint8_t> text;
    std::vector<LineEntry> lines;
    RowPlacement placement;  // by the last layout
    std::vector<std::pair<uint16_t, uint16_t>> marked;  // search hits: (start, end)
    std::unique_ptr<TableRow> table;                     // with the record's table bit
};

// What the view needs from its window and the rest of the program.
struct ViewServices {
    const StyleSheet* styles = nullptr;    // null: the text parts' style sheet
    const ColourTable* colours = nullptr;  // null: an empty table
    TableRowReader readTable;              // null: table rows are skipped and stay empty
    // The formatter, fonts and link colours the view lays out and paints with, and everything it
    // makes for its content (cells, text objects, frames) with it. Required of every view that
    // lays out or paints; only a view made to read a stored page and nothing else goes without.
    TextParts* text = nullptr;
};

class DocumentView {
public:
    enum Mode : uint8_t { kNormal = 0, kInactive = 1, kEmbedded = 2 };
    static constexpr uint16_t kNoLine = 0xFFFF;
    static constexpr int kLineStep = 30;
    static constexpr int kNoMarker = -100;
    // The window word of the LCNDOCUMENT class that keeps the scroll scale.
    static constexpr int kScaleWord = 4;
    // Messages to the parent window.
    static constexpr UINT kPaintedMessage = 9016;
    static constexpr UINT kViewChangedMessage = 9019;

    explicit DocumentView(PageServices pageServices = {}, ViewServices services = {});
    virtual ~DocumentView();
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    // ---- the four virtual operations, in slot order
    virtual void SetScrollRange(HWND window, int bar, int range, int page, bool redraw);
    virtual void SetScrollPos(HWND window, int bar, int position, bool redraw);
    virtual void Layout(HDC device);
    virtual int ScrollIntoView(int row, LineInfo* line, CaretBox* caret);

    // ---- life and content
    void Clear(bool freeAll);
    void Reset();
    void AppendRow();
    // Appends a row made of its parts (the record's height is left to the layout).
    bool AppendRow(std::span<const uint8_t> record, std::span<const uint8_t> text, std::span<const TabStop> tabs = {});
    void SetWindow(HWND window);
    HWND Window() const { return window_; }
    // Reads a page's content: 2 ignored bytes, u16 rows, per row u16 + record, u16 count + tab
    // stops, u16 + text (a table after a row with the table bit), 1 ignored byte, the objects.
    // A damaged record empties the view (one empty row) and says on the debug output which check
    // refused it; false then.
    bool LoadPage(winplat::ByteReader& in);
    void SetPageStyle(const PageStyle& style);
    const PageStyle& Style() const { return style_; }
    // The rows' geometry at 'numerator' percent and their characters at 'denominator' percent;
    // the objects at numerator / denominator, or at 'objects' when it is given.
    void SetZoom(uint16_t numerator, uint16_t denominator);
    void SetZoom(uint16_t numerator, uint16_t denominator, ObjectScale objects);
    void OnSize(int width, int height);
    // The text's sizes changed (the text zoom): the rows are laid out again at once, at the new
    // sizes, and the window is painted anew.
    void LayOutAgain();
    void SetScrollOrigin(int16_t x, int16_t y);
    void SetMode(Mode mode) { mode_ = mode; }
    Mode GetMode() const { return mode_; }
    void SetDocumentSlot(int8_t slot) { documentSlot_ = slot; }
    int8_t DocumentSlot() const { return documentSlot_; }
    Page& GetPage() { return page_; }
    PageBackground& Background() { return background_; }
    // The text parts the view lays out and paints with (ViewServices::text).
    TextParts& Text() const;

    // ---- rows
    uint16_t RowCount() const { return static_cast<uint16_t>(rows_.size()); }
    const ViewRow& Row(uint16_t row) const { return rows_[row]; }
    TableRow* GetRowObject(uint16_t row) const;
    void SetRowObject(uint16_t row, std::unique_ptr<TableRow> table);
    // The row's format (style, packed overrides, zoom); the row's height.
    uint32_t GetRowFormat(uint16_t row, TextFormat& format) const;
    uint32_t GetRowHeight(uint16_t row) const;
    void SetRowHeight(uint16_t row, uint32_t height);
    uint16_t GetAnchorNumber(uint16_t row) const;
    // The row's top relative to the visible area (a row past the end is the last), and height.
    int32_t GetRowTop(uint16_t row, uint32_t* height = nullptr) const;
    uint16_t GetLineCount(uint16_t row) const;
    void SetMarkedRanges(uint16_t row, std::vector<std::pair<uint16_t, uint16_t>> ranges);

    // ---- text positions
    uint16_t SkipControlCodes(uint16_t row, uint16_t position) const;
    uint16_t PrevTextPosition(uint16_t row, uint16_t position) const;
    // The start of the link block around the position and its end (0xFFFF: no end follows).
    void FindLink(uint16_t row, uint16_t position, uint16_t& first, uint16_t& end) const;

    uint32_t GetSerializedSize(bool withObjects);
    void ApplyPageStyleToTables(const PageStyle& style);
    void SetTablesScrollOffset(int16_t x, int32_t y);
    uint16_t GetListNumber(uint16_t row);

    // ---- layout state
    int32_t ContentHeight() const { return contentHeight_; }
    int16_t ContentWidth() const { return contentWidth_; }
    int VisibleWidth() const { return visibleWidth_; }
    int VisibleHeight() const { return visibleHeight_; }
    int32_t ScrollY() const { return scrollY_; }
    uint16_t ScrollX() const { return scrollX_; }
    int16_t WidestLine() const { return widestLine_; }
    uint16_t LaidOutWidth() const { return laidOutWidth_; }
    bool VerticalBarShown() const { return verticalBar_; }
    bool HorizontalBarShown() const { return horizontalBar_; }

    // ---- painting
    // WM_PAINT without a device; else paints on the device within the clip (null: the whole
    // visible area).
    void OnPaint(HDC device, const RECT* clip = nullptr);
    // Paints one row where the layout placed it.
    void Paint(HDC device, uint16_t row, const RECT& clip);
    void InvertRange(uint16_t startRow, uint16_t startPos, uint16_t endRow, uint16_t endPos, bool show);
    // Rows of style 250 (the contents tree's) show a tree icon where a list marker would stand,
    // drawn by whoever keeps the tree's look; without one they show their marker.
    using TreeIconPainter = std::function<void(HDC device, int x, int y, const TextFormat& format)>;
    static void SetTreeIconPainter(TreeIconPainter painter);
    void HideCaretMarker(bool keep);
    void SetCaretMarker(int y) { markerY_ = y; }
    int CaretMarkerY() const { return markerY_; }

    // ---- printing (document_print.cpp)
    // Lays the rows out on the printer, 'width' device pixels wide, from where the current sheet
    // is used on; rows that pass a sheet's printable height go on at the next sheet's top. Until
    // EndPrint the view belongs to the print run.
    void LayoutForPrint(HDC printer, PrintSheets& sheets, int width);
    // Paints every row on the sheets, breaking them where the layout did.
    void PrintRows(HDC device);
    // Back to the screen: laid out again before the next paint; kept line lengths go.
    void EndPrint();
    bool Printing() const { return printing_ != nullptr; }
    // The bytes of each line of each row, as the last layout broke them (none for a table row).
    std::vector<std::vector<uint16_t>> LineLengths() const;
    // Until EndPrint the rows' lines take these lengths (a row's lines as the screen broke them),
    // each line whole whatever the paper measures it at; a line the lengths do not cover, or that
    // would pass its row's end, breaks at the paper's measure.
    void KeepLineLengths(std::vector<std::vector<uint16_t>> lengths) { keptLines_ = std::move(lengths); }

    // ---- scrolling
    int ScrollBy(int32_t dy);
    int LineUp();
    int LineDown();
    int PageUp();
    int PageDown();
    int ScrollToTop();
    int ScrollToBottom();
    int ScrollByCode(int code);
    int ScrollTo(int32_t position);
    int ScrollLeft(int divisor, int amount);
    int ScrollRight(int divisor, int amount);
    int SetHorizontalPos(int position);
    int OnMouseWheel(bool down);
    int GetScrollState();
    void GetContentSize(int& width, int32_t& height) const {
        width = contentWidth_;
        height = contentHeight_;
    }

    // ---- hit testing
    uint16_t RowFromY(int32_t y, int32_t* top = nullptr, uint32_t* height = nullptr) const;
    // With a line index: that line's place; with kNoLine: the line at y (0 found, 1 above the
    // first line). Fills 'out' and returns 0 when found.
    int LocateLine(uint16_t row, int32_t rowTop, uint16_t line, int32_t y, LineInfo& out);
    uint16_t LineFromY(int32_t y, uint16_t& rowOut, bool exact, bool noClamp);
    uint16_t HitTest(uint16_t row, uint16_t line, int x, int32_t y);
    bool PositionToPoint(uint16_t row, uint16_t position, LineInfo* line, CaretBox* caret);
    // The link around the position: its first payload byte, target bytes and rectangle in
    // screen coordinates. False outside a link or for a link with no text.
    bool GetLinkAt(uint16_t row, uint16_t position, uint8_t* firstByte, std::vector<uint8_t>* link, RECT* rect);
    // The same link with its target decoded; false also when the stored target does not decode.
    bool GetLinkAt(uint16_t row, uint16_t position, const LinkDecoding& how, TextLink& out, bool withRect);

    // ---- selection
    struct Selection {
        bool active = false;
        bool shown = false;
        uint16_t startRow = 0, startPos = 0, endRow = 0, endPos = 0;
    };
    void SetSelection(uint16_t anchorRow, uint16_t anchorPos, uint16_t row, uint16_t pos, bool shown);
    void CollapseSelection(bool toEnd);
    void EndSelection();
    const Selection& GetSelection() const { return selection_; }
    uint16_t CaretRow() const { return caretRow_; }
    uint16_t CaretPos() const { return caretPos_; }
    void SetCaret(uint16_t row, uint16_t pos) {
        caretRow_ = row;
        caretPos_ = pos;
    }
    bool RefreshFlag() const { return refresh_; }

protected:
    class RowWalk;
    class RowPaint;

    const StyleSheet& styles() const;
    const ColourTable& colours() const;
    TextFormatter& formatter() const;
    // The page's own colour; white when the colour table holds no such entry (no document, or
    // one whose table is shorter than its page style says), never the table's unset black.
    COLORREF pageColour() const;
    void takeWindowToPage();
    bool loadRows(winplat::ByteReader& in);
    // The band at y; the room it and the bands it passed over leave without text (less the
    // objects behind the text, which show there) in bandRoom_ and skippedRoom_.
    void fetchBand(TextLine& band, int64_t y);
    void layOutRows(HDC device);
    void measureContent();
    void placeScrollBars();
    uint32_t layoutRow(uint16_t row, TextLine& band, HDC device);
    // The kept length of the row's line, when it is kept and fits in the 'rest' bytes left; else 0.
    size_t keptLineLength(uint16_t row, size_t line, size_t rest) const;
    uint32_t layoutTableRow(uint16_t row, TextLine& band, HDC device);
    void setRowTabStops(uint16_t row, int percent);
    int markerSpace(uint16_t row, TextFormat& format, HDC device, MarkerLabel* keep);
    void placeAnchors(uint16_t anchor, uint8_t anchoring, TextLine& band, int64_t& used);
    void scrollTail(bool vertical);
    int moveVertically(int32_t to, bool invalidate);
    int handOnToFrame(int code);
    bool atBottom() const;
    int moveHorizontally(int to);
    void placeOf(uint16_t row, int32_t rowTop, uint16_t line, LineInfo& out) const;
    int shapeX(const PlacedLine& line) const;
    void paintTableRow(HDC device, uint16_t row, const RECT& clip);
    void fillBesideTable(HDC device, uint16_t row, const TableRow& table, const RECT& clip);
    void selectPalette(HDC device);
    // Before rows are painted on a device (screen or sheet): list numbers counted afresh and the
    // formatter drawing there with this view's colours and page background.
    void prepareRowPainting(HDC device);
    void endRowPainting();
    // While printing: the sheet shows the content from page y 'top' at its top edge.
    void setPrintedSheetTop(int64_t top);
    // The objects in front of the text end the sheet; the next starts at 'top' with those behind.
    void turnPrintedSheet(HDC device, int64_t top);
    bool breaksPrintedSheets() const { return printing_ && mode_ == kNormal; }
    void fillMargins(HDC device, const RECT& clip, HBRUSH brush);
    // The part of the row inside a shown selection: (from, to), or (-1, -1).
    std::pair<int, int> selectionPart(uint16_t row) const;
    void invertPart(LaidOutLine& line, uint16_t start, uint16_t end, size_t lineStart, size_t lineBytes, int x, int y,
                    int leading);

    ViewServices services_;
    TextParts* text_;
    Mode mode_ = kNormal;
    bool refresh_ = false;
    HWND window_ = nullptr;
    uint16_t zoomNumerator_ = 0;
    uint16_t zoomDenominator_ = 0;
    int visibleHeight_ = 0;
    int visibleWidth_ = 0;
    int sizeWidth_ = 0;  // the window's size as WM_SIZE gave it, before the layout's scroll bars
    int sizeHeight_ = 0;
    bool layingOut_ = false;
    int32_t contentHeight_ = 0;
    int16_t contentWidth_ = 0;
    int32_t scrollY_ = 0;
    uint16_t scrollX_ = 0;
    int16_t originX_ = 0;
    int16_t originY_ = 0;
    int16_t widestLine_ = 0;
    uint16_t waitingAnchors_ = 0;
    // Of the last band fetched, in layout-area pixels: the room beside its span, and the room of
    // the bands the fit passed over on its way (until a row takes it).
    std::vector<RECT> bandRoom_;
    std::vector<RECT> skippedRoom_;
    bool verticalBar_ = false;
    bool horizontalBar_ = false;
    PageBackground background_;
    uint16_t laidOutWidth_ = 0;
    uint16_t caretRow_ = 0;
    uint16_t caretPos_ = 0;
    uint16_t anchorMaximum_ = 0;
    int markerY_ = kNoMarker;
    struct ListCache {
        int32_t row = -1;
        uint16_t number = 0;
        uint8_t style = 0;
        uint8_t level = 0;
    } listCache_;
    Selection selection_;
    Page page_;
    PageStyle style_;
    std::vector<ViewRow> rows_;
    int8_t documentSlot_ = 0;
    bool rowTabsLoaded_ = false;
    PrintSheets* printing_ = nullptr;  // while a print run owns the view
    int32_t printStart_ = 0;           // where on its sheet the printed content starts
    std::vector<std::vector<uint16_t>> keptLines_;  // while printing: the lines' bytes, row by row
};


// What every reader of stored rows checks before the layout sees a row: each control sequence of
// the text whole, and the record's packed format read whole within it.
bool RowTextWhole(std::span<const uint8_t> text);
bool RowFormatWhole(std::span<const uint8_t> record);

// Registers the LCNDOCUMENT window class (once per process); false when it cannot.
// Lends the view to its LCNDOCUMENT window, which passes it its messages (null: takes it back,
// the window's messages then do nothing). False when the window cannot keep it.
bool LendViewToWindow(HWND window, DocumentView* view);
bool RegisterDocumentWindowClass();
LRESULT CALLBACK DocumentWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The vertical bar's range and position scaled into the 16-bit range a scroll bar keeps: the
// factor goes into the window's scale word.
void SetScaledScrollRange(HWND window, int bar, int range, int page, bool redraw);
void SetScaledScrollPos(HWND window, int bar, int position, bool redraw);
int GetScrollScale(HWND window);

}  // namespace lect32

#endif
