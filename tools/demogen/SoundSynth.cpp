/*
 * Parses sound recipes and renders one to 16-bit samples. ParseSoundRecipes checks the header of
 * each sound and stores its event lines as plain words; Synthesise later interprets them and hands
 * each to a generator such as Note or Noise. The generators compute one value per frame and add it
 * to a shared Mix of doubles, so overlapping events sum. Finish runs once after the last event,
 * because it needs the peak of the whole mix to scale the output.
 */
#include "tools/demogen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <sstream>

namespace demogen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kPeak = 0.7;  // of full scale, after the mix is normalised

// The whole word must be a number. *out is written even on failure, so check the result before
// using it.
bool Number(const std::string& word, double* out) {
    char* end = nullptr;
    *out = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

// A fast rise and a fall over the last part: no edge anywhere.
double Envelope(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1;
    double r = release > 0 ? std::min(1.0, (length - t) / release) : 1;
    // Both ramps use the curve x * x * (3 - 2x), which is flat at 0 and 1 and so avoids clicks;
    // halfway up the attack it gives 0.5. The ramps are multiplied, so they may overlap in a short
    // sound.
    return a * a * (3 - 2 * a) * r * r * (3 - 2 * r);
}

// Collects the events as doubles, interleaved for stereo, so sums may exceed full scale until
// Finish scales them.
class Mix {
public:
    Mix(uint32_t rate, int channels, double seconds)
        : rate_(rate), channels_(channels), frames_(static_cast<size_t>(seconds * rate)), data_(frames_ * channels) {}

    // pan -1 left .. 1 right.
    void Add(size_t frame, double value, double pan) {
        // Frames past the end are dropped, so an event may ring beyond the length of the sound.
        if (frame >= frames_) return;
        if (channels_ == 1) {
            data_[frame] += value;
            return;
        }
        // The squares of the two weights add up to 1, which keeps the power equal wherever the
        // sound is placed; in the centre both are about 0.707.
        data_[2 * frame] += value * std::sqrt((1 - pan) / 2);
        data_[2 * frame + 1] += value * std::sqrt((1 + pan) / 2);
    }
    uint32_t Rate() const { return rate_; }
    size_t Frames() const { return frames_; }

    void Finish(std::vector<int16_t>* out) const {
        // The tiny floor avoids dividing by zero when the mix is silent.
        double peak = 1e-9;
        for (double v : data_) peak = std::max(peak, std::abs(v));
        out->resize(data_.size());
        // The loudest sample becomes 0.7 * 32767, about 22937. Amplitudes in a recipe therefore
        // count relative to each other, and making one event louder can make the rest quieter.
        for (size_t i = 0; i < data_.size(); ++i)
            (*out)[i] = static_cast<int16_t>(std::lround(data_[i] / peak * kPeak * 32767));
    }

private:
    uint32_t rate_;
    int channels_;
    size_t frames_;
    // Must stay declared after frames_, since members are initialised in this order and its size
    // is computed from frames_.
    std::vector<double> data_;
};

struct Tone {
    double start, length, amp;
    std::vector<double> hz;
};

// Expects name, start, length, amplitude and at least one pitch. An unreadable pitch comes back
// from PitchHz as 0 and is refused along with negative ones.
bool ReadTone(const std::vector<std::string>& e, Tone* t) {
    if (e.size() < 5 || !Number(e[1], &t->start) || !Number(e[2], &t->length) || !Number(e[3], &t->amp)) return false;
    for (size_t i = 4; i < e.size(); ++i) {
        double hz = PitchHz(e[i]);
        if (hz <= 0) return false;
        t->hz.push_back(hz);
    }
    return t->length > 0;
}

// Warm held tones: a few soft harmonics, slightly detuned pairs, spread
// across the stereo field.
void Note(Mix& m, const Tone& t) {
    const uint32_t rate = m.Rate();
    for (size_t k = 0; k < t.hz.size(); ++k) {
        // Three pitches sit at -0.6, 0 and 0.6; a single one stays in the centre, which also
        // avoids dividing by zero.
        const double pan = t.hz.size() > 1 ? -0.6 + 1.2 * k / (t.hz.size() - 1) : 0;
        for (size_t i = 0; i < size_t(t.length * rate); ++i) {
            const double s = double(i) / rate;
            // Attack and release shrink with short tones so that they do not overlap: 0.6 s gets
            // 0.2 s up and 0.3 s down.
            const double env = Envelope(s, t.length, std::min(0.4, t.length / 3), std::min(0.6, t.length / 2));
            const double f = t.hz[k], ph = kTwoPi * f * s;
            // The last term is the same pitch 0.3% higher and beats slowly against the first: at
            // 440 Hz, about 1.3 times a second.
            const double v = std::sin(ph) + 0.3 * std::sin(2 * ph + 0.5) + 0.12 * std::sin(3 * ph) +
                             0.5 * std::sin(kTwoPi * f * 1.003 * s);
            // Dividing by the number of pitches keeps a chord from growing louder as pitches are
            // added.
            m.Add(size_t((t.start + s) * rate), t.amp * env * v / t.hz.size(), pan);
        }
    }
}

// Struck notes that die away, like a soft harp.
void Pluck(Mix& m, const Tone& t) {
    const uint32_t rate = m.Rate();
    for (double f : t.hz) {
        for (size_t i = 0; i < size_t(t.length * rate); ++i) {
            const double s = double(i) / rate;
            // The exponential leaves about 3% after one second; the 0.05 s release takes what
            // remains to zero, so a cut-off note does not click.
            const double env = Envelope(s, t.length, 0.004, 0.05) * std::exp(-s * 3.5);
            const double ph = kTwoPi * f * s;
            // The second harmonic fades faster than the others, so the tone starts bright and
            // turns duller.
            const double v = std::sin(ph) + 0.35 * std::exp(-s * 6) * std::sin(2 * ph) + 0.1 * std::sin(3 * ph);
            // The position depends on the pitch alone, so a repeated note returns to the same
            // place, within 0.3 of the centre.
            m.Add(size_t((t.start + s) * rate), t.amp * env * v, 0.3 * std::sin(f));
        }
    }
}

// Plucks the pitches in turn, one every step, each ringing a while but not
// past the end of the span.
bool Arpeggio(Mix& m, const std::vector<std::string>& e) {
    double start, length, step, amp;
    if (e.size() < 6 || !Number(e[1], &start) || !Number(e[2], &length) || !Number(e[3], &step) ||
        !Number(e[4], &amp) || step <= 0 || length <= 0)
        return false;
    std::vector<double> hz;
    for (size_t i = 5; i < e.size(); ++i)
        if (double f = PitchHz(e[i]); f > 0) hz.push_back(f); else return false;
    const double end = start + length;
    // Times are computed from n, so rounding errors do not build up. The 0.01 margin stops a pluck
    // from starting right at the end: length 2 and step 0.5 give four, the last at 1.5.
    for (size_t n = 0; start + n * step < end - 0.01; ++n) {
        const double at = start + n * step;
        // A note may ring for up to 1.4 s and overlap the next ones. The pitches start over when
        // they run out.
        Pluck(m, Tone{at, std::min(1.4, end - at), amp, {hz[n % hz.size()]}});
    }
    return true;
}

// Noise through a band of two one-pole filters, for rain, wind and surf;
// a slow swell keeps it alive.
bool Noise(Mix& m, const std::vector<std::string>& e) {
    double start, length, amp, low, high;
    if (e.size() != 6 || !Number(e[1], &start) || !Number(e[2], &length) || !Number(e[3], &amp) ||
        !Number(e[4], &low) || !Number(e[5], &high) || length <= 0)
        return false;
    const uint32_t rate = m.Rate();
    // Smoothing factors of the two filters: a follows the upper limit of the band, b the lower.
    const double a = std::exp(-kTwoPi * high / rate), b = std::exp(-kTwoPi * low / rate);
    // A fixed seed makes the same recipe give the same samples on each run.
    uint32_t seed = 12345;
    double lp[2] = {0, 0}, hp[2] = {0, 0};
    for (size_t i = 0; i < size_t(length * rate); ++i) {
        const double s = double(i) / rate;
        // The swell moves between 0.6 and 1 and repeats about every 4.3 s.
        const double env = Envelope(s, length, std::min(0.5, length / 4), std::min(0.5, length / 4)) *
                           (0.8 + 0.2 * std::sin(kTwoPi * 0.23 * s));
        for (int c = 0; c < 2; ++c) {
            // Unsigned arithmetic wraps, which the generator relies on. The two sides take
            // alternate values from one sequence, so left and right differ.
            seed = seed * 214013 + 2531011;
            // Fifteen bits, 0 to 32767, mapped to -1 up to just below 1.
            const double white = ((seed >> 16) & 0x7FFF) / 16384.0 - 1;
            lp[c] = (1 - a) * white + a * lp[c];
            hp[c] = (1 - b) * lp[c] + b * hp[c];
            // lp holds what lies below the upper limit and hp the part of that below the lower
            // one; their difference is the band between.
            m.Add(size_t((start + s) * rate), amp * env * (lp[c] - hp[c]) * 3, c ? 0.5 : -0.5);
        }
    }
    return true;
}

// A murmured line: a voiced tone with a gentle pitch contour, shaped into
// syllables, through two vowel-like resonances.
bool Speak(Mix& m, const std::vector<std::string>& e) {
    double start, length, amp;
    // Read before the word count is checked below, so the index needs its own guard; 0 then fails
    // the test.
    const double base = e.size() == 5 ? PitchHz(e[4]) : 0;
    if (e.size() != 5 || !Number(e[1], &start) || !Number(e[2], &length) || !Number(e[3], &amp) || base <= 0 ||
        length <= 0)
        return false;
    const uint32_t rate = m.Rate();
    const double syllable = 0.16;
    double phase = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
    for (size_t i = 0; i < size_t(length * rate); ++i) {
        const double s = double(i) / rate;
        // Number of the syllable, with `in` as the position inside it from 0 to 1: at 0.4 s, n is
        // 2 and `in` is 0.5.
        const int n = int(s / syllable);
        const double in = std::fmod(s, syllable) / syllable;
        // The pitch swells above the base in the first half and dips in the second, by up to 8%,
        // while sinking 5% overall. The second factor is a 1% vibrato.
        const double f0 = base * (1 + 0.08 * std::sin(kTwoPi * s / length) - 0.05 * s / length) *
                          (1 + 0.01 * std::sin(kTwoPi * 5.5 * s));
        // Summed sample by sample because the pitch keeps changing; multiplying the current pitch
        // by the time would distort the contour.
        phase += kTwoPi * f0 / rate;
        double source = 0;
        for (int h = 1; h <= 8; ++h) source += std::sin(h * phase) / h;
        // Resonances that move from vowel to vowel.
        static const double kFormants[][2] = {{800, 1200}, {400, 2000}, {600, 1000}, {300, 2300}, {500, 1500}};
        // Steps through rows 0, 2, 4, 1, 3 and repeats. The switch is abrupt, but it falls where
        // `shape` is zero, so it is not heard as a click.
        const double* f = kFormants[(n * 7) % 5];
        // A two-pole resonator around hz. a1 and a2 are its last two outputs, passed by reference
        // to survive between samples, so each resonance needs its own pair. r must stay below 1 or
        // the output would grow without end.
        auto resonate = [&](double x, double hz, double& a1, double& a2) {
            const double r = 0.97, w = kTwoPi * hz / rate;
            const double y = x + 2 * r * std::cos(w) * a1 - r * r * a2;
            a2 = a1;
            a1 = y;
            return y * (1 - r);
        };
        const double v = resonate(source, f[0], y1, y2) + 0.6 * resonate(source, f[1], z1, z2);
        const double shape = std::sin(std::numbers::pi * in);
        const double env = Envelope(s, length, 0.03, 0.12) * shape * shape;
        m.Add(size_t((start + s) * rate), amp * env * v, 0);
    }
    return true;
}

}  // namespace

