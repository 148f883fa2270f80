/*
 * Holds the contents tree's look: a format and indent per level, a tree font, row spacing, eight
 * colours, a background picture and the icon pictures. ReadFromDocument reads the appearance
 * record: a version below 2 is parsed as an old byte layout and turned into view settings, later
 * versions are view settings laid over the defaults, and any failure leaves the defaults.
 * BuildFonts then makes one font and row height per counted level plus the tree font, at the zoom
 * and resolution; deeper levels share the last counted level through Slot. The icons are drawn
 * through their masks from pictures that LoadBitmaps must have loaded first.
 */
#include "navigate/tree_appearance.h"

#include <algorithm>

#include "page/printing/print_job.h"
#include "shell/view_settings_record.h"
#include "store/containers/mem_reader.h"
#include "store/records/vazazi_file.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "winplat/byte_reader.h"
#include "winplat/draw.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/text.h"
#include "text/text_settings.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: tree appearance");

constexpr uint8_t kDefaultFont = 1;
constexpr int16_t kDefaultSize = 10;
constexpr int16_t kDefaultIndent = 20;
// Indexed like colours_ (kBackground, kText, kSelectionBackground, kSelectedText and the rest);
// TakeViewSettings falls back to these where a dock colour is the system colour.
constexpr COLORREF kDefaultColours[TreeAppearance::kColours] = {0xC0FFFF, 0x800000, 0x000000, 0xFFFFFF,
                                                                0x008000, 0x800000, 0xFFFFFF, 0xFFFFFF};
// The view settings' dock fonts: two dock captions, then the five levels, then the tree font.
constexpr size_t kFirstLevelFont = 2;
// Follows the five level fonts at 2 to 6, so level 4 reads dock font 6.
constexpr size_t kTreeFontIndex = 7;
// The view settings' dock colours that the tree reads (offset 192 + 4 x index).
constexpr size_t kBackgroundColour = 1;
// By the rule above these sit at offsets 232, 236 and 240, the background at 196.
constexpr size_t kTextColour = 10;
constexpr size_t kSelectionColour = 11;
constexpr size_t kSelectedTextColour = 12;
// Where the old layout's colours go among the dock colours: background, then the sixth, eighth,
// fifth and seventh colour at 196, 200, 204, 208 and 212.
constexpr std::pair<size_t, int> kOldColourPlaces[] = {{1, 0}, {2, 5}, {3, 7}, {4, 4}, {5, 6}};
// The highlight bits of the switches byte.
constexpr uint8_t kHighlightBits = 0x06;

// The pictures, by index; names ending in _T are masks.
constexpr const char* kBitmapNames[23] = {
    "BOOK_1",  "BOOK_2",      "BOOK_3",     "BOOK_4",       "BOOK_5",   "BOOK_T",     "TREEBOOK_1", "TREEBOOK_2",
    "TREEBOOK_3", "TREEBOOK_4", "TREEBOOK_5", "TREEBOOK_T", "PAGE",     "NEWPAGE",    "PAGE_T",     "TEXTINDEX",
    "TEXTINDEX_T", "SEARCHVIEW", "SEARCHVIEW_T", "FILEIC",   "FILEIC_T", "LCNGROUP",   "LCNGROUP_T"};
// Indices into kBitmapNames: the five book pictures per level share one mask at 5, the tree books
// at 6 to 10 share 11, and each pane picture's mask follows it at index + 1.
enum BitmapIndex {
    kBook = 0,
    kBookMask = 5,
    kTreeBook = 6,
    kTreeBookMask = 11,
    kPage = 12,
    kNewPage = 13,
    kPageMask = 14,
    kTextIndex = 15,
    kSearchView = 17,
    kGroup = 21,
};

// Weight class 6 for levels 0 and 1 is a view weight of 700 by TakeViewFont's rule (700 / 100 -
// 1), class 3 for deeper levels is 400.
CharFormat DefaultLevel(int level) {
    return CharFormat{kDefaultFont, kDefaultSize, static_cast<uint8_t>(level < 2 ? 6 : 3), 0};
}

// A view-settings font over a format: index -1 (the default font) leaves the format as it is;
// otherwise the face, and the size and weight where they are given.
void TakeViewFont(const ViewFont& font, CharFormat& format) {
    // Any index outside 0 to 0xFE leaves the whole format as it was, size and weight included.
    if (font.index < 0 || font.index > 0xFE) return;
    format.font = static_cast<uint8_t>(font.index);
    if (font.size > 0 && font.size < CharFormat::kUnsetSize) format.size = font.size;
    // Integer division: 700 gives 6, 950 gives 8, and 1000 gives 9 clamped to 8; weights below 100
    // keep the format's own.
    if (font.weight >= 100) format.weightClass = static_cast<uint8_t>(std::min(font.weight / 100 - 1, 8));
    // The flags are replaced, not merged: only the italic bit is kept, and a font without it
    // clears italic.
    format.flags = static_cast<uint8_t>(font.flags & CharFormat::kItalic);
}

