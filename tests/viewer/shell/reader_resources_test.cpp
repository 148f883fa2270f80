// The reader's resources as the program loads them through the platform: menu 1 and accelerator
// table 1, the texts the shell shows, the pictures of the chrome and the view-password dialog.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "shell/caption_glyphs.h"
#include "viewer/shell/menu_items.h"
#include "winplat/dialogs.h"
#include "winplat/gdi.h"
#include "winplat/module.h"
#include "winplat/owners.h"
#include "winplat/user.h"
#include "winplat_harness/harness.h"

namespace {

using menu_items::Item;
using menu_items::ItemsOf;
using menu_items::kSeparator;

// Every test in this file loads from the module the platform knows as "lect32.exe", so the menu,
// the accelerator table, the strings, the bitmaps, the icon and the dialog all come from that one
// module.
HINSTANCE ReaderModule() {
    return GetModuleHandleA("lect32.exe");
}

// Texts in Windows-1250, as the program holds them; a literal is split where a letter after an
// escape would continue it.
const std::vector<Item> kFileItems = {
    {1002, "&Otev\xF8\xEDt...\tCtrl+O"},
    kSeparator,
    {1032, "&P\xF8idat..."},
    {1033, "O&debrat..."},
    {1034,
     "&Ulo\x9Eit bal\xED\xE8"
     "ek dokument\xF9..."},
    kSeparator,
    {1013, "&Tisk...\tCtrl+P"},
    kSeparator,
    {1005, "&Konec"},
};
// A tab in an item's text separates the shortcut shown at the right. The keys named here match
// accelerator table 1 below for the same ids: for example F7 goes to 1019, Esc to 1003 and F3 to
// 1028, while 1027 has no key.
const std::vector<Item> kToolsItems = {
    {1003,
     "&P\xF8"
     "edchoz\xED str\xE1nka\tEsc"},
    {1017, "\xDAvodn\xED str\xE1nka dok&umentu\tF2"},
    kSeparator,
    {1019, "&Historie...\tF7"},
    {1021, "&Rejst\xF8\xEDk...\tF4"},
    kSeparator,
    {1018, "&Z\xE1lo\x9Eky...\tF5"},
    {1004, "Pozn\xE1&mky...\tF6"},
    {1006, "V&lo\x9Eit text do schr\xE1nky\tCtrl+C"},
    kSeparator,
    {1020, "Hl&edat...\tCtrl-F"},
    {1028, "Hledat &dal\x9A\xED\tF3"},
    kSeparator,
    {1027, "&Velikost p\xEDsma..."},
};
// The third drop-down holds just these two commands, with no separator.
const std::vector<Item> kInformationItems = {
    {1001, "O &programu..."},
    {1026, "O &dokumentu..."},
};

// On the bar itself every item opens a drop-down, so ItemsOf reads each id as 0xFFFFFFFF, which is
// what GetMenuItemID gives for an item that opens a submenu.
TEST(ReaderResourcesTest, Menu1HasTheThreeDropDownsWithTheirCommandsInOrder) {
    const winplat::OwnedMenu menu(LoadMenuA(ReaderModule(), MAKEINTRESOURCEA(1)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(ItemsOf(menu.get()),
              (std::vector<Item>{
                  {0xFFFFFFFF, "&Soubor"}, {0xFFFFFFFF, "&N\xE1stroje"}, {0xFFFFFFFF, "&Informace"}}));
    // The lists are matched to the drop-downs by position, so their order here must stay the order
    // on the bar: 0 is the first drop-down, 1 the second and 2 the third.
    const std::vector<Item>* expected[] = {&kFileItems, &kToolsItems, &kInformationItems};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const HMENU dropDown = GetSubMenu(menu.get(), i);
        ASSERT_NE(dropDown, nullptr);
        EXPECT_EQ(ItemsOf(dropDown), *expected[i]);
        // This walks the items again to read their state flags, which ItemsOf does not compare.
        for (int n = 0; n < GetMenuItemCount(dropDown); ++n) {
            const UINT state = GetMenuState(dropDown, static_cast<UINT>(n), MF_BYPOSITION);
            // An item has id 0 exactly when it is a separator. This keeps kSeparator's id in the
            // lists above in step with MF_SEPARATOR in the resource, and a command given id 0
            // would fail here.
            EXPECT_EQ((state & MF_SEPARATOR) != 0, GetMenuItemID(dropDown, n) == 0) << "item " << n;
            // No item in the resource may start grayed, disabled or checked.
            EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED | MF_CHECKED), 0u) << "item " << n;
        }
    }
}

