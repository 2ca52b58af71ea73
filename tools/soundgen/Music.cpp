#include "Music.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace glyphwell::soundgen {
namespace {

// A loop being written: notes are mixed in wrapped, so tails cross the loop point.
class Loop {
  public:
    // Four beats to the bar: 12 bars at 72 bpm give 48 beats, or 40 seconds. Tempo and bar count
    // must be positive, since an empty loop would leave sampleAt dividing by zero.
    Loop(double bpm, int bars) : m_beat(60.0 / bpm), m_out(toSamples(bars * 4 * 60.0 / bpm)) {}

    // The remainder folds a late beat back into the loop: beat 50 of a 48-beat loop lands on beat
    // 2.
    std::size_t sampleAt(double beat) const { return toSamples(beat * m_beat) % m_out.size(); }
    double seconds(double beats) const { return beats * m_beat; }

    // pan: -1 left .. 1 right (constant power).
    void add(const Samples& voice, double beat, double gain, double pan) {
        // Maps pan to an angle from 0 to a quarter turn, where the squares of cosine and sine sum
        // to 1. Centre gives about 0.707 on both sides; pan 0.2 gives about 0.59 left and 0.81
        // right.
        const double a = (pan + 1.0) * kPi / 4.0;
        mixWrapped(m_out.left, voice, sampleAt(beat), gain * std::cos(a));
        mixWrapped(m_out.right, voice, sampleAt(beat), gain * std::sin(a));
    }
    // Takes separately rendered sides, so the width comes from their differences and no pan law is
    // applied.
    void addStereo(const Samples& left, const Samples& right, double beat, double gain) {
        mixWrapped(m_out.left, left, sampleAt(beat), gain);
        mixWrapped(m_out.right, right, sampleAt(beat), gain);
    }

    // The dry loop with its reverb: the loop runs twice through the reverb and the second pass is
    // kept, so the tail of the end is already sounding at the start. The file then starts
    // `leadInBeats` before the first bar: a loop that restarts on a downbeat steps up from the
    // quiet end of its last bar to a full chord, a re-attack at every pass. Begun a beat early, its
    // end and its start are the same moment of the music.
    Stereo finish(double wet, double leadInBeats) const {
        Reverb reverb;
        Stereo result = m_out;
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 0; i < m_out.size(); ++i) {
                double l = 0, r = 0;
                reverb.process(m_out.left[i], m_out.right[i], l, r);
                if (pass == 1) {
                    result.left[i] += wet * l;
                    result.right[i] += wet * r;
                }
            }
        const std::size_t lead = toSamples(seconds(leadInBeats)) % result.size();
        for (Samples* channel : {&result.left, &result.right})
            std::rotate(channel->begin(), channel->end() - static_cast<std::ptrdiff_t>(lead), channel->end());
        return result;
    }

  private:
    // Seconds per beat.
    double m_beat;
    Stereo m_out;
};

// Two-operator FM electric piano: the bite of the attack mellows as the note rings.
Samples electricPiano(double freq, double seconds, double velocity) {
    constexpr double release = 0.35;
    // The extra 0.6 s lets the exponential release die away: 0.95 s after the key is let go, it is
    // down to about 0.0003, so the buffer's end makes no click.
    Samples out(toSamples(seconds + release + 0.6), 0.0);
    const std::size_t attack = toSamples(0.004), held = toSamples(seconds);
    Phasor modulator(freq), tine(7.0 * freq);
    Decay ring(1.8), bite(0.35), tineFade(0.04), let(release / 3.0);
    const double w = 2.0 * kPi * freq / kSampleRate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The decay is held at 1 until the attack has risen to 1, so the two join without a step.
        double env = i < attack ? 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / attack) : ring.value();
        if (i >= attack) ring.next();
        // The release multiplies the envelope and starts from 1, which keeps the level continuous
        // wherever the note is let go.
        if (i >= held) {
            env *= let.value();
            let.next();
        }
        // Velocity sets brightness, not loudness: at 0.8 the modulation index falls from 0.72
        // towards 0.12, at 0.5 from about 0.5. Loudness is the gain given to Loop::add.
        const double index = 0.75 * velocity * bite.value() + 0.12;
        // The carrier needs a real sine call because its phase is shifted by the modulator on each
        // sample, which a Phasor cannot do.
        out[i] = env * (std::sin(w * static_cast<double>(i) + index * modulator.sin()) +
                        0.05 * tine.sin() * tineFade.value());
        modulator.next();
        tine.next();
        bite.next();
        tineFade.next();
    }
    return out;
}