// The inverse of TakeViewFont: unset parts become the values TakeViewFont ignores (index -1, size
// 0, weight 0), so a round trip keeps the format.
ViewFont ViewFontOf(const CharFormat& format) {
    ViewFont font;
    font.index = format.font == CharFormat::kUnsetFont ? int16_t{-1} : int16_t{format.font};
    font.size = format.HasSize() ? format.size : int16_t{0};
    font.weight = format.weightClass == CharFormat::kUnsetWeight ? int16_t{0} : static_cast<int16_t>(format.Weight());
    font.flags = static_cast<uint8_t>(format.flags & CharFormat::kItalic);
    return font;
}

COLORREF OrDefault(uint32_t colour, COLORREF fallback) {
    return colour == ViewSettings::kSystemColour ? fallback : static_cast<COLORREF>(colour);
}

// Draws 16 x 16 of the picture at (sourceX, 0) through its mask: the mask ANDed, then the
// picture (black where the mask is white) ORed.
bool BlitMasked(HDC dc, HBITMAP picture, HBITMAP mask, int sourceX, int x, int y) {
    if (!picture || !mask) return false;
    winplat::MemoryDc memory(CreateCompatibleDC(dc));
    if (!memory) return refuse(false, "no memory device for an icon");
    // A monochrome mask's bits map to the background and text colours when blitted to a colour
    // device; white and black keep the mask as drawn for the AND.
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(memory.get(), mask);
    // SRCAND keeps the destination where the mask is white and blacks it out where the mask is
    // black, so the ORed picture shows only there.
    BitBlt(dc, x, y, TreeAppearance::kIconSize, TreeAppearance::kIconSize, memory.get(), sourceX, 0, SRCAND);
    SelectObject(memory.get(), picture);
    BitBlt(dc, x, y, TreeAppearance::kIconSize, TreeAppearance::kIconSize, memory.get(), sourceX, 0, SRCPAINT);
    // The memory device gets its first bitmap back before it goes, so neither picture stays
    // selected into it.
    SelectObject(memory.get(), old);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    return true;
}

// A name missing from the module gives a null handle, which BlitMasked refuses.
HBITMAP LoadNamed(const char* name) { return LoadBitmapA(GetModuleHandleA("lect32.exe"), name); }

}  // namespace

TreeAppearance::TreeAppearance(StoreParts* store) : store_(store), background_(nullptr, nullptr, store) { SetDefaults(ViewSettings()); }

// The count is one past the last level that differs from the one before it. Formats A A B B B give
// 3 (level 2 differs, 3 and 4 match); A B A A A also give 3. It is never below 1.
int TreeAppearance::CountLevels(const std::array<CharFormat, kLevels>& formats) {
    int count = 1;
    for (int level = 1; level < kLevels; ++level) {
        if (!formats[level].Matches(formats[level - 1])) count = level + 1;
    }
    return count;
}

void TreeAppearance::recount() { levelCount_ = static_cast<uint8_t>(CountLevels(levels_)); }

// Relies on levelCount_ being at least 1: with a count of 3, level 7 draws with slot 2 and level
// -1 with slot 0.
int TreeAppearance::Slot(int level) const { return std::clamp(level, 0, levelCount_ - 1); }

void TreeAppearance::SetDefaults(const ViewSettings& settings) {
    for (int level = 0; level < kLevels; ++level) {
        levels_[level] = DefaultLevel(level);
        indents_[level] = kDefaultIndent;
    }
    treeFont_ = CharFormat{kDefaultFont, kDefaultSize, 3, 0};
    rowSpacing_ = 1;
    std::copy(std::begin(kDefaultColours), std::end(kDefaultColours), colours_.begin());
    backgroundPicture_ = -1;
    TakeViewFont(settings.dockFonts[kTreeFontIndex], treeFont_);
    for (int level = 0; level < kLevels; ++level) TakeViewFont(settings.dockFonts[kFirstLevelFont + level], levels_[level]);
    recount();
}

// Only fonts, indents and spacing are set here; the colours come from readOldLayout.
void TreeAppearance::ApplyOldBlock(const OldTreeAppearance& block) {
    treeFont_ = block.treeFont;
    // The stored count indexes our five levels: entries past them were read and are dropped, and
    // the levels past the stored ones repeat the last stored one.
    const size_t stored = std::min<size_t>(block.levels.size(), kLevels);
    for (size_t level = 0; level < stored; ++level) {
        levels_[level] = block.levels[level].format;
        indents_[level] = block.levels[level].indent;
    }
    // The stored > 0 guard keeps stored - 1 from wrapping round; with two stored levels, levels 2
    // to 4 copy level 1.
    for (size_t level = stored; stored > 0 && level < kLevels; ++level) {
        levels_[level] = levels_[stored - 1];
        indents_[level] = indents_[stored - 1];
    }
    rowSpacing_ = static_cast<int16_t>(block.rowSpacing);
    recount();
}

