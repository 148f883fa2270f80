// FFmpeg's demuxers and decoders behind the MCI devices, in the media module. Every FFmpeg object
// is held by an owner that frees it; a range is decoded by seeking to its start and reading
// packets until its end.
#include <span>
#include <vector>

#include "mci/audio_sink.h"
#include "mci/ffmpeg_input.h"
#include "mci/media_module.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace winplat::mci {

namespace {

struct ResamplerFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using Resampler = std::unique_ptr<SwrContext, ResamplerFreer>;

// The container's duration, in AV_TIME_BASE microseconds, is taken first; only when it is unknown
// is the stream's own duration rescaled from its time base. For example, 2500000 µs gives 2500 ms.
// Zero means neither is known, and probeMedia refuses that.
uint32_t lengthOf(const AVFormatContext* input, const AVStream* stream) {
    if (input->duration > 0) return static_cast<uint32_t>(av_rescale(input->duration, 1000, AV_TIME_BASE));
    if (stream && stream->duration > 0) {
        return static_cast<uint32_t>(av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000}));
    }
    return 0;
}

// Takes the counted frames when the container gives them; otherwise it estimates from the length
// and the average rate, falling back to r_frame_rate. For example, 10000 ms at 30000/1001 gives
// 299.7, which av_rescale rounds to 300. Zero when no rate is known.
uint32_t frameCountOf(const AVStream* stream, uint32_t lengthMs) {
    if (stream->nb_frames > 0) return static_cast<uint32_t>(stream->nb_frames);
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return 0;
    return static_cast<uint32_t>(av_rescale(lengthMs, rate.num, int64_t{rate.den} * 1000));
}

// The sound of one decoder converted to the sink's format.
class SoundConverter {
public:
    bool open(const AVCodecContext* codec) {
        // The output is fixed at stereo S16 at kSinkRate, whatever layout, format or rate the
        // decoder gives.
        AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
        // The converter takes the layouts by pointers it does not promise to leave alone.
        AVChannelLayout in{};
        if (av_channel_layout_copy(&in, &codec->ch_layout) < 0) return false;
        SwrContext* raw = nullptr;
        const int made = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, kSinkRate, &in, codec->sample_fmt,
                                             codec->sample_rate, 0, nullptr);
        // The copy is released on both paths, so it never outlives this call.
        av_channel_layout_uninit(&in);
        if (made < 0) return false;
        // The context is owned before swr_init, so it is still freed when initialisation fails.
        resampler_.reset(raw);
        return swr_init(resampler_.get()) >= 0;
    }
    // Converted samples of a frame (null: what the converter still holds).
    std::span<const int16_t> convert(const AVFrame* frame) {
        // A null frame flushes: with zero input, swr_get_out_samples reports what the converter's
        // buffered delay can still yield.
        const int in = frame ? frame->nb_samples : 0;
        const int room = swr_get_out_samples(resampler_.get(), in);
        if (room <= 0) return {};
        // buffer_ is reused across calls and only grows. room counts samples per channel, so the
        // buffer holds room × kSinkChannels interleaved values.
        buffer_.resize(static_cast<size_t>(room) * kSinkChannels);
        uint8_t* out[] = {reinterpret_cast<uint8_t*>(buffer_.data())};
        const int made = swr_convert(resampler_.get(), out, room,
                                     frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, in);
        if (made <= 0) return {};
        // The span points into buffer_ and stays valid only until the next convert.
        return {buffer_.data(), static_cast<size_t>(made) * kSinkChannels};
    }

private:
    Resampler resampler_;
    std::vector<int16_t> buffer_;
};

// One decode of a range: the demuxer, the decoders of its best sound and picture streams.
class RangeDecoder {
public:
    // Keeps references to the caller's sinks and tally, so both must outlive the decoder.
    RangeDecoder(const DecodeSinks& sinks, DecodeTally& tally) : sinks_(sinks), tally_(tally) {}

    bool open(const std::string& path, std::string& why) {
        input_ = openInput(path, why);
        if (!input_) return false;
        audio_ = openDecoder(input_.get(), AVMEDIA_TYPE_AUDIO, audioIndex_);
        // A sound-only decode leaves videoIndex_ at -1, so video packets are passed over.
        if (!sinks_.soundOnly) video_ = openDecoder(input_.get(), AVMEDIA_TYPE_VIDEO, videoIndex_);
        if (!audio_ && !video_) return why = "no decoder reads the streams of " + path, false;
        // When the sound cannot be converted, the whole range is refused, even if its pictures
        // would decode.
        if (audio_ && !converter_.open(audio_.get())) return why = "the sound of " + path + " cannot be converted", false;
        // The tally reports the source's sample rate, not the sink's.
        if (audio_) tally_.audioRate = static_cast<uint32_t>(audio_->sample_rate);
        return true;
    }

