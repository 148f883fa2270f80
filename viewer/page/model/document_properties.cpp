/*
 * Reads and writes the document-properties record. Read fetches the record from the container, and
 * the record's own version picks the layout: ReadCurrent for versions above 6, ReadOld for the
 * rest. Each reader pulls fields in that layout's order and gives defaults to fields the version
 * lacks. Every write path emits the version-10 layout. WriteFields produces everything before the
 * id list, WriteBody adds the list and the flag byte, and Write stores that as record kRecordType.
 * The password is plain in memory and goes through ScramblePassword in both directions.
 */
#include "page/model/document_properties.h"

#include <algorithm>
#include <cstring>

#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "store/records/vazazi_file.h"

namespace lect32 {

namespace {

// The only bit of the trailing flag byte that is read or written; it becomes HomeIsContents.
constexpr uint8_t kHomeIsContentsBit = 0x01;

// The word is reinterpreted as signed, so a stored 0xFFFF gives -1, the value the defaults use for
// "no page" and "no sound".
int16_t ReadShort(MemReader& reader) {
    uint16_t value = 0;
    reader.ReadWord(value);
    return static_cast<int16_t>(value);
}

uint8_t ReadU8(MemReader& reader) {
    uint8_t value = 0;
    reader.ReadByte(value);
    return value;
}

// Margins as four i16 values, left first.
ShortRect ReadMargins(MemReader& reader) {
    ShortRect rect;
    rect.left = ReadShort(reader);
    rect.top = ReadShort(reader);
    rect.right = ReadShort(reader);
    rect.bottom = ReadShort(reader);
    return rect;
}

void WriteMargins(MemWriter& writer, const ShortRect& rect) {
    writer.WriteShort(rect.left);
    writer.WriteShort(rect.top);
    writer.WriteShort(rect.right);
    writer.WriteShort(rect.bottom);
}

// The group-0x10 bytes are stored in the order 1, 2, 4, 5, 3; the group-0x20 bytes follow.
constexpr int kGroup10StoredOrder[5] = {0, 1, 3, 4, 2};

// Stored bytes s0..s4 land in group10[0], [1], [3], [4], [2] in that order, then two bytes go to
// group20, seven bytes in all.
void ReadGroups10And20(MemReader& reader, PageStyle& style) {
    for (int member : kGroup10StoredOrder) style.group10[member] = ReadU8(reader);
    style.group20[0] = ReadU8(reader);
    style.group20[1] = ReadU8(reader);
}

// Uses the same order table as the reader, so a write then read puts every member back where it
// was.
void WriteGroups10And20(MemWriter& writer, const PageStyle& style) {
    for (int member : kGroup10StoredOrder) writer.WriteByte(style.group10[member]);
    writer.WriteByte(style.group20[0]);
    writer.WriteByte(style.group20[1]);
}

// The buffer is cleared first, so any bytes the read leaves untouched are zero.
void ReadText(MemReader& reader, char (&text)[DocumentProperties::kInfoText]) {
    std::memset(text, 0, sizeof text);
    reader.ReadBytes(text, sizeof text);
}

}  // namespace

void ScramblePassword(uint8_t* bytes, size_t length) {
    // Worked example: 'A' (65) at position 0 becomes (0 - 1 - 65) mod 256 = 190, and 190 at
    // position 0 becomes (0 - 1 - 190) mod 256 = 65 again; the size_t arithmetic wraps but the
    // cast keeps only the low byte.
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i - 1 - bytes[i]);
}

// HasPassword returns to 0 while Password is kept, and WriteFields only stores Password when
// HasPassword is 1, so the kept text is not written.
void DocumentProperties::Reset() {
    StartPage = -1;
    ContentsPage = 0;
    MissingProgramPage = -1;
    AllowCopy = 1;
    AllowPrint = 1;
    CompressRecords = 0;
    HasPassword = 0;
    PasswordScope = 0;
    InfoText1[0] = 0;
    InfoText2[0] = 0;
    ObjectSound1 = -1;
    ObjectSound2 = -1;
    HomeIsContents = 0;
    PageDefaults.SetDefaults();
}

