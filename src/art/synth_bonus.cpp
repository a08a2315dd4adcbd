#include "art/synth_bonus.h"

namespace art {

using namespace draw;

const std::map<std::string, float>& BonusClipLengths() {
    static const std::map<std::string, float> m = {
        {"wheelTickSound", 0.05f}, {"slotRollingSound", 1.2f}, {"slotStopRollingSound", 0.25f},
        {"slotNoWinSound", 0.7f},  {"slotWinSound", 1.6f},
    };
    return m;
}

bool MakeBonusClip(Mix& m, const std::string& name) {
    if (name == "wheelTickSound") {
        // The pointer flicking over a peg: a dry wooden click.
        m.Noise(0, 0.03f, 0.6f, 0, {0.0005f, 160, 0.005f}, 3000, 1800, true);
        m.Note(Sine(), 0, 0.035f, 950, 0.35f, 0, {0.0005f, 110, 0.005f});
    } else if (name == "slotRollingSound") {
        // The reels' whirr, made to loop: a purring motor with a rattle of symbols passing,
        // twelve to a second, so the end meets the start.
        m.Noise(0, 1.2f, 0.25f, 0, {0.01f, 0, 0.01f}, 500, 500);
        m.Note(Square(), 0, 1.2f, 55, 0.08f, 0, {0.01f, 0, 0.01f}, 0.004f);
        for (int i = 0; i < 14; ++i)
            m.Noise(0.02f + i * (1.2f / 14), 0.03f, 0.22f, (i % 2) ? 0.3f : -0.3f,
                    {0.001f, 120, 0.01f}, 2500, 1600, true);
    } else if (name == "slotStopRollingSound") {
        // A reel locking into place: a low thump under a metallic clunk.
        m.Kick(0, 0.8f);
        m.Noise(0, 0.08f, 0.6f, 0, {0.001f, 45, 0.02f}, 1800, 700, true);
        m.Note(Square(), 0.005f, 0.12f, 180, 0.2f, 0, {0.001f, 30, 0.03f}, 0, -4);
    } else if (name == "slotNoWinSound") {
        m.Note(Square(), 0, 0.2f, Midi(64), 0.2f, 0, {0.005f, 4, 0.04f});
        m.Note(Square(), 0.2f, 0.45f, Midi(59), 0.2f, 0, {0.005f, 3, 0.15f}, 0, -1);
    } else if (name == "slotWinSound") {
        // A bright arpeggio, a ringing chord and coins tumbling out.
        const float run[] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i) {
            m.Note(Brass(), i * 0.08f, 0.14f, Midi(run[i]), 0.22f, -0.4f + 0.2f * i,
                   {0.006f, 2, 0.04f});
            m.Bell(i * 0.08f, Midi(run[i] + 12), 0.12f, 0.2f, 0.4f);
        }
        m.Chord(Brass(), 0.42f, 1.1f, {72, 76, 79}, 0.18f, {0.02f, 1.2f, 0.4f});
        for (int i = 0; i < 10; ++i)
            m.Bell(0.45f + i * 0.09f, Midi((i % 2) ? 88.0f : 83.0f), 0.1f, (i % 2) ? 0.5f : -0.5f,
                   0.3f);
    } else {
        return false;
    }
    return true;
}

}  // namespace art
