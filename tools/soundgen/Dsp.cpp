/*
 * Supplies the building blocks for synthesising sounds sample by sample: noise, oscillators,
 * envelopes, struck tones, mixing, level measurement, a filter and a reverb. The instrument
 * functions only choose partials and pass them to strikeTone, which sums one Phasor and one Decay
 * per partial into a new buffer. Such buffers can then be mixed, faded and measured. Noise,
 * Phasor, Svf and Reverb carry state from one sample to the next, so each signal needs its own
 * object, stepped once per sample in order.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace glyphwell::soundgen {

double Noise::next() {
    return unit() * 2.0 - 1.0;
}

// An xorshift generator with a final multiply. The state must not start at zero, since shifts and
// xors would keep it there. The top 53 bits fill a double's precision, giving values from 0 up to
// but not including 1.
double Noise::unit() {
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    const std::uint64_t r = m_state * 0x2545F4914F6CDD1DULL;
    return static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0);
}

Phasor::Phasor(double hz, double phase)
    : m_re(std::cos(phase)),
      m_im(std::sin(phase)),
      m_c(std::cos(2.0 * kPi * hz / kSampleRate)),
      m_s(std::sin(2.0 * kPi * hz / kSampleRate)) {}

// Rotates the point (m_re, m_im) by one sample's angle, which avoids a sine call per sample. The
// new real part waits in a local because the imaginary part still needs the old one.
void Phasor::next() {
    const double re = m_re * m_c - m_im * m_s;
    m_im = m_re * m_s + m_im * m_c;
    m_re = re;
    // Rounding slowly changes the radius, and with it the loudness; the mask picks every 1024th
    // step.
    if ((++m_count & 1023) == 0) {  // back onto the unit circle now and then
        const double m = std::sqrt(m_re * m_re + m_im * m_im);
        m_re /= m;
        m_im /= m;
    }
}

// The factor for one sample: applied over decaySeconds it multiplies up to 1/e, about 0.37.
Decay::Decay(double decaySeconds) : m_step(std::exp(-1.0 / (decaySeconds * kSampleRate))) {}

// Rounds to the nearest sample. Seconds must not be negative, because the cast would turn that
// into a huge size.
std::size_t toSamples(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz.
double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Zero has no logarithm, so silence reads as -200 dB. This is not a floor: a gain of 1e-11 gives
// -220.
double gainToDb(double gain) {
    return gain > 0 ? 20.0 * std::log10(gain) : -200.0;
}

// Rises along half a cosine from 0 to 1, then falls exponentially, so the two parts meet at 1
// without a step. An attack of 0 skips the rise and its division.
double strikeEnvelope(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) {
        const double x = t / attack;
        return 0.5 - 0.5 * std::cos(kPi * x);
    }
    return std::exp(-(t - attack) / decay);
}

Samples strikeTone(double freq, double seconds, const std::vector<Partial>& partials, double attack) {
    Samples out(toSamples(seconds), 0.0);
    const std::size_t attackSamples = toSamples(attack);
    for (const Partial& p : partials) {
        const double f = freq * p.ratio;
        // Partials close to or above half the sample rate are left out, as they could fold back as
        // false tones. For a bell at 4000 Hz the 5.43 partial (21720 Hz) goes and the 4.17 one
        // (16680 Hz) stays.
        if (f >= 18000.0) continue;
        Phasor osc(f);
        Decay decay(p.decay);
        for (std::size_t i = 0; i < out.size(); ++i, osc.next()) {
            double env;
            if (i < attackSamples) {
                env = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(attackSamples));
            } else {
                // The decay is stepped only after the attack, so its time counts from the peak.
                env = decay.value();
                decay.next();
                if (env < 1e-7) break;  // -140 dB: the partial has died away
            }
            out[i] += p.amp * osc.sin() * env;
        }
    }
    return out;
}

// Each entry is ratio, amplitude and decay time. The higher partials die sooner, and the last two
// are not whole multiples of the pitch.
Samples bell(double freq, double seconds, double decay) {
    return strikeTone(freq, seconds,
                      {{1.0, 1.0, decay},
                       {2.0, 0.32, decay * 0.55},
                       {3.0, 0.12, decay * 0.35},
                       {4.17, 0.07, decay * 0.25},
                       {5.43, 0.04, decay * 0.18}},
                      0.002);
}

Samples pluck(double freq, double seconds, double decay, double brightness) {
    std::vector<Partial> partials;
    for (int k = 1; k <= 12; ++k) {
        // Brightness sets how fast the harmonics weaken: at 1 the second has amplitude 2^-1.2,
        // about 0.44, and at 0 it has 2^-2.5, about 0.18.
        const double amp = std::pow(static_cast<double>(k), -1.2 - (1.0 - brightness) * 1.3);
        partials.push_back(
            {static_cast<double>(k) * (1.0 + 0.0004 * k * k), amp, decay / (1.0 + 0.45 * (k - 1))});
    }
    return strikeTone(freq, seconds, partials, 0.003);
}

Samples mallet(double freq, double seconds, double decay) {
    return strikeTone(freq, seconds,
                      {{1.0, 1.0, decay}, {3.93, 0.22, decay * 0.22}, {9.2, 0.05, decay * 0.1}}, 0.004);
}

Samples coinPing(double freq, double seconds) {
    return strikeTone(freq, seconds,
                      {{1.0, 1.0, 0.05}, {1.47, 0.55, 0.035}, {2.09, 0.35, 0.025}, {2.71, 0.18, 0.018}},
                      0.0008);
}

void mixInto(Samples& dst, const Samples& src, std::size_t at, double gain) {
    for (std::size_t i = 0; i < src.size() && at + i < dst.size(); ++i) dst[at + i] += src[i] * gain;
}

// Whatever runs past the end is added at the start, so tails carry over when dst is played as a
// loop. The empty check guards the modulo.
void mixWrapped(Samples& dst, const Samples& src, std::size_t at, double gain) {
    if (dst.empty()) return;
    for (std::size_t i = 0; i < src.size(); ++i) dst[(at + i) % dst.size()] += src[i] * gain;
}

// Both lengths are capped at the buffer; in a short sound the fades overlap and multiply.
void fadeEdges(Samples& s, double fadeIn, double fadeOut) {
    const std::size_t in = std::min(toSamples(fadeIn), s.size());
    for (std::size_t i = 0; i < in; ++i) s[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in);
    const std::size_t out = std::min(toSamples(fadeOut), s.size());
    for (std::size_t i = 0; i < out; ++i) {
        const double x = static_cast<double>(i + 1) / out;  // reaches exactly 0 on the last sample
        s[s.size() - out + i] *= 0.5 + 0.5 * std::cos(kPi * x);
    }
}

double peakOf(const Samples& s) {
    double p = 0;
    for (double x : s) p = std::max(p, std::abs(x));
    return p;
}

double loudestRms(const Samples& s, double window) {
    const std::size_t w = std::max<std::size_t>(1, toSamples(window));
    // At least 1, or a window under four samples would never advance.
    const std::size_t hop = std::max<std::size_t>(1, w / 4);
    double best = 0;
    for (std::size_t start = 0; start < s.size(); start += hop) {
        double sum = 0;
        const std::size_t end = std::min(s.size(), start + w);
        for (std::size_t i = start; i < end; ++i) sum += s[i] * s[i];
        // Divides by the full window even when fewer samples remain, as if silence followed: a
        // constant 1 lasting half a window gives 0.71, not 1.
        best = std::max(best, std::sqrt(sum / static_cast<double>(w)));
        if (end == s.size()) break;
    }
    return best;
}

double rmsOf(const Samples& s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (double x : s) sum += x * x;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// Runs one sample through a state-variable filter and returns low-pass, band-pass and high-pass in
// that order. Coefficients are worked out on each call, so cutoff and q may move from sample to
// sample.
Svf::Out Svf::process(double x, double cutoffHz, double q) {
    // The clamp keeps the tangent's argument below a quarter turn at 44.1 kHz, where it would blow
    // up.
    const double g = std::tan(kPi * std::clamp(cutoffHz, 20.0, 20000.0) / kSampleRate);
    const double k = 1.0 / std::max(q, 0.1);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - m_ic2;
    const double v1 = a1 * m_ic1 + a2 * v3;
    const double v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
    m_ic1 = 2.0 * v1 - m_ic1;
    m_ic2 = 2.0 * v2 - m_ic2;
    return {v2, v1, x - k * v1 - v2};
}

// roomSize is used directly as comb feedback, so it must stay below 1 for the tail to die away.
Reverb::Reverb(double roomSize, double damping) : m_feedback(roomSize), m_damp(damping) {
    // Delay lengths (samples at 44.1 kHz) of the classic small-room tuning; the right side is
    // offset a little so the tail spreads.
    const std::size_t combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const std::size_t passes[] = {556, 441, 341, 225};
    constexpr std::size_t spread = 23;
    for (std::size_t n : combs) {
        m_combL.push_back({std::vector<double>(n, 0.0)});
        m_combR.push_back({std::vector<double>(n + spread, 0.0)});
    }
    for (std::size_t n : passes) {
        m_apL.push_back({std::vector<double>(n, 0.0)});
        m_apR.push_back({std::vector<double>(n + spread, 0.0)});
    }
}

// Reads the slot before overwriting it, so the delay equals the buffer length. The value fed back
// is smoothed by store, and a higher damp dulls the echoes faster.
double Reverb::comb(Comb& c, double x, double feedback, double damp) {
    const double y = c.buf[c.pos];
    c.store = y * (1.0 - damp) + c.store * damp;
    c.buf[c.pos] = x + c.store * feedback;
    if (++c.pos == c.buf.size()) c.pos = 0;
    return y;
}

// A single input of 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer length
// apart.
double Reverb::allPass(AllPass& a, double x) {
    const double b = a.buf[a.pos];
    const double y = -x + b;
    a.buf[a.pos] = x + b * 0.5;
    if (++a.pos == a.buf.size()) a.pos = 0;
    return y;
}

// Both sides get the same mono input and differ only by their delay lengths. The combs run in
// parallel and are summed, then the all-passes run in series to thicken the echoes. The outputs
// hold the reverb alone, so the caller adds the direct sound.
void Reverb::process(double inL, double inR, double& outL, double& outR) {
    const double in = (inL + inR) * 0.015;
    double l = 0, r = 0;
    for (auto& c : m_combL) l += comb(c, in, m_feedback, m_damp);
    for (auto& c : m_combR) r += comb(c, in, m_feedback, m_damp);
    for (auto& a : m_apL) l = allPass(a, l);
    for (auto& a : m_apR) r = allPass(a, r);
    outL = l;
    outR = r;
}

}  // namespace glyphwell::soundgen