// Takes either a frequency in Hz or a note such as C#4, and returns 0 for a word that is neither.
// A plain number is passed through unchecked, so callers reject results of 0 or less.
double PitchHz(const std::string& word) {
    double hz = 0;
    if (Number(word, &hz)) return hz;
    // The position of a letter is its semitone above C, with blanks for the sharps: D is 2, A is
    // 9.
    static const char kNames[] = "C D EF G A B";
    if (word.size() < 2) return 0;
    const char* at = std::strchr(kNames, word[0]);
    if (!at || word[0] == ' ') return 0;
    int semitone = int(at - kNames);
    size_t i = 1;
    if (word[i] == '#') ++semitone, ++i;
    if (i >= word.size() || !std::isdigit(static_cast<unsigned char>(word[i]))) return 0;
    const int octave = word[i] - '0';
    // Counted in semitones from A4: C4 is 9 below and gives about 261.6 Hz. B#4 simply runs on to
    // 12 and equals C5.
    return 440.0 * std::pow(2.0, (semitone - 9 + 12 * (octave - 4)) / 12.0);
}

bool ParseSoundRecipes(const std::string& text, std::vector<SoundRecipe>* out, std::string* error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The # must open the line or follow a space to start a comment, so the one in C#4 stays
        // part of the pitch.
        if (size_t hash = line.find('#'); hash != std::string::npos && (hash == 0 || line[hash - 1] == ' '))
            line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (w[0] == "sound") {
            // Built apart and added to the list after its checks, so a rejected header leaves no
            // entry behind.
            SoundRecipe r;
            double rate = 0, channels = 0;
            if (w.size() != 7 || !Number(w[4], &rate) || !Number(w[5], &channels) || !Number(w[6], &r.seconds))
                return fail("sound <bgm|voice|pack> <name> <eog|wav> <rate> <channels> <seconds>");
            r.folder = w[1], r.name = w[2], r.format = w[3];
            r.rate = static_cast<uint32_t>(rate);
            r.channels = static_cast<int>(channels);
            r.line = number;
            // Besides the ranges, this ties the folder "pack" to the format "eog"; the other two
            // folders take either format.
            if ((r.folder != "bgm" && r.folder != "voice" && r.folder != "pack") ||
                (r.format != "eog" && r.format != "wav") || (r.folder == "pack" && r.format != "eog") ||
                r.rate < 8000 || r.rate > 96000 || (r.channels != 1 && r.channels != 2) || r.seconds <= 0 ||
                r.seconds > 600)
                return fail("bad sound");
            out->push_back(std::move(r));
        } else if (out->empty()) {
            return fail("\"" + w[0] + "\" before the first sound");
        } else {
            // Synthesise removes this last word again before the generators count their arguments,
            // so the two places must change together.
            w.push_back(std::to_string(number));  // for messages
            out->back().events.push_back(std::move(w));
        }
    }
    return true;
}

bool Synthesise(const SoundRecipe& recipe, std::vector<int16_t>* out, std::string* error) {
    Mix mix(recipe.rate, recipe.channels, recipe.seconds);
    // Copied on purpose: the line number is popped from the copy and the recipe stays unchanged.
    for (std::vector<std::string> e : recipe.events) {
        const std::string line = e.back();
        e.pop_back();
        Tone tone;
        bool ok = false;
        if (e[0] == "note" || e[0] == "pluck") {
            ok = ReadTone(e, &tone);
            if (ok) (e[0] == "note" ? Note : Pluck)(mix, tone);
        } else if (e[0] == "arp") {
            ok = Arpeggio(mix, e);
        } else if (e[0] == "noise") {
            ok = Noise(mix, e);
        } else if (e[0] == "speak") {
            ok = Speak(mix, e);
        }
        // An unknown event name leaves ok false and gets the same message as bad arguments. *out
        // has not been written at this point.
        if (!ok) {
            *error = "line " + line + ": bad \"" + e[0] + "\"";
            return false;
        }
    }
    mix.Finish(out);
    return true;
}

}  // namespace demogen
