#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace SoundGen {
namespace {

constexpr double Pi = 3.14159265358979323846;
using Buffer = std::vector<double>;

// xorshift32: the same noise on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 1u) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<double>(_state) / 2147483648.0 - 1.0;
    }

private:
    uint32_t _state;
};

size_t Frames(double seconds) {
    return static_cast<size_t>(std::lround(seconds * Rate));
}
double T(size_t i) {
    return static_cast<double>(i) / Rate;
}

// One-pole low-pass at `hz`.
void LowPass(Buffer& b, double hz) {
    const double a = 1.0 - std::exp(-2.0 * Pi * hz / Rate);
    double y = 0.0;
    for (double& s : b)
        s = y += a * (s - y);
}

void HighPass(Buffer& b, double hz) {
    Buffer low = b;
    LowPass(low, hz);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] -= low[i];
}

// Short linear ramps at both ends so nothing clicks.
void Fade(Buffer& b, double inSeconds, double outSeconds) {
    const size_t in = std::min(Frames(inSeconds), b.size());
    const size_t out = std::min(Frames(outSeconds), b.size());
    for (size_t i = 0; i < in; ++i)
        b[i] *= static_cast<double>(i) / in;
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= static_cast<double>(i) / out;
}

void Normalize(Buffer& b, double peak) {
    double m = 0.0;
    for (double s : b)
        m = std::max(m, std::fabs(s));
    if (m > 0.0)
        for (double& s : b)
            s *= peak / m;
}

Sound Finish(std::string file, Buffer b, double peak) {
    Normalize(b, peak);
    Sound s;
    s.file = std::move(file);
    s.wav.sampleRate = Rate;
    s.wav.channels = 1;
    s.wav.samples.assign(b.begin(), b.end());
    return s;
}

// A string plucked and let ring: Karplus-Strong with a touch of the release noise.
Sound BowString() {
    Buffer out(Frames(0.7));
    const double hz = 98.0;
    const size_t period = static_cast<size_t>(Rate / hz);
    Noise noise(0xB0u);
    Buffer line(period);
    for (double& s : line)
        s = noise.Next();
    size_t p = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double cur = line[p];
        const double next = line[(p + 1) % period];
        line[p] = 0.996 * 0.5 * (cur + next);
        p = (p + 1) % period;
        out[i] = cur;
    }
    // The string snapping back: a short bright click on top.
    Noise snap(0x5Au);
    for (size_t i = 0; i < Frames(0.012); ++i)
        out[i] += 0.6 * snap.Next() * (1.0 - T(i) / 0.012);
    HighPass(out, 60.0);
    Fade(out, 0.001, 0.12);
    return Finish("bow_string.wav", std::move(out), 0.8);
}

// An arrow striking wood: a falling low thump and a splinter of noise.
Sound ArrowThud() {
    Buffer out(Frames(0.3));
    Noise noise(0x7Du);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        const double hz = 60.0 + 110.0 * std::exp(-t / 0.04);
        phase += 2.0 * Pi * hz / Rate;
        out[i] = std::sin(phase) * std::exp(-t / 0.07);
    }
    Buffer crack(out.size());
    for (size_t i = 0; i < crack.size(); ++i)
        crack[i] = noise.Next() * std::exp(-T(i) / 0.012);
    LowPass(crack, 2500.0);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += 0.8 * crack[i];
    Fade(out, 0.001, 0.05);
    return Finish("arrow_thud.wav", std::move(out), 0.8);
}

// A barrel going up: a sharp crack, a long roar of dark noise and a low rumble under it.
Sound Explosion() {
    Buffer out(Frames(1.6));
    Noise noise(0xE4u);
    Buffer roar(out.size());
    for (double& s : roar)
        s = noise.Next();
    LowPass(roar, 900.0);
    LowPass(roar, 400.0);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.38);
        phase += 2.0 * Pi * (38.0 + 25.0 * std::exp(-t / 0.15)) / Rate;
        const double rumble = std::sin(phase) * std::exp(-t / 0.5);
        out[i] = std::tanh(2.5 * (4.0 * roar[i] * env + 0.7 * rumble));
    }
    Noise crack(0xC4u);
    for (size_t i = 0; i < Frames(0.03); ++i)
        out[i] += 0.5 * crack.Next() * (1.0 - T(i) / 0.03);
    Fade(out, 0.0005, 0.3);
    return Finish("explosion.wav", std::move(out), 0.85);
}

