// Memory device contexts and the calls that take any GDI object: selection, deletion, GetObjectA,
// GetObjectType.
#include "gdi/objects.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>
#include <cstring>
#include <string>

#include "base/call_refusal.h"
#include "winplat/base.h"
#include "winplat/region.h"

namespace winplat::gdi {

// A function-local static, so the mutex is built on first use. The calls in this file take it
// before they look up a handle, and helpers such as selectedAnywhere and dcObjectType expect the
// caller to hold it already.
std::mutex& gdiMutex() {
    static std::mutex mutex;
    return mutex;
}

// Returns whatever handleTable().getAs gives for the handle as a Bitmap; callers here treat null
// as "not a live bitmap".
std::shared_ptr<BitmapObject> findBitmap(uint32_t handle) {
    return handleTable().getAs<BitmapObject>(handle, HandleType::Bitmap);
}

namespace {
// Set by setWindowDcRefresher without the GDI lock and read by findDc under it, so it is atomic to
// keep the store and the load from racing.
std::atomic<WindowDcRefresher> windowDcRefresher{nullptr};

// The live DCs, so that a deleted pen or brush is looked for in them alone and not through every
// handle of the process (a reader holds thousands of memory handles, and text painting deletes a
// brush a line). A DC joins when made and leaves when deleted, while its handle keeps it alive.
struct LiveDcs {
    std::mutex mutex;
    std::vector<const DeviceContextObject*> dcs;
};

LiveDcs& liveDcs() {
    // Allocated once and never freed, so joinLiveDcs and leaveLiveDcs still find the list even if
    // a DC is deleted while statics are being destroyed.
    static LiveDcs* live = new LiveDcs;  // never destroyed, as the handle table
    return *live;
}

// Stores a raw pointer; it stays valid because DeleteDC takes the DC off this list before the last
// reference to the object can go.
void joinLiveDcs(const DeviceContextObject* dc) {
    std::lock_guard lock(liveDcs().mutex);
    liveDcs().dcs.push_back(dc);
}

// Removes by swapping with the last entry, so the order of the list is not kept. A pointer that is
// not on the list is ignored, so a repeated call does nothing.
void leaveLiveDcs(const DeviceContextObject* dc) {
    std::lock_guard lock(liveDcs().mutex);
    auto& dcs = liveDcs().dcs;
    const auto at = std::find(dcs.begin(), dcs.end(), dc);
    if (at == dcs.end()) return;
    *at = dcs.back();
    dcs.pop_back();
}

}  // namespace

// Passing null turns refreshing off; findDc then returns window DCs as they stand.
void setWindowDcRefresher(WindowDcRefresher refresher) { windowDcRefresher = refresher; }

// Looks the DC up and, for a window DC, runs the refresher first so the caller sees an up-to-date
// system region and origin. Callers here hold the GDI lock, so the refresher runs under it.
std::shared_ptr<DeviceContextObject> findDc(uint32_t handle) {
    auto dc = handleTable().getAs<DeviceContextObject>(handle, HandleType::DeviceContext);
    // Only DCs with a window (window != 0) are refreshed, and only when a refresher is set.
    if (dc && dc->window) {
        if (const WindowDcRefresher refresh = windowDcRefresher.load()) refresh(*dc);
    }
    return dc;
}

std::shared_ptr<PaletteObject> findPalette(uint32_t handle) {
    return handleTable().getAs<PaletteObject>(handle, HandleType::Palette);
}

std::shared_ptr<PenObject> findPen(uint32_t handle) {
    return handleTable().getAs<PenObject>(handle, HandleType::Pen);
}

std::shared_ptr<BrushObject> findBrush(uint32_t handle) {
    return handleTable().getAs<BrushObject>(handle, HandleType::Brush);
}

std::shared_ptr<FontObject> findFont(uint32_t handle) {
    return handleTable().getAs<FontObject>(handle, HandleType::Font);
}

// Example: extra 10 over count 4 gives share 2 and remainder 2. With used 0, positions 0 and 1 get
// 3 and positions 2 and 3 get 2, which adds up to 10. With used 1, index 0 is position 1 (3) and
// index 1 is position 2 (2). A count of 0 or less gives 0.
int Justification::extraOf(int index) const {
    if (count <= 0) return 0;
    const int position = used + index;
    const int share = extra / count;
    const int remainder = extra % count;  // as 'extra', negative when the line is squeezed
    // Compares against the remainder's magnitude, and the step takes its sign. Example: extra -7
    // over count 3 gives share -2 and remainder -1, so position 0 gets -3 and the others -2, which
    // adds up to -7.
    if (position < (remainder < 0 ? -remainder : remainder)) return share + (remainder < 0 ? -1 : 1);
    return share;
}

// Gives the DC its fresh state (stock pen, brush, palette, font) and registers it both in the live
// list, for selectedAnywhere, and in the handle table.
uint32_t addDc(std::shared_ptr<DeviceContextObject> dc) {
    dc->state.pen = stockObject(BLACK_PEN);
    dc->state.brush = stockObject(WHITE_BRUSH);
    dc->state.palette = stockObject(DEFAULT_PALETTE);
    dc->state.font = stockObject(SYSTEM_FONT);
    // If any stock object is missing, nothing is registered and 0 is returned; CreateCompatibleDC
    // reports that as ERROR_NOT_ENOUGH_MEMORY.
    if (!dc->state.pen || !dc->state.brush || !dc->state.palette || !dc->state.font) return 0;
    // The pointer is taken before dc is moved into the table, so the live list and a failed add
    // can still name it.
    const DeviceContextObject* joining = dc.get();
    joinLiveDcs(joining);
    const uint32_t handle = handleTable().add(HandleType::DeviceContext, std::move(dc));
    // Undoes the join when the table refuses the DC, so the list only holds DCs that have a
    // handle.
    if (!handle) leaveLiveDcs(joining);
    return handle;
}

// RGBQUAD is blue, green, red, reserved: entry 0 is black and entry 1 is white.
std::vector<RGBQUAD> monochromeColors() {
    return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{0xFF, 0xFF, 0xFF, 0}};
}

