// What the media module's decoders of sound and of a video window's pictures share of FFmpeg: an
// owner for every object the libraries hand out, the demuxer of a file and the decoder of its best
// stream of a kind.
#ifndef WINPLAT_SRC_MCI_FFMPEG_INPUT_H
#define WINPLAT_SRC_MCI_FFMPEG_INPUT_H

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace winplat::mci {

struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

std::string errorText(int code);

// The file's demuxer with its streams read; null, with the reason in 'why', when none reads it.
Input openInput(const std::string& path, std::string& why);

// A decoder opened for the best stream of a kind; null (index -1) when the file has none or none
// decodes.
Codec openDecoder(AVFormatContext* input, AVMediaType kind, int& index);

// A stream time in milliseconds.
int64_t streamMs(const AVStream* stream, int64_t pts);

}  // namespace winplat::mci

#endif
