// The view settings as record type 12 stores them, under fuzzing: read from a record of exactly
// the input's bytes, with a reader whose own settings hold a marker.
//
// What must hold for any input: nothing reads outside the input (the sanitizers watch that); a
// refused record leaves the out block as it was; a taken one leaves the record's reader right after
// the stored block (the three header bytes and the length the header gives), ends the title in its
// last byte, and writes back to a record that reads as the same block; either way the reader's own
// settings keep the marker.
//
// Seeds: the stored form at the current version and full length, short, long and old blocks.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_entry.h"
#include "fuzz_quiet.h"
#include "shell/view_settings_record.h"
#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "shell/shell_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace {

using lect32::ViewSettings;

void check(bool holds) {
    if (!holds) __builtin_trap();
}

bool sameBytes(const ViewSettings& a, const ViewSettings& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A block no record can give: its title fills all 256 bytes.
ViewSettings markerBlock() {
    ViewSettings marker;
    std::memset(marker.title, 'm', sizeof marker.title);
    return marker;
}

void checkWrittenBack(const ViewSettings& read) {
    lect32::MemWriter out;
    out.Begin();
    check(lect32::WriteViewSettings(out, read));
    check(out.End() == 0);
    std::vector<uint8_t> written(out.GetLength());
    check(out.CopyTo(written.data()) == written.size());
    lect32::MemReader again;
    check(again.LoadFromMemory(written.data(), static_cast<uint32_t>(written.size())) == 1);
    ViewSettings reread;
    check(lect32::ReadViewSettings(again, &reread));
    check(sameBytes(reread, read) && again.remaining() == 0);
}

}  // namespace

// The layers' parts each input is read with (and the seeds made with): made afresh, so that no
// input sees what another left.
struct FuzzParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
    lect32::ShellParts shell;
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzParts readerParts;
    const QuietInput quiet;  // the refusals of records cut short
    if (size > UINT32_MAX) return 0;
    const ViewSettings marker = markerBlock();
    readerParts.shell.viewSettings = marker;
    lect32::MemReader in;
    check(in.LoadFromMemory(data, static_cast<uint32_t>(size)) == 1);
    ViewSettings read = marker;
    if (!lect32::ReadViewSettings(in, &read)) {
        check(sameBytes(readerParts.shell.viewSettings, marker) && sameBytes(read, marker));
        return 0;
    }
    check(size >= 3);
    const uint32_t length = data[1] | static_cast<uint32_t>(data[2]) << 8;
    check(in.position() == 3 + length);
    check(sameBytes(readerParts.shell.viewSettings, marker));
    check(read.title[ViewSettings::kTitleSize - 1] == 0);
    checkWrittenBack(read);
    return 0;
}

namespace {

FuzzBytes record(uint8_t version, uint16_t length, const ViewSettings& settings, size_t extra) {
    FuzzBytes out{version, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
    FuzzBytes block(sizeof settings);
    std::memcpy(block.data(), &settings, sizeof settings);
    for (size_t i = 0; i < length; ++i) out.push_back(i < block.size() ? block[i] : static_cast<uint8_t>(i));
    out.resize(out.size() + extra, 0xEE);
    return out;
}

}  // namespace

std::vector<FuzzBytes> fuzzSeeds() {
    FuzzParts readerParts;
    ViewSettings titled;
    std::memcpy(titled.title, "Kniha", 6);
    titled.width = 800;
    titled.switches = 0x21;
    return {
        record(5, 520, ViewSettings(), 0), record(5, 520, titled, 2), record(1, 300, titled, 0),
        record(4, 100, titled, 0),         record(5, 600, titled, 4), record(5, 0, ViewSettings(), 0),
    };
}
