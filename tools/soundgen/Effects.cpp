#include "Effects.h"

#include <cmath>

namespace glyphwell::soundgen {
namespace {

Samples silence(double seconds) {
    return Samples(toSamples(seconds), 0.0);
}

std::size_t at(double seconds) {
    return toSamples(seconds);
}

// Band-passed noise whose centre glides from `fromHz` to `toHz` (exponentially) under a smooth
// hump of loudness: the air of a swoosh.
Samples swoosh(double seconds, double fromHz, double toHz, double q, std::uint64_t seed) {
    Samples out = silence(seconds);
    Noise noise(seed);
    Svf filter;
    const double n = static_cast<double>(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / n;
        const double fc = fromHz * std::pow(toHz / fromHz, x);
        const double hump = std::pow(std::sin(kPi * std::pow(x, 0.7)), 2.0);
        out[i] = filter.process(noise.next(), fc, q).band * hump;
    }
    return out;
}

// A short band-passed noise burst: the body of a click or a detent.
Samples tick(double seconds, double centreHz, double decay, std::uint64_t seed) {
    Samples out = silence(seconds);
    Noise noise(seed);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] = filter.process(noise.next(), centreHz, 2.5).band * strikeEnvelope(t, 0.0005, decay);
    }
    return out;
}

// A sine whose pitch glides from `fromHz` to `toHz` over `glide` seconds, with a strike envelope.
Samples blip(double seconds, double fromHz, double toHz, double glide, double decay) {
    Samples out = silence(seconds);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double x = std::min(1.0, t / glide);
        const double f = fromHz * std::pow(toHz / fromHz, x);
        phase += 2.0 * kPi * f / kSampleRate;
        out[i] = (std::sin(phase) + 0.18 * std::sin(2.0 * phase)) * strikeEnvelope(t, 0.002, decay);
    }
    return out;
}

// Twinkles over a chime: a scatter of tiny, high bell pings on the notes of a pentatonic scale,
// fading as they go.
Samples sparkle(double seconds, int count, std::uint64_t seed) {
    Samples out = silence(seconds);
    Noise random(seed);
    const int scale[] = {96, 98, 100, 103, 105, 108};  // C7 D7 E7 G7 A7 C8
    for (int i = 0; i < count; ++i) {
        const double t = seconds * 0.6 * static_cast<double>(i) / count + 0.015 * random.unit();
        const int note = scale[static_cast<int>(random.unit() * 6) % 6];
        mixInto(out, bell(midiToHz(note), 0.25, 0.04 + 0.03 * random.unit()), at(t),
                0.5 * (1.0 - 0.7 * static_cast<double>(i) / count));
    }
    return out;
}

Samples correctWord() {
    Samples s = silence(0.62);
    mixInto(s, pluck(midiToHz(72), 0.6, 0.22, 0.5), 0, 0.45);        // C5 body
    mixInto(s, bell(midiToHz(84), 0.6, 0.16), 0, 0.55);              // C6
    mixInto(s, bell(midiToHz(91), 0.55, 0.22), at(0.075), 0.75);     // G6
    mixInto(s, pluck(midiToHz(79), 0.5, 0.2, 0.5), at(0.075), 0.3);  // G5
    fadeEdges(s, 0.0, 0.22);
    return s;
}

Samples wrongWord() {
    Samples s = silence(0.4);
    mixInto(s, pluck(midiToHz(55), 0.3, 0.09, 0.15), 0, 0.9);         // G3, muted
    mixInto(s, pluck(midiToHz(50), 0.3, 0.11, 0.12), at(0.11), 1.0);  // D3
    mixInto(s, mallet(midiToHz(62), 0.3, 0.06), 0, 0.25);
    mixInto(s, mallet(midiToHz(57), 0.3, 0.07), at(0.11), 0.25);
    fadeEdges(s, 0.0, 0.12);
    return s;
}

Samples hintApplied() {
    Samples s = silence(0.62);
    const double notes[] = {81, 85, 88, 93};  // A5 C#6 E6 A6
    for (int i = 0; i < 4; ++i)
        mixInto(s, bell(midiToHz(notes[i]), 0.45, 0.14), at(0.05 * i), 0.5 - 0.05 * i);
    mixInto(s, sparkle(0.45, 8, 11), at(0.04), 0.25);
    fadeEdges(s, 0.0, 0.2);
    return s;
}