// One side of a pad voice: a few soft harmonics, slow in and slow out, with a hint of movement.
Samples padVoice(double freq, double seconds, double detune, double lfoHz) {
    constexpr double attack = 0.9, release = 1.4;
    Samples out(toSamples(seconds + release), 0.0);
    // Detune is in cents, 1200 to the octave. Sides at -6 and +6 turn 440 Hz into about 438.5 and
    // 441.5, a slow drift between the ears.
    Phasor osc(freq * std::pow(2.0, detune / 1200.0)), lfo(lfoHz);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double env = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
        // The release lasts exactly as long as the buffer's extra time, so the fade reaches zero
        // at its end.
        if (t > seconds) env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - seconds) / release));
        const double s1 = osc.sin(), c1 = osc.cos();
        // Harmonics come from the one oscillator by angle identities, so they stay in phase with
        // it. At 30 degrees, s1 is 0.5, s2 about 0.866 and s3 is 1.
        const double s2 = 2.0 * s1 * c1;               // sin 2x
        const double s3 = s1 * (3.0 - 4.0 * s1 * s1);  // sin 3x
        out[i] = env * (1.0 + 0.06 * lfo.sin()) * (s1 + 0.2 * s2 + 0.06 * s3);
        osc.next();
        lfo.next();
    }
    return out;
}

Samples bass(double freq, double seconds) {
    constexpr double release = 0.15;
    Samples out(toSamples(seconds + release), 0.0);
    const std::size_t attack = toSamples(0.008);
    Phasor osc(freq);
    // The harmonics fade faster than the body, so the note starts with an edge and settles towards
    // a plain sine. After 0.3 s the second harmonic's weight has dropped from 0.28 to about 0.10.
    Decay body(1.1), second(0.3), third(0.15);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double env = i < attack ? 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / attack) : body.value();
        if (i >= attack) body.next();
        if (t > seconds) env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - seconds) / release));
        const double s1 = osc.sin(), c1 = osc.cos();
        out[i] = env * (s1 + 0.28 * 2.0 * s1 * c1 * second.value() +
                        0.08 * s1 * (3.0 - 4.0 * s1 * s1) * third.value());
        osc.next();
        second.next();
        third.next();
    }
    return out;
}

// Notes are MIDI numbers. The menu piece spreads a voicing across the stereo field by dividing by
// its size less one, so it needs at least two notes.
struct Chord {
    std::vector<int> notes;  // voicing, low to high
    int root;                // the bass note
};

// Note names to MIDI numbers: "C5" is 72, "Bb4" 70, "F#3" 54; "r" is a rest (-1).
int noteNumber(const std::string& name) {
    // Rests leave first, since 'r' would index outside the table below.
    if (name == "r") return -1;
    // Semitones above C. A and B hold the largest values because octave numbers change at C, not
    // at A.
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int n = steps[name[0] - 'A'];
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') n += 1, ++i;
    if (i < name.size() && name[i] == 'b') n -= 1, ++i;
    const int octave = std::stoi(name.substr(i));
    // Octave -1 starts at MIDI 0, hence the added one. "Bb4" gives 11 - 1 + 5 * 12 = 70.
    return n + (octave + 1) * 12;
}

// Where the files start: this many beats before the first bar, inside the last bar's quiet end,
// which has no note of its own there in either loop.
constexpr double kLeadInBeats = 1.0;