// One accelerator entry, copied field by field from ACCEL so that whole tables compare with == and
// a failure prints each entry.
struct Key {
    BYTE flags;  // FVIRTKEY with FSHIFT, FCONTROL, FALT
    WORD key;
    WORD command;
    bool operator==(const Key&) const = default;
    // The unary + promotes the BYTE to int, so the flags print as a number and not as a character.
    friend void PrintTo(const Key& key, std::ostream* out) {
        *out << "flags " << +key.flags << " key " << key.key << " command " << key.command;
    }
};

TEST(ReaderResourcesTest, AcceleratorTable1HoldsThe23Keys) {
    // Every entry carries FVIRTKEY, so key holds a virtual-key code; for letter keys the code is
    // the uppercase character, as with 'O'.
    constexpr BYTE V = FVIRTKEY;
    // The entries are compared in table order. Three commands have two keys each: 1020 (F8 and
    // Ctrl+F), 1006 (Ctrl+C and Ctrl+Insert) and 1003 (Escape and Backspace).
    const std::vector<Key> expected = {
        {V | FCONTROL, 'O', 1002},
        {V | FCONTROL, 'P', 1013},
        {V, VK_F2, 1017},
        {V, VK_F7, 1019},
        {V, VK_F4, 1021},
        {V, VK_F5, 1018},
        {V, VK_F6, 1004},
        {V, VK_F8, 1020},
        {V | FCONTROL, 'F', 1020},
        {V | FCONTROL, 'C', 1006},
        {V | FCONTROL, VK_INSERT, 1006},
        {V | FCONTROL, VK_TAB, 1022},
        {V | FCONTROL | FSHIFT, VK_TAB, 1023},
        {V, VK_TAB, 1024},
        {V | FSHIFT, VK_TAB, 1025},
        {V, VK_F3, 1028},
        {V | FCONTROL, VK_F3, 1029},
        {V, VK_ESCAPE, 1003},
        {V, VK_DIVIDE, 1035},
        {V, VK_BACK, 1003},
        {V | FALT, VK_LEFT, 1037},
        {V | FALT, VK_RIGHT, 1036},
        {V | FALT, VK_UP, 1038},
    };
    const HACCEL table = LoadAcceleratorsA(ReaderModule(), MAKEINTRESOURCEA(1));
    ASSERT_NE(table, nullptr);
    // Given a null buffer, CopyAcceleratorTableA returns the number of entries, and that number
    // sizes the vector for the second call.
    const int count = CopyAcceleratorTableA(table, nullptr, 0);
    ASSERT_EQ(count, 23);
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    // The second call must copy exactly that many entries, or the comparison below would run on a
    // short vector.
    ASSERT_EQ(CopyAcceleratorTableA(table, entries.data(), count), count);
    std::vector<Key> keys;
    for (const ACCEL& entry : entries) keys.push_back({entry.fVirt, entry.key, entry.cmd});
    EXPECT_EQ(keys, expected);
    DestroyAcceleratorTable(table);
}

// A string-table id together with the exact Windows-1250 text it must load as.
struct Text {
    UINT id;
    const char* text;
};

