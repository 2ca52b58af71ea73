/*
 * Renders each sound, scales it to its target level, notes a report line, and encodes it to Ogg
 * Vorbis in memory. Positions are counted in samples throughout and become seconds only when text
 * is written. generateAudio drives it all: effects are joined into one file, the slot sounds and
 * music loops get a file each, and the JSON table built from the collected positions comes last.
 * The first encoding error stops further encoding and empties the file list.
 */
#include "SoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Dsp.h"
#include "Effects.h"
#include "Music.h"
#include "OggVorbisWriter.h"

namespace glyphwell::soundgen {
namespace {

constexpr float kEffectQuality = 0.4f;
constexpr float kMusicQuality = 0.3f;

// Fixed notation with six decimals, so the table has no exponents; half of kSampleRate samples
// gives "0.500000".
std::string seconds(std::size_t samples) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(samples) / kSampleRate);
    return buf;
}

// Peak and loudness come in as linear amplitudes and are turned into decibels here. The key is
// padded to 30 columns so that the report lines up.
std::string describe(const std::string& key, std::size_t samples, double peak, double loudness) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-30s %8.3f s  peak %6.1f dBFS  loudness %6.1f dBFS", key.c_str(),
                  static_cast<double>(samples) / kSampleRate, gainToDb(peak), gainToDb(loudness));
    return buf;
}

// Scales an effect to the common loudness, unless that would push its peak past the ceiling.
double levelEffect(Samples& s) {
    const double loud = loudestRms(s, 0.05);
    const double peak = peakOf(s);
    // A silent effect has no level to divide by, so it stays as it is.
    if (loud <= 0 || peak <= 0) return 1;
    // The smaller gain wins. With loudness at -20 dBFS and peak at -8, the gains are +3 and +5 dB,
    // so +3 is used. With the peak at -4 only +1 dB is left, and the effect ends at -19, quieter
    // than the target.
    const double gain = std::min(dbToGain(kEffectLoudnessDb) / loud, dbToGain(kPeakCeilingDb) / peak);
    for (double& x : s) x *= gain;
    return gain;
}

// Measures both channels together and applies one gain to both, which keeps the stereo balance.
// The divisor is twice the frame count because each frame adds two squares.
void levelMusic(Stereo& s) {
    double sum = 0, peak = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += s.left[i] * s.left[i] + s.right[i] * s.right[i];
        peak = std::max({peak, std::abs(s.left[i]), std::abs(s.right[i])});
    }
    const double rms = std::sqrt(sum / (2.0 * static_cast<double>(s.size())));
    const double gain = std::min(dbToGain(kMusicLoudnessDb) / rms, dbToGain(kPeakCeilingDb) / peak);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s.left[i] *= gain;
        s.right[i] *= gain;
    }
}

std::vector<float> toFloat(const Samples& s) {
    return std::vector<float>(s.begin(), s.end());
}

// A range in samples within its file; end is one past the last sample.
struct Segment {
    std::string key;
    std::size_t start, end;
};

struct AtlasFile {
    std::string key, path;
    std::size_t length;
    std::vector<Segment> segments;
};

struct MusicFile {
    std::string name, path;
    std::size_t length;
};

// Names and paths are pasted in without JSON escaping, so they must hold no quotes, backslashes or
// control characters. The comma tests leave the last entry of each list without one, as JSON
// demands.
std::string atlasJson(const std::vector<AtlasFile>& files, const std::vector<MusicFile>& music) {
    std::string j = "{\n  \"sampleRate\": " + std::to_string(kSampleRate) + ",\n  \"files\": [\n";
    for (std::size_t f = 0; f < files.size(); ++f) {
        const AtlasFile& file = files[f];
        j += "    {\n      \"key\": \"" + file.key + "\",\n      \"path\": \"" + file.path +
             "\",\n      \"length\": " + seconds(file.length) +
             ",\n      \"autoInclude\": true,\n      \"segments\": [\n";
        for (std::size_t s = 0; s < file.segments.size(); ++s) {
            const Segment& seg = file.segments[s];
            j += "        {\"key\": \"" + seg.key + "\", \"start\": " + seconds(seg.start) +
                 ", \"end\": " + seconds(seg.end) + "}" + (s + 1 < file.segments.size() ? "," : "") + "\n";
        }
        j += std::string("      ]\n    }") + (f + 1 < files.size() ? "," : "") + "\n";
    }
    j += "  ],\n  \"music\": [\n";
    for (std::size_t m = 0; m < music.size(); ++m) {
        j += "    {\"name\": \"" + music[m].name + "\", \"path\": \"" + music[m].path +
             "\", \"length\": " + seconds(music[m].length) + "}" + (m + 1 < music.size() ? "," : "") + "\n";
    }
    j += "  ]\n}\n";
    return j;
}

}  // namespace