Samples hiddenWordFound() {
    Samples s = silence(0.72);
    const double notes[] = {79, 83, 86};  // G5 B5 D6
    for (int i = 0; i < 3; ++i) mixInto(s, pluck(midiToHz(notes[i]), 0.6, 0.2, 0.6), at(0.06 * i), 0.5);
    mixInto(s, bell(midiToHz(98), 0.55, 0.2), at(0.12), 0.45);  // D7 glint
    mixInto(s, sparkle(0.4, 5, 12), at(0.12), 0.18);
    fadeEdges(s, 0.0, 0.24);
    return s;
}

Samples wordAlreadyFound() {
    Samples s = silence(0.34);
    mixInto(s, mallet(midiToHz(69), 0.25, 0.06), 0, 0.8);  // A4
    mixInto(s, mallet(midiToHz(69), 0.25, 0.07), at(0.12), 0.65);
    mixInto(s, pluck(midiToHz(57), 0.3, 0.06, 0.2), 0, 0.3);
    fadeEdges(s, 0.0, 0.1);
    return s;
}

Samples prizeAvailable() {
    Samples s = silence(1.15);
    const double notes[] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
    for (int i = 0; i < 5; ++i) mixInto(s, bell(midiToHz(notes[i]), 0.9, 0.28), at(0.07 * i), 0.42);
    for (int i = 0; i < 3; ++i) mixInto(s, pluck(midiToHz(notes[i] - 12), 0.8, 0.3, 0.5), at(0.07 * i), 0.3);
    mixInto(s, sparkle(0.9, 12, 13), at(0.08), 0.22);
    fadeEdges(s, 0.0, 0.45);
    return s;
}

Samples levelClear() {
    Samples s = silence(2.1);
    const double arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        mixInto(s, pluck(midiToHz(arpeggio[i]), 1.8, 0.5, 0.55), at(0.09 * i), 0.45);
        mixInto(s, bell(midiToHz(arpeggio[i] + 12), 1.6, 0.35), at(0.09 * i), 0.25);
    }
    // The held chord: C E G D, a soft swell under the arpeggio.
    const double chord[] = {60, 64, 67, 74, 76};
    Samples pad = silence(1.8);
    for (double note : chord) {
        const double f = midiToHz(note);
        for (std::size_t i = 0; i < pad.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double env = std::min(1.0, t / 0.35) * std::exp(-t / 0.9);
            pad[i] += env * (std::sin(2 * kPi * f * t) + 0.25 * std::sin(2 * kPi * 2.003 * f * t));
        }
    }
    mixInto(s, pad, at(0.27), 0.12);
    mixInto(s, bell(midiToHz(103), 1.2, 0.35), at(0.36), 0.3);  // G7 sparkle
    mixInto(s, sparkle(1.2, 12, 14), at(0.3), 0.2);
    fadeEdges(s, 0.0, 0.8);
    return s;
}

Samples balanceCoinUpdate() {
    Samples s = silence(0.82);
    for (int i = 0; i < 7; ++i) {
        const double f = 2400.0 * std::pow(2.0, i / 24.0);
        mixInto(s, coinPing(f, 0.2), at(0.1 * i), 0.9 - 0.06 * i);
        mixInto(s, tick(0.02, 5000, 0.002, 100 + i), at(0.1 * i), 0.3);
    }
    fadeEdges(s, 0.0, 0.1);
    return s;
}

Samples slotsWin() {
    Samples s = silence(1.7);
    const double notes[] = {79, 84, 88, 91, 96};  // G5 C6 E6 G6 C7
    for (int i = 0; i < 5; ++i) mixInto(s, bell(midiToHz(notes[i]), 1.2, 0.3), at(0.08 * i), 0.4);
    mixInto(s, pluck(midiToHz(60), 1.4, 0.5, 0.4), 0, 0.35);
    mixInto(s, pluck(midiToHz(67), 1.3, 0.45, 0.4), at(0.08), 0.25);
    // A shower of coins, falling off.
    Noise scatter(21);
    for (int i = 0; i < 22; ++i) {
        const double t = 0.1 + 1.1 * std::pow(i / 22.0, 1.3) + 0.02 * scatter.unit();
        const double f = 2200.0 + 1800.0 * scatter.unit();
        mixInto(s, coinPing(f, 0.2), at(t), 0.45 * (1.0 - i / 26.0));
    }
    fadeEdges(s, 0.0, 0.4);
    return s;
}

Samples toggle() {
    Samples s = blip(0.14, 660, 990, 0.035, 0.04);
    mixInto(s, tick(0.02, 3000, 0.002, 31), 0, 0.25);
    fadeEdges(s, 0.0, 0.05);
    return s;
}