// The old layout: tree font, a level count byte, per level a format and a 16-bit indent, 16-bit
// row spacing, then kColours RGB triples. The reader's state is checked only once every field is
// read.
bool TreeAppearance::readOldLayout(std::span<const uint8_t> body, ViewSettings& settings) {
    winplat::ByteReader in(body);
    OldTreeAppearance block;
    block.treeFont = CharFormat::Read(in);
    const uint8_t count = in.u8();
    for (uint8_t i = 0; i < count && in.ok(); ++i) {
        OldTreeAppearance::Level level;
        level.format = CharFormat::Read(in);
        level.indent = in.i16();
        block.levels.push_back(level);
    }
    block.rowSpacing = in.u16();
    std::array<COLORREF, kColours> colours{};
    for (COLORREF& colour : colours) {
        const uint8_t red = in.u8();
        const uint8_t green = in.u8();
        const uint8_t blue = in.u8();
        colour = RGB(red, green, blue);
    }
    // Neither the appearance nor 'settings' is touched before both checks pass, so a rejected
    // record leaves both as they were.
    if (!in.ok()) return refuse(false, "record type 12 ends inside its appearance: defaults apply");
    if (count == 0) return refuse(false, "record type 12 names no tree level: defaults apply");
    ApplyOldBlock(block);
    colours_ = colours;
    // The old colours and fonts are written into fresh view settings so the rest of the reader
    // sees them as view settings: dock colour 1 takes old colour 0, dock colour 2 old colour 5,
    // and so on.
    settings = ViewSettings();
    for (const auto& [place, colour] : kOldColourPlaces) settings.dockColours[place] = colours[colour];
    settings.dockFonts[kTreeFontIndex] = ViewFontOf(treeFont_);
    for (int level = 0; level < kLevels; ++level) settings.dockFonts[kFirstLevelFont + level] = ViewFontOf(levels_[level]);
    return true;
}

// Four of the eight colours are replaced; the other four, and any font a view font leaves as is,
// keep their current values. Levels are recounted since the new fonts may make levels match or
// differ.
void TreeAppearance::TakeViewSettings(const ViewSettings& settings) {
    fixedResolution_ = (settings.switches & ViewSettings::kFixedResolution) != 0;
    highlightFlags_ = static_cast<uint8_t>(settings.switches & kHighlightBits);
    highlightColour_ = settings.highlightColour;
    colours_[kBackground] = OrDefault(settings.dockColours[kBackgroundColour], kDefaultColours[kBackground]);
    colours_[kText] = OrDefault(settings.dockColours[kTextColour], kDefaultColours[kText]);
    colours_[kSelectionBackground] = OrDefault(settings.dockColours[kSelectionColour], kDefaultColours[kSelectionBackground]);
    colours_[kSelectedText] = OrDefault(settings.dockColours[kSelectedTextColour], kDefaultColours[kSelectedText]);
    backgroundPicture_ = settings.treePicture;
    for (int level = 0; level < kLevels; ++level) TakeViewFont(settings.dockFonts[kFirstLevelFont + level], levels_[level]);
    TakeViewFont(settings.dockFonts[kTreeFontIndex], treeFont_);
    recount();
}

bool TreeAppearance::ReadRecord(std::span<const uint8_t> body, uint8_t version, ViewSettings& settings) {
    if (version < 2) return readOldLayout(body, settings);
    MemReader reader;
    if (body.size() > 0xFFFF || !reader.LoadFromMemory(body.data(), static_cast<uint32_t>(body.size())))
        return refuse(false, "record type 12 cannot be held in memory");
    ViewSettings read;
    if (!ReadViewSettings(reader, &read)) return refuse(false, "record type 12's view settings do not read: defaults apply");
    settings = read;
    // Defaults come first so a record replaces the previous document's appearance instead of
    // layering over it, including the four colours TakeViewSettings does not set.
    SetDefaults(ViewSettings());
    TakeViewSettings(read);
    return true;
}

// Returns 1 when the record was found and read, else 0 after resetting the highlight, fixed
// resolution, the defaults and any 'settings' given, which may be null.
int TreeAppearance::ReadFromDocument(VazaziFile& document, ViewSettings* settings) {
    MemReader reader;
    ViewSettings read;
    if (document.ReadRecordByType(kTreeAppearanceRecord, 0, reader) == 1 &&
        ReadRecord(std::span<const uint8_t>(reader.data(), reader.size()), reader.version(), read)) {
        if (settings) *settings = read;
        return 1;
    }
    if (settings) *settings = ViewSettings();
    fixedResolution_ = false;
    highlightFlags_ = 0;
    highlightColour_ = ViewSettings::kSystemColour;
    SetDefaults(settings ? *settings : ViewSettings());
    return 0;
}