// A boot on a hard path: heel then toe, each a soft burst of filtered noise.
Sound Footstep(std::string file, uint32_t seed, double tone) {
    Buffer out(Frames(0.16));
    Noise noise(seed);
    const double hits[2] = {0.0, 0.045};
    const double levels[2] = {1.0, 0.55};
    for (size_t i = 0; i < out.size(); ++i) {
        double s = 0.0;
        for (int h = 0; h < 2; ++h) {
            const double t = T(i) - hits[h];
            if (t >= 0.0) s += levels[h] * std::exp(-t / 0.018);
        }
        out[i] = noise.Next() * s;
    }
    LowPass(out, tone);
    LowPass(out, tone * 1.5);
    HighPass(out, 90.0);
    Fade(out, 0.0005, 0.03);
    return Finish(std::move(file), std::move(out), 0.6);
}

// A keypad button: a tiny mechanical click and a short beep.
Sound KeyPress() {
    Buffer out(Frames(0.09));
    Noise noise(0x4Bu);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        const double click = t < 0.003 ? noise.Next() * (1.0 - t / 0.003) : 0.0;
        const double beep = std::sin(2.0 * Pi * 1200.0 * t) * std::exp(-t / 0.035);
        out[i] = 0.5 * click + beep;
    }
    Fade(out, 0.0005, 0.02);
    return Finish("key_press.wav", std::move(out), 0.7);
}

// Notes of a soft bell: a sine with two quieter overtones.
void AddNote(Buffer& out, double start, double length, double hz, double level) {
    const size_t from = Frames(start);
    const size_t n = std::min(Frames(length), out.size() - std::min(out.size(), from));
    for (size_t i = 0; i < n; ++i) {
        const double t = T(i);
        const double env = std::min(1.0, t / 0.004) * std::exp(-t / (length * 0.45));
        const double w = 2.0 * Pi * hz * t;
        out[from + i] += level * env * (std::sin(w) + 0.3 * std::sin(2.0 * w) + 0.12 * std::sin(3.0 * w));
    }
}

Sound PinCorrect() {
    Buffer out(Frames(0.5));
    AddNote(out, 0.0, 0.16, 1318.51, 1.0); // E6
    AddNote(out, 0.14, 0.36, 1760.0, 1.0); // A6
    Fade(out, 0.0005, 0.05);
    return Finish("pin_correct.wav", std::move(out), 0.75);
}

// Two low, rough buzzes.
Sound PinWrong() {
    Buffer out(Frames(0.5));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        const bool on = t < 0.2 || (t >= 0.26 && t < 0.46);
        const double local = t < 0.26 ? t : t - 0.26;
        const double env = on ? std::min(1.0, local / 0.005) * std::min(1.0, (0.2 - local) / 0.01) : 0.0;
        out[i] = env * std::tanh(3.0 * std::sin(2.0 * Pi * 140.0 * t));
    }
    LowPass(out, 3000.0);
    return Finish("pin_wrong.wav", std::move(out), 0.7);
}

// A two-tone siren, one second long and seamless when looped: each half holds a whole number of
// cycles, so the phase is zero at both joins.
Sound AlarmLoop() {
    Buffer out(Frames(1.0));
    const double tones[2] = {960.0, 770.0};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        const int half = t < 0.5 ? 0 : 1;
        const double w = 2.0 * Pi * tones[half] * (t - 0.5 * half);
        out[i] = std::sin(w) + 0.25 * std::sin(3.0 * w);
    }
    return Finish("alarm_loop.wav", std::move(out), 0.7);
}

// A coin pick-up: a short B5 jumping to a ringing E6.
Sound Coin() {
    Buffer out(Frames(0.45));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        const double hz = t < 0.07 ? 987.77 : 1318.51;
        const double local = t < 0.07 ? t : t - 0.07;
        const double env = t < 0.07 ? 1.0 : std::exp(-local / 0.12);
        const double w = 2.0 * Pi * hz * t;
        out[i] = env * (std::sin(w) + 0.35 * std::sin(3.0 * w) / 3.0);
    }
    Fade(out, 0.001, 0.04);
    return Finish("coin.wav", std::move(out), 0.7);
}