// The texts the start-up, the panes, the open sequence and the tool bar show as they are.
TEST(ReaderResourcesTest, TheShellsTextsAreInTheStringTable) {
    // Texts 3334 to 3336 begin with line breaks, and 3334 holds two %s. All of them are compared
    // as stored, before any formatting fills them in.
    const Text texts[] = {
        {1, "Tarvo Lectern"},
        {20002,
         "Kritick\xE1 chyba registrace t\xF8\xED"
         "d oken Tarvo Lecternu."},
        {20003,
         "Kritick\xE1 chyba vytv\xE1\xF8"
         "en\xED hlavn\xEDho okna Tarvo Lecternu."},
        {3303, "Chyba"},
        {3306,
         "Upozorn\xEC"
         "n\xED"},
        {3333,
         "Nastaven\xED va\x9A\xED obrazovky nespl\xF2uje minim\xE1ln\xED po\x9E"
         "adavky dokumentu."},
        {3334,
         "\nDokument vy\x9E"
         "aduje rozli\x9A"
         "en\xED alespo\xF2 %s a minim\xE1ln\xEC %s barev."},
        {3335,
         "\n\nNastavete uveden\xE9 po\x9E"
         "adavky a znovu otev\xF8"
         "ete dokument."},
        {3336,
         "\n\nChcete p\xF8"
         "esto pokra\xE8ovat?"},
        {3337,
         "Dokument byl vytvo\xF8"
         "en ve vy\x9A\x9A\xED verzi Tarvo Lecternu a nen\xED proto mo\x9En\xE9 jej "
         "na\xE8\xEDst do verze 4.0"},
        {3340, "Obsah"},
        {3341, "Osnova"},
        {3342,
         "P\xF8\xED"
         "buzn\xE1 t\xE9mata"},
        {3344, "Heslo nesouhlas\xED."},
        {8001, "O str\xE1nku zp\xECt"},
        {8002, "Kop\xEDrovat"},
        {8003, "Pozn\xE1mky"},
        {8004,
         "Ukon\xE8"
         "en\xED Tarvo Lecternu"},
        {8005, "Tisk"},
        {8006, "Otev\xF8\xEDt dokument"},
        {8007, "\xDAvodn\xED str\xE1nka dokumentu"},
        {8008, "Historie"},
        {8009, "Z\xE1lo\x9Eky"},
        {8010, "Vyhled\xE1v\xE1n\xED"},
        {8011, "Rejst\xF8\xEDk"},
        {8012, "Velikost p\xEDsma"},
        {8014, "P\xF8idat dokument"},
        {8015, "Odebrat dokument"},
    };
    for (const Text& t : texts) {
        char loaded[300] = {};
        // LoadStringA returns the number of characters copied and 0 when the id has no string, so
        // a missing id fails here and leaves the buffer empty. A text longer than 299 bytes would
        // be cut short and fail the comparison below.
        EXPECT_GT(LoadStringA(ReaderModule(), t.id, loaded, sizeof loaded), 0) << t.id;
        EXPECT_STREQ(loaded, t.text) << t.id;
    }
}

// A chrome bitmap's id and the size it must load with.
struct Picture {
    int id;
    int width;
    int height;
    bool twoColour;  // a mask or a disabled look: black and white only, some of each
};

