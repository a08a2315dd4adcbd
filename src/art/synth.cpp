/*
 * Builds a sound clip from its name by adding notes, bells, chords and noise to a stereo mix, then
 * converting the mix to 16-bit samples. Synthesise finds the length, creates a mix of that size,
 * has Make fill it and finishes it with a peak and drive picked by name. The length must be
 * settled first, because the win jingles stretch their closing chord to whatever time the mix has
 * left. Nothing is cached here except the length table and the name list, so each request
 * synthesises the clip again.
 */
#include "art/synth.h"

#include "art/synth_bonus.h"

#include "platform/draw/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace art {

using namespace draw;

namespace {

const std::map<std::string, float>& Lengths() {
    // The lengths the scene content gives its clips, so the game knows when each one ends.
    static const std::map<std::string, float> m = {
        {"buttonClickSound", 0.12f}, {"popUpOpenSound", 0.3f}, {"cardClickSound", 0.1f},
        {"cardMoveSound", 0.35f},    {"cardFlipSound", 0.15f}, {"winTextSound0", 0.8f},
        {"winTextSound1", 0.8f},     {"winTextSound2", 0.8f},  {"coinSound", 0.6f},
        {"gameTypeSound", 0.8f},     {"noWinSound", 0.7f},     {"bgMusic", 16.0f},
        {"youWinWinSound", 1.2f},    {"bigWinWinSound", 1.8f}, {"megaWinSound", 2.5f},
        {"jackpotWinSound", 3.5f},   {"miniWinSound", 0.8f},   {"miniLooseSound", 0.8f},
    };
    return m;
}

// Notes of C major and friends.
constexpr float C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71;
// These are MIDI note numbers, so adding 1 is a semitone and 12 an octave: E6 - 12 is 76, the same
// as E5.
constexpr float C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, B5 = 83;
constexpr float C6 = 84, E6 = 88, G6 = 91, C7 = 96;

void CoinShower(Mix& m, float from, float to, int count, float amp) {
    for (int i = 0; i < count; ++i) {
        const float t = from + (to - from) * i / std::max(1, count);
        // A cycle of three pitches runs against a cycle of two octaves, so the pattern repeats
        // after six coins: notes 83, 100, 91, 95, 88, 103.
        const float pitch = (i % 3 == 0) ? B5 : (i % 3 == 1) ? E6 : G6;
        m.Bell(t, Midi(pitch + (i % 2) * 12), amp, (i % 2) ? 0.5f : -0.5f, 0.35f);
    }
}

// A bar lasts 2 s, so the eight bars fill exactly the 16 s that Lengths gives bgMusic. Tempo, bar
// count and that length have to change together, or the loop gains a gap or loses its end.
void Music(Mix& m) {
    // Eight bars of a lounge groove at 120 bpm: electric piano, walking bass, brushes, vibes.
    const float beat = 0.5f, bar = 4 * beat;
    struct Chord {
        float root;
        std::array<float, 4> tones;
    };
    const Chord bars[8] = {
        {48, {C4, E4, G4, B4}}, {45, {A4 - 12, C4, E4, G4}},
        {50, {D4, F4, A4, C5}}, {43, {G4 - 12, B4 - 12, D4, F4}},
        {52, {E4, G4, B4, D5}}, {45, {A4 - 12, C4 + 1, E4, G4}},
        {50, {D4, F4, A4, C5}}, {43, {G4 - 12, B4 - 12, D4, F4}},
    };
    const Env keys{0.01f, 1.6f, 0.15f};
    for (int b = 0; b < 8; ++b) {
        const float t0 = b * bar;
        const Chord& c = bars[b];
        for (float tone : c.tones) {
            m.Note(Piano(), t0, 1.3f, Midi(tone), 0.11f, -0.2f, keys, 0.003f);
            m.Note(Piano(), t0 + 2.5f * beat, 0.7f, Midi(tone), 0.08f, 0.2f, keys, 0.003f);
        }
        // Walking bass: root, fifth, octave-ish, then a step towards the next root.
        const float next = bars[(b + 1) % 8].root;
        // The fourth note lies a semitone from the next root, on the side the bass comes from. Bar
        // 1 walks 48, 55, 60, 46 and resolves down to 45; bar 2 ends on 49, below 50. The modulo
        // above makes bar 8 lead back into bar 1, which keeps the loop seamless.
        const float walk[4] = {c.root, c.root + 7, c.root + 12,
                               next + (next > c.root ? -1.0f : 1.0f)};
        for (int i = 0; i < 4; ++i)
            m.Note(Bass(), t0 + i * beat, beat * 0.9f, Midi(walk[i]), 0.32f, 0,
                   {0.004f, 3.5f, 0.05f});
        for (int i = 0; i < 4; ++i) {
            // The hat falls at 0.62 of the beat, 0.31 s instead of an even 0.25 s, which gives the
            // groove its swing.
            m.Hat(t0 + i * beat + beat * 0.62f, 0.05f, 0.4f);
            if (i % 2 == 0) m.Kick(t0 + i * beat, 0.22f);
            if (i % 2 == 1)
                m.Noise(t0 + i * beat, 0.12f, 0.05f, -0.3f, {0.004f, 25, 0.02f}, 2500, 1500, true);
        }
    }
    // A vibraphone line over bars 1, 3, 5 and 7, answered in bar 8.
    const struct {
        // Start times are seconds from the start of the clip, not beats, so a tempo change does
        // not move this line along with the chords.
        float at, note, dur;
    } line[] = {
        {0.5f, E5, 0.4f},  {1.0f, G5, 0.4f},  {1.5f, A5, 0.9f},  {4.5f, A5, 0.4f},
        {5.0f, G5, 0.4f},  {5.5f, E5, 0.4f},  {6.0f, D5, 0.9f},  {8.5f, B5, 0.4f},
        {9.0f, A5, 0.4f},  {9.5f, G5, 0.9f},  {12.5f, A5, 0.4f}, {13.0f, F4 + 12, 0.4f},
        {13.5f, D5, 0.9f}, {14.5f, G5, 0.4f}, {15.0f, B4, 0.5f},
    };
    for (auto& n : line)
        m.Bell(n.at, Midi(n.note), 0.12f, 0.25f, n.dur);
}

// Plays in sequence an optional snare roll, an optional trumpet call, a rising run and a held
// chord; t carries the start of the next section. Tier must be 0 to 3. Steps shrink from 0.12 s to
// 0.075 s, so higher tiers run faster through more notes.
void Jingle(Mix& m, int tier) {
    // Each tier adds length, notes, voices and percussion to the one below.
    const float step = 0.12f - 0.015f * tier;
    std::vector<float> run = {C5, E5, G5};
    if (tier >= 1)
        for (float n : {C6, E6, G6})
            run.push_back(n);
    if (tier >= 3) run.push_back(C7);
    float t = 0;
    if (tier >= 2) {
        // A snare roll that swells into the fanfare.
        const float roll = tier == 3 ? 0.8f : 0.45f;
        // Strikes come every 45 ms and grow from 0.06 towards 0.31.
        for (float s = 0; s < roll; s += 0.045f)
            m.Snare(s, 0.06f + 0.25f * s / roll);
        t = roll;
    }
    if (tier == 3) {
        // Trumpet call: three short and one long.
        for (int i = 0; i < 3; ++i)
            m.Note(Brass(), t + i * 0.13f, 0.11f, Midi(G4), 0.3f, 0, {0.01f, 0, 0.03f}, 0.004f);
        m.Note(Brass(), t + 0.39f, 0.35f, Midi(C5), 0.32f, 0, {0.01f, 0, 0.08f}, 0.006f);
        // The long note ends 0.74 s into the call, so 0.8 s leaves a short breath before the run.
        t += 0.8f;
    }
    for (size_t i = 0; i < run.size(); ++i) {
        // Notes last 1.6 steps, so each overlaps the next and the run sounds joined.
        m.Note(Brass(), t + i * step, step * 1.6f, Midi(run[i]), 0.22f,
               -0.4f + 0.8f * i / run.size(), {0.008f, 2, 0.04f});
        m.Bell(t + i * step, Midi(run[i] + 12), 0.12f, 0.3f, 0.4f);
    }
    const float chordAt = t + run.size() * step;
    const float total = static_cast<float>(m.size()) / kSynthRate;
    // The chord takes what is left of the clip, less 20 ms. Tier 0: 1.2 s minus a 0.36 s run
    // leaves 0.82 s; tier 3: 3.5 s minus 2.125 s leaves 1.355 s. The clip must outlast chordAt by
    // more than 20 ms, or hold drops to zero or below.
    const float hold = total - chordAt - 0.02f;
    const Env pad{0.02f, tier >= 2 ? 0.4f : 0.9f, std::min(0.5f, hold * 0.6f)};
    m.Chord(Brass(), chordAt, hold, {C5, E5, G5}, 0.2f, pad);
    if (tier >= 1) m.Chord(Brass(), chordAt, hold, {C4, G4, C6}, 0.14f, pad);
    if (tier >= 2) m.Note(Bass(), chordAt, hold, Midi(36), 0.5f, 0, pad);
    if (tier >= 1) {
        m.Kick(chordAt, 0.6f);
        m.Noise(chordAt, std::min(1.5f, hold), 0.18f + 0.06f * tier, 0, {0.002f, 2.5f, 0.2f}, 9000,
                6000, true);
    }
    if (tier >= 2) m.Kick(chordAt + 0.4f, 0.5f);
    // The tiers get 2, 9, 16 and 23 coins, all started within the first three quarters of the
    // chord so the last can ring out.
    CoinShower(m, chordAt + 0.05f, chordAt + hold * 0.75f, 2 + 7 * tier, 0.09f);
    m.Bell(chordAt, Midi(C7), 0.1f, 0, std::min(1.0f, hold));
}

// Bonus names are tried first here, while SynthClipLength looks in Lengths first. A name in both
// tables would get the bonus sound at the other length and be listed twice, so keep the tables
// disjoint. When editing a branch, keep its start times plus durations within the clip's length:
// the second coin bell ends at 0.59 s of 0.6 s.
void Make(Mix& m, const std::string& name) {
    if (MakeBonusClip(m, name)) return;
    if (name == "buttonClickSound") {
        m.Note(Sine(), 0, 0.08f, 1400, 0.6f, 0, {0.001f, 70, 0.01f});
        m.Noise(0, 0.02f, 0.3f, 0, {0.0005f, 300, 0.005f}, 6000, 6000, true);
    } else if (name == "cardClickSound") {
        m.Note(Sine(), 0, 0.06f, 2200, 0.4f, 0, {0.0005f, 90, 0.01f});
        m.Note(Sine(), 0, 0.06f, 3300, 0.2f, 0, {0.0005f, 120, 0.01f});
        m.Noise(0, 0.015f, 0.35f, 0, {0.0005f, 400, 0.004f}, 8000, 8000, true);
    } else if (name == "popUpOpenSound") {
        m.Note(Sine(), 0, 0.28f, 420, 0.5f, -0.1f, {0.01f, 4, 0.08f}, 0, 15.9f);
        m.Note(Sine(), 0.02f, 0.26f, 630, 0.25f, 0.1f, {0.01f, 4, 0.08f}, 0, 15.9f);
    } else if (name == "cardMoveSound") {
        m.Noise(0, 0.3f, 0.8f, 0, {0.08f, 5, 0.16f}, 700, 2600);
    } else if (name == "cardFlipSound") {
        m.Noise(0, 0.12f, 0.7f, 0, {0.001f, 45, 0.03f}, 3500, 1800);
        m.Note(Sine(), 0, 0.08f, 160, 0.4f, 0, {0.001f, 40, 0.02f});
    } else if (name.rfind("winTextSound", 0) == 0) {
        // The last character picks the chime. The clamp below keeps any other ending inside the
        // table: a bare "winTextSound" ends in 'd', giving 52, and plays row 2.
        const int k = name.back() - '0';
        const float runs[3][3] = {{E6 - 12, G5 + 1, B5}, {G5, B5, D5 + 12}, {C6, E6, G6}};
        for (int i = 0; i < 3; ++i)
            m.Bell(i * 0.06f, Midi(runs[std::clamp(k, 0, 2)][i]), 0.4f, -0.3f + 0.3f * i, 0.66f);
    } else if (name == "coinSound") {
        m.Bell(0, Midi(B5), 0.5f, -0.2f, 0.5f);
        m.Bell(0.07f, Midi(E6), 0.6f, 0.2f, 0.52f);
    } else if (name == "gameTypeSound") {
        const float run[] = {C5, E5, G5, C6};
        for (int i = 0; i < 4; ++i)
            m.Note(Square(), i * 0.1f, 0.22f, Midi(run[i]), 0.22f, 0, {0.005f, 4, 0.05f});
        m.Chord(Square(), 0.4f, 0.4f, {C5, E5, G5}, 0.12f, {0.01f, 2, 0.2f});
    } else if (name == "noWinSound") {
        m.Note(Piano(), 0, 0.25f, Midi(G4), 0.4f, 0, {0.01f, 2, 0.05f}, 0.01f);
        m.Note(Piano(), 0.25f, 0.44f, Midi(D4 + 1), 0.4f, 0, {0.01f, 1.5f, 0.15f}, 0.012f, -1);
    } else if (name == "miniWinSound") {
        m.Bell(0, Midi(C6), 0.35f, -0.3f, 0.4f);
        m.Bell(0.08f, Midi(E6), 0.35f, 0, 0.4f);
        m.Bell(0.16f, Midi(G6), 0.4f, 0.3f, 0.5f);
        m.Chord(Square(), 0.24f, 0.44f, {G4, B4, D5}, 0.08f, {0.01f, 3, 0.15f});
        m.Bell(0.3f, Midi(C7), 0.25f, 0, 0.38f);
    } else if (name == "miniLooseSound") {
        const float down[] = {E4, C4, A4 - 12};
        for (int i = 0; i < 3; ++i)
            m.Note(Square(), i * 0.15f, 0.16f, Midi(down[i]), 0.22f, 0, {0.005f, 3, 0.04f});
        m.Note(Sine(), 0.45f, 0.25f, 90, 0.5f, 0, {0.002f, 12, 0.05f}, 0, -5);
    } else if (name == "youWinWinSound") {
        Jingle(m, 0);
    } else if (name == "bigWinWinSound") {
        Jingle(m, 1);
    } else if (name == "megaWinSound") {
        Jingle(m, 2);
    } else if (name == "jackpotWinSound") {
        Jingle(m, 3);
    } else if (name == "bgMusic") {
        Music(m);
    } else {
        // Unknown: a soft two-tone blip.
        m.Note(Sine(), 0, 0.15f, 880, 0.4f, 0, {0.005f, 18, 0.03f});
        // Ends at 0.04 + 0.11 = 0.15 s, the length SynthClipLength gives unknown names.
        m.Note(Sine(), 0.04f, 0.11f, 1320, 0.2f, 0, {0.005f, 18, 0.03f});
    }
}

// Win jingles peak higher as the win grows, from 0.8 to 0.95; effects, bonus clips and unknown
// names share 0.7.
float Peak(const std::string& name) {
    if (name == "bgMusic") return 0.9f;
    if (name == "jackpotWinSound") return 0.95f;
    if (name == "megaWinSound") return 0.9f;
    if (name == "bigWinWinSound") return 0.85f;
    if (name == "youWinWinSound") return 0.8f;
    return 0.7f;
}

}  // namespace

const std::vector<std::string>& SynthClipNames() {
    // Built on the first call and kept, so the returned reference stays valid. Names are sorted
    // within each table, with the bonus clips last.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (auto& [k, len] : Lengths())
            v.push_back(k);
        for (auto& [k, len] : BonusClipLengths())
            v.push_back(k);
        return v;
    }();
    return names;
}

float SynthClipLength(const std::string& name) {
    auto it = Lengths().find(name);
    if (it != Lengths().end()) return it->second;
    auto bonus = BonusClipLengths().find(name);
    return bonus == BonusClipLengths().end() ? 0.15f : bonus->second;
}

std::vector<std::int16_t> Synthesise(const std::string& name) {
    Mix m(SynthClipLength(name));
    Make(m, name);
    float drive = 0;
    if (name == "bigWinWinSound") drive = 1.5f;
    if (name == "megaWinSound") drive = 2.0f;
    if (name == "jackpotWinSound") drive = 2.5f;
    // The flag is true just for the two clips composed to loop, the music and the reels' whirr. A
    // new looping clip has to be added here as well.
    return m.Finish(Peak(name), name == "bgMusic" || name == "slotRollingSound", drive);
}

}  // namespace art