struct TuneNote {
    const char* name;
    double beats;
};

}  // namespace

Stereo renderMainMenuMusic() {
    constexpr int kBars = 16;
    Loop loop(84, kBars);
    const Chord Fmaj7{{53, 57, 60, 64}, 41}, Am7{{57, 60, 64, 67}, 45}, Bbmaj7{{58, 62, 65, 69}, 46},
        C7sus{{55, 58, 60, 65}, 48}, Cmaj{{55, 60, 64, 67}, 48}, Dm7{{53, 57, 60, 62}, 50},
        Gm7{{55, 58, 62, 65}, 43};
    // (bar, beat) -> chord; two chords in a bar split it in halves.
    const std::vector<std::vector<Chord>> bars = {
        {Fmaj7},  {Am7}, {Bbmaj7}, {C7sus}, {Fmaj7},  {Dm7}, {Gm7},       {C7sus, Cmaj},
        {Bbmaj7}, {Am7}, {Gm7},    {Fmaj7}, {Bbmaj7}, {Am7}, {Gm7, Cmaj}, {C7sus}};

    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * 4.0;
        const auto& chords = bars[bar];
        const double span = 4.0 / chords.size();
        for (std::size_t c = 0; c < chords.size(); ++c) {
            const Chord& chord = chords[c];
            const double start = b0 + c * span;
            // Pad under everything, spread wide.
            for (std::size_t n = 0; n < chord.notes.size(); ++n) {
                const double f = midiToHz(chord.notes[n]);
                loop.addStereo(padVoice(f, loop.seconds(span), -6, 0.21 + 0.03 * n),
                               padVoice(f, loop.seconds(span), +6, 0.27 + 0.03 * n), start, 0.045);
            }
            // Electric piano: the chord on the beat, its upper notes again off the beat.
            for (std::size_t n = 0; n < chord.notes.size(); ++n) {
                const double pan = -0.35 + 0.7 * n / (chord.notes.size() - 1);
                loop.add(electricPiano(midiToHz(chord.notes[n]), loop.seconds(span * 0.48), 0.8), start, 0.11,
                         pan);
                if (n > 0)
                    loop.add(electricPiano(midiToHz(chord.notes[n]), loop.seconds(span * 0.35), 0.5),
                             start + span * 0.625, 0.07, pan);
            }
            // Bass: the root, and again before the next chord.
            loop.add(bass(midiToHz(chord.root), loop.seconds(span * 0.55)), start, 0.24, 0);
            loop.add(bass(midiToHz(chord.root), loop.seconds(span * 0.3)), start + span * 0.625, 0.14, 0);
        }
    }

    // The music-box tune, one line per bar.
    const std::vector<std::vector<TuneNote>> tune = {
        {{"C5", 1.5}, {"A4", 0.5}, {"G4", 1}, {"A4", 1}},
        {{"E5", 2}, {"D5", 1}, {"C5", 1}},
        {{"D5", 1.5}, {"C5", 0.5}, {"A4", 1}, {"F4", 1}},
        {{"G4", 3}, {"r", 1}},
        {{"C5", 1.5}, {"A4", 0.5}, {"C5", 1}, {"F5", 1}},
        {{"E5", 1.5}, {"D5", 0.5}, {"A4", 2}},
        {{"Bb4", 1}, {"D5", 1}, {"F5", 1}, {"E5", 0.5}, {"D5", 0.5}},
        {{"C5", 3}, {"r", 1}},
        {{"D5", 1}, {"F5", 1}, {"A5", 1.5}, {"G5", 0.5}},
        {{"E5", 2}, {"C5", 1}, {"E5", 1}},
        {{"D5", 1.5}, {"Bb4", 0.5}, {"A4", 1}, {"G4", 1}},
        {{"A4", 3}, {"r", 1}},
        {{"F5", 1.5}, {"D5", 0.5}, {"Bb4", 1}, {"D5", 1}},
        {{"C5", 1.5}, {"E5", 0.5}, {"G5", 1}, {"E5", 1}},
        {{"D5", 1}, {"F5", 1}, {"E5", 1}, {"D5", 0.5}, {"C5", 0.5}},
        {{"G4", 2}, {"r", 2}},
    };
    for (int bar = 0; bar < kBars; ++bar) {
        double beat = bar * 4.0;
        for (const TuneNote& note : tune[bar]) {
            const int n = noteNumber(note.name);
            if (n >= 0) {
                const double f = midiToHz(n + 12);
                const double ring = std::min(1.6, 0.5 + 0.35 * note.beats);
                loop.add(bell(f, ring + 0.8, ring * 0.6), beat, 0.26, 0.2);
                loop.add(pluck(f * 0.5, ring + 0.6, ring * 0.5, 0.45), beat, 0.07, 0.1);
            }
            beat += note.beats;
        }
    }
    return loop.finish(0.32, kLeadInBeats);
}