// Start, contents and missing-program pages, both info texts, FileVersion and HomeIsContents are
// not compared, so objects differing only there are equal.
bool DocumentProperties::Equals(const DocumentProperties& other) const {
    return CompressRecords == other.CompressRecords && Language == other.Language &&
           AllowCopy == other.AllowCopy && AllowPrint == other.AllowPrint && HasPassword == other.HasPassword &&
           PasswordScope == other.PasswordScope && std::strcmp(Password, other.Password) == 0 &&
           ObjectSound1 == other.ObjectSound1 && ObjectSound2 == other.ObjectSound2 &&
           PageDefaults.Equals(other.PageDefaults);
}

// The layout is chosen by the version the reader reports for the record, not by fileVersion.
void DocumentProperties::Read(VazaziFile& document, uint16_t fileVersion, PropertiesIdList& ids) {
    FileVersion = fileVersion;
    MemReader reader;
    if (!document.ReadRecordByType(kRecordType, 0, reader)) {
        Reset();
        return;
    }
    ReadBody(reader, reader.version(), ids);
}

void DocumentProperties::ReadBody(MemReader& reader, uint8_t version, PropertiesIdList& ids) {
    // For example, a version-6 body goes to ReadOld and a version-7 body to ReadCurrent.
    if (version > 6) {
        ReadCurrent(reader, version, ids);
    } else {
        ReadOld(reader, version, ids);
    }
}

// All 20 stored bytes are consumed even without a password, keeping the following fields in place;
// the plain length is at most 20, so Password's 21st byte always holds the terminator.
void DocumentProperties::ReadPassword(MemReader& reader) {
    uint8_t stored[kPasswordField] = {};
    reader.ReadBytes(stored, kPasswordField);
    if (HasPassword != 1) return;
    const size_t length = std::find(stored, stored + kPasswordField, 0) - stored;
    ScramblePassword(stored, length);
    std::memcpy(Password, stored, length);
    Password[length] = 0;
}

// Version gates in this layout: Language from 8, group80Byte from 9, the two sounds and the flag
// byte from 10. The id list is loaded for every version here.
void DocumentProperties::ReadCurrent(MemReader& reader, uint8_t version, PropertiesIdList& ids) {
    StartPage = ReadShort(reader);
    ContentsPage = ReadShort(reader);
    MissingProgramPage = ReadShort(reader);
    AllowCopy = ReadU8(reader);
    CompressRecords = ReadU8(reader);
    HasPassword = ReadU8(reader);
    ReadPassword(reader);
    PasswordScope = ReadU8(reader);
    AllowPrint = ReadU8(reader);
    ReadText(reader, InfoText1);
    ReadText(reader, InfoText2);
    // Cleared first so a version-7 body, which has no language field, reads as 0.
    Language = 0;
    if (version > 7) reader.ReadDword(Language);
    ObjectSound1 = version > 9 ? ReadShort(reader) : -1;
    ObjectSound2 = version > 9 ? ReadShort(reader) : -1;

    PageStyle& style = PageDefaults;
    style.widthMode = ReadU8(reader);
    style.width = ReadShort(reader);
    style.layoutWord = ReadShort(reader);
    style.margins = ReadMargins(reader);
    style.backgroundColour = ReadU8(reader);
    style.backgroundPicture = ReadShort(reader);
    style.backgroundPictureMode = ReadU8(reader);
    ReadGroups10And20(reader, style);
    style.group40Word = ReadShort(reader);
    style.group40Byte = ReadU8(reader);
    // Versions 7 and 8 leave group80Byte at whatever PageDefaults already held.
    if (version > 8) style.group80Byte = ReadU8(reader);
    // The id list sits between the page style and the flag byte, so the flag byte is found only
    // after the list has consumed its own bytes.
    ids.Load(reader);
    // Only the flag's bit is ours: the byte's other bits were never written.
    HomeIsContents = version > 9 ? ReadU8(reader) & kHomeIsContentsBit : 0;
}

