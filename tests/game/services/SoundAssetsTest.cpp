// The committed sounds through the real desktop backend (SDL2_mixer under SDL's dummy audio
// driver): every key of the atlas table plays and is cut when its segment has played, the music
// streams, and every file decodes to what the table says, under -1 dBFS, without silent holes,
// at one loudness, with silent gaps between the effects of an atlas and no step at a loop's seam
// (neither a click nor a jump in loudness).
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "anvil/common/core/ProcessState.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlAudio.h"
#include "game/scene/AudioScene.h"
#include "game/scene/SlotMachineScene.h"
#include "game/services/BGMusic.h"
#include "game/services/SoundManager.h"

using namespace Quenlit::Glyphwell;

namespace {

// Converts seconds to sample positions throughout these tests, so decode checks that the device
// really runs at this rate.
constexpr int kRate = 44100;

class SoundAssetsTest : public ::testing::Test {
  protected:
    // SDL reads this variable when its audio starts, so it is set before any test constructs the
    // backend. The last argument replaces a value already present.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        engine = std::make_unique<engine::Engine>();
        std::string error;
        auto read = Scene::AudioScene::LoadTable(engine->resources(), error);
        // A fatal failure in SetUp keeps the test body from running, so the tests may take the
        // table as loaded.
        ASSERT_TRUE(read) << error;
        table = *read;
        sdl = std::make_unique<engine::sdl::SdlAudio>(engine->resources());
        ASSERT_TRUE(sdl->hasDevice()) << "the dummy audio driver opens";
        // The engine gets a plain pointer while the fixture keeps ownership, so the backend has to
        // outlive the engine.
        engine->setAudioBackend(sdl.get());
    }
    void TearDown() override {
        // The engine goes first because it still points at the backend.
        engine.reset();
        sdl.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }

    // A file of the assets decoded by SDL_mixer into the device's format, as mono floats (the
    // channels' mean) with the loudest channel's peak.
    struct Decoded {
        // An empty vector also stands for a file that failed to load or decode, and the callers
        // test for it before computing anything.
        std::vector<float> mono;
        // Taken over the separate channels because opposite signs cancel in the mean: +0.9 and
        // -0.9 would give a mono peak of 0.
        double peak = 0;
        std::vector<std::vector<float>> channels;
    };
    Decoded decode(const std::string& path) {
        Decoded d;
        const auto bytes = engine->resources().loadFile(path, engine::kSoundFile);
        EXPECT_TRUE(bytes) << path;
        if (!bytes) return d;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
        EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        if (!chunk) return d;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        EXPECT_EQ(freq, kRate);
        EXPECT_EQ(format, AUDIO_S16SYS);
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const std::size_t frames = chunk->alen / (2 * std::size_t(channels));
        d.channels.assign(std::size_t(channels), std::vector<float>(frames));
        d.mono.resize(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            double sum = 0;
            for (int c = 0; c < channels; ++c) {
                const float v = samples[i * std::size_t(channels) + std::size_t(c)] / 32768.0f;
                d.channels[std::size_t(c)][i] = v;
                d.peak = std::max(d.peak, double(std::abs(v)));
                sum += v;
            }
            d.mono[i] = float(sum / channels);
        }
        Mix_FreeChunk(chunk);
        return d;
    }

    std::unique_ptr<engine::sdl::SdlAudio> sdl;
    std::unique_ptr<engine::Engine> engine;
    AudioAtlasTable table;
};

// The frames of 1/60 s after which `seconds` have played, as the manager counts (in float).
int framesFor(float seconds) {
    int n = 0;
    double t = 0;
    // The sum is kept in double but compared in float. For 0.4f this gives 24 frames; compared in
    // double, 0.4f is slightly above 0.4 and a 25th would be needed.
    while (static_cast<float>(t) < seconds) {
        t += 1.0 / 60.0;
        ++n;
    }
    return n;
}