// These are the button numbers that have pictures: 0 to 14, without 2. A later test checks that no
// bitmap exists for 2 or 15.
constexpr int kFaceNumbers[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// The list is built from four single pictures, then a face (11000+n) and a mask (12000+n) for each
// button, then the disabled looks (13000+n), then 20 square caption glyphs. That makes 4 + 28 + 13
// + 20 = 65 entries.
std::vector<Picture> ChromePictures() {
    std::vector<Picture> pictures = {
        {17040, 116, 52, false}, {32767, 8, 8, true}, {32000, 22, 21, false}, {32001, 22, 21, true}};
    for (const int n : kFaceNumbers) {
        pictures.push_back({11000 + n, 20, 19, false});
        pictures.push_back({12000 + n, 20, 19, true});
        // Button 0 gets no disabled look, so 13000 is left out of the list.
        if (n != 0) pictures.push_back({13000 + n, 20, 19, true});
    }
    constexpr int kGlyphSizes[] = {7, 10, 14, 19};
    for (int set = 0; set < 4; ++set) {
        // Set s and kind k give id 5010 + 5s + k; for example set 2, kind 3 is 5023, at 14 by 14.
        // Kinds 0 to 4 are only size-checked here, and the glyph test below compares kinds 0 to 3.
        for (int kind = 0; kind < 5; ++kind) pictures.push_back({5010 + 5 * set + kind, kGlyphSizes[set], kGlyphSizes[set], true});
    }
    return pictures;
}

// How many pixels of the bitmap are black and how many white; -1 for both when another colour
// is there.
std::pair<int, int> BlackAndWhite(HBITMAP bitmap, int width, int height) {
    const winplat::BorrowedDc screen(nullptr);
    const winplat::MemoryDc dc(CreateCompatibleDC(screen.get()));
    // GetPixel reads only from a DC, so the bitmap is selected into a memory DC compatible with
    // the screen.
    const winplat::Selection selected(dc.get(), bitmap);
    int black = 0;
    int white = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF colour = GetPixel(dc.get(), x, y);
            if (colour == RGB(0, 0, 0)) {
                ++black;
            } else if (colour == RGB(255, 255, 255)) {
                ++white;
            } else {
                // The first pixel of any other colour ends the count. Returning {-1, -1} then
                // makes both of the caller's greater-than-zero checks fail.
                return {-1, -1};
            }
        }
    }
    return {black, white};
}

