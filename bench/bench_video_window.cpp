// A 640 x 480 AVI (MPEG-4 pictures at 25 a second, made by ffmpeg at start) played through a media
// window on the decoding backend: the virtual clock moves one picture's time per step and the
// window decodes, converts and paints the picture due. Beside it ffmpeg itself decodes the same
// file to nothing ("ffmpeg -i f.avi -f null -"), process start included. Files of 2 s and 10 s
// show how the cost grows. Without ffmpeg both skip: there is no file to play.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "winplat/mciwnd.h"
#include "winplat/testing.h"
#include "winplat/user.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPicturesPerSecond = 25;
constexpr int kStepMs = 1000 / kPicturesPerSecond;

bool haveFfmpeg() {
    return std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
}

// The folder of the files, mapped as drive T:, made once and removed at exit.
struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "bench-video-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        path = pattern;
        winplat::testing::setDrives("C:/;T:" + pattern);
    }
    ~Folder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    fs::path path;
};

const fs::path& folder() {
    static const Folder made;
    return made.path;
}

// "clip<seconds>.avi" in the folder, made on first use; empty when it cannot be made.
std::string clip(int seconds) {
    const std::string name = "clip" + std::to_string(seconds) + ".avi";
    const fs::path path = folder() / name;
    if (!fs::exists(path)) {
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i testsrc=size=640x480:rate=" + std::to_string(kPicturesPerSecond) +
            ":duration=" + std::to_string(seconds) + " -c:v mpeg4 -q:v 5 '" + path.string() + "'";
        if (std::system(command.c_str()) != 0) return {};
    }
    return name;
}

void pump() {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void BM_VideoWindowPlay(benchmark::State& state) {
    if (!haveFfmpeg()) return state.SkipWithError("ffmpeg is not installed: no video to play");
    const auto seconds = static_cast<int>(state.range(0));
    const std::string name = clip(seconds);
    if (name.empty()) return state.SkipWithError("ffmpeg could not make the video");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string file = "T:\\" + name;
    for (auto _ : state) {
        winplat::testing::VirtualClock clock;
        HWND window =
            MCIWndCreateA(nullptr, nullptr, WS_POPUP | WS_VISIBLE | MCIWNDF_NOPLAYBAR, file.c_str());
        if (!window || !SendMessageA(window, MCIWNDM_GETDEVICEID, 0, 0))
            return state.SkipWithError("the video does not open");
        SendMessageA(window, MCI_PLAY, 0, 0);
        for (int ms = 0; ms <= seconds * 1000; ms += kStepMs) {
            clock.advance(kStepMs);
            pump();
        }
        if (SendMessageA(window, MCIWNDM_GETMODEA, 0, 0) != MCI_MODE_STOP)
            state.SkipWithError("the play did not end");
        DestroyWindow(window);
    }
    state.SetItemsProcessed(state.iterations() * seconds * kPicturesPerSecond);
    state.SetLabel("pictures");
}
BENCHMARK(BM_VideoWindowPlay)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FfmpegToNull(benchmark::State& state) {
    if (!haveFfmpeg()) return state.SkipWithError("ffmpeg is not installed");
    const auto seconds = static_cast<int>(state.range(0));
    const std::string name = clip(seconds);
    if (name.empty()) return state.SkipWithError("ffmpeg could not make the video");
    const std::string command = "ffmpeg -v error -i '" + (folder() / name).string() + "' -f null -";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) return state.SkipWithError("ffmpeg failed");
    }
    state.SetItemsProcessed(state.iterations() * seconds * kPicturesPerSecond);
    state.SetLabel("pictures");
}
BENCHMARK(BM_FfmpegToNull)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
