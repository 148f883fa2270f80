// FluidSynth behind the sequencer devices, in the media module. The settings, synthesizer and player are each held by
// an owner that frees them; the player is driven by the samples rendered ("player.timing-source"
// "sample"), never by a clock of its own, so a render is as fast as the processor allows and a
// position in milliseconds is a count of rendered samples.
#include <fluidsynth.h>

#include <memory>
#include <vector>

#include "mci/audio_sink.h"
#include "mci/media_module.h"

namespace winplat::mci {

namespace {

// The player checks its events once a block of this many samples; lengths are counted in them.
constexpr int kBlockFrames = 64;
constexpr int kRenderFrames = 4096;
// A file whose player runs longer is refused: damaged timing must not keep an open busy for ever.
constexpr uint64_t kLongestMs = 60ull * 60 * 1000;
struct SettingsFreer {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthFreer {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct PlayerFreer {
    void operator()(fluid_player_t* p) const { delete_fluid_player(p); }
};

// FluidSynth says why it refuses something only through its log; the last error said on this
// thread becomes the reason of the refusal, and nothing reaches the terminal.
thread_local std::string lastError;

void keepError(int, const char* message, void*) { lastError = message ? message : ""; }

void routeLog() {
    static const bool routed = [] {
        fluid_set_log_function(FLUID_PANIC, keepError, nullptr);
        fluid_set_log_function(FLUID_ERR, keepError, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        return true;
    }();
    (void)routed;
}

std::string withError(std::string why) {
    if (!lastError.empty()) why += ": " + lastError;
    lastError.clear();
    return why;
}

uint64_t framesOf(uint64_t ms) { return ms * kSinkRate / 1000; }

// A synthesizer and its player over one file's MIDI data, at the sink's rate.
class Sequencer {
public:
    bool open(std::span<const uint8_t> midi, const char* soundFont, std::string& why) {
        routeLog();
        lastError.clear();
        settings_.reset(new_fluid_settings());
        if (!settings_) return why = "the synthesizer's settings cannot be made", false;
        fluid_settings_setnum(settings_.get(), "synth.sample-rate", kSinkRate);
        fluid_settings_setstr(settings_.get(), "player.timing-source", "sample");
        // Only the samples of the instruments a file plays are read from the large font.
        fluid_settings_setint(settings_.get(), "synth.dynamic-sample-loading", 1);
        if (!soundFont) {
            // Timing alone: no effects to run over the silence.
            fluid_settings_setint(settings_.get(), "synth.reverb.active", 0);
            fluid_settings_setint(settings_.get(), "synth.chorus.active", 0);
        }
        synth_.reset(new_fluid_synth(settings_.get()));
        if (!synth_) return why = withError("the synthesizer cannot be made"), false;
        if (soundFont && fluid_synth_sfload(synth_.get(), soundFont, 1) == FLUID_FAILED) {
            return why = withError(std::string("the sound font ") + soundFont + " cannot be read"), false;
        }
        player_.reset(new_fluid_player(synth_.get()));
        if (!player_ || fluid_player_add_mem(player_.get(), midi.data(), midi.size()) != FLUID_OK) {
            return why = withError("the MIDI player cannot take the file"), false;
        }
        return true;
    }

    // Sets the player at a tick before it starts, so the notes before are skipped.
    void seek(int tick) { fluid_player_seek(player_.get(), tick); }
    bool play(std::string& why) {
        if (fluid_player_play(player_.get()) != FLUID_OK) return why = withError("the MIDI player does not start"), false;
        return true;
    }
    bool playing() { return fluid_player_get_status(player_.get()) == FLUID_PLAYER_PLAYING; }
    int tick() { return fluid_player_get_current_tick(player_.get()); }
    // The player has read its file and reached the tick of its last event.
    bool atEnd() {
        const int total = fluid_player_get_total_ticks(player_.get());
        return !failed() && total >= 0 && tick() >= total;
    }
    // Renders 'frames' samples into 'out' (room for frames * 2).
    void render(int16_t* out, int frames) {
        fluid_synth_write_s16(synth_.get(), frames, out, 0, kSinkChannels, out, 1, kSinkChannels);
    }
    bool failed() const { return !lastError.empty(); }
    std::string error() { return withError("the MIDI player cannot read the file"); }

private:
    std::unique_ptr<fluid_settings_t, SettingsFreer> settings_;
    std::unique_ptr<fluid_synth_t, SynthFreer> synth_;
    std::unique_ptr<fluid_player_t, PlayerFreer> player_;
};

// Runs the player without a sound font (no voices, so no sound to make) for 'untilFrames', or
// until it reaches its last tick (the end of its longest track) or stops; returns the frames it ran
// for before then. The player acts at the start of each block, so a block is rendered after it
// reached the end; the player itself only stops a while later, to let notes die away.
uint64_t runSilent(Sequencer& sequencer, uint64_t untilFrames) {
    int16_t scratch[kBlockFrames * kSinkChannels];
    uint64_t frames = 0;
    while (frames < untilFrames && sequencer.playing()) {
        sequencer.render(scratch, kBlockFrames);
        if (sequencer.atEnd()) break;
        frames += kBlockFrames;
    }
    return frames;
}

// The tick the player stands at after 'ms' from the start.
std::optional<int> tickAt(std::span<const uint8_t> midi, uint32_t ms, std::string& why) {
    Sequencer sequencer;
    if (!sequencer.open(midi, nullptr, why) || !sequencer.play(why)) return std::nullopt;
    runSilent(sequencer, framesOf(ms));
    return sequencer.tick();
}

}  // namespace

std::optional<MediaInfo> loaded::probeMidi(std::span<const uint8_t> midi, std::string& why) {
    Sequencer sequencer;
    if (!sequencer.open(midi, nullptr, why) || !sequencer.play(why)) return std::nullopt;
    const uint64_t frames = runSilent(sequencer, framesOf(kLongestMs) + 1);
    if (sequencer.failed()) return why = sequencer.error(), std::nullopt;
    if (!sequencer.atEnd()) return why = "the MIDI file plays longer than an hour", std::nullopt;
    MediaInfo info;
    info.lengthMs = static_cast<uint32_t>(frames * 1000 / kSinkRate);
    if (info.lengthMs == 0) return why = "the MIDI file plays for no time", std::nullopt;
    info.audio = true;
    info.midi = true;
    return info;
}

bool loaded::renderMidi(std::span<const uint8_t> midi, const std::string& soundFont, uint32_t fromMs, uint32_t toMs,
                        const DecodeSinks& sinks, DecodeTally& tally, std::string& why) {
    const std::optional<int> start = fromMs ? tickAt(midi, fromMs, why) : 0;
    if (!start) return false;
    Sequencer sequencer;
    if (!sequencer.open(midi, soundFont.c_str(), why)) return false;
    if (*start) sequencer.seek(*start);
    if (!sequencer.play(why)) return false;
    tally.audioRate = kSinkRate;
    std::vector<int16_t> buffer(kRenderFrames * kSinkChannels);
    const uint64_t total = toMs > fromMs ? framesOf(toMs) - framesOf(fromMs) : 0;
    for (uint64_t done = 0; done < total;) {
        if (sinks.cancelled && sinks.cancelled(sinks.context)) break;
        const int frames = static_cast<int>(std::min<uint64_t>(kRenderFrames, total - done));
        sequencer.render(buffer.data(), frames);
        if (sinks.sound) sinks.sound(sinks.context, buffer.data(), static_cast<size_t>(frames));
        done += static_cast<uint64_t>(frames);
        tally.audioSamples += static_cast<uint64_t>(frames);
    }
    return true;
}

}  // namespace winplat::mci