    bool run(uint32_t fromMs, uint32_t toMs) {
        // With stream -1, the target is in AV_TIME_BASE units, so 1500 ms becomes 1500000.
        // BACKWARD lands on a key frame at or before the start; the frames before fromMs are then
        // dropped by the range test in receive.
        if (fromMs > 0) av_seek_frame(input_.get(), -1, av_rescale(fromMs, AV_TIME_BASE, 1000), AVSEEK_FLAG_BACKWARD);
        fromMs_ = fromMs;
        toMs_ = toMs;
        Packet packet(av_packet_alloc());
        Frame frame(av_frame_alloc());
        if (!packet || !frame) return false;
        // The one packet is reused, so it is unreferenced after each use. Reading ends at end of
        // file, on a read error, on cancellation, or at the first packet past the range.
        while (!cancelled() && av_read_frame(input_.get(), packet.get()) >= 0) {
            const bool more = take(packet.get(), frame.get());
            av_packet_unref(packet.get());
            if (!more) break;
        }
        // Draining flushes the frames each decoder still holds. The converter's buffered samples
        // go out last, after all decoded sound.
        if (audio_) drain(audio_.get(), audioIndex_, frame.get());
        if (video_) drain(video_.get(), videoIndex_, frame.get());
        if (audio_) send(converter_.convert(nullptr));
        return true;
    }

private:
    // Without a callback, the decode never stops early.
    bool cancelled() const { return sinks_.cancelled && sinks_.cancelled(sinks_.context); }

    // False once the packets pass the range's end.
    bool take(const AVPacket* packet, AVFrame* frame) {
        // Packets of other streams, and of a stream without a decoder (index -1), are ignored.
        AVCodecContext* codec = packet->stream_index == audioIndex_ ? audio_.get()
                                : packet->stream_index == videoIndex_ ? video_.get()
                                                                       : nullptr;
        if (!codec) return true;
        if (avcodec_send_packet(codec, packet) < 0) return true;  // a damaged packet is skipped
        receive(codec, packet->stream_index, frame);
        const AVStream* stream = input_->streams[packet->stream_index];
        // Packets without a time keep reading going. A packet at or past toMs_ is still decoded
        // and its frames are dropped in receive. With toMs_ 2000, a packet at 2000 ms ends reading
        // after its frames were received.
        return packet->pts == AV_NOPTS_VALUE ||
               av_rescale_q(packet->pts, stream->time_base, AVRational{1, 1000}) < toMs_;
    }

    void drain(AVCodecContext* codec, int index, AVFrame* frame) {
        // A null packet puts the decoder into draining, so receive gets every frame it still
        // holds.
        avcodec_send_packet(codec, nullptr);
        receive(codec, index, frame);
    }

    void receive(AVCodecContext* codec, int index, AVFrame* frame) {
        const AVStream* stream = input_->streams[index];
        while (avcodec_receive_frame(codec, frame) >= 0) {
            const int64_t pts = frame->best_effort_timestamp;
            // Frames without a timestamp count as at the range's start, so they are kept. With a
            // range of 1000..3000, a frame at 999 ms is dropped, one at 1000 is kept, and one at
            // 3000 is dropped.
            const int64_t ms = pts == AV_NOPTS_VALUE ? fromMs_ : av_rescale_q(pts, stream->time_base, AVRational{1, 1000});
            const bool inside = ms >= fromMs_ && ms < toMs_;
            if (index == videoIndex_ && inside) ++tally_.videoFrames;
            if (index == audioIndex_ && inside) {
                // Samples are tallied at the source rate, before conversion, to match the
                // audioRate set in open.
                tally_.audioSamples += static_cast<uint64_t>(frame->nb_samples);
                send(converter_.convert(frame));
            }
            av_frame_unref(frame);
        }
    }

    void send(std::span<const int16_t> samples) {
        // The sink is told frames, not values: the interleaved count divided by kSinkChannels.
        if (sinks_.sound && !samples.empty()) sinks_.sound(sinks_.context, samples.data(), samples.size() / kSinkChannels);
    }

    const DecodeSinks& sinks_;
    DecodeTally& tally_;
    Input input_;
    Codec audio_, video_;
    int audioIndex_ = -1, videoIndex_ = -1;
    SoundConverter converter_;
    // These are set by run before any packet is read; take and receive test against them.
    int64_t fromMs_ = 0, toMs_ = 0;
};

}  // namespace

// Opens both decoders only to learn which streams decode. The video stream, when there is one,
// gives the fallback length and the frame count. A file is refused when neither stream decodes or
// its length is unknown.
std::optional<MediaInfo> loaded::probeMedia(const std::string& hostPath, std::string& why) {
    Input input = openInput(hostPath, why);
    if (!input) return std::nullopt;
    int audioIndex = -1, videoIndex = -1;
    const Codec audio = openDecoder(input.get(), AVMEDIA_TYPE_AUDIO, audioIndex);
    const Codec video = openDecoder(input.get(), AVMEDIA_TYPE_VIDEO, videoIndex);
    if (!audio && !video) return why = "no decoder reads the streams of " + hostPath, std::nullopt;
    MediaInfo info;
    // At least one index is valid here, because at least one decoder opened.
    const AVStream* main = input->streams[video ? videoIndex : audioIndex];
    info.lengthMs = lengthOf(input.get(), main);
    if (info.lengthMs == 0) return why = "the length of " + hostPath + " is not known", std::nullopt;
    info.audio = audio != nullptr;
    info.video = video != nullptr;
    if (video) {
        info.width = video->width;
        info.height = video->height;
        info.frameCount = frameCountOf(main, info.lengthMs);
    }
    return info;
}

// Returns false only when opening fails or run cannot allocate its packet or frame. The demuxer
// and codecs are freed on return whatever the outcome.
bool loaded::decodeRange(const std::string& hostPath, uint32_t fromMs, uint32_t toMs, const DecodeSinks& sinks,
                         DecodeTally& tally, std::string& why) {
    RangeDecoder decoder(sinks, tally);
    return decoder.open(hostPath, why) && decoder.run(fromMs, toMs);
}

}  // namespace winplat::mci