TEST_F(SoundAssetsTest, EveryKeyPlaysOnTheDesktopBackendAndIsCutWhenItsSegmentHasPlayed) {
    auto* manager = engine->scene().createObject("SoundManager")->addComponent<SoundManager>(table.files, 12);
    int keys = 0;
    for (const AudioFileEntry& file : table.files)
        for (const AudioSegmentEntry& segment : file.m_lstSoundEntries) {
            SCOPED_TRACE(segment.Key());
            ++keys;
            // The length the manager gives is compared with the table before playing, so a key
            // registered from another file shows up here.
            EXPECT_FLOAT_EQ(manager->GetAudioSegmentLength(segment.Key()), segment.Duration());
            ASSERT_TRUE(manager->Play(segment.Key(), false));
            EXPECT_GE(Mix_Playing(-1), 1) << "a mixer channel plays it";
            int frames = 0;
            // The cap of 600 frames, ten seconds of game time, keeps a segment that is not cut
            // from hanging the test.
            while (!manager->SegmentsBeingPlayed().empty() && frames < 600) {
                // The frame length is passed in, so the count below does not depend on how fast
                // the machine runs the loop.
                engine->step(1.0 / 60.0);
                ++frames;
            }
            EXPECT_EQ(frames, framesFor(segment.Duration()));
            // Only one effect is started at a time, so no channel at all may still be playing.
            EXPECT_EQ(Mix_Playing(-1), 0) << "its channel is halted with the cut";
        }
    // Guards against an empty or shortened table, with which the loops above would pass without
    // checking much. Eleven is also the number of keys listed next.
    EXPECT_GE(keys, 11);
    // A key the manager does not know has length 0, so a positive length shows that it is
    // registered.
    for (const char* key : {"correct-word", "wrong-word", "hint-applied", "hidden-word-found",
                            "word-already-found", "hidden-words-prize-available", "level-clear",
                            "balance-coin-update", "slots-win", "toggle", "close"})
        EXPECT_GT(manager->GetAudioSegmentLength(key), 0.0f) << key << " is in the atlas";

    // The music streams, looping, on the player's own source.
    auto* music = Utilities::BGMusic::Instance();
    for (const auto& clip : table.music) {
        SCOPED_TRACE(clip->name);
        music->PlayBGMusic(clip);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        engine->step(1.0 / 60.0);
        EXPECT_EQ(music->GetCurrentlyPlayingBGMusic(), clip->name);
        // Each piece is stopped before the next begins, so the check after PlayBGMusic cannot be
        // met by the piece before.
        music->StopBGMusic();
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
}

// Silence is a 5 ms window whose peak is under -50 dBFS.
struct Silences {
    // All three are in seconds. A range that is silent throughout counts wholly as leading.
    double leading = 0, longestInside = 0, trailing = 0;
};
Silences silencesIn(const std::vector<float>& x, std::size_t from, std::size_t to) {
    // 44100 / 200 is 220 in whole samples, just under the 0.005 s counted for each window. Samples
    // left over at the end that do not fill a window are not looked at.
    const std::size_t window = kRate / 200;
    Silences s;
    bool sounded = false;
    double run = 0;
    for (std::size_t i = from; i + window <= to; i += window) {
        float peak = 0;
        for (std::size_t k = i; k < i + window; ++k) peak = std::max(peak, std::abs(x[k]));
        // -50 dBFS is 10^(-50/20), about 0.00316 of full scale.
        const bool silent = peak < 0.00316f;
        if (!sounded) {
            if (silent) {
                s.leading += 0.005;
                continue;
            }
            sounded = true;
        }
        if (silent) {
            run += 0.005;
        } else {
            // A silent run counts as inside only once sound returns after it. The run still open
            // at the end of the range is the trailing silence.
            s.longestInside = std::max(s.longestInside, run);
            run = 0;
        }
    }
    s.trailing = run;
    return s;
}

double loudestRmsDb(const std::vector<float>& x, std::size_t from, std::size_t to) {
    // Windows of 2205 samples, 50 ms, start every 551 samples, so they overlap by three quarters
    // and a short loud moment is not split between two of them.
    const std::size_t window = kRate / 20, hop = window / 4;
    double best = 0;
    for (std::size_t i = from; i < to; i += hop) {
        double sum = 0;
        for (std::size_t k = i; k < std::min(to, i + window); ++k) sum += double(x[k]) * x[k];
        // The sum is divided by the full window even where the range ends early, so a short
        // remainder reads quieter and cannot win with a few loud samples.
        best = std::max(best, std::sqrt(sum / double(window)));
    }
    return 20 * std::log10(best);
}

// The step across a loop's seam is no larger than the steps the music makes anyway.
void expectSeamless(const std::vector<float>& x, const std::string& name) {
    // Needs at least two samples, since the steps are differences between neighbours.
    std::vector<float> steps;
    for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The value that about 99 of 100 steps do not exceed; of 200 sorted steps it is the one at
    // index 198. Using it and not the maximum keeps a few sharp attacks from hiding a click.
    const float p99 = steps[steps.size() * 99 / 100];
    // When a loop restarts, the last sample is followed directly by the first, so their difference
    // is the step heard at the seam.
    EXPECT_LE(std::abs(x.front() - x.back()), p99) << name << ": a click where the loop starts again";
}

// RMS of 50 ms from `from` (wrapping round the end), in dB.
double rmsDbAt(const std::vector<float>& x, std::size_t from) {
    const std::size_t window = kRate / 20;
    double sum = 0;
    for (std::size_t k = 0; k < window; ++k) {
        const double v = x[(from + k) % x.size()];
        sum += v * v;
    }
    return 10 * std::log10(sum / double(window) + 1e-20);
}

// A music loop's end leads into its start at the same loudness: no re-attack where it starts
// again (the last 50 ms against the first, in each channel).
TEST_F(SoundAssetsTest, AMusicLoopsEndAndStartAreEquallyLoud) {
    for (const auto& clip : table.music) {
        SCOPED_TRACE(clip->path);
        const Decoded d = decode(clip->path);
        ASSERT_FALSE(d.channels.empty());
        for (const auto& channel : d.channels) {
            const double end = rmsDbAt(channel, channel.size() - kRate / 20), start = rmsDbAt(channel, 0);
            EXPECT_LE(std::abs(start - end), 2.0)
                << "last 50 ms at " << end << " dB, first 50 ms at " << start;
        }
    }
}

TEST_F(SoundAssetsTest, EveryFileDecodesToItsTableUnderTheCeilingWithoutHolesAtOneLoudness) {
    for (const AudioFileEntry& file : table.files) {
        SCOPED_TRACE(file.m_audioClip->path);
        const Decoded d = decode(file.m_audioClip->path);
        ASSERT_FALSE(d.mono.empty());
        EXPECT_NEAR(double(d.mono.size()) / kRate, file.m_audioClip->length, 0.001) << "the table's length";
        EXPECT_LT(20 * std::log10(d.peak), -1.0) << "peaks under -1 dBFS, no clipping";
        for (std::size_t s = 0; s < file.m_lstSoundEntries.size(); ++s) {
            const AudioSegmentEntry& seg = file.m_lstSoundEntries[s];
            SCOPED_TRACE(seg.Key());
            const auto from = std::size_t(std::lround(seg.Start() * kRate));
            const auto to = std::min(d.mono.size(), std::size_t(std::lround(seg.End() * kRate)));
            const Silences quiet = silencesIn(d.mono, from, to);
            EXPECT_LE(quiet.leading, 0.01) << "sounds at once";
            EXPECT_LE(quiet.longestInside, 0.03) << "no hole inside the effect";
            EXPECT_LE(quiet.trailing, 0.25 * seg.Duration()) << "no dead tail in the segment";
            EXPECT_NEAR(loudestRmsDb(d.mono, from, to), -17.0, 2.5) << "one loudness";
            // What follows an effect of a shared file stays silent until the next one is near, so an
            // effect cut a frame (or a stalled frame) late never plays into the next.
            if (s + 1 < file.m_lstSoundEntries.size()) {
                const auto next = std::size_t(std::lround(file.m_lstSoundEntries[s + 1].Start() * kRate));
                float gap = 0;
                for (std::size_t i = to; i + kRate / 20 < next; ++i) gap = std::max(gap, std::abs(d.mono[i]));
                EXPECT_LT(20 * std::log10(gap + 1e-9), -60.0);
                EXPECT_GE(double(next - to) / kRate, 1.0 / 3.0);
            }
        }
        // The clips a scene loops: the slot machine's two.
        const Scene::SlotMachineLook slots;
        if (file.m_audioClip->name == slots.spinLoopClip || file.m_audioClip->name == slots.spinStopClip)
            for (const auto& channel : d.channels) expectSeamless(channel, file.m_audioClip->name);
    }
    for (const auto& clip : table.music) {
        SCOPED_TRACE(clip->path);
        const Decoded d = decode(clip->path);
        ASSERT_FALSE(d.mono.empty());
        EXPECT_NEAR(double(d.mono.size()) / kRate, clip->length, 0.001);
        EXPECT_GE(clip->length, 30.0) << "long enough not to weary";
        EXPECT_LT(20 * std::log10(d.peak), -1.0);
        const Silences quiet = silencesIn(d.mono, 0, d.mono.size());
        EXPECT_EQ(quiet.leading + quiet.longestInside + quiet.trailing, 0.0) << "music never drops out";
        for (const auto& channel : d.channels) expectSeamless(channel, clip->name);
    }
}

}  // namespace
