// The real backend: a play decodes (or renders) the sound of its range on a thread of its own,
// through the media module, and queues it on the audio sink; a video's pictures are opened through
// the module for the window that shows them.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "mci/audio_sink.h"
#include "mci/decoded_media.h"
#include "mci/midi_media.h"
#include "mci/video_pictures.h"
#include "winplat/debug.h"

namespace winplat::mci {

namespace {

// A play decodes on its own thread; a new command stops it first.
class DecodingStream : public MediaStream {
public:
    // A file without sound opens no audio device.
    DecodingStream(std::string path, const MediaInfo& info)
        : path_(std::move(path)), midi_(info.midi), sink_(info.audio ? std::make_unique<AudioSink>() : nullptr) {}
    ~DecodingStream() override { halt(); }

    void play(uint32_t fromMs, uint32_t toMs) override {
        halt();
        if (!sink_) return;  // the pictures are the video window's to decode
        cancel_ = false;
        worker_ = std::thread([this, fromMs, toMs] { decode(fromMs, toMs); });
    }
    void pause(uint32_t) override { halt(); }
    void stop(uint32_t) override { halt(); }
    void finish() override {
        if (worker_.joinable()) worker_.join();
    }

private:
    void halt() {
        cancel_ = true;
        finish();
        if (sink_) sink_->clear();
    }

    void decode(uint32_t fromMs, uint32_t toMs) {
        DecodeSinks sinks;
        sinks.context = this;
        sinks.soundOnly = true;
        sinks.sound = [](void* self, const int16_t* samples, size_t frames) {
            static_cast<DecodingStream*>(self)->sink_->queue(samples, frames);
        };
        sinks.cancelled = [](void* self) { return static_cast<DecodingStream*>(self)->cancel_.load(); };
        DecodeTally tally;
        std::string why;
        const bool sent = midi_ ? renderMidiFile(path_, fromMs, toMs, sinks, tally, why)
                                : decodeRange(path_, fromMs, toMs, sinks, tally, why);
        // The device keeps its time all the same: the play goes on silent.
        if (!sent) OutputDebugStringA(("MCI: playing silent: " + why).c_str());
    }

    std::string path_;
    bool midi_;
    std::unique_ptr<AudioSink> sink_;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

class DecodingBackend : public MediaBackend {
public:
    std::unique_ptr<MediaStream> open(const std::string& hostPath, const MediaInfo& info) override {
        return std::make_unique<DecodingStream>(hostPath, info);
    }
    std::unique_ptr<PictureSource> openPictures(const std::string& hostPath, const MediaInfo& info) override {
        if (!info.video) return nullptr;
        std::string why;
        std::unique_ptr<PictureSource> pictures = openVideoPictures(hostPath, why);
        // The window shows a plain picture area all the same.
        if (!pictures) OutputDebugStringA(("MCI: showing no pictures: " + why).c_str());
        return pictures;
    }
};

}  // namespace

std::unique_ptr<MediaBackend> makeDecodingBackend() { return std::make_unique<DecodingBackend>(); }

}  // namespace winplat::mci