TEST(ReaderResourcesTest, TheChromesBitmapsHaveTheirSizes) {
    winplat::test::Harness harness;
    for (const Picture& picture : ChromePictures()) {
        SCOPED_TRACE(picture.id);
        const winplat::OwnedBitmap bitmap(LoadBitmapA(ReaderModule(), MAKEINTRESOURCEA(picture.id)));
        ASSERT_TRUE(bitmap);
        BITMAP info{};
        // GetObjectA returns the number of bytes it wrote, so getting a full BITMAP back shows
        // that the handle is a bitmap.
        ASSERT_EQ(GetObjectA(bitmap.get(), sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, picture.width);
        EXPECT_EQ(info.bmHeight, picture.height);
        // A two-colour picture must hold some black and some white pixels, so a mask that is all
        // one colour fails as well.
        if (picture.twoColour) {
            const auto [black, white] = BlackAndWhite(bitmap.get(), picture.width, picture.height);
            EXPECT_GT(black, 0);
            EXPECT_GT(white, 0);
        }
    }
}

// The caption's glyphs in the resources are the shapes the caption draws itself
// for a missing size (a caption looks the same with or without them), and the caption holds
// them as monochrome masks.
TEST(ReaderResourcesTest, TheCaptionGlyphsAreTheCaptionsOwnShapesHeldAsMasks) {
    winplat::test::Harness harness;
    constexpr int kGlyphSizes[] = {7, 10, 14, 19};
    for (int set = 0; set < 4; ++set) {
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(5010 + 5 * set + kind);
            const int size = kGlyphSizes[set];
            const winplat::OwnedBitmap loaded(LoadBitmapA(ReaderModule(), MAKEINTRESOURCEA(5010 + 5 * set + kind)));
            ASSERT_TRUE(loaded);
            lect32::CaptionGlyphs glyphs;
            // The button number kSetLimits[set] + 4 is passed to UseForButton, and the ASSERT
            // checks that it selects glyph set 'set'. This makes the glyph from Get the same size
            // as the loaded one.
            glyphs.UseForButton(lect32::CaptionGlyphs::kSetLimits[static_cast<size_t>(set)] + 4);  // a button of this set
            ASSERT_EQ(glyphs.LoadedSet(), set);
            BITMAP info{};
            ASSERT_EQ(GetObjectA(glyphs.Get(static_cast<lect32::CaptionGlyph>(kind)), sizeof info, &info), static_cast<int>(sizeof info));
            EXPECT_EQ(info.bmBitsPixel, 1) << "the caption's glyph is a mask: glyph pixels 0, the rest 1";
            // The caption draws the same kind at the same size by itself, and the two images are
            // then compared pixel by pixel.
            const winplat::OwnedBitmap drawn = lect32::DrawCaptionGlyph(static_cast<lect32::CaptionGlyph>(kind), size);
            const winplat::BorrowedDc screen(nullptr);
            const winplat::MemoryDc a(CreateCompatibleDC(screen.get()));
            const winplat::MemoryDc b(CreateCompatibleDC(screen.get()));
            const winplat::Selection selectedA(a.get(), loaded.get());
            const winplat::Selection selectedB(b.get(), drawn.get());
            int differing = 0;
            for (int y = 0; y < size; ++y) {
                // Each comparison adds 1 to the count when the two pixels differ.
                for (int x = 0; x < size; ++x) differing += GetPixel(a.get(), x, y) != GetPixel(b.get(), x, y);
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

// The shared halftone alternates black and white in both directions.
TEST(ReaderResourcesTest, TheSharedBitmapIsAHalftone) {
    winplat::test::Harness harness;
    const winplat::OwnedBitmap bitmap(LoadBitmapA(ReaderModule(), MAKEINTRESOURCEA(32767)));
    ASSERT_TRUE(bitmap);
    const winplat::BorrowedDc screen(nullptr);
    const winplat::MemoryDc dc(CreateCompatibleDC(screen.get()));
    const winplat::Selection selected(dc.get(), bitmap.get());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Pixels where x + y is odd are white and the others black; for example (0,0) is
            // black, (1,0) white and (1,1) black.
            EXPECT_EQ(GetPixel(dc.get(), x, y), (x + y) % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0))
                << x << "," << y;
        }
    }
}

// Exit is never disabled, and no button is numbered 2.
TEST(ReaderResourcesTest, NoBitmapWhereNoButtonNeedsOne) {
    // These ids are the disabled look of button 0 (13000) and pictures for the button numbers 2
    // and 15, which no button uses.
    for (const int id : {13000, 11002, 12002, 13002, 11015, 13015}) {
        const winplat::OwnedBitmap bitmap(LoadBitmapA(ReaderModule(), MAKEINTRESOURCEA(id)));
        EXPECT_FALSE(bitmap) << id;
    }
}

// Draws start on magenta, so any pixel still magenta afterwards is background showing through the
// picture.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A memory DC on a bitmap filled with magenta, to draw the pictures on.
class MagentaCanvas {
public:
    // Members are initialised in the order they are declared, and each one uses the one before it.
    // They are destroyed in reverse, so the selection is undone before the bitmap and the DC go.
    MagentaCanvas(int width, int height)
        : screen_(nullptr),
          dc_(CreateCompatibleDC(screen_.get())),
          bitmap_(CreateCompatibleBitmap(screen_.get(), width, height)),
          selection_(dc_.get(), bitmap_.get()) {
        // The brush is released when the constructor ends, once the fill is done.
        const winplat::GdiObject<HBRUSH> magenta(CreateSolidBrush(kMagenta));
        const RECT all{0, 0, width, height};
        FillRect(dc_.get(), &all, magenta.get());
    }

    HDC get() const { return dc_.get(); }
    COLORREF at(int x, int y) const { return GetPixel(dc_.get(), x, y); }

private:
    winplat::BorrowedDc screen_;
    winplat::MemoryDc dc_;
    winplat::OwnedBitmap bitmap_;
    winplat::Selection selection_;
};

// A bitmap drawn through its mask as the tool bar draws it: the mask ANDed (black on white), then
// the face ORed; the background shows where the face's background is.
void DrawMasked(const MagentaCanvas& canvas, int face, int mask, int width, int height) {
    const winplat::OwnedBitmap faceBitmap(LoadBitmapA(ReaderModule(), MAKEINTRESOURCEA(face)));
    const winplat::OwnedBitmap maskBitmap(LoadBitmapA(ReaderModule(), MAKEINTRESOURCEA(mask)));
    const winplat::MemoryDc source(CreateCompatibleDC(canvas.get()));
    // When a monochrome source is blitted onto a colour DC, its 1 bits take the background colour
    // and its 0 bits the text colour. White and black therefore keep the mask as it is.
    SetBkColor(canvas.get(), RGB(255, 255, 255));
    SetTextColor(canvas.get(), RGB(0, 0, 0));
    {
        const winplat::Selection selected(source.get(), maskBitmap.get());
        // SRCAND turns the canvas black where the mask is black and leaves it as it was where the
        // mask is white.
        BitBlt(canvas.get(), 0, 0, width, height, source.get(), 0, 0, SRCAND);
    }
    const winplat::Selection selected(source.get(), faceBitmap.get());
    // SRCPAINT ORs the face in, so where the face is black the canvas keeps what the mask left
    // behind.
    BitBlt(canvas.get(), 0, 0, width, height, source.get(), 0, 0, SRCPAINT);
}

TEST(ReaderResourcesTest, EachFaceIsDrawnThroughItsMask) {
    winplat::test::Harness harness;
    for (const int n : kFaceNumbers) {
        SCOPED_TRACE(n);
        // Each button gets a new canvas, so no button's picture can cover another's.
        const MagentaCanvas canvas(20, 19);
        DrawMasked(canvas, 11000 + n, 12000 + n, 20, 19);
        int shown = 0;
        for (int y = 0; y < 19; ++y) {
            for (int x = 0; x < 20; ++x) shown += canvas.at(x, y) == kMagenta;
        }
        // Of the 380 pixels, fewer than 320 may stay magenta (at least 60 covered), and more than
        // 20 must stay magenta.
        EXPECT_LT(shown, 20 * 19 - 60) << "the picture covers a good part of the button";
        EXPECT_GT(shown, 20) << "the button's face shows around the picture";
    }
    const MagentaCanvas note(22, 21);
    DrawMasked(note, 32000, 32001, 22, 21);
    EXPECT_EQ(note.at(0, 0), kMagenta) << "the note mark's corner";
    EXPECT_NE(note.at(10, 10), kMagenta) << "the note mark's middle";
}

TEST(ReaderResourcesTest, TheIconIsA32By32PictureWithItsBackgroundTransparent) {
    winplat::test::Harness harness;
    const HICON icon = LoadIconA(ReaderModule(), MAKEINTRESOURCEA(1));
    ASSERT_NE(icon, nullptr);
    const MagentaCanvas canvas(40, 40);
    // With a width and height of 0 and DI_NORMAL, DrawIconEx draws the icon at its own 32 by 32
    // size. Column 32 of the 40-wide canvas therefore lies just past the picture.
    ASSERT_TRUE(DrawIconEx(canvas.get(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.at(0, 0), kMagenta) << "above the book's corner";
    EXPECT_NE(canvas.at(8, 12), kMagenta) << "a page";
    EXPECT_NE(canvas.at(31, 20), kMagenta) << "the cover's right edge, at the picture's";
    EXPECT_EQ(canvas.at(32, 20), kMagenta) << "past the picture";
}

// --- the pictures together, to look at

using winplat::test::Image;

// Colours here are 0x00RRGGBB, the layout Image uses, and not COLORREF.
constexpr uint32_t kButtonFace = 0xC0C0C0;
constexpr uint32_t kHighlight = 0xFFFFFF;
constexpr uint32_t kShadow = 0x808080;
// Each source pixel becomes a kZoom by kZoom block on the sheet.
constexpr int kZoom = 2;

// A loaded bitmap's pixels (0x00RRGGBB).
Image PixelsOf(int id) {
    const winplat::OwnedBitmap bitmap(LoadBitmapA(ReaderModule(), MAKEINTRESOURCEA(id)));
    BITMAP info{};
    // A missing bitmap gives an empty image, so the drawing loops below draw nothing for it.
    if (!bitmap || !GetObjectA(bitmap.get(), sizeof info, &info)) return {};
    const winplat::BorrowedDc screen(nullptr);
    const winplat::MemoryDc dc(CreateCompatibleDC(screen.get()));
    const winplat::Selection selected(dc.get(), bitmap.get());
    Image image{info.bmWidth, info.bmHeight, {}};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const COLORREF c = GetPixel(dc.get(), x, y);
            // COLORREF is 0x00BBGGRR, so the channels are repacked: RGB(255, 0, 0), which is
            // 0x0000FF, becomes 0xFF0000.
            image.pixels.push_back(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
        }
    }
    return image;
}

// For example, at kZoom 2 with left and top of 4, source pixel (3, 1) fills sheet columns 10 and
// 11 and rows 6 and 7.
void Put(Image& sheet, int left, int top, int x, int y, uint32_t colour) {
    for (int dy = 0; dy < kZoom; ++dy) {
        for (int dx = 0; dx < kZoom; ++dx) sheet.at(left + x * kZoom + dx, top + y * kZoom + dy) = colour;
    }
}

// A face through its mask: the sheet shows where the mask is white.
void PutMasked(Image& sheet, int left, int top, int face, int mask) {
    const Image picture = PixelsOf(face);
    const Image cover = PixelsOf(mask);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The face is copied only where the mask pixel is 0 (black), matching the SRCAND then
            // SRCPAINT draw above.
            if (cover.at(x, y) == 0) Put(sheet, left, top, x, y, picture.at(x, y));
        }
    }
}

