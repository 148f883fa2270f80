/*
 * Plays sound files through the Windows MCI command interface, with one device id per MciDevice.
 * ResolveMediaFile uses an entry's file beside the document when ResolveDocumentFile finds it, and
 * otherwise extracts the stored copy through ExtractMediaFile. PlayMedia and PlayMediaByName
 * decide whether the open device can be reused or whether OpenEntry must close it, resolve the
 * file into the device's slot and call Open. Play, Pause and Poll then drive that device under the
 * shared SoundSwitches. Close resets the id, the flags, the media index and the stored name
 * together; Open and OpenEntry call it first, so a device holds at most one file.
 */
#include "page/media/mci_device.h"

#include <cstring>

#include "page/media/embedded_files.h"
#include "store/system/document_paths.h"
#include "store/records/document_tables.h"
#include "store/system/store_parts.h"
#include "winplat/mci.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: sound device");

// Every MCI call here goes through this wrapper; a nonzero result is an MCI error code.
MCIERROR send(uint32_t id, UINT command, DWORD flags, void* parameters) {
    return mciSendCommandA(id, command, flags, reinterpret_cast<DWORD_PTR>(parameters));
}

}  // namespace

bool ResolveMediaFile(StoreParts& store, EmbeddedFiles* files, int kind, int16_t index, int slot, std::string& path, std::string* stored,
                      bool* extracted) {
    FileNameTable* list = mediaList(store, kind);
    char name[FileNameTable::kPathBuffer];
    // A null list or a negative index is refused before the list is read.
    if (!list || index < 0 || !list->GetPath(index, name)) return refuse(false, "the media list has no such entry");
    if (stored) *stored = name;
    if (extracted) *extracted = false;
    // A stored name too long for the path buffer skips the lookup beside the document and goes
    // straight to extraction.
    if (std::strlen(name) < kDocumentPathBuffer) {
        char beside[kDocumentPathBuffer];
        std::memcpy(beside, name, std::strlen(name) + 1);
        if (ResolveDocumentFile(beside, store.documentPath.c_str())) {
            path = beside;
            return true;
        }
    }
    char written[kDocumentPathBuffer] = "";
    // Without embedded files nothing can be extracted, so a file not found beside the document
    // ends the search here.
    if (!files) return refuse(false, std::string("the media file ") + name + " is not beside the document");
    // Negative indices were refused above, so the uint16_t cast keeps the value.
    if (!ExtractMediaFile(*files, kind, static_cast<uint16_t>(index), written, slot)) {
        return refuse(false, std::string("the media file ") + name + " is neither beside the document nor stored in it");
    }
    path = written;
    // 'extracted' is set only on this path. A slot-0 caller learns from it that a new temporary
    // file was made for it.
    if (extracted) *extracted = true;
    return true;
}

bool ResolveSoundFile(StoreParts& store, EmbeddedFiles* files, int16_t index, int slot, std::string& path,
                      std::string* stored) {
    return ResolveMediaFile(store, files, kSoundFiles, index, slot, path, stored);
}

MciDevice::MciDevice(uint8_t kind, const SoundSwitches& switches, EmbeddedFiles* files, StoreParts* store)
    : switches_(switches), files_(files), store_(store ? store : files ? &files->store : nullptr), kind_(kind) {}

int MciDevice::Open(const char* file, bool loop, bool play) {
    // Closing first keeps the previous device id from being lost. MCI_OPEN with only an element
    // name lets MCI choose the device type from the file.
    Close();
    MCI_OPEN_PARMSA parms{};
    parms.lpstrElementName = file;
    if (send(0, MCI_OPEN, MCI_OPEN_ELEMENT, &parms) != 0) return refuse(0, "the sound file does not open");
    id_ = parms.wDeviceID;
    playing_ = false;
    loop_ = loop;
    if (play) Play();
    return 1;
}

bool MciDevice::SwitchedOn() const {
    // Every device needs the sounds switch; only the background kind also needs the background
    // switch.
    return switches_.sounds && (kind_ != kBackgroundKind || switches_.background);
}

int MciDevice::Play() {
    if (!SwitchedOn()) {
        // The background sound waits for its switch: turning it on resumes the page's sound
        // instead of leaving the page silent until the next one.
        if (kind_ == kBackgroundKind && id_) paused_ = true;
        return 1;
    }
    // Reached only with the switch on, so a device with nothing open fails here, unlike a
    // switched-off Play, which reports success.
    if (!id_) return 0;
    MCI_PLAY_PARMS parms{};
    // MCI_PLAY with no flags plays from the current position.
    if (send(id_, MCI_PLAY, 0, &parms) != 0) return refuse(0, "the device does not play");
    playing_ = true;
    paused_ = false;
    return 1;
}

