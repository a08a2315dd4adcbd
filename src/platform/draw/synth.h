#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

// Sound synthesis: wave tables, enveloped notes, drums and noise mixed into a stereo buffer.
namespace draw {

inline constexpr int kSynthRate = 44100;

// The frequency of a MIDI note number (69: A4, 440 Hz).
float Midi(float m);

// A single-cycle wave table, band-limited by its few harmonics.
struct WaveTable {
    std::array<float, 4096> v{};
    // harmonic(k): the level of the k-th harmonic, k = 1..16.
    template <class F>
    explicit WaveTable(F harmonic) {
        float peak = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            const float ph = 2 * std::numbers::pi_v<float> * i / v.size();
            float s = 0;
            for (int k = 1; k <= 16; ++k)
                s += harmonic(k) * std::sin(k * ph);
            v[i] = s;
            peak = std::max(peak, std::fabs(s));
        }
        for (auto& x : v)
            x /= peak;
    }
    float At(double phase) const;  // phase in cycles
};

const WaveTable& Sine();
const WaveTable& Square();
const WaveTable& Brass();
const WaveTable& Piano();
const WaveTable& Bass();

struct Env {
    float attack = 0.005f;
    float decay = 0;        // exponential decay rate, per second
    float release = 0.02f;  // linear fade at the end of the note
};

// A stereo buffer of a fixed length that notes are mixed into, then finished to 16 bits.
class Mix {
  public:
    explicit Mix(float seconds);

    size_t size() const { return n_; }

    // A note of a wave table, pitch optionally bent by `bend` semitones over its length.
    void Note(const WaveTable& tab, float start, float dur, float freq, float amp, float pan,
              Env env = {}, float vibrato = 0, float bend = 0);
    // A bell: inharmonic partials that die away, the higher ones faster.
    void Bell(float start, float freq, float amp, float pan, float dur = 0.6f);
    // Filtered noise: lowpass cutoff from lo to hi over the note (Hz); highpass removes rumble.
    void Noise(float start, float dur, float amp, float pan, Env env, float lo, float hi,
               bool highpass = false);
    void Kick(float start, float amp);
    void Hat(float start, float amp, float pan);
    void Snare(float start, float amp);
    void Chord(const WaveTable& tab, float start, float dur, std::initializer_list<float> midis,
               float amp, Env env);

    // Fades the ends, scales to the peak and converts to 16-bit stereo.
    // drive > 0 saturates softly first: louder and fuller for the grand fanfares.
    std::vector<std::int16_t> Finish(float peak, bool loop, float drive = 0);

  private:
    template <class Wave>
    void Each(float start, float dur, float pan, float amp, Env env, Wave&& wave);

    size_t n_;
    std::vector<float> l_, r_;
    std::uint32_t seed_ = 0x1234567u;
};

// Stereo 16-bit samples as a complete WAV file in memory, for a mixer to load.
std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& stereo, int rate = kSynthRate);

}  // namespace draw