GeneratedAudio generateAudio() {
    GeneratedAudio result;
    std::vector<AtlasFile> atlas;
    std::vector<MusicFile> musicTable;
    int serial = 0x476C7701;  // fixed, one per file, in the order written

    // The first failure is kept in result.error and turns later calls into no-ops, so the callers
    // below need no check of their own. Each attempt uses up one serial number, so changing the
    // order of the calls changes the bytes of the files.
    auto encode = [&](const std::string& path, PcmFloat pcm, float quality) {
        if (!result.error.empty()) return;
        std::string error;
        std::string bytes = encodeOggVorbis(pcm, quality, serial++, error);
        if (bytes.empty()) {
            result.error = path + ": " + error;
            return;
        }
        result.files.push_back({path, std::move(bytes)});
    };

    // The effects atlas: every effect levelled, then packed with silent gaps.
    {
        Samples packed;
        AtlasFile file{"Effects", "audio/effects.ogg", 0, {}};
        for (Effect& effect : renderAtlasEffects()) {
            // Levelling comes first, so the report shows the values that are encoded.
            levelEffect(effect.samples);
            result.report.push_back(describe(effect.key, effect.samples.size(), peakOf(effect.samples),
                                             loudestRms(effect.samples, 0.05)));
            const std::size_t start = packed.size();
            packed.insert(packed.end(), effect.samples.begin(), effect.samples.end());
            file.segments.push_back({effect.key, start, packed.size()});
            // The gap follows the last effect too, so the file's length is greater than the end of
            // its last segment.
            packed.resize(packed.size() + toSamples(kAtlasGapSeconds), 0.0);
        }
        file.length = packed.size();
        atlas.push_back(file);
        encode("effects.ogg", {kSampleRate, {toFloat(packed)}}, kEffectQuality);
    }
    // The slot machine's sounds, each a file of its own so that the spin can loop on its own and
    // each plays whole; the key is the file's name, so the sound manager can also stop it by key.
    const struct {
        const char* key;
        const char* file;
        Samples (*render)();
    } single[] = {{"Slots-Spin-Loop", "slots-spin-loop.ogg", renderSpinLoop},
                  {"Slots-Reels-Stop", "slots-reels-stop.ogg", renderReelsStop}};
    for (const auto& s : single) {
        Samples samples = s.render();
        levelEffect(samples);
        result.report.push_back(describe(s.key, samples.size(), peakOf(samples), loudestRms(samples, 0.05)));
        // A single segment spans the whole file, with no gap added that a loop would play as
        // silence. The table's path has the "audio/" prefix, while the path given to encode is
        // relative to the output folder.
        atlas.push_back(
            {s.key, std::string("audio/") + s.file, samples.size(), {{s.key, 0, samples.size()}}});
        encode(s.file, {kSampleRate, {toFloat(samples)}}, kEffectQuality);
    }
    // The music loops.
    const struct {
        const char* name;
        const char* file;
        Stereo (*render)();
    } music[] = {{"MainMenu-Music", "music/main-menu.ogg", renderMainMenuMusic},
                 {"InGame-Music", "music/in-game.ogg", renderInGameMusic}};
    for (const auto& m : music) {
        Stereo s = m.render();
        levelMusic(s);
        Samples mid(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) mid[i] = 0.5 * (s.left[i] + s.right[i]);
        const double peak = std::max(peakOf(s.left), peakOf(s.right));
        // The root of the mean of the two squared channel levels: 0.3 and 0.4 give 0.5 / 1.414,
        // about 0.354.
        result.report.push_back(
            describe(m.name, s.size(), peak, std::hypot(rmsOf(s.left), rmsOf(s.right)) / std::sqrt(2.0)));
        musicTable.push_back({m.name, std::string("audio/") + m.file, s.size()});
        encode(m.file, {kSampleRate, {toFloat(s.left), toFloat(s.right)}}, kMusicQuality);
    }
    // A partial set is never handed on; the report lines gathered so far remain.
    if (!result.error.empty()) {
        result.files.clear();
        return result;
    }
    result.files.push_back({"audio-atlas.json", atlasJson(atlas, musicTable)});
    return result;
}

}  // namespace glyphwell::soundgen