Stereo renderInGameMusic() {
    constexpr int kBars = 12;
    Loop loop(72, kBars);
    const Chord Dmaj9{{50, 54, 57, 61, 64}, 38}, Bm7{{50, 54, 57, 59}, 35}, Gmaj7{{55, 59, 62, 66}, 43},
        A6{{57, 61, 64, 66}, 45}, Asus4{{57, 62, 64, 69}, 45}, Amaj{{57, 61, 64, 69}, 45},
        Fsm7{{54, 57, 61, 64}, 42}, Em7{{52, 55, 59, 62}, 40};
    const std::vector<std::vector<Chord>> bars = {{Dmaj9}, {Bm7},         {Gmaj7}, {A6},   {Dmaj9}, {Fsm7},
                                                  {Gmaj7}, {Asus4, Amaj}, {Em7},   {Fsm7}, {Gmaj7}, {Asus4}};
    // Eighth-note shapes over the chord's notes and their octave; the thinner shape leaves room at
    // the end of each four-bar phrase.
    const int full[] = {0, 2, 1, 3, 2, 4, 3, 1};
    const int thin[] = {0, 2, 4, 3, -1, -1, -1, -1};

    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * 4.0;
        const auto& chords = bars[bar];
        const double span = 4.0 / chords.size();
        for (std::size_t c = 0; c < chords.size(); ++c) {
            const Chord& chord = chords[c];
            const double start = b0 + c * span;
            for (std::size_t n = 0; n < chord.notes.size(); ++n) {
                const double f = midiToHz(chord.notes[n]);
                loop.addStereo(padVoice(f, loop.seconds(span), -7, 0.17 + 0.02 * n),
                               padVoice(f, loop.seconds(span), +7, 0.23 + 0.02 * n), start, 0.05);
            }
            loop.add(bass(midiToHz(chord.root), loop.seconds(span * 0.9)), start, 0.2, 0);
        }
        const bool phraseEnd = bar % 4 == 3;
        for (int e = 0; e < 8; ++e) {
            const int idx = phraseEnd ? thin[e] : full[e];
            if (idx < 0) continue;
            const Chord& chord = (e >= 4 && chords.size() > 1) ? chords.back() : chords.front();
            std::vector<int> now = chord.notes;
            for (int n : chord.notes) now.push_back(n + 12);
            const int note = now[static_cast<std::size_t>(idx) % now.size()] + 12;
            const double accent = (e % 2 == 0) ? 1.0 : 0.75;
            loop.add(mallet(midiToHz(note), 1.4, 0.42), b0 + e * 0.5, 0.16 * accent,
                     (e % 2 == 0) ? -0.3 : 0.3);
        }
        // A high glint at the start of each phrase.
        if (bar % 4 == 0)
            loop.add(bell(midiToHz(chords.front().notes.back() + 24), 2.2, 0.7), b0 + 0.02, 0.08, 0.35);
    }
    return loop.finish(0.36, kLeadInBeats);
}

}  // namespace glyphwell::soundgen
