// How the contents tree (and the list panes) look: a character format, indent and row height per
// tree level, the tree font, the row spacing, the colours, the background picture and the icons.
// A document sets it through record type 12 (from its version 2 on an image of the view
// settings, versions 0 and 1 an older layout of their own) or through the block that older trees
// carry inside record type 1; documents with neither get the defaults.
//
// Levels past the level count take the last counted level's format, font, row height and indent.
#ifndef LECT32_NAVIGATE_TREE_APPEARANCE_H
#define LECT32_NAVIGATE_TREE_APPEARANCE_H

#include <array>
#include <cstdint>
#include <span>

#include "navigate/tree_record.h"
#include "page/model/page_background.h"
#include "shell/view_settings.h"
#include "text/char_format.h"
#include "text/font_faces.h"
#include "winplat/owners.h"
#include "winplat/types.h"

namespace lect32 {

class VazaziFile;
struct TextSettings;

struct StoreParts;

class TreeAppearance {
public:
    static constexpr int kLevels = 5;
    static constexpr int kFonts = kLevels + 1;  // the levels, then the tree font
    static constexpr int kTreeFontSlot = kLevels;
    static constexpr int kMinRowHeight = 15;
    static constexpr int kColours = 8;
    // The colours by index: the first four the tree paints with, four more kept from the old
    // layout.
    enum Colour { kBackground, kSelectionBackground, kText, kSelectedText };
    // Where the appearance lies in the view settings (byte offsets of the stored block).
    static constexpr size_t kLevelFontOffset = 150;
    static constexpr size_t kTreeFontOffset = 185;
    static constexpr size_t kBackgroundOffset = 196;
    static constexpr size_t kTextOffset = 232;
    static constexpr size_t kSelectionOffset = 236;
    static constexpr size_t kSelectedTextOffset = 240;

    // DrawTreeIcon's kinds and flags.
    enum IconKind { kBranch = 0, kLeafWithPage = 1, kBranchWithPage = 2, kLeafWithoutPage = 3 };
    static constexpr uint8_t kGreyIcon = 0x04;
    static constexpr int kIconSize = 16;

    // 'store': the reader's store parts, whose pictures and printing state the background uses
    // and whose language the panes drawn in this appearance speak (null: none); it outlives the
    // appearance.
    explicit TreeAppearance(StoreParts* store = nullptr);

    // The built-in look, then the tree font and level formats of 'settings' where they name one.
    void SetDefaults(const ViewSettings& settings);
    // The block older contents trees carry: formats, indents and spacing (the colours stay).
    void ApplyOldBlock(const OldTreeAppearance& block);
    // Record type 12 of the given version. Versions 0 and 1: the old layout, whose values are also
    // copied into a fresh default 'settings'. Version 2 on: the view-settings image, read into
    // 'settings'. False, with a refusal and the appearance as it was, when the body does not read.
    bool ReadRecord(std::span<const uint8_t> body, uint8_t version, ViewSettings& settings);
    // What a view-settings block says of the tree: resolution, highlight, colours, picture, fonts.
    void TakeViewSettings(const ViewSettings& settings);
    // Reads record type 12 of the document: 1 after a read; 0 when it is missing or does not
    // read, and then the defaults over 'settings' reset (when given).
    int ReadFromDocument(VazaziFile& document, ViewSettings* settings);

    // The fonts of the counted levels and the tree font, sizes scaled by the text zoom of the
    // reader's 'text' settings unless the document fixes 96 dots per inch; row heights from them,
    // at least kMinRowHeight. Nothing while a print job of those settings runs. 'faces' is the
    // document's font table: a format naming a font past it takes the default font.
    void BuildFonts(HDC dc, const TextSettings& text, const FontFaceList& faces);
    // The 23 pictures of the tree and the panes (once).
    void LoadBitmaps();

    // Draws the icon of a row through its mask: a book by level, open or closed, a page or a new
    // page; flags kGreyIcon lays the grey veil over it. False when its pictures are missing.
    bool DrawTreeIcon(HDC dc, int kind, bool open, int level, int x, int y, uint8_t flags) const;
    // The list panes' icons: 1 the keyword index, 2 the search view, 3 the document group, else a
    // page.
    bool DrawPaneIcon(HDC dc, int kind, int x, int y) const;

    // The level's slot: levels past the count use the last counted one (level 0 is the top).
    int Slot(int level) const;
    const CharFormat& LevelFormat(int level) const { return levels_[Slot(level)]; }
    const CharFormat& TreeFont() const { return treeFont_; }
    HFONT LevelFont(int level) const { return fonts_[Slot(level)].get(); }
    // The tree font as built: what the list panes write their rows in.
    HFONT PaneFont() const { return fonts_[kTreeFontSlot].get(); }
    int RowHeight(int level) const { return rowHeights_[Slot(level)]; }
    int Indent(int level) const { return indents_[Slot(level)]; }
    int LevelCount() const { return levelCount_; }
    int RowSpacing() const { return rowSpacing_; }
    COLORREF Colour(int which) const { return colours_[which]; }
    int16_t BackgroundPicture() const { return backgroundPicture_; }
    // The tile behind the rows: the document's picture of BackgroundPicture(), tiled.
    PageBackground& Background() { return background_; }
    StoreParts* Store() const { return store_; }
    // Loads the background picture for the window (none: the colour alone).
    void LoadBackground(HWND window);
    bool FixedResolution() const { return fixedResolution_; }
    int Resolution() const { return resolution_; }
    // The screen's vertical resolution the fonts are made for (96 when the document fixes it).
    void SetScreenResolution(int dotsPerInch) { screenResolution_ = dotsPerInch; }
    uint8_t HighlightFlags() const { return highlightFlags_; }
    uint32_t HighlightColour() const { return highlightColour_; }

    static int CountLevels(const std::array<CharFormat, kLevels>& formats);

private:
    bool readOldLayout(std::span<const uint8_t> body, ViewSettings& settings);
    void recount();
    winplat::OwnedBitmap& bitmap(int index) const;

    std::array<CharFormat, kLevels> levels_{};
    CharFormat treeFont_;
    std::array<winplat::GdiObject<HFONT>, kFonts> fonts_{};
    std::array<int16_t, kFonts> rowHeights_{};
    std::array<int16_t, kLevels> indents_{};
    uint8_t levelCount_ = 1;
    int16_t rowSpacing_ = 1;
    std::array<COLORREF, kColours> colours_{};
    int16_t backgroundPicture_ = -1;
    bool fixedResolution_ = false;
    int screenResolution_ = 96;
    int resolution_ = 96;
    uint8_t highlightFlags_ = 0;
    uint32_t highlightColour_ = ViewSettings::kSystemColour;
    StoreParts* store_ = nullptr;
    PageBackground background_;
    mutable std::array<winplat::OwnedBitmap, 23> bitmaps_{};
    bool bitmapsLoaded_ = false;
};

}  // namespace lect32

#endif
