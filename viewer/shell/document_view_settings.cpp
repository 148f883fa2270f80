#include "shell/document_view_settings.h"

#include <algorithm>

#include "shell/view_settings.h"
#include "store/mem_reader.h"
#include "store/vazazi_file.h"
#include "winplat/byte_reader.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: document view settings");

constexpr size_t kFontBytes = 7;
constexpr size_t kBlockSize = sizeof(ViewSettings);

// Reads whole fields, in their stored order, while they lie inside the stored length; the first
// field that does not fit and every one after it keep their defaults. The block's members are
// packed and cannot be bound to references, so each field is handed to a setter.
class FieldReader {
public:
    FieldReader(const uint8_t* data, size_t size) : in_(data, size) {}

    template <class Set>
    void u8(Set set) {
        if (fits(1)) set(in_.u8());
    }
    template <class Set>
    void u16(Set set) {
        if (fits(2)) set(in_.u16());
    }
    template <class Set>
    void i16(Set set) {
        if (fits(2)) set(in_.i16());
    }
    template <class Set>
    void u32(Set set) {
        if (fits(4)) set(in_.u32());
    }
    void font(ViewFont& target) {
        if (!fits(kFontBytes)) return;
        target.index = in_.i16();
        target.size = in_.i16();
        target.weight = in_.i16();
        target.flags = in_.u8();
    }
    void text(char* target, size_t size) {
        if (!fits(size)) return;
        in_.bytes(target, size);
        target[size - 1] = '\0';  // a text filling its field is cut there, not run on
    }

private:
    bool fits(size_t size) {
        open_ = open_ && in_.has(size);
        return open_;
    }

    winplat::ByteReader in_;
    bool open_ = true;
};

void ReadChrome(FieldReader& r, ViewSettings& s) {
    r.u8([&](uint8_t v) { s.windowFlags = v; });
    r.u16([&](uint16_t v) { s.width = v; });
    r.u16([&](uint16_t v) { s.height = v; });
    r.u8([&](uint8_t v) { s.frameBand = v; });
    r.i16([&](int16_t v) { s.captionPicture = v; });
    r.font(s.captionFont);
    for (size_t i = 0; i < ViewSettings::kCaptionColours; ++i) r.u32([&](uint32_t v) { s.captionColours[i] = v; });
    r.u8([&](uint8_t v) { s.menuFlags = v; });
    r.u8([&](uint8_t v) { s.menuBorder = v; });
    r.font(s.menuFont);
    for (size_t i = 0; i < ViewSettings::kMenuColours; ++i) r.u32([&](uint32_t v) { s.menuColours[i] = v; });
    r.u8([&](uint8_t v) { s.chapterFlags = v; });
    r.font(s.chapterFont);
    r.font(s.chapterPathFont);
    for (size_t i = 0; i < ViewSettings::kChapterColours; ++i) r.u32([&](uint32_t v) { s.chapterColours[i] = v; });
}

void ReadPanes(FieldReader& r, ViewSettings& s) {
    r.u8([&](uint8_t v) { s.toolbarFlags = v; });
    r.u8([&](uint8_t v) { s.toolbarSpacing = v; });
    r.u16([&](uint16_t v) { s.userToolbarPage = v; });
    r.u32([&](uint32_t v) { s.toolbarColour = v; });
    r.u8([&](uint8_t v) { s.splitterFlags = v; });
    r.u8([&](uint8_t v) { s.splitterMargin = v; });
    r.u8([&](uint8_t v) { s.splitterWidth = v; });
    r.u16([&](uint16_t v) { s.splitterPosition = v; });
    r.u32([&](uint32_t v) { s.splitterColour = v; });
    r.u32([&](uint32_t v) { s.dockFrameColour = v; });
    r.u8([&](uint8_t v) { s.dockFlags = v; });
    r.u8([&](uint8_t v) { s.dockGap = v; });
    r.i16([&](int16_t v) { s.treePicture = v; });
    for (ViewFont& font : s.dockFonts) r.font(font);
    for (size_t i = 0; i < ViewSettings::kDockColours; ++i) r.u32([&](uint32_t v) { s.dockColours[i] = v; });
}

void ReadDocumentPart(FieldReader& r, ViewSettings& s) {
    r.u8([&](uint8_t v) { s.displayRequirements = v; });
    r.text(s.title, ViewSettings::kTitleSize);
    r.u8([&](uint8_t v) { s.switches = v; });
    r.u32([&](uint32_t v) { s.highlightColour = v; });
    r.u16([&](uint16_t v) { s.userToolbarThickness = v; });
    r.u16([&](uint16_t v) { s.languageId = v; });
    r.u32([&](uint32_t v) { s.backgroundColour = v; });
    for (size_t i = 0; i < 3; ++i) r.u16([&](uint16_t v) { s.cursorIds[i] = v; });
}

}  // namespace

bool ParseViewSettingsBody(const uint8_t* body, size_t size, ViewSettings& out) {
    winplat::ByteReader head(body, size);
    head.u8();  // the block's own version: every version keeps the fields where they were
    const uint16_t length = head.u16();
    if (!head.ok()) return refuse(false, "the record ends before the block's length");
    if (length > head.remaining()) return refuse(false, "the block's length runs past the record");
    ViewSettings settings;
    FieldReader fields(body + head.position(), std::min<size_t>(length, kBlockSize));
    ReadChrome(fields, settings);
    ReadPanes(fields, settings);
    ReadDocumentPart(fields, settings);
    out = settings;
    return true;
}

bool ReadDocumentViewSettings(VazaziFile& document, ViewSettings& out) {
    MemReader reader;
    if (document.ReadRecordByType(kViewSettingsRecordType, 0, reader) != 1) return false;
    if (reader.version() < kFirstViewSettingsVersion) return refuse(false, "a version-1 record holds no view settings");
    return ParseViewSettingsBody(reader.data(), reader.size(), out);
}

}  // namespace lect32