void TreeAppearance::BuildFonts(HDC dc, const TextSettings& text, const FontFaceList& faces) {
    if (text.printDevice) return;
    const int zoomPercent = text.zoom;
    const uint16_t faceCount = faces.GetCount();
    // Fixed resolution draws at 96 and ignores the zoom; a zoom of 0 or below also means 100
    // percent.
    resolution_ = fixedResolution_ ? 96 : screenResolution_;
    const int zoom = fixedResolution_ || zoomPercent <= 0 ? 100 : zoomPercent;
    for (int slot = 0; slot < kFonts; ++slot) {
        fonts_[slot].reset();
        rowHeights_[slot] = kMinRowHeight;
        // Uncounted level slots get no font and the minimum row height; the tree font slot is
        // always built.
        if (slot >= levelCount_ && slot != kTreeFontSlot) continue;
        CharFormat format = slot == kTreeFontSlot ? treeFont_ : levels_[slot];
        // A face outside the list falls back to face 1 when the list has more than one face, else
        // face 0.
        if (format.font == CharFormat::kUnsetFont || format.font >= faceCount) format.font = faceCount > kDefaultFont ? kDefaultFont : 0;
        if (zoom != 100) format.ScaleSize(zoom);
        const LOGFONTA request = BuildFontRequest(format, resolution_, faces);
        fonts_[slot].reset(CreateFontIndirectA(&request));
        if (!fonts_[slot]) continue;
        HGDIOBJ old = SelectObject(dc, fonts_[slot].get());
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        // Ascent plus descent, without leading: 13 and 3 give a row of 16, never less than
        // kMinRowHeight.
        rowHeights_[slot] = static_cast<int16_t>(std::max<int>(metrics.tmAscent + metrics.tmDescent, kMinRowHeight));
    }
    // Levels past the count share the last counted level's font through Slot().
}

void TreeAppearance::LoadBackground(HWND window) {
    constexpr uint8_t kTiled = 1;
    if (backgroundPicture_ < 0) return background_.SetPicture(window, -1, PageBackground::kNoPicture, false);
    background_.SetPicture(window, backgroundPicture_, kTiled, false);
}

// Runs once: a later call does nothing even if some loads failed. bitmaps_ must not hold more
// entries than the 23 names.
void TreeAppearance::LoadBitmaps() {
    if (bitmapsLoaded_) return;
    for (size_t i = 0; i < bitmaps_.size(); ++i) bitmaps_[i].reset(LoadNamed(kBitmapNames[i]));
    bitmapsLoaded_ = true;
}

winplat::OwnedBitmap& TreeAppearance::bitmap(int index) const { return bitmaps_[static_cast<size_t>(index)]; }

bool TreeAppearance::DrawTreeIcon(HDC dc, int kind, bool open, int level, int x, int y, uint8_t flags) const {
    // Levels outside 0 to 4 wrap round: level 7 takes picture 2, level -1 takes ((-1 % 5) + 5) % 5
    // = 4.
    const int picture = level >= 0 && level < kLevels ? level : ((level % kLevels) + kLevels) % kLevels;
    int image = kPage;
    int mask = kPageMask;
    bool strip = false;
    switch (kind) {
        case kBranch: image = kBook + picture, mask = kBookMask, strip = true; break;
        case kBranchWithPage: image = kTreeBook + picture, mask = kTreeBookMask, strip = true; break;
        case kLeafWithPage: break;
        default: image = kNewPage; break;
    }
    // Book pictures are strips of two 16-pixel frames; an open branch takes the second at x 16. A
    // failed icon returns false without the veil.
    if (!BlitMasked(dc, bitmap(image).get(), bitmap(mask).get(), strip && open ? kIconSize : 0, x, y)) return false;
    if (flags & kGreyIcon) {
        // The veil is wanted seldom: loaded for the call and dropped after it.
        const winplat::OwnedBitmap grey(LoadNamed("GRAY"));
        const winplat::OwnedBitmap greyMask(LoadNamed("GRAY_T"));
        return BlitMasked(dc, grey.get(), greyMask.get(), 0, x, y);
    }
    return true;
}

bool TreeAppearance::DrawPaneIcon(HDC dc, int kind, int x, int y) const {
    const int image = kind == 1 ? kTextIndex : kind == 2 ? kSearchView : kind == 3 ? kGroup : kPage;
    // The page uses its own mask at 14, not index + 1, which is the new page.
    const int mask = image == kPage ? kPageMask : image + 1;
    return BlitMasked(dc, bitmap(image).get(), bitmap(mask).get(), 0, x, y);
}

}  // namespace lect32
