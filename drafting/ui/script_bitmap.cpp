// "bmp": the script bitmap, one picture a script keeps beside the drawing.
//
//     bmp load "file"...          frees the bitmap and loads the file (status word 0, or -1 and
//                                 no bitmap when it does not load)
//     bmp save "file"...          writes the bitmap to the file (status word -1 when it fails or
//                                 there is no bitmap)
//     bmp create WIDTH HEIGHT     a new white bitmap of that size (1..8192 pixels each way)
//     bmp size W H                the bitmap's size, -1 -1 without one
//     bmp copy X1 Y1 X2 Y2 X Y    the rectangle of the drawing's screen (corners in any order)
//                                 into the bitmap at (X, Y); with more words the copy goes
//                                 through a bitmap of the rectangle's size first
//     bmp redraw X Y              the bitmap on the drawing's screen, its top left at (X, Y)
//     bmp redraw zall             ... stretched over the whole drawing
//
//
// "gmenu": a menu of pictures. The picture is divided into a grid of cells and the user clicks one.
//
//     gmenu COLUMNS ROWS COLOUR A bmp        the script bitmap
//     gmenu COLUMNS ROWS COLOUR A "file"...  a picture file
//
// COLUMNS and ROWS 1..256; the grid lines are drawn in XOR with colour table entry COLOUR (0..255)
// so that they show on any picture. A is both ways: its value on entry preselects a cell (the
// mouse is put on it), and it receives the cell clicked. Cells are numbered by rows from 1 at the
// top left: (row - 1) x COLUMNS + column. Esc gives -1. The status word becomes 0.
//
// A file name without a folder is the program folder's; without an extension it is a ".BMP".
// What "redraw" paints stays until the drawing is next drawn again.
#include <memory>

#include "drawing/file_names.h"
#include "drawing/geometry.h"
#include "files/drawing_file_writer.h"
#include "script/system_variables.h"
#include "ui/form_commands.h"
#include "ui/form_command_words.h"
#include "ui/main_form.h"
#include "ui/picker_form.h"