// A pane giving way: a bright crack, then shards ringing at scattered high pitches as they fall.
Sound GlassBreak() {
    Buffer out(Frames(0.9));
    Noise noise(0x61u);
    Buffer crack(out.size());
    for (size_t i = 0; i < crack.size(); ++i)
        crack[i] = noise.Next() * std::exp(-T(i) / 0.02);
    HighPass(crack, 2000.0);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = crack[i];
    Noise scatter(0x95u);
    for (int shard = 0; shard < 14; ++shard) {
        const double start = 0.02 + 0.55 * (0.5 + 0.5 * scatter.Next()) * (shard / 14.0 + 0.1);
        const double hz = 2600.0 + 2400.0 * (0.5 + 0.5 * scatter.Next());
        const size_t from = Frames(start);
        for (size_t i = 0; from + i < out.size(); ++i) {
            const double t = T(i);
            out[from + i] += 0.35 * std::sin(2.0 * Pi * hz * t) * std::exp(-t / 0.05);
        }
    }
    Fade(out, 0.0005, 0.1);
    return Finish("glass_break.wav", std::move(out), 0.75);
}

// A crate bursting: a hollow knock, then a splintering crackle of short noise bursts.
Sound WoodBreak() {
    Buffer out(Frames(0.6));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        phase += 2.0 * Pi * (140.0 + 80.0 * std::exp(-t / 0.03)) / Rate;
        out[i] = std::sin(phase) * std::exp(-t / 0.06);
    }
    Noise noise(0x3Fu);
    Noise when(0x2Cu);
    for (int splinter = 0; splinter < 10; ++splinter) {
        const size_t from = Frames(0.01 + 0.35 * (0.5 + 0.5 * when.Next()));
        for (size_t i = 0; from + i < out.size() && i < Frames(0.03); ++i)
            out[from + i] += 0.6 * noise.Next() * std::exp(-T(i) / 0.008);
    }
    LowPass(out, 3500.0);
    Fade(out, 0.0005, 0.08);
    return Finish("wood_break.wav", std::move(out), 0.8);
}

// A hanging weight landing: a deep thud with the clang of iron over it.
Sound WeightImpact() {
    Buffer out(Frames(1.0));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        phase += 2.0 * Pi * (45.0 + 60.0 * std::exp(-t / 0.05)) / Rate;
        const double thud = std::sin(phase) * std::exp(-t / 0.15);
        const double clang = (std::sin(2.0 * Pi * 410.0 * t) + 0.6 * std::sin(2.0 * Pi * 1037.0 * t) +
                              0.3 * std::sin(2.0 * Pi * 1790.0 * t)) *
                             std::exp(-t / 0.25);
        out[i] = std::tanh(1.5 * thud) + 0.35 * clang;
    }
    Fade(out, 0.0005, 0.2);
    return Finish("weight_impact.wav", std::move(out), 0.85);
}

// What comes down after a blast: a rattle of small debris thinning out.
Sound DebrisFall() {
    Buffer out(Frames(1.4));
    Noise noise(0xD7u);
    Noise when(0x11u);
    for (int piece = 0; piece < 40; ++piece) {
        const double u = 0.5 + 0.5 * when.Next();
        const size_t from = Frames(0.15 + 1.0 * u * u);
        const double level = 1.0 - 0.6 * u;
        for (size_t i = 0; from + i < out.size() && i < Frames(0.04); ++i)
            out[from + i] += level * noise.Next() * std::exp(-T(i) / 0.01);
    }
    LowPass(out, 1800.0);
    HighPass(out, 120.0);
    Fade(out, 0.001, 0.2);
    return Finish("debris_fall.wav", std::move(out), 0.7);
}

} // namespace

std::vector<Sound> MakeAll() {
    std::vector<Sound> all;
    all.push_back(BowString());
    all.push_back(ArrowThud());
    all.push_back(Explosion());
    all.push_back(Footstep("footstep_1.wav", 0xF1u, 700.0));
    all.push_back(Footstep("footstep_2.wav", 0xF2u, 560.0));
    all.push_back(KeyPress());
    all.push_back(PinCorrect());
    all.push_back(PinWrong());
    all.push_back(AlarmLoop());
    all.push_back(Coin());
    all.push_back(GlassBreak());
    all.push_back(WoodBreak());
    all.push_back(WeightImpact());
    all.push_back(DebrisFall());
    return all;
}

} // namespace SoundGen
