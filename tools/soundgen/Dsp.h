// The generator's signal toolkit: deterministic noise, envelopes, tones, a state-variable filter and
// a small stereo reverb. Everything works on double samples at kSampleRate; nothing reads the clock
// or a system random source, so the same build renders the same samples every time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyphwell::soundgen {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

struct Stereo {
    Samples left, right;
    explicit Stereo(std::size_t n = 0) : left(n, 0.0), right(n, 0.0) {}
    std::size_t size() const { return left.size(); }
};

// xorshift64*: white noise in [-1, 1) from a fixed seed.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ULL) {}
    double next();
    // Uniform in [0, 1).
    double unit();

  private:
    std::uint64_t m_state;
};

// A sine oscillator as a rotating unit vector: exact enough over minutes and far cheaper than a
// sine per sample. sin() and cos() are the current phase's; next() advances one sample.
class Phasor {
  public:
    explicit Phasor(double hz, double phase = 0);
    double sin() const { return m_im; }
    double cos() const { return m_re; }
    void next();

  private:
    double m_re, m_im, m_c, m_s;
    unsigned m_count = 0;
};

// exp(-t / decay) sampled one sample apart, by repeated multiplication.
class Decay {
  public:
    explicit Decay(double decaySeconds);
    double value() const { return m_value; }
    void next() { m_value *= m_step; }

  private:
    double m_value = 1.0, m_step;
};

std::size_t toSamples(double seconds);
double midiToHz(double note);
double dbToGain(double db);
double gainToDb(double gain);

// A smooth (raised-cosine) attack of `attack` seconds, then an exponential decay with time
// constant `decay` seconds.
double strikeEnvelope(double t, double attack, double decay);

// One partial of a struck or plucked tone: frequency ratio to the fundamental, amplitude, decay
// time constant in seconds.
struct Partial {
    double ratio, amp, decay;
};

// A tone of `seconds` made of decaying partials above `freq`; partials above 18 kHz are left out.
Samples strikeTone(double freq, double seconds, const std::vector<Partial>& partials, double attack);

// Timbres built on strikeTone.
Samples bell(double freq, double seconds, double decay);
Samples pluck(double freq, double seconds, double decay, double brightness);
Samples mallet(double freq, double seconds, double decay);
// A short inharmonic metallic ping: a coin's tick.
Samples coinPing(double freq, double seconds);

// Adds `src` times `gain` into `dst` from sample `at`, growing nothing: what falls past the end of
// `dst` is dropped.
void mixInto(Samples& dst, const Samples& src, std::size_t at, double gain);
// The same, but what falls past the end wraps to the start (loops).
void mixWrapped(Samples& dst, const Samples& src, std::size_t at, double gain);

// Fades the last `seconds` of the buffer to silence with a raised cosine, and the first
// `fadeIn` seconds up from silence.
void fadeEdges(Samples& s, double fadeIn, double fadeOut);

double peakOf(const Samples& s);
// The loudest RMS over windows of `window` seconds (hop a quarter window): the loudness a player
// hears for a short effect.
double loudestRms(const Samples& s, double window);
double rmsOf(const Samples& s);

// Topology-preserving state-variable filter; cutoff and resonance may change every sample.
class Svf {
  public:
    struct Out {
        double low, band, high;
    };
    Out process(double x, double cutoffHz, double q);

  private:
    double m_ic1 = 0, m_ic2 = 0;
};

// A Schroeder-style stereo reverb (parallel combs into series all-passes), tuned small and soft.
class Reverb {
  public:
    explicit Reverb(double roomSize = 0.78, double damping = 0.45);
    // Wet signal for one stereo input sample.
    void process(double inL, double inR, double& outL, double& outR);

  private:
    struct Comb {
        std::vector<double> buf;
        std::size_t pos = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> buf;
        std::size_t pos = 0;
    };
    static double comb(Comb& c, double x, double feedback, double damp);
    static double allPass(AllPass& a, double x);
    std::vector<Comb> m_combL, m_combR;
    std::vector<AllPass> m_apL, m_apR;
    double m_feedback, m_damp;
};

}  // namespace glyphwell::soundgen