Samples closeSwoosh() {
    Samples s = swoosh(0.34, 2800, 380, 1.2, 41);
    Samples low = blip(0.3, 320, 170, 0.25, 0.08);
    mixInto(s, low, at(0.02), 0.12);
    fadeEdges(s, 0.0, 0.06);
    return s;
}

Samples openSwoosh() {
    Samples s = swoosh(0.3, 450, 2600, 1.2, 42);
    mixInto(s, bell(midiToHz(88), 0.2, 0.06), at(0.2), 0.08);
    fadeEdges(s, 0.0, 0.06);
    return s;
}

Samples buttonClick() {
    Samples s = blip(0.085, 1500, 1100, 0.02, 0.018);
    mixInto(s, tick(0.03, 2200, 0.003, 51), 0, 0.5);
    fadeEdges(s, 0.0, 0.03);
    return s;
}

Samples softClick() {
    Samples s = blip(0.08, 900, 760, 0.02, 0.02);
    mixInto(s, tick(0.03, 1500, 0.003, 52), 0, 0.35);
    fadeEdges(s, 0.0, 0.03);
    return s;
}

// One reel detent: a dry little knock.
Samples detent(double centreHz, std::uint64_t seed) {
    Samples s = tick(0.04, centreHz, 0.004, seed);
    mixInto(s, blip(0.04, centreHz * 0.5, centreHz * 0.45, 0.02, 0.006), 0, 0.25);
    return s;
}

}  // namespace

std::vector<Effect> renderAtlasEffects() {
    return {
        {"correct-word", correctWord()},
        {"wrong-word", wrongWord()},
        {"hint-applied", hintApplied()},
        {"hidden-word-found", hiddenWordFound()},
        {"word-already-found", wordAlreadyFound()},
        {"hidden-words-prize-available", prizeAvailable()},
        {"level-clear", levelClear()},
        {"balance-coin-update", balanceCoinUpdate()},
        {"slots-win", slotsWin()},
        {"toggle", toggle()},
        {"close", closeSwoosh()},
        {"open", openSwoosh()},
        {"click", buttonClick()},
        {"click-soft", softClick()},
    };
}

namespace {

struct ReelClicks {
    int perSecond;
    double centreHz, gain;
};

// One second of three reels clicking past their detents (each a whole number of periods per
// second) over a soft mechanical hum: loops without a seam.
Samples reelsLoop(const ReelClicks (&reels)[3], double humHz, double humGain, std::uint64_t seed,
                  std::uint64_t noiseSeed) {
    const std::size_t length = static_cast<std::size_t>(kSampleRate);
    Samples s(length, 0.0);
    for (const ReelClicks& reel : reels) {
        const std::size_t period = length / static_cast<std::size_t>(reel.perSecond);
        for (int k = 0; k < reel.perSecond; ++k) {
            const double accent = (k % 3 == 0) ? 1.0 : 0.8;
            mixWrapped(s, detent(reel.centreHz, seed++), period * k + period / 3, reel.gain * accent);
        }
    }
    // The hum: circular noise through a low band-pass, filtered twice round so the loop point
    // carries the filter's steady state.
    Noise noise(noiseSeed);
    Samples raw(length);
    for (double& x : raw) x = noise.next();
    Svf filter;
    Samples hum(length, 0.0);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < length; ++i) {
            const double y = filter.process(raw[i], humHz, 1.6).band;
            if (pass == 1) hum[i] = y;
        }
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Whole cycles per loop: the flutter returns to where it started.
        const double flutter = 0.8 + 0.2 * std::sin(2 * kPi * 30 * t);
        s[i] += humGain * hum[i] * flutter + 0.04 * std::sin(2 * kPi * 110 * t);
    }
    return s;
}

}  // namespace

Samples renderSpinLoop() {
    // The reels at speed: detents at 15, 12 and 10 a second.
    const ReelClicks reels[] = {{15, 1900, 0.55}, {12, 1500, 0.5}, {10, 1200, 0.45}};
    return reelsLoop(reels, 420, 0.35, 61, 71);
}

Samples renderReelsStop() {
    // The reels running down, from the stop until they rest (the win marks the rest): fewer,
    // lower detents, 7, 6 and 5 a second, over a deeper hum. It loops as long as they turn.
    const ReelClicks reels[] = {{7, 1700, 0.6}, {6, 1400, 0.55}, {5, 1150, 0.5}};
    return reelsLoop(reels, 300, 0.3, 81, 91);
}

}  // namespace glyphwell::soundgen
