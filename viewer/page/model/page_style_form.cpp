/*
 * Reads and writes the stored form of a page style, and merges a page's style with the document
 * defaults. ReadPageStyle sends versions 0 and 1 to the old fixed layout and every other version
 * to the flag form. In the flag form, each group is stored only when its Flags bit is set; version
 * 3 adds the group-0x80 byte, version 4 adds groups 0x100 to 0x2000, and version 5 adds two
 * group-0x800 fields. The reader fills a fresh default PageStyle and copies it to the caller only
 * when the reader reports no error. WritePageStyle emits the version-5 flag form in the order the
 * flag reader expects.
 */
#include "page/model/page_style_form.h"

#include "store/containers/mem_writer.h"

namespace lect32 {

namespace {

// The contents-list bytes are stored as contentsList, param1, param3, param4, param2.
constexpr int kContentsStoredOrder[5] = {0, 1, 3, 4, 2};

constexpr uint8_t kAbsentInOldForm = 255;  // an old record's marker for "this part is not stored"

ShortRect ReadMargins(winplat::ByteReader& in) {
    ShortRect margins;  // stored left, right, top, bottom: see PageStyle's margin accessors
    margins.left = in.i16();
    margins.top = in.i16();
    margins.right = in.i16();
    margins.bottom = in.i16();
    return margins;
}

// Thirteen bytes: the width-mode byte, width, the layout word, then the four margins.
void ReadSize(winplat::ByteReader& in, PageStyle& style) {
    style.widthMode = in.u8();
    style.width = in.i16();
    style.layoutWord = in.i16();
    style.margins = ReadMargins(in);
}

// The four parameters that follow the contents-list byte.
void ReadContentsParams(winplat::ByteReader& in, PageStyle& style) {
    // Member 0 is skipped because the caller reads the contents-list byte first. Stored bytes
    // b0..b4 end up as group10 = {b0, b1, b4, b2, b3}.
    for (int member : kContentsStoredOrder) {
        if (member != 0) style.group10[member] = in.u8();
    }
}

void ReadOldForm(winplat::ByteReader& in, uint8_t version, PageStyle& style) {
    // Flags is built only from what this record actually stores, so the merge takes everything
    // else from the defaults.
    style.flags = 0;
    style.oldFormPresence = in.u8();
    if (style.oldFormPresence != 0) {
        ReadSize(in, style);
        style.backgroundColour = in.u8();
        style.flags |= PageStyle::kWidthGroup;
        // A stored colour of 255 leaves the colour group clear, so the merge takes the document's
        // colour.
        if (style.backgroundColour != PageStyle::kUnsetColour) style.flags |= PageStyle::kColourGroup;
    } else {
        // With no size part stored, neither the width group nor the colour group is set, and the
        // colour is marked unset.
        style.backgroundColour = PageStyle::kUnsetColour;
    }
    const uint8_t contentsList = in.u8();
    // A 255 here means neither the contents-list byte's group nor its four parameter bytes are
    // stored.
    if (contentsList != kAbsentInOldForm) {
        style.group10[0] = contentsList;
        ReadContentsParams(in, style);
        style.flags |= PageStyle::kGroup10;
    }
    const uint8_t bannerOn = in.u8();
    if (bannerOn != kAbsentInOldForm) {
        style.group20[0] = bannerOn;
        style.group20[1] = in.u8();
        // Only version 1 stores the sound word and byte after the two banner bytes; version 0
        // keeps the defaults -1 and 1.
        if (version == 1) {
            style.group40Word = in.i16();
            style.group40Byte = in.u8();
        }
        // A version-1 page names its own sound (or none), so the sound group is always its own;
        // a version-0 page has no sound, which must not let the document's default play.
        style.flags |= PageStyle::kGroup40 | PageStyle::kGroup20;
    }
    // Since no picture fields are read, a merge takes backgroundPicture -1 and mode 1 from the
    // page instead of the document's picture.
    style.flags |= PageStyle::kPictureGroup;  // the background fields keep their defaults
    style.trailingId = -1;
}

// The read order must match WriteGroups4And5 byte for byte.
void ReadGroups4And5(winplat::ByteReader& in, uint8_t version, PageStyle& style) {
    const uint16_t flags = style.flags;
    if (flags & PageStyle::kGroup100) style.group100Byte = in.u8();
    if (flags & PageStyle::kGroup200) {
        style.group200Byte = in.u8();
        style.group200Words[0] = in.i16();
        style.group200Words[1] = in.i16();
    }
    if (flags & PageStyle::kGroup400) {
        style.group400Byte = in.u8();
        style.group400Words[0] = in.i16();
        style.group400Words[1] = in.i16();
    }
    if (flags & PageStyle::kGroup800) {
        style.group800Bytes[0] = in.u8();
        // A version-4 record stores only the first group-0x800 byte, so the second byte and the
        // word get the record's defaults 1 and 0.
        style.group800Bytes[1] = version >= 5 ? in.u8() : 1;
        style.group800Word = version >= 5 ? in.i16() : 0;
    }
    if (flags & PageStyle::kLinkGroup) {
        // Three id/value pairs, 9 bytes in all.
        for (PageStyleLink& link : style.links) {
            link.id = in.i16();
            link.value = in.u8();
        }
    }
    if (flags & PageStyle::kGroup2000) {
        style.group2000Word1 = in.i16();
        style.group2000Byte = in.u8();
        style.group2000Word2 = in.i16();
    }
}

void ReadFlagForm(winplat::ByteReader& in, uint8_t version, PageStyle& style) {
    style.flags = in.u16();
    const uint16_t flags = style.flags;
    if (flags & PageStyle::kWidthGroup) ReadSize(in, style);
    // An absent colour becomes 255, not the default 15.
    style.backgroundColour = (flags & PageStyle::kColourGroup) ? in.u8() : PageStyle::kUnsetColour;
    if (flags & PageStyle::kPictureGroup) {
        style.backgroundPicture = in.i16();
        style.backgroundPictureMode = in.u8();
    }
    if (flags & PageStyle::kGroup10) {
        style.group10[0] = in.u8();
        ReadContentsParams(in, style);
    }
    if (flags & PageStyle::kGroup20) {
        style.group20[0] = in.u8();
        style.group20[1] = in.u8();
    }
    if (flags & PageStyle::kGroup40) {
        style.group40Word = in.i16();
        style.group40Byte = in.u8();
    }
    // Before version 3 the 0x80 bit reads no byte, even when set.
    if (version >= 3 && (flags & PageStyle::kGroup80)) style.group80Byte = in.u8();
    if (version >= 4) ReadGroups4And5(in, version, style);
    // Set with its flag in every version, so a style written again reads back the same.
    style.group2000Present = (flags & PageStyle::kGroup2000) ? 1 : 0;
    // The trailing id is the record's last field, 2 bytes, present while bit 0x0001 is clear.
    style.trailingId = (flags & PageStyle::kTrailingIdAbsent) ? int16_t{-1} : in.i16();
}

// Always writes the second group-0x800 byte and word, as version 5 expects.
void WriteGroups4And5(MemWriter& out, const PageStyle& style) {
    const uint16_t flags = style.flags;
    if (flags & PageStyle::kGroup100) out.WriteByte(style.group100Byte);
    if (flags & PageStyle::kGroup200) {
        out.WriteByte(style.group200Byte);
        out.WriteShort(style.group200Words[0]);
        out.WriteShort(style.group200Words[1]);
    }
    if (flags & PageStyle::kGroup400) {
        out.WriteByte(style.group400Byte);
        out.WriteShort(style.group400Words[0]);
        out.WriteShort(style.group400Words[1]);
    }
    if (flags & PageStyle::kGroup800) {
        out.WriteByte(style.group800Bytes[0]);
        out.WriteByte(style.group800Bytes[1]);
        out.WriteShort(style.group800Word);
    }
    if (flags & PageStyle::kLinkGroup) {
        for (const PageStyleLink& link : style.links) {
            out.WriteShort(link.id);
            out.WriteByte(link.value);
        }
    }
    if (flags & PageStyle::kGroup2000) {
        out.WriteShort(style.group2000Word1);
        out.WriteByte(style.group2000Byte);
        out.WriteShort(style.group2000Word2);
    }
}

}  // namespace

PageStyleRead ReadPageStyle(winplat::ByteReader& in, PageStyle& style) {
    PageStyle read;
    const uint8_t version = in.u8();
    // Any version byte above 1, including ones above kPageStyleVersion, is read as the flag form.
    if (version <= 1) {
        ReadOldForm(in, version, read);
    } else {
        ReadFlagForm(in, version, read);
    }
    // The reader's state is checked once, after every field has been read.
    if (!in.ok()) return PageStyleRead::Truncated;
    style = read;
    return PageStyleRead::Ok;
}

bool WritePageStyle(MemWriter& out, const PageStyle& style) {
    const uint16_t flags = style.flags;
    out.WriteByte(kPageStyleVersion);
    // An old-form style written back has a flags word without bit 0x0001, so its -1 trailing id is
    // written.
    out.WriteWord(flags);
    if (flags & PageStyle::kWidthGroup) {
        out.WriteByte(style.widthMode);
        out.WriteShort(style.width);
        out.WriteShort(style.layoutWord);
        // Written in ReadMargins' order: the stored left, right, top, bottom.
        out.WriteShort(style.margins.left);
        out.WriteShort(style.margins.top);
        out.WriteShort(style.margins.right);
        out.WriteShort(style.margins.bottom);
    }
    if (flags & PageStyle::kColourGroup) out.WriteByte(style.backgroundColour);
    if (flags & PageStyle::kPictureGroup) {
        out.WriteShort(style.backgroundPicture);
        out.WriteByte(style.backgroundPictureMode);
    }
    if (flags & PageStyle::kGroup10) {
        // The five contents bytes go out in their stored order, the inverse of ReadContentsParams.
        for (int member : kContentsStoredOrder) out.WriteByte(style.group10[member]);
    }
    if (flags & PageStyle::kGroup20) {
        out.WriteByte(style.group20[0]);
        out.WriteByte(style.group20[1]);
    }
    if (flags & PageStyle::kGroup40) {
        out.WriteShort(style.group40Word);
        out.WriteByte(style.group40Byte);
    }
    if (flags & PageStyle::kGroup80) out.WriteByte(style.group80Byte);
    WriteGroups4And5(out, style);
    if (!(flags & PageStyle::kTrailingIdAbsent)) out.WriteShort(style.trailingId);
    return !out.error();
}

void MergePageStyle(PageStyle& target, const PageStyle& page, const PageStyle& defaults) {
    // Only the group values come from the merge. For example, a target whose flags are 0x0003
    // keeps 0x0003 even when page.flags differs.
    PageStyle merged = MergeWithDefaults(page, defaults);
    merged.flags = target.flags;
    merged.trailingId = target.trailingId;
    merged.oldFormPresence = target.oldFormPresence;
    target = merged;
}

}  // namespace lect32