// A disabled look embossed as the tool bar draws it: highlight one pixel down and right, then
// shadow in place, where the look is black.
void PutEmbossed(Image& sheet, int left, int top, int look) {
    const Image picture = PixelsOf(look);
    // The highlight pass runs first, so where the two overlap the shadow drawn in place covers it.
    for (const auto& [colour, shift] : {std::pair{kHighlight, 1}, std::pair{kShadow, 0}}) {
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.at(x, y) == 0) Put(sheet, left, top, x + shift, y + shift, colour);
            }
        }
    }
}

void PutPicture(Image& sheet, int left, int top, const Image& picture) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) Put(sheet, left, top, x, y, picture.at(x, y));
    }
}

// The tool bar's faces and disabled looks on the button face, then the exit splash, the note mark
// and the halftone, all doubled in size.
TEST(ReaderResourcesTest, ThePicturesSeenTogether) {
    winplat::test::Harness harness(
        {.width = 1024, .height = 768, .goldenFolder = SHELL_GOLDEN_DIR, .diffFolder = "", .startMs = 1000});
    // Each button gets a 24-pixel slot, doubled, around its 20 by 19 picture.
    constexpr int kCell = 24 * kZoom;
    const int count = static_cast<int>(std::size(kFaceNumbers));
    // The sheet has two rows of cells, then 112 pixels for the bottom row, which fits the
    // 52-pixel-high splash at double size (104).
    Image sheet{count * kCell, 2 * kCell + 56 * kZoom, {}};
    sheet.pixels.assign(static_cast<size_t>(sheet.width * sheet.height), kButtonFace);
    for (int i = 0; i < count; ++i) {
        const int n = kFaceNumbers[i];
        // Row 0 shows the faces and row 1 the disabled looks; the slot below button 0 stays empty.
        PutMasked(sheet, i * kCell + 4, 4, 11000 + n, 12000 + n);
        if (n != 0) PutEmbossed(sheet, i * kCell + 4, kCell + 4, 13000 + n);
    }
    PutPicture(sheet, 4, 2 * kCell, PixelsOf(17040));
    // The splash is 116 wide, so doubled it ends at x 236. The note mark starts at 260 and the
    // halftone at 320.
    PutMasked(sheet, 130 * kZoom, 2 * kCell, 32000, 32001);
    PutPicture(sheet, 160 * kZoom, 2 * kCell, PixelsOf(32767));
    // The sheet is compared with the "reader_pictures" image in the folder named by
    // SHELL_GOLDEN_DIR.
    harness.expectImage(sheet, "reader_pictures");
}