namespace linework {
namespace {

using Result = ScriptEngine::CommandResult;

constexpr int kLargestSide = 8192;
constexpr int kWordsForIntermediateCopy = 10;
constexpr int kMostGridCells = 256;  // columns, and rows, of a picture menu
constexpr int kColourEntries = 256;

struct ScriptBitmap {
    std::unique_ptr<winforms::Bitmap> picture;
};

std::string BitmapPath(MainForm& form, const std::string& name) {
    const std::string file = GetFileNamePart(false, name).empty() ? name + ".BMP" : name;
    return CompleteFileName("", file, form.ProgramFolder());
}

Result Load(MainForm& form, FormWords& w, ScriptBitmap& bitmap) {
    ScriptRuntime& runtime = form.Engine().runtime;
    runtime.SetStatusWord(0);
    bitmap.picture.reset();
    const std::string name = w.Text(2);
    if (w.Engine().Failed()) return Result::StopRun;
    auto loaded = std::make_unique<winforms::Bitmap>();
    if (name.empty() || !loaded->LoadFromFile(BitmapPath(form, name))) {
        runtime.SetErrorStatus();
        return Result::Next;
    }
    bitmap.picture = std::move(loaded);
    return Result::Next;
}

Result Save(MainForm& form, FormWords& w, const ScriptBitmap& bitmap) {
    ScriptRuntime& runtime = form.Engine().runtime;
    const std::string name = w.Text(2);
    if (w.Engine().Failed()) return Result::StopRun;
    if (!bitmap.picture || name.empty()) {
        runtime.SetErrorStatus();
        return Result::Next;
    }
    const std::vector<uint8_t> bytes = bitmap.picture->SaveToBytes();
    const bool saved = !bytes.empty() && ReplaceFileContents(BitmapPath(form, name), bytes) == 0;
    runtime.SetStatusWord(saved ? 0 : -1);
    return Result::Next;
}

Result Create(FormWords& w, ScriptBitmap& bitmap) {
    const auto width = w.Value(2);
    const auto height = w.Value(3);
    if (!width || !height || !(*width >= 1 && *width <= kLargestSide) || !(*height >= 1 && *height <= kLargestSide))
        return w.Stop("bmp create: a size of 1..8192 pixels each way expected");
    bitmap.picture.reset();
    auto made = std::make_unique<winforms::Bitmap>(static_cast<int>(*width), static_cast<int>(*height));
    winforms::Canvas& canvas = made->GetCanvas();
    canvas.GetBrush().SetColor(RGB(255, 255, 255));
    canvas.FillRect(RECT{0, 0, made->Width(), made->Height()});
    bitmap.picture = std::move(made);
    return Result::Next;
}

Result Copy(MainForm& form, FormWords& w, ScriptBitmap& bitmap) {
    if (!bitmap.picture) return w.Stop("bmp copy: no script bitmap");
    for (int k = 2; k <= 7; ++k) {
        if (!w.Value(k)) return w.Stop("bmp copy: x1 y1 x2 y2 x y expected");
    }
    IntRect source{static_cast<int32_t>(*w.Value(2)), static_cast<int32_t>(*w.Value(3)),
                   static_cast<int32_t>(*w.Value(4)), static_cast<int32_t>(*w.Value(5))};
    NormalizeIntRect(source);
    const RECT from{source.left, source.top, source.right, source.bottom};
    const int x = static_cast<int>(*w.Value(6));
    const int y = static_cast<int>(*w.Value(7));
    const RECT to{x, y, x + (from.right - from.left), y + (from.bottom - from.top)};
    winforms::Canvas& screen = form.PaintBox1().GetCanvas();
    if (w.Last() + 1 >= kWordsForIntermediateCopy && from.right > from.left && from.bottom > from.top) {
        winforms::Bitmap between(from.right - from.left, from.bottom - from.top);
        between.GetCanvas().CopyRect(RECT{0, 0, between.Width(), between.Height()}, screen, from);
        bitmap.picture->GetCanvas().CopyRect(to, between.GetCanvas(), RECT{0, 0, between.Width(), between.Height()});
        return Result::Next;
    }
    bitmap.picture->GetCanvas().CopyRect(to, screen, from);
    return Result::Next;
}

Result Redraw(MainForm& form, FormWords& w, const ScriptBitmap& bitmap) {
    if (!bitmap.picture) return Result::Next;
    winforms::PaintBox& box = form.PaintBox1();
    if (w.Verb(2) == "zall") {
        box.GetCanvas().StretchDraw(RECT{0, 0, box.Width(), box.Height()}, *bitmap.picture);
        return Result::Next;
    }
    const auto x = w.Value(2);
    const auto y = w.Value(3);
    if (!x || !y) return w.Stop("bmp redraw: x y or zall expected");
    box.GetCanvas().Draw(static_cast<int>(*x), static_cast<int>(*y), *bitmap.picture);
    return Result::Next;
}

Result Bmp(MainForm& form, FormWords& w, ScriptBitmap& bitmap) {
    const std::string_view verb = w.Verb(1);
    if (verb == "load") return Load(form, w, bitmap);
    if (verb == "save") return Save(form, w, bitmap);
    if (verb == "create") return Create(w, bitmap);
    if (verb == "size") {
        const double width = bitmap.picture ? bitmap.picture->Width() : -1;
        const double height = bitmap.picture ? bitmap.picture->Height() : -1;
        w.StoreNumbers(2, {width, height});
        return w.Done();
    }
    if (verb == "copy") return Copy(form, w, bitmap);
    if (verb == "redraw") return Redraw(form, w, bitmap);
    return w.Stop("bmp: load, save, create, size, copy or redraw expected");
}

// --- gmenu

bool InRange(const std::optional<double>& value, int low, int high) {
    return value && *value >= low && *value <= high;
}

// The preselected cell for a value that numbers one; none otherwise.
std::optional<POINT> CellOfNumber(const std::optional<double>& value, int columns, int rows) {
    if (!InRange(value, 1, columns * rows)) return std::nullopt;
    const int number = static_cast<int>(*value) - 1;
    return POINT{number % columns + 1, number / columns + 1};
}

Result PictureMenu(MainForm& form, FormWords& w, const ScriptBitmap& bitmap) {
    const auto columns = w.Value(1);
    const auto rows = w.Value(2);
    const auto colour = w.Value(3);
    if (!InRange(columns, 1, kMostGridCells) || !InRange(rows, 1, kMostGridCells))
        return w.Stop("gmenu: 1..256 columns and 1..256 rows expected");
    if (!InRange(colour, 0, kColourEntries - 1)) return w.Stop("gmenu: a colour entry 0..255 expected");
    if (!w.Has(5)) return w.Stop("gmenu: bmp or a picture file expected after the target");
    PickerForm* picker = form.Picker();
    if (!picker) return w.Stop("gmenu: the picker form is not made");
    const ScriptWord& source = w.Engine().Words()[5];
    winforms::Bitmap loaded;
    const winforms::Bitmap* picture = &loaded;
    if (source.text == "bmp" && !source.quoted && w.Last() == 5) {
        if (!bitmap.picture) return w.Stop("gmenu: there is no script bitmap");
        picture = bitmap.picture.get();
    } else {
        const std::string name = w.Text(5);
        if (w.Engine().Failed()) return Result::StopRun;
        if (name.empty() || !loaded.LoadFromFile(BitmapPath(form, name)))
            return w.Stop("gmenu: the picture " + name + " does not load");
    }
    const int c = static_cast<int>(*columns);
    const int r = static_cast<int>(*rows);
    const COLORREF grid =
        static_cast<COLORREF>(form.Engine().image.Integer(sysvar::kBackground + static_cast<int>(*colour))) & 0xFFFFFF;
    const std::optional<POINT> cell = picker->ShowBitmapPicker(*picture, c, r, grid, CellOfNumber(w.Value(4), c, r));
    const double answer = cell ? (cell->y - 1) * c + cell->x : -1;
    w.StoreNumbers(4, {answer});
    return w.Done();
}

}  // namespace

void AddScriptBitmapCommands(MainForm& form) {
    auto bitmap = std::make_shared<ScriptBitmap>();
    form.Engine().AddCommand("bmp", [&form, bitmap](ScriptEngine& engine) {
        FormWords words(engine);
        return Bmp(form, words, *bitmap);
    });
    form.Engine().AddCommand("gmenu", [&form, bitmap](ScriptEngine& engine) {
        FormWords words(engine);
        return PictureMenu(form, words, *bitmap);
    });
}

}  // namespace linework