// The older order puts the background colour right after the pages and the width fields (from
// version 5) before the margins. backgroundPicture, backgroundPictureMode and group80Byte are not
// touched.
void DocumentProperties::ReadOld(MemReader& reader, uint8_t version, PropertiesIdList& ids) {
    PageStyle& style = PageDefaults;
    StartPage = ReadShort(reader);
    ContentsPage = ReadShort(reader);
    MissingProgramPage = ReadShort(reader);
    style.backgroundColour = ReadU8(reader);
    AllowCopy = ReadU8(reader);
    if (version > 4) {
        style.widthMode = ReadU8(reader);
        style.width = ReadShort(reader);
        style.layoutWord = ReadShort(reader);
    }
    style.margins = ReadMargins(reader);
    ReadGroups10And20(reader, style);
    CompressRecords = ReadU8(reader);
    HasPassword = ReadU8(reader);
    ReadPassword(reader);
    PasswordScope = ReadU8(reader);
    // Versions 1 and 2 have no print flag and allow printing.
    AllowPrint = version > 2 ? ReadU8(reader) : 1;
    if (version > 3) {
        ReadText(reader, InfoText1);
        ReadText(reader, InfoText2);
    } else {
        InfoText1[0] = 0;
        InfoText2[0] = 0;
    }
    // Only version 6 carries the group-0x40 fields; earlier bodies get -1 and 1.
    style.group40Word = version > 5 ? ReadShort(reader) : -1;
    style.group40Byte = version > 5 ? ReadU8(reader) : 1;
    // Old bodies carry no id list, so the list is cleared rather than left holding earlier
    // contents.
    ids.Clear();
    Language = 0;
    ObjectSound1 = -1;
    ObjectSound2 = -1;
    HomeIsContents = 0;
}

// The order is fixed whatever version was read. Adding up the widths gives 9 + 20 + 2 + 162 + 4 +
// 4 + 28 = 229 bytes, which WriteWithoutIdList checks against kWithoutIdList.
void DocumentProperties::WriteFields(MemWriter& writer) const {
    writer.WriteShort(StartPage);
    writer.WriteShort(ContentsPage);
    writer.WriteShort(MissingProgramPage);
    writer.WriteByte(AllowCopy);
    writer.WriteByte(CompressRecords);
    writer.WriteByte(HasPassword);
    // Without a password the field is written as zeros, so no stale text reaches the file.
    uint8_t stored[kPasswordField] = {};
    if (HasPassword == 1) {
        // strnlen caps the copy at the 20-byte field.
        const size_t length = strnlen(Password, kPasswordField);
        std::memcpy(stored, Password, length);
        ScramblePassword(stored, length);
    }
    writer.WriteBytes(stored, kPasswordField);
    writer.WriteByte(PasswordScope);
    writer.WriteByte(AllowPrint);
    writer.WriteBytes(InfoText1, kInfoText);
    writer.WriteBytes(InfoText2, kInfoText);
    writer.WriteDword(Language);
    writer.WriteShort(ObjectSound1);
    writer.WriteShort(ObjectSound2);

    const PageStyle& style = PageDefaults;
    writer.WriteByte(style.widthMode);
    writer.WriteShort(style.width);
    writer.WriteShort(style.layoutWord);
    WriteMargins(writer, style.margins);
    writer.WriteByte(style.backgroundColour);
    writer.WriteShort(style.backgroundPicture);
    writer.WriteByte(style.backgroundPictureMode);
    WriteGroups10And20(writer, style);
    writer.WriteShort(style.group40Word);
    writer.WriteByte(style.group40Byte);
    writer.WriteByte(style.group80Byte);
}

void DocumentProperties::WriteBody(MemWriter& writer, const PropertiesIdList& ids) const {
    WriteFields(writer);
    ids.Save(writer);
    // Only 0 or kHomeIsContentsBit is written, whatever nonzero value HomeIsContents holds.
    writer.WriteByte(HomeIsContents ? kHomeIsContentsBit : 0);
}

size_t DocumentProperties::WriteWithoutIdList(uint8_t (&target)[kWithoutIdList]) const {
    MemWriter writer;
    writer.Begin();
    WriteFields(writer);
    // Any length other than 229 means the field list and kWithoutIdList disagree, and nothing is
    // copied.
    if (writer.End() != 0 || writer.GetLength() != kWithoutIdList) return 0;
    return writer.CopyTo(target);
}

int DocumentProperties::Write(VazaziFile& document, const PropertiesIdList& ids) const {
    MemWriter writer;
    writer.Begin();
    WriteBody(writer, ids);
    if (writer.End() != 0) return 0;
    // Stored as version 10, so reading it back takes ReadCurrent with every gated field present.
    const RecordFlags flags{0, kVersion};
    return document.WriteRecordByType(kRecordType, 0, writer, &flags);
}

}  // namespace lect32