// --- the view-password dialog

struct PasswordRun {
    std::string typed;
    bool passwordStyle = false;
    std::string label;  // the static text above the edit (id -1)
    std::string ok;
    std::string cancel;
};

std::string TextOf(HWND dialog, int id) {
    char text[200] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The run is kept in DWLP_USER at WM_INITDIALOG and read back at each WM_COMMAND. OK copies edit
// 1001 into 'typed' and ends the dialog with 1; Cancel ends it with 2 and leaves 'typed' as it
// was.
INT_PTR CALLBACK PasswordProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        // Returning TRUE from WM_INITDIALOG leaves the focus for the dialog manager to set.
        return TRUE;
    }
    // Every other message returns FALSE and so gets the dialog's default handling.
    if (message != WM_COMMAND) return FALSE;
    auto* run = reinterpret_cast<PasswordRun*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (LOWORD(wParam) == IDOK) {
        run->typed = TextOf(dialog, 1001);
        EndDialog(dialog, 1);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 2);
        return TRUE;
    }
    return FALSE;
}

TEST(ReaderResourcesTest, ThePasswordDialogTakesATypedPasswordAndCanBeCancelled) {
    winplat::test::Harness harness;
    PasswordRun run;
    // The harness runs this script once the dialog opens: it reads the controls, types into 1001,
    // then presses OK.
    harness.expectDialog("GETVIEWPASSWORD")
        .call([&run](HWND dialog) {
            run.passwordStyle = (GetWindowLongA(GetDlgItem(dialog, 1001), GWL_STYLE) & ES_PASSWORD) != 0;
            // 0xFFFF is -1 taken as a 16-bit word, the id the label has in the template.
            run.label = TextOf(dialog, 0xFFFF);
            run.ok = TextOf(dialog, IDOK);
            run.cancel = TextOf(dialog, IDCANCEL);
        })
        .type(1001, "Tajn\xE9 heslo")
        .press(IDOK);
    EXPECT_EQ(DialogBoxParamA(ReaderModule(), "GETVIEWPASSWORD", nullptr, PasswordProcedure,
                              reinterpret_cast<LPARAM>(&run)),
              1);
    EXPECT_EQ(run.typed, "Tajn\xE9 heslo");
    EXPECT_TRUE(run.passwordStyle);
    EXPECT_EQ(run.label, "Zadejte heslo pro zobrazen\xED dokumentu:");
    EXPECT_EQ(run.ok, "OK");
    EXPECT_EQ(run.cancel, "Storno");

    // This marker must survive the cancel, which shows that Cancel never reads the edit.
    run.typed = "unchanged";
    harness.expectDialog("GETVIEWPASSWORD").type(1001, "x").press(IDCANCEL);
    // The same dialog is found by its name written in lowercase.
    EXPECT_EQ(DialogBoxParamA(ReaderModule(), "getviewpassword", nullptr, PasswordProcedure,
                              reinterpret_cast<LPARAM>(&run)),
              2)
        << "named without regard to case";
    EXPECT_EQ(run.typed, "unchanged");
}

}  // namespace
