// A video's pictures pulled through its decoder up to the time a window shows, in the media
// module: pictures passed over on the way are decoded (a decoder needs them) but only the last one
// is converted.
#include <utility>

#include "mci/ffmpeg_input.h"
#include "mci/media_module.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace winplat::mci {
namespace {

struct ScalerFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using Scaler = std::unique_ptr<SwsContext, ScalerFreer>;

class VideoPictures : public PictureSource {
  public:
    bool open(const std::string& path, std::string& why) {
        input_ = openInput(path, why);
        if (!input_) return false;
        codec_ = openDecoder(input_.get(), AVMEDIA_TYPE_VIDEO, index_);
        if (!codec_) return why = "no decoder reads the pictures of " + path, false;
        packet_.reset(av_packet_alloc());
        ahead_.reset(av_frame_alloc());
        shown_.reset(av_frame_alloc());
        if (!packet_ || !ahead_ || !shown_) return why = "no memory for the pictures of " + path, false;
        return true;
    }

    bool advanceTo(uint32_t ms) override {
        const int64_t target = ms;
        if (shownMs_ >= 0 && target < shownMs_) restart(ms);
        bool found = false;
        while (true) {
            if (!haveAhead_ && !decodeNext()) break;
            if (aheadMs_ > target) break;
            av_frame_unref(shown_.get());
            av_frame_move_ref(shown_.get(), ahead_.get());
            shownMs_ = aheadMs_;
            haveAhead_ = false;
            found = true;
        }
        return found && convert();
    }

    const Picture& current() const override { return picture_; }
    uint64_t decoded() const override { return decoded_; }

  private:
    // Back to the key picture before 'ms'; the decoder forgets what it held.
    void restart(uint32_t ms) {
        const AVStream* stream = input_->streams[index_];
        const int64_t target = av_rescale_q(ms, AVRational{1, 1000}, stream->time_base);
        av_seek_frame(input_.get(), index_, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec_.get());
        haveAhead_ = false;
        ended_ = false;
        shownMs_ = -1;
    }

    // The next picture into 'ahead_'; false at the end of the stream.
    bool decodeNext() {
        while (true) {
            const int received = avcodec_receive_frame(codec_.get(), ahead_.get());
            if (received >= 0) {
                const int64_t pts = ahead_->best_effort_timestamp;
                aheadMs_ = pts == AV_NOPTS_VALUE ? shownMs_ + 1 : streamMs(input_->streams[index_], pts);
                haveAhead_ = true;
                ++decoded_;
                return true;
            }
            if (received != AVERROR(EAGAIN) || ended_) return false;
            if (!feed()) {
                ended_ = true;
                avcodec_send_packet(codec_.get(), nullptr);  // drain what the decoder holds
            }
        }
    }

    // Sends the next packet of the picture stream; false at the end of the file.
    bool feed() {
        while (av_read_frame(input_.get(), packet_.get()) >= 0) {
            const bool ours = packet_->stream_index == index_;
            if (ours) avcodec_send_packet(codec_.get(), packet_.get());  // a damaged packet is skipped
            av_packet_unref(packet_.get());
            if (ours) return true;
        }
        return false;
    }

    bool convert() {
        const AVFrame* frame = shown_.get();
        if (frame->width <= 0 || frame->height <= 0) return false;
        scaler_.reset(sws_getCachedContext(
            scaler_.release(), frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
            frame->width, frame->height, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_) return false;
        picture_.width = frame->width;
        picture_.height = frame->height;
        picture_.pixels.resize(static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height));
        uint8_t* planes[] = {reinterpret_cast<uint8_t*>(picture_.pixels.data())};
        const int strides[] = {frame->width * 4};
        return sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) > 0;
    }

    Input input_;
    Codec codec_;
    int index_ = -1;
    Packet packet_;
    Frame ahead_, shown_;
    bool haveAhead_ = false;
    bool ended_ = false;
    int64_t aheadMs_ = 0;
    int64_t shownMs_ = -1;
    uint64_t decoded_ = 0;
    Scaler scaler_;
    Picture picture_;
};

}  // namespace

std::unique_ptr<PictureSource> loaded::openVideoPictures(const std::string& hostPath, std::string& why) {
    auto pictures = std::make_unique<VideoPictures>();
    if (!pictures->open(hostPath, why)) return nullptr;
    return pictures;
}

}  // namespace winplat::mci
