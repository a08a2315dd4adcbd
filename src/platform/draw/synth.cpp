/*
 * Synthesizes sounds into two float channels and turns them into 16-bit samples or a WAV file.
 * Each is the one mixing loop: the instruments hand it a wave function, and it applies envelope
 * and pan and adds the result to what is there, so notes may overlap and come in any time order.
 * Levels are not limited while mixing; Finish fades, scales and converts, and it alters the
 * channels in place, so it belongs after the last note.
 */
#include "platform/draw/synth.h"

#include <algorithm>
#include <cmath>

namespace draw {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Writes the low byte first, as WAV requires, whatever the machine's own byte order: 0x1234
// becomes 34 12.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

// Note 69 is 440 Hz and twelve steps double it, so 81 gives 880. Fractions are allowed.
float Midi(float m) {
    return 440.0f * std::pow(2.0f, (m - 69) / 12.0f);
}

float WaveTable::At(double phase) const {
    const double p = (phase - std::floor(phase)) * v.size();
    const size_t i = static_cast<size_t>(p) % v.size();
    const float f = static_cast<float>(p - std::floor(p));
    return v[i] + (v[(i + 1) % v.size()] - v[i]) * f;
}

const WaveTable& Sine() {
    static const WaveTable t([](int k) { return k == 1 ? 1.0f : 0.0f; });
    return t;
}
const WaveTable& Square() {
    // Odd harmonics at 1/k are the Fourier series of a square wave; stopping at the ninth softens
    // its edges.
    static const WaveTable t([](int k) { return (k % 2 && k <= 9) ? 1.0f / k : 0.0f; });
    return t;
}
const WaveTable& Brass() {
    static const WaveTable t(
        [](int k) { return k <= 10 ? 1.0f / k * (k == 1 ? 0.8f : 1.0f) : 0.0f; });
    return t;
}
const WaveTable& Piano() {
    static const WaveTable t([](int k) {
        switch (k) {
            case 1:
                return 1.0f;
            case 2:
                return 0.35f;
            case 3:
                return 0.12f;
            case 4:
                return 0.05f;
            default:
                return 0.0f;
        }
    });
    return t;
}
const WaveTable& Bass() {
    static const WaveTable t(
        [](int k) { return k <= 6 ? 1.0f / (k * k) + (k == 2 ? 0.2f : 0) : 0.0f; });
    return t;
}

Mix::Mix(float seconds)
    : n_(static_cast<size_t>(std::lround(seconds * kSynthRate))), l_(n_), r_(n_) {}

// Calls wave(t, e) once per sample in time order, so a wave can keep its phase or filter state
// between calls. Samples before the buffer's start are passed over without a call, and the loop
// stops at its end.
template <class Wave>
void Mix::Each(float start, float dur, float pan, float amp, Env env, Wave&& wave) {
    const long s0 = std::lround(start * kSynthRate);
    const long count = std::lround(dur * kSynthRate);
    // Keeps the power constant across the pan: 0 gives each side 0.707 of amp, -1 gives all of it
    // to the left. Pan must lie within -1 to 1, or a square root turns negative.
    const float gl = amp * std::sqrt(0.5f * (1 - pan)), gr = amp * std::sqrt(0.5f * (1 + pan));
    for (long i = 0; i < count; ++i) {
        const long at = s0 + i;
        if (at < 0) continue;
        if (static_cast<size_t>(at) >= n_) break;
        const float t = static_cast<float>(i) / kSynthRate;
        float e = env.attack > 0 ? std::min(1.0f, t / env.attack) : 1;
        if (env.decay > 0) e *= std::exp(-env.decay * t);
        const float left = dur - t;
        // The release lies inside dur, not after it: in a one second note with a release of 0.2,
        // the level is halved at 0.9.
        if (env.release > 0 && left < env.release) e *= left / env.release;
        const float v = wave(t, e) * e;
        l_[at] += v * gl;
        r_[at] += v * gr;
    }
}

void Mix::Note(const WaveTable& tab, float start, float dur, float freq, float amp, float pan,
               Env env, float vibrato, float bend) {
    double phase = 0;
    Each(start, dur, pan, amp, env, [&](float t, float) {
        // bend is in semitones and is reached at the note's end, so 12 finishes an octave up.
        // Phase is summed sample by sample, which keeps the wave continuous while the frequency
        // moves.
        const float bendNow = std::pow(2.0f, bend * (t / dur) / 12.0f);
        const float vib = vibrato > 0 ? 1 + vibrato * std::sin(kTwoPi * 5.5f * t) : 1;
        phase += freq * bendNow * vib / kSynthRate;
        return tab.At(phase);
    });
}

void Mix::Bell(float start, float freq, float amp, float pan, float dur) {
    static const float ratio[] = {1, 2.0f, 2.76f, 5.4f};
    static const float level[] = {1, 0.35f, 0.45f, 0.18f};
    static const float decay[] = {6, 9, 12, 20};
    for (int k = 0; k < 4; ++k) {
        double phase = 0;
        const float f = freq * ratio[k];
        // A partial close to or above half the sample rate would fold back as a false lower tone,
        // so it is dropped.
        if (f > kSynthRate / 2.2f) continue;
        Each(start, dur, pan, amp * level[k], {0.002f, decay[k], 0.05f}, [&](float, float) {
            phase += f / kSynthRate;
            return std::sin(static_cast<float>(kTwoPi * (phase - std::floor(phase))));
        });
    }
}

void Mix::Noise(float start, float dur, float amp, float pan, Env env, float lo, float hi,
                bool highpass) {
    float lp = 0;
    Each(start, dur, pan, amp, env, [&](float t, float) {
        seed_ = seed_ * 1664525u + 1013904223u;
        // The shift leaves 23 bits, 0 to 8388607; taking away 4194304 and dividing by it gives -1
        // to just under 1. seed_ carries on between calls, so repeated hits are not identical.
        const float white = static_cast<float>(static_cast<int>(seed_ >> 9) - (1 << 22)) /
                            static_cast<float>(1 << 22);
        const float cut = lo + (hi - lo) * (t / dur);
        const float a = 1 - std::exp(-kTwoPi * cut / kSynthRate);
        // A one-pole low-pass whose cutoff slides from lo to hi over the note; the high-pass is
        // the input minus this.
        lp += a * (white - lp);
        return highpass ? white - lp : lp * 2;
    });
}

void Mix::Kick(float start, float amp) {
    double phase = 0;
    Each(start, 0.35f, 0, amp, {0.001f, 9, 0.05f}, [&](float t, float) {
        // The pitch drops from 160 Hz towards 50 and is at about 55 after a tenth of a second.
        const float f = 50 + 110 * std::exp(-t * 30);
        phase += f / kSynthRate;
        return std::sin(static_cast<float>(kTwoPi * (phase - std::floor(phase))));
    });
}

void Mix::Hat(float start, float amp, float pan) {
    Noise(start, 0.06f, amp, pan, {0.001f, 70, 0.01f}, 7000, 7000, true);
}

void Mix::Snare(float start, float amp) {
    Noise(start, 0.18f, amp, 0, {0.001f, 22, 0.03f}, 5000, 3000, true);
    Note(Sine(), start, 0.1f, 185, amp * 0.5f, 0, {0.001f, 30, 0.02f});
}

void Mix::Chord(const WaveTable& tab, float start, float dur, std::initializer_list<float> midis,
                float amp, Env env) {
    float pan = -0.3f;
    // Spreads the notes evenly from left to right: three of them sit at -0.3, 0 and 0.3.
    const float step = midis.size() > 1 ? 0.6f / (midis.size() - 1) : 0;
    for (float m : midis) {
        Note(tab, start, dur, Midi(m), amp, pan, env, 0.004f);
        pan += step;
    }
}

std::vector<std::int16_t> Mix::Finish(float peak, bool loop, float drive) {
    // Short fades, 3 ms in and 12 ms out, prevent clicks at the ends. A loop goes without, since
    // the fades would be heard as a gap at each repeat.
    if (!loop) {
        const size_t in = std::min(n_, static_cast<size_t>(kSynthRate * 0.003f));
        const size_t out = std::min(n_, static_cast<size_t>(kSynthRate * 0.012f));
        for (size_t i = 0; i < in; ++i) {
            const float g = static_cast<float>(i) / in;
            l_[i] *= g;
            r_[i] *= g;
        }
        for (size_t i = 0; i < out; ++i) {
            const float g = static_cast<float>(i) / out;
            l_[n_ - 1 - i] *= g;
            r_[n_ - 1 - i] *= g;
        }
    }
    // Starts just above zero so that a silent mix does not divide by zero.
    float top = 1e-6f;
    for (size_t i = 0; i < n_; ++i)
        top = std::max({top, std::fabs(l_[i]), std::fabs(r_[i])});
    if (drive > 0) {
        const float norm = std::tanh(drive);
        for (size_t i = 0; i < n_; ++i) {
            // Soft saturation that lifts quiet parts more than loud ones: with drive 2, a sample
            // at half the peak comes out at 0.79. Dividing by norm puts the loudest at 1, hence
            // top = 1 after the loop.
            l_[i] = std::tanh(drive * l_[i] / top) / norm;
            r_[i] = std::tanh(drive * r_[i] / top) / norm;
        }
        top = 1;
    }
    const float k = peak / top;
    std::vector<std::int16_t> pcm(n_ * 2);
    for (size_t i = 0; i < n_; ++i) {
        // Scaling by 32000 stays inside the 16-bit range; a peak of 0.9 makes the loudest sample
        // 28800.
        pcm[2 * i] =
            static_cast<std::int16_t>(std::lround(std::clamp(l_[i] * k, -1.0f, 1.0f) * 32000));
        pcm[2 * i + 1] =
            static_cast<std::int16_t>(std::lround(std::clamp(r_[i] * k, -1.0f, 1.0f) * 32000));
    }
    return pcm;
}

std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& stereo, int rate) {
    std::vector<std::uint8_t> out;
    const unsigned bytes = static_cast<unsigned>(stereo.size() * 2);
    out.reserve(44 + bytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes, so it is the 44 byte header less 8, plus the
    // samples.
    Put32(out, 36 + bytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 2);  // stereo
    Put32(out, static_cast<unsigned>(rate));
    // Bytes per second: two channels of two bytes, so 44100 gives 176400.
    Put32(out, static_cast<unsigned>(rate) * 4);
    Put16(out, 4);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, bytes);
    for (std::int16_t s : stereo)
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace draw