void MciDevice::Stop(bool close) {
    if (id_) {
        MCI_GENERIC_PARMS parms{};
        send(id_, MCI_STOP, 0, &parms);
    }
    playing_ = false;
    if (close) Close();
}

void MciDevice::Pause() {
    if (!id_) return;
    MCI_GENERIC_PARMS parms{};
    // Pause is an MCI_STOP that keeps the position. Resuming is left to Poll, which calls Play
    // while paused_ is set.
    send(id_, MCI_STOP, 0, &parms);
    playing_ = false;
    paused_ = true;
}

void MciDevice::Rewind() {
    if (!id_) return;
    MCI_SEEK_PARMS parms{};
    parms.dwTo = 0;
    // Rewind only moves the position to 0; callers call Play afterwards when they want sound.
    send(id_, MCI_SEEK, MCI_TO, &parms);
}

void MciDevice::Close() {
    if (id_) {
        // A playing device is stopped before MCI_CLOSE.
        if (playing_) Stop(false);
        MCI_GENERIC_PARMS parms{};
        send(id_, MCI_CLOSE, 0, &parms);
    }
    id_ = 0;
    playing_ = false;
    paused_ = false;
    // mediaIndex_ -1 and an empty fileName_ make the next PlayMedia or PlayMediaByName open afresh
    // instead of reusing the device.
    mediaIndex_ = -1;
    fileName_.clear();
}

uint32_t MciDevice::Mode() const {
    MCI_STATUS_PARMS parms{};
    parms.dwItem = MCI_STATUS_MODE;
    // A failed status query, including one on id 0, reads as mode 0, which Poll treats as a play
    // that has ended.
    if (send(id_, MCI_STATUS, MCI_STATUS_ITEM, &parms) != 0) return 0;
    return static_cast<uint32_t>(parms.dwReturn);
}

int MciDevice::Poll() {
    // Each tick retries a paused device. While its switch is still off, Play leaves it paused and
    // playing_ false, so Poll returns 0.
    if (paused_) Play();
    if (!playing_) return 0;
    if (Mode() == MCI_MODE_PLAY) return 1;
    // An ended looping play is rewound and played again. An ended play that does not loop clears
    // playing_.
    if (loop_) {
        Rewind();
        return Play();
    }
    playing_ = false;
    return 0;
}

int MciDevice::OpenEntry(int16_t index, bool loop, bool play, uint8_t member) {
    Close();
    std::string path, stored;
    if (!store_) return refuse(0, "a device without the reader's store has no sound list");
    // kind_ is passed as the slot, so each sound device of kind 1-3 reuses its own temporary slot.
    if (!ResolveSoundFile(*store_, files_, index, kind_, path, &stored)) return 0;
    if (!Open(path.c_str(), loop, play)) return 0;
    // These fields are set only after a successful open; on failure Close has already reset them.
    mediaIndex_ = index;
    member_ = member;
    fileName_ = stored;
    return 1;
}

int MciDevice::PlayMedia(int16_t index, bool loop, bool play, uint8_t member) {
    if (index == -1) {
        Close();
        return 1;
    }
    // The same open entry and member restarts from 0 without reopening, so the stored file is not
    // extracted again.
    if (id_ && index == mediaIndex_ && member == member_) {
        Stop(false);
        Rewind();
        loop_ = loop;
        if (play) Play();
        return 1;
    }
    return OpenEntry(index, loop, play, member);
}

int MciDevice::PlayMediaByName(int16_t index, bool loop, bool play, uint8_t member) {
    if (index == -1) {
        Close();
        return 1;
    }
    // Compared by the stored name, before anything is written out: extracting first would
    // overwrite the temporary file being played, and every stored sound would look the same.
    char name[FileNameTable::kPathBuffer];
    // The stored name of the new entry is compared with fileName_ from the last OpenEntry. A
    // different index that names the same file keeps playing without a rewind.
    if (id_ && store_ && store_->soundFileNames.GetPath(index, name) && fileName_ == name) {
        loop_ = loop;
        mediaIndex_ = index;
        member_ = member;
        if (play) Play();
        return 1;
    }
    return OpenEntry(index, loop, play, member);
}

}  // namespace lect32