// The static initializer runs the lambda once, thread-safely; each later call returns the same
// handle.
uint32_t stockBitmap() {
    static const uint32_t handle = [] {
        auto bitmap = std::make_shared<BitmapObject>();
        bitmap->surface = Surface::create(1, 1, 1, true, {}, monochromeColors());
        bitmap->stock = true;
        return handleTable().add(HandleType::Bitmap, std::move(bitmap));
    }();
    return handle;
}

namespace {

// Fills the BITMAP that GetObjectA returns: the planes are always 1, and bmBits is set only for
// DIB sections.
BITMAP describe(const BitmapObject& bitmap) {
    const Surface& surface = *bitmap.surface;
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = surface.width();
    // For a DDB the row width below is rounded to 2 bytes: for example 17 pixels at 1 bit per
    // pixel need 3 bytes and report 4; 10 pixels need 2 and report 2.
    info.bmHeight = surface.height();
    // DDB rows are WORD-aligned, as CreateBitmap takes them; DIB sections show their real stride.
    info.bmWidthBytes = static_cast<LONG>(
        bitmap.dibSection ? surface.stride() : *rowBytes(surface.width(), surface.bitsPerPixel(), 2));
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(surface.bitsPerPixel());
    info.bmBits = bitmap.dibSection ? const_cast<uint8_t*>(surface.bits()) : nullptr;
    return info;
}

// Builds on describe's BITMAP and adds the header of the section's own layout; the masks are set
// only for BI_BITFIELDS sections.
DIBSECTION describeSection(const BitmapObject& bitmap) {
    const Surface& surface = *bitmap.surface;
    DIBSECTION section{};
    section.dsBm = describe(bitmap);
    BITMAPINFOHEADER& header = section.dsBmih;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = surface.width();
    // A negative height marks a top-down surface, as in a DIB header.
    header.biHeight = surface.topDown() ? -surface.height() : surface.height();
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(surface.bitsPerPixel());
    header.biCompression = bitmap.compression();
    header.biSizeImage = static_cast<DWORD>(surface.sizeBytes());
    header.biClrUsed = static_cast<DWORD>(surface.colors().size());
    if (bitmap.bitfields) {
        section.dsBitfields[0] = surface.masks().red;
        section.dsBitfields[1] = surface.masks().green;
        section.dsBitfields[2] = surface.masks().blue;
    }
    return section;
}

// A null buffer asks for the size: sizeof(DIBSECTION) for DIB sections, sizeof(BITMAP) otherwise.
int getBitmapObject(uint32_t handle, int size, void* buffer) {
    std::lock_guard lock(gdiMutex());
    auto bitmap = findBitmap(handle);
    if (!bitmap) return 0;
    const int needed = static_cast<int>(bitmap->dibSection ? sizeof(DIBSECTION) : sizeof(BITMAP));
    if (!buffer) return needed;
    // A DIB section given a buffer that fits a BITMAP but not a DIBSECTION falls through and gets
    // only the BITMAP, returning sizeof(BITMAP).
    if (bitmap->dibSection && size >= static_cast<int>(sizeof(DIBSECTION))) {
        const DIBSECTION section = describeSection(*bitmap);
        std::memcpy(buffer, &section, sizeof section);
        return sizeof(DIBSECTION);
    }
    if (size >= static_cast<int>(sizeof(BITMAP))) {
        const BITMAP info = describe(*bitmap);
        std::memcpy(buffer, &info, sizeof info);
        return sizeof(BITMAP);
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
}

// For a palette, GetObjectA yields only its entry count, as one WORD.
int getPaletteObject(uint32_t handle, int size, void* buffer) {
    std::lock_guard lock(gdiMutex());
    auto palette = handleTable().getAs<PaletteObject>(handle, HandleType::Palette);
    if (!palette) return 0;
    if (!buffer) return sizeof(WORD);
    if (size < static_cast<int>(sizeof(WORD))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const auto count = static_cast<WORD>(palette->entries.size());
    std::memcpy(buffer, &count, sizeof count);
    return sizeof(WORD);
}

// Returns the bitmap that was selected before. The stock bitmap may sit in many DCs at once, so
// its selectedInto is never set.
HGDIOBJ selectBitmap(uint32_t dcHandle, uint32_t bitmapHandle) {
    std::lock_guard lock(gdiMutex());
    auto dc = findDc(dcHandle);
    auto bitmap = findBitmap(bitmapHandle);
    if (!dc || !bitmap) return nullptr;
    const uint32_t previous = dc->bitmap;
    // This check comes before the refusals below, so reselecting the current bitmap succeeds on
    // any kind of DC.
    if (previous == bitmapHandle) return makeHandle<HGDIOBJ>(previous);
    // Refused for non-memory DCs, for device surfaces, and for a non-stock bitmap that another DC
    // already holds.
    if (dc->kind != DcKind::Memory || bitmap->deviceSurface || (!bitmap->stock && bitmap->selectedInto)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Frees the outgoing bitmap so that another DC may select it or DeleteObject may remove it.
    if (auto old = findBitmap(previous); old && !old->stock) old->selectedInto = 0;
    if (!bitmap->stock) bitmap->selectedInto = dcHandle;
    dc->bitmap = bitmapHandle;
    return makeHandle<HGDIOBJ>(previous);
}

// removed is declared before the lock, so it is destroyed after the lock_guard unlocks and the
// bitmap's pixels are freed outside the GDI lock.
BOOL deleteBitmap(uint32_t handle) {
    std::shared_ptr<HandleObject> removed;  // released after the lock, with its bits
    std::lock_guard lock(gdiMutex());
    auto bitmap = findBitmap(handle);
    if (!bitmap) return FALSE;
    if (bitmap->stock) return TRUE;  // stock objects outlive every DeleteObject, as on Windows
    if (bitmap->selectedInto || bitmap->deviceSurface) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    removed = handleTable().remove(handle, HandleType::Bitmap);
    return removed ? TRUE : FALSE;
}

// A buffer smaller than a whole LOGFONTA fails; no partial copy is made.
int getFontObject(uint32_t handle, int size, void* buffer) {
    std::lock_guard lock(gdiMutex());
    auto font = findFont(handle);
    if (!font) return 0;
    if (!buffer) return sizeof(LOGFONTA);
    if (size < static_cast<int>(sizeof(LOGFONTA))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, &font->logFont, sizeof(LOGFONTA));
    return sizeof(LOGFONTA);
}

// Whether any DC has the pen, brush, palette or font selected, now or in a level SaveDC kept (a later
// RestoreDC must find it alive). Caller holds the GDI lock.
bool selectedAnywhere(uint32_t handle) {
    auto holds = [handle](const DcState& state) {
        return state.pen == handle || state.brush == handle || state.palette == handle ||
               state.font == handle;
    };
    // The live-list mutex is only taken here after the GDI mutex, and joinLiveDcs takes it alone,
    // so the two are never taken in the opposite order.
    std::lock_guard lock(liveDcs().mutex);
    for (const DeviceContextObject* dc : liveDcs().dcs) {
        if (holds(dc->state)) return true;
        // Saved levels count too: a RestoreDC would put the handle back into the state.
        for (const DcState& level : dc->saved) {
            if (holds(level)) return true;
        }
    }
    return false;
}

// Shared by palettes, pens, brushes and fonts; Object must have a stock flag.
template <class Object>
BOOL deleteDrawingObject(uint32_t handle, HandleType type) {
    std::shared_ptr<HandleObject> removed;  // released after the lock
    std::lock_guard lock(gdiMutex());
    auto object = handleTable().getAs<Object>(handle, type);
    if (!object) return FALSE;
    // Stock objects report success and stay in the table.
    if (object->stock) return TRUE;
    if (selectedAnywhere(handle)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    removed = handleTable().remove(handle, type);
    return removed ? TRUE : FALSE;
}

// A region is never selected anywhere (a DC keeps a copy of a clipping region), so it can always go.
BOOL deleteRegion(uint32_t handle) {
    std::shared_ptr<HandleObject> removed;  // released after the lock
    std::lock_guard lock(gdiMutex());
    removed = handleTable().remove(handle, HandleType::Region);
    if (!removed) {
        constexpr CallRefuser refuse("winplat: DeleteObject", ERROR_INVALID_HANDLE);
        return refuse(BOOL{FALSE}, "not a live region handle");
    }
    return TRUE;
}

// The caller holds the GDI lock; both display and printer DCs answer OBJ_DC.
DWORD dcObjectType(uint32_t handle) {
    auto dc = findDc(handle);
    if (!dc) return 0;
    switch (dc->kind) {
        case DcKind::Memory:
            return OBJ_MEMDC;
        case DcKind::Metafile:
            return OBJ_METADC;
        default:
            return OBJ_DC;
    }
}

// Selects a pen, brush or font (the field of the state the kind goes to); the previous one, or null.
template <class Object>
HGDIOBJ selectDrawingObject(uint32_t dcHandle, uint32_t handle, HandleType type, uint32_t DcState::*field) {
    // The DC's kind is not checked, so any DC accepts a pen, brush or font. The member pointer
    // chooses which state field changes.
    std::lock_guard lock(gdiMutex());
    auto dc = findDc(dcHandle);
    if (!dc || !handleTable().getAs<Object>(handle, type)) return nullptr;
    const uint32_t previous = dc->state.*field;
    dc->state.*field = handle;
    return makeHandle<HGDIOBJ>(previous);
}

}  // namespace
}  // namespace winplat::gdi

using namespace winplat;
using namespace winplat::gdi;

// Without a reference DC, the new DC keeps DeviceInfo's defaults. With a printer DC, for example,
// GetDeviceCaps on the new DC answers with the printer's values.
HDC CreateCompatibleDC(HDC dc) {
    auto object = std::make_shared<DeviceContextObject>();
    {
        std::lock_guard lock(gdiMutex());
        if (dc) {
            auto reference = findDc(handleValue(dc));
            if (!reference) return nullptr;
            // A memory DC answers GetDeviceCaps for the device it was made for (so drawing code
            // can tell a printer's memory DC from the screen's); a metafile has no device of
            // its own, and the screen stands in for it.
            if (reference->kind != DcKind::Metafile) object->device = reference->device;
        }
    }
    // Each new memory DC starts holding the shared stock bitmap, so selecting it never sets
    // selectedInto.
    const uint32_t stock = stockBitmap();
    if (!stock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    object->bitmap = stock;
    const uint32_t handle = addDc(std::move(object));
    if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return makeHandle<HDC>(handle);
}

// surface and attachment are declared before the lock, so they are destroyed after it is released,
// taking their bits and the attachment's own cleanup outside the GDI lock.
BOOL DeleteDC(HDC dc) {
    std::shared_ptr<HandleObject> surface;  // an owned surface goes after the lock, with its bits
    std::shared_ptr<DcAttachment> attachment;
    std::lock_guard lock(gdiMutex());
    auto removed = handleTable().remove(handleValue(dc), HandleType::DeviceContext);
    if (!removed) return FALSE;
    // The remove asked for the DeviceContext type, so the object is a DeviceContextObject.
    auto& context = static_cast<DeviceContextObject&>(*removed);
    // Leaving the live list under the GDI lock means selectedAnywhere never sees a DC that is
    // being torn down.
    leaveLiveDcs(&context);
    attachment = std::move(context.attachment);
    if (context.ownsSurface) {
        surface = handleTable().remove(context.bitmap, HandleType::Bitmap);
    } else if (auto bitmap = findBitmap(context.bitmap); bitmap && bitmap->selectedInto == handleValue(dc)) {
        bitmap->selectedInto = 0;
    }
    return TRUE;
}

// Dispatches on the type that handleTypeOf reads from the handle value; each branch then checks
// that the object is live.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    const uint32_t handle = handleValue(object);
    switch (handleTypeOf(handle)) {
        case HandleType::Bitmap:
            return selectBitmap(handleValue(dc), handle);
        case HandleType::Pen:
            return selectDrawingObject<PenObject>(handleValue(dc), handle, HandleType::Pen, &DcState::pen);
        case HandleType::Brush:
            return selectDrawingObject<BrushObject>(handleValue(dc), handle, HandleType::Brush,
                                                    &DcState::brush);
        case HandleType::Font:
            return selectDrawingObject<FontObject>(handleValue(dc), handle, HandleType::Font, &DcState::font);
        case HandleType::Palette: {
            constexpr CallRefuser refuse("winplat: SelectObject");
            return refuse.unsupported(nullptr, "a palette, which SelectPalette selects");
        }
        case HandleType::Region: {
            constexpr CallRefuser refuse("winplat: SelectObject");
            return refuse.unsupported(nullptr, "a region, which SelectClipRgn selects");
        }
        default:
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
    }
}

// DC handles reach the default branch; DeleteDC removes those.
BOOL DeleteObject(HGDIOBJ object) {
    const uint32_t handle = handleValue(object);
    switch (handleTypeOf(handle)) {
        case HandleType::Bitmap:
            return deleteBitmap(handle);
        case HandleType::Palette:
            return deleteDrawingObject<PaletteObject>(handle, HandleType::Palette);
        case HandleType::Pen:
            return deleteDrawingObject<PenObject>(handle, HandleType::Pen);
        case HandleType::Brush:
            return deleteDrawingObject<BrushObject>(handle, HandleType::Brush);
        case HandleType::Font:
            return deleteDrawingObject<FontObject>(handle, HandleType::Font);
        case HandleType::Region:
            return deleteRegion(handle);
        default:
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
    }
}

// Only bitmaps, palettes and fonts are described; pens, brushes and any other type fail with
// ERROR_INVALID_HANDLE.
int GetObjectA(HANDLE object, int size, LPVOID buffer) {
    const uint32_t handle = handleValue(object);
    switch (handleTypeOf(handle)) {
        case HandleType::Bitmap:
            return getBitmapObject(handle, size, buffer);
        case HandleType::Palette:
            return getPaletteObject(handle, size, buffer);
        case HandleType::Font:
            return getFontObject(handle, size, buffer);
        default:
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
    }
}

// The lock is held across the lookup. Known types answer only for a live handle and return 0
// without setting an error otherwise; an unknown type sets ERROR_INVALID_HANDLE.
DWORD GetObjectType(HGDIOBJ object) {
    const uint32_t handle = handleValue(object);
    const HandleType type = handleTypeOf(handle);
    std::lock_guard lock(gdiMutex());
    if (type == HandleType::DeviceContext) return dcObjectType(handle);
    static constexpr std::pair<HandleType, DWORD> kinds[] = {
        {HandleType::Pen, OBJ_PEN},         {HandleType::Brush, OBJ_BRUSH}, {HandleType::Palette, OBJ_PAL},
        {HandleType::Font, OBJ_FONT},       {HandleType::Bitmap, OBJ_BITMAP},
        {HandleType::Region, OBJ_REGION},
    };
    for (const auto& [kind, answer] : kinds) {
        if (kind == type) return handleTable().get(handle, type) ? answer : 0;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}
