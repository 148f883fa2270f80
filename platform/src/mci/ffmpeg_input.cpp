/*
 * Opens a file's demuxer and the decoder of its best stream of a kind, turning each failure into a
 * null owner and a readable reason, and converts stream times to milliseconds. openInput must
 * succeed before openDecoder is given its context. openDecoder writes the chosen stream's index,
 * which callers use to pick packets and streams.
 */
#include "mci/ffmpeg_input.h"

extern "C" {
#include <libavutil/error.h>
}

namespace winplat::mci {

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

Input openInput(const std::string& path, std::string& why) {
    // The reasons a file is refused go to the caller's refusal; the libraries' own chatter nowhere.
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    AVFormatContext* raw = nullptr;
    const int opened = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    // avformat_open_input frees its context on failure, so the raw pointer is only wrapped once
    // opening succeeds; the comma expression sets the reason and returns a null Input.
    if (opened < 0) return why = "no demuxer reads " + path + ": " + errorText(opened), nullptr;
    Input input(raw);
    const int found = avformat_find_stream_info(input.get(), nullptr);
    if (found < 0) return why = "the streams of " + path + " cannot be read: " + errorText(found), nullptr;
    return input;
}

Codec openDecoder(AVFormatContext* input, AVMediaType kind, int& index) {
    const AVCodec* decoder = nullptr;
    index = av_find_best_stream(input, kind, -1, -1, &decoder, 0);
    if (index < 0 || !decoder) return index = -1, nullptr;
    Codec codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), input->streams[index]->codecpar) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0) {
        return index = -1, nullptr;
    }
    return codec;
}

int64_t streamMs(const AVStream* stream, int64_t pts) {
    // For example, a pts of 90000 in a 1/90000 time base gives 1000 ms.
    return av_rescale_q(pts, stream->time_base, AVRational{1, 1000});
}

}  // namespace winplat::mci
