/*
 * Synthesises sound effects and loops from JSON and writes them as MP3. renderSound gathers Voice
 * values, either listed directly or parsed from note tracks, and adds them all into one buffer.
 * That buffer then goes through echo, master filter, loop folding or fades, and level scaling, in
 * this order. writeSounds spreads the entries over threads, and each result passes through a WAV
 * file to an external encoder. Noise seeds come from the entry itself, so thread timing does not
 * change the samples.
 */
#include "Sound.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

// Handed to the encoder process so that it inherits this program's environment.
extern char** environ;

namespace assetgen {

namespace {

constexpr double TWO_PI = 6.28318530717958647692;

// Semitones to a frequency ratio: 12 gives 2, -12 gives 0.5.
double semis(double s) { return std::pow(2.0, s / 12.0); }

// Attack, decay and release in seconds; s is the level held between decay and release, relative to
// the peak of 1.
struct Envelope {
    double a = 0.005, d = 0.06, s = 0.7, r = 0.08;

    // Level at time t of a note held for `held` seconds.
    double at(double t, double held) const {
        auto level = [&](double x) {
            if (x < a) return a > 0 ? x / a : 1.0;
            // Falls in a straight line from 1 to s. With the defaults, t = 0.035 is halfway
            // through the decay: 1 - 0.3 * 0.5 = 0.85. A decay of 0 never gets here.
            if (x < a + d) return 1.0 - (1.0 - s) * (d > 0 ? (x - a) / d : 1.0);
            return s;
        };
        if (t < 0) return 0;
        if (t < held) return level(t);
        double rel = r > 0 ? 1.0 - (t - held) / r : 0.0;
        // The release starts from the level actually reached, so a note let go during its attack
        // does not jump. Held for 0.0025 s with the default attack, it fades from 0.5.
        return rel > 0 ? level(held) * rel : 0.0;
    }
};

// Fields that are missing keep the values of e, so a voice can override part of the envelope it
// inherits.
Envelope readEnvelope(const Json& j, Envelope e = {}) {
    if (!j.is_object()) return e;
    e.a = numberField(j, "a", e.a);
    e.d = numberField(j, "d", e.d);
    e.s = numberField(j, "s", e.s);
    e.r = numberField(j, "r", e.r);
    return e;
}

// Resonant biquad (lowpass, highpass or bandpass) with a cutoff that may
// glide exponentially over `time`.
class Filter {
public:
    Filter(const Json& j, int sampleRate) : sr_(sampleRate) {
        // Without a filter object on_ stays false and process() hands samples through unchanged.
        if (!j.is_object()) return;
        std::string type = stringField(j, "type", "lowpass");
        kind_ = type == "highpass" ? 1 : type == "bandpass" ? 2 : 0;
        if (type != "lowpass" && type != "highpass" && type != "bandpass") throw RecipeError("unknown filter \"" + type + "\"");
        f0_ = numberField(j, "cutoff", 2000);
        f1_ = numberField(j, "cutoffEnd", f0_);
        time_ = numberField(j, "time", 0);
        q_ = numberField(j, "q", 0.707);
        on_ = true;
        setCutoff(f0_);
    }
    float process(float x, double t) {
        if (!on_) return x;
        // The coefficients need trigonometry, so a glide updates them every 16th sample. With a
        // time of 0 the first update jumps to the end cutoff.
        if (f1_ != f0_ && (++count_ & 15) == 0) {
            double k = time_ > 0 ? std::min(1.0, t / time_) : 1.0;
            // Equal times give equal ratios: from 400 to 1600 Hz, the halfway point is 800.
            setCutoff(f0_ * std::pow(f1_ / f0_, k));
        }
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older values must be moved on before the newer ones are overwritten.
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return static_cast<float>(y);
    }

private:
    void setCutoff(double f) {
        // Stays above zero and below half the sample rate, where the formulas hold. At 22050 Hz
        // the upper limit is 9922.5.
        f = std::clamp(f, 10.0, sr_ * 0.45);
        // The floor on q keeps alpha finite when q is zero or negative.
        double w = TWO_PI * f / sr_, cw = std::cos(w), alpha = std::sin(w) / (2 * std::max(0.05, q_));
        double a0 = 1 + alpha;
        if (kind_ == 0) b0_ = (1 - cw) / 2, b1_ = 1 - cw, b2_ = (1 - cw) / 2;
        else if (kind_ == 1) b0_ = (1 + cw) / 2, b1_ = -(1 + cw), b2_ = (1 + cw) / 2;
        else b0_ = alpha, b1_ = 0, b2_ = -alpha;
        // Dividing by a0 here saves a division for each sample in process().
        b0_ /= a0, b1_ /= a0, b2_ /= a0;
        a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
    }
    int sr_;
    bool on_ = false;
    int kind_ = 0;
    unsigned count_ = 0;
    double f0_ = 0, f1_ = 0, time_ = 0, q_ = 0.707;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Our own generator for noise, so output never depends on the library.
struct Noise {
    std::uint64_t s;
    // Spreads neighbouring seeds apart. The added constant gives seed 0 a non-zero state, since
    // the shifts and xors in next() would keep a zero state at zero for good.
    explicit Noise(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    float next() {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        // The shift leaves 53 bits, as many as a double holds exactly; they are scaled to 0..1 and
        // then to -1..1.
        return static_cast<float>((s >> 11) * (1.0 / 9007199254740992.0) * 2.0 - 1.0);
    }
};

// Correction that rounds off the jump where a phase wraps, to reduce aliasing. t is the phase
// (0..1) and dt its step per sample. It tends to +1 just before the wrap, starts at -1 just after
// it, and is zero more than one step away.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

enum class Wave { Sine, Square, Triangle, Saw, Noise };

Wave readWave(const std::string& w) {
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "triangle") return Wave::Triangle;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    throw RecipeError("unknown wave \"" + w + "\" (sine, square, triangle, saw, noise)");
}

// One played note: a wave at a pitch that may glide, arpeggiate or wobble,
// shaped by an envelope and a filter. Several pitches at once make a chord.
struct Voice {
    Wave wave = Wave::Sine;
    // In Hz; a freqEnd of 0 means that the pitch does not glide.
    double freq = 440, freqEnd = 0, glideTime = 0;
    bool expGlide = true;
    double start = 0, held = 0.1, gain = 0.5, duty = 0.5;
    Envelope env;
    // Semitone offsets from freq, one per sounding pitch; the single 0 is a plain note.
    std::vector<double> chord{0};
    std::vector<double> arp;
    double arpRate = 0.06;
    double vibRate = 0, vibDepth = 0;
    Json filter;
    std::uint64_t seed = 1;

    // Includes the release, so renderSound can make the buffer long enough for it.
    double end() const { return start + held + env.r; }
};

Voice readVoice(const Json& j, const Envelope& env, double transpose, std::uint64_t seed) {
    Voice v;
    v.wave = readWave(stringField(j, "wave", "sine"));
    // Noise without a pitch is plain white noise (a new value every sample).
    double plain = v.wave == Wave::Noise ? 1e9 : 440;
    // The entry's and the voice's transpositions add up in semitones before they become one ratio.
    v.freq = noteFrequency(j.contains("freq") ? j["freq"] : Json(plain)) * semis(transpose + numberField(j, "transpose", 0));
    v.start = numberField(j, "start", 0);
    v.held = numberField(j, "length", 0.1);
    v.glideTime = numberField(j, "glideTime", v.held);
    v.expGlide = stringField(j, "glide", "exp") != "linear";
    // "freqEnd" wins over "slide". A slide starts from v.freq, which is already transposed, so it
    // is not transposed again: -12 ends an octave below the start.
    if (j.contains("freqEnd"))
        v.freqEnd = noteFrequency(j["freqEnd"]) * semis(transpose + numberField(j, "transpose", 0));
    else if (j.contains("slide"))
        v.freqEnd = v.freq * semis(numberField(j, "slide", 0));
    v.gain = numberField(j, "gain", 0.5);
    v.duty = numberField(j, "duty", 0.5);
    v.env = readEnvelope(j.value("env", Json()), env);
    if (j.contains("chord")) {
        // The list replaces the default 0, so it has to name 0 itself to keep the base pitch.
        v.chord.clear();
        for (const Json& s : j["chord"]) v.chord.push_back(s.get<double>());
    }
    if (j.contains("arp")) {
        for (const Json& s : requireField(j["arp"], "steps")) v.arp.push_back(s.get<double>());
        v.arpRate = numberField(j["arp"], "rate", 0.06);
    }
    if (j.contains("vibrato")) {
        v.vibRate = numberField(j["vibrato"], "rate", 6);
        v.vibDepth = numberField(j["vibrato"], "depth", 0.2);
    }
    v.filter = j.value("filter", Json());
    v.seed = seed;
    return v;
}

// Adds the voice onto what out already holds and stops at its end. Filter, noise and phases are
// local, so voices do not influence each other.
void renderVoice(const Voice& v, std::vector<float>& out, int sr) {
    Filter filter(v.filter, sr);
    Noise noise(v.seed);
    std::vector<double> phase(v.chord.size(), 0.0);
    std::vector<double> ratios;
    for (double c : v.chord) ratios.push_back(semis(c));
    // A negative start begins at sample 0, but t still counts from v.start, so the voice is joined
    // part-way through.
    size_t first = static_cast<size_t>(std::max(0.0, v.start) * sr);
    size_t last = std::min(out.size(), static_cast<size_t>(std::ceil(v.end() * sr)));
    float noiseHeld = 0;
    // Starting at 1 makes the first noise sample draw a fresh value.
    double noisePhase = 1;
    // Keeps chords from growing louder in step with their size: four pitches are each scaled by 1
    // / 2.
    float norm = 1.f / static_cast<float>(std::sqrt(static_cast<double>(v.chord.size())));
    for (size_t i = first; i < last; ++i) {
        double t = static_cast<double>(i) / sr - v.start;
        double f = v.freq;
        if (v.freqEnd > 0) {
            double k = v.glideTime > 0 ? std::min(1.0, t / v.glideTime) : 1.0;
            // Halfway from 440 to 880 Hz the exponential glide is at about 622, the linear one at
            // 660.
            f = v.expGlide ? v.freq * std::pow(v.freqEnd / v.freq, k) : v.freq + (v.freqEnd - v.freq) * k;
        }
        // arpRate is the seconds per step. With steps 0, 4, 7 and a rate of 0.06, t = 0.13 gives
        // index 2 and raises the pitch by 7 semitones; the list then repeats.
        if (!v.arp.empty()) f *= semis(v.arp[static_cast<size_t>(t / v.arpRate) % v.arp.size()]);
        if (v.vibDepth != 0) f *= semis(v.vibDepth * std::sin(TWO_PI * v.vibRate * t));
        double sample = 0;
        for (size_t c = 0; c < phase.size(); ++c) {
            double fc = f * ratios[c];
            // The cap of half a cycle keeps the two correction zones of polyBlep from overlapping
            // at very high pitches.
            double dt = std::min(0.5, fc / sr);
            double p = phase[c];
            double s = 0;
            switch (v.wave) {
                case Wave::Sine: s = std::sin(TWO_PI * p); break;
                case Wave::Triangle: s = 4 * std::fabs(p - 0.5) - 1; break;
                case Wave::Saw: s = 2 * p - 1 - polyBlep(p, dt); break;
                case Wave::Square: {
                    // q is the phase counted from the falling edge, which lies at p = duty. That
                    // edge needs its own correction with the opposite sign.
                    double q = std::fmod(p + 1 - v.duty, 1.0);
                    s = (p < v.duty ? 1 : -1) + polyBlep(p, dt) - polyBlep(q, dt);
                    break;
                }
                case Wave::Noise:
                    // The noise is sampled and held at the voice's rate
                    // when that is below the sample rate: lower is grainier.
                    noisePhase += fc / sr;
                    // At 1000 Hz and 22050 samples per second a value lasts about 22 samples. At
                    // or above the sample rate, each sample draws a new one.
                    if (noisePhase >= 1 || fc >= sr) noiseHeld = noise.next(), noisePhase = std::fmod(noisePhase, 1.0);
                    s = noiseHeld;
                    break;
            }
            sample += s;
            // Wrapping to 0..1 keeps the phase precise in long notes.
            phase[c] = std::fmod(p + fc / sr, 1.0);
        }
        float x = static_cast<float>(sample * norm * v.gain * v.env.at(t, v.held));
        // The filter comes after the envelope, so a resonance can ring on a little while the note
        // fades.
        out[i] += filter.process(x, t);
    }
}

struct Echo {
    double delay = 0, feedback = 0, mix = 0;
};

void applyEcho(std::vector<float>& s, const Echo& e, int sr) {
    size_t d = static_cast<size_t>(e.delay * sr);
    if (d == 0 || e.mix <= 0) return;
    std::vector<float> wet(s.size(), 0.f);
    // wet holds the echoes alone and feeds on itself d samples back. A click of 1 with feedback
    // 0.5 and mix 0.4 returns as 0.4, 0.2, 0.1.
    for (size_t i = d; i < s.size(); ++i) wet[i] = static_cast<float>(s[i - d] + wet[i - d] * e.feedback);
    // Mixed in a second pass, because the first one needs the dry signal unchanged.
    for (size_t i = 0; i < s.size(); ++i) s[i] += static_cast<float>(wet[i] * e.mix);
}

Echo readEcho(const Json& j) {
    Echo e;
    if (!j.is_object()) return e;
    e.delay = numberField(j, "delay", 0.12);
    // Below 1, so each repeat is quieter than the one before.
    e.feedback = std::clamp(numberField(j, "feedback", 0.35), 0.0, 0.95);
    e.mix = numberField(j, "mix", 0.35);
    return e;
}

// A hash written out here, since std::hash may differ between libraries and would change the
// noise.
std::uint64_t hashText(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// A track of a loop: "C5:1 E5:0.5 R:0.5 C4+E4+G4:2 x:1", beats after the
// colon, "R" a rest, "x" the track's own pitch, "|" ignored.
void readTrack(const Json& track, double secondsPerBeat, double transpose, std::uint64_t seed, std::vector<Voice>& voices,
               double& beats) {
    Envelope env = readEnvelope(track.value("env", Json()));
    double legato = numberField(track, "legato", 0.85);
    std::string once = requireField(track, "notes").get<std::string>(), notes;
    // The added space keeps the last note of one pass apart from the first of the next.
    for (int r = std::max(1, intField(track, "repeat", 1)); r > 0; --r) notes += once + " ";
    // Running position in beats; notes and rests both move it on.
    double beat = numberField(track, "offset", 0);
    size_t pos = 0;
    std::uint64_t n = 0;
    while (pos < notes.size()) {
        size_t end = notes.find_first_of(" \t\n", pos);
        std::string tok = notes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? notes.size() : end + 1;
        if (tok.empty() || tok == "|") continue;
        size_t colon = tok.find(':');
        double len = 1;
        if (colon != std::string::npos) {
            try {
                len = std::stod(tok.substr(colon + 1));
            } catch (...) {
                throw RecipeError("bad note \"" + tok + "\"");
            }
        }
        std::string pitch = tok.substr(0, colon);
        if (pitch != "R" && pitch != "r") {
            // Every note is a copy of the track with its own pitch and time, so wave, gain, filter
            // and the like reach readVoice. The erased keys belong to the track as a whole; its
            // envelope is passed on separately.
            Json voice = track;
            for (const char* key : {"notes", "env", "repeat", "legato", "offset"}) voice.erase(key);
            std::vector<double> chord;
            size_t p = 0;
            double root = 0;
            while (p <= pitch.size()) {
                size_t plus = pitch.find('+', p);
                std::string one = pitch.substr(p, plus == std::string::npos ? std::string::npos : plus - p);
                double f = one == "x" ? noteFrequency(track.contains("freq") ? track["freq"] : Json(440)) : noteFrequency(one);
                if (one == "x" && !track.contains("freq") && track.value("wave", std::string()) == "noise") f = 1e9;
                if (chord.empty()) root = f;
                // The first pitch is the root and the others become offsets from it: C4+E4+G4
                // gives 0, 4 and 7.
                chord.push_back(12.0 * std::log2(f / root));
                if (plus == std::string::npos) break;
                p = plus + 1;
            }
            voice["freq"] = root;
            voice["chord"] = chord;
            voice["start"] = beat * secondsPerBeat;
            // legato shortens the held part but not the step to the next note. At 120 beats per
            // minute one beat is 0.5 s, held for 0.425 s by default.
            voice["length"] = len * secondsPerBeat * legato;
            voices.push_back(readVoice(voice, env, transpose, seed + (++n)));
        }
        beat += len;
    }
    // The longest track sets the loop's length, with its closing rests counted.
    beats = std::max(beats, beat);
}

void encodeMp3(const Options& opt, const std::filesystem::path& wav, const std::filesystem::path& mp3, int sampleRate,
               int kbps) {
    // The encoder takes kHz: 22050 becomes "22.050000" and is trimmed to "22.05"; 48000 ends as
    // "48" once the bare point is removed.
    std::string rate = std::to_string(sampleRate / 1000.0);
    rate.erase(rate.find_last_not_of('0') + 1);
    if (!rate.empty() && rate.back() == '.') rate.pop_back();
    std::string bitrate = std::to_string(kbps);
    std::vector<std::string> args = {opt.lame, "--quiet", "--noreplaygain", "-m", "m", "-b", bitrate, "--resample", rate,
                                     wav.string(), mp3.string()};
    std::vector<char*> argv;
    // These pointers lead into args, which must stay unchanged until the process has been started.
    // The list ends with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    // Arguments go to the program directly, without a shell, so spaces in paths need no quoting.
    // The result is an error number, not -1.
    if (posix_spawnp(&pid, opt.lame.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw RecipeError("cannot start the MP3 encoder \"" + opt.lame + "\"");
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal counts as failure just like a non-zero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw RecipeError("the MP3 encoder failed on " + mp3.string());
}

}  // namespace

double noteFrequency(const Json& note) {
    if (note.is_number()) return note.get<double>();
    if (!note.is_string()) throw RecipeError("bad note " + note.dump());
    std::string s = note.get<std::string>();
    // Semitones above C, indexed from the letter A.
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') throw RecipeError("bad note \"" + s + "\" (like \"C4\", \"F#5\", \"Bb3\")");
    int semi = base[s[0] - 'A'];
    size_t i = 1;
    while (i < s.size() && (s[i] == '#' || s[i] == 'b')) semi += s[i++] == '#' ? 1 : -1;
    int octave;
    try {
        octave = std::stoi(s.substr(i));
    } catch (...) {
        throw RecipeError("bad note \"" + s + "\"");
    }
    // MIDI numbering: A4 is (4 + 1) * 12 + 9 = 69, which gives 440 Hz, and Bb3 is 48 + 11 - 1 =
    // 58.
    int midi = (octave + 1) * 12 + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<float> renderSound(const Json& entry, int sr) {
    std::uint64_t seed = static_cast<std::uint64_t>(numberField(entry, "seed", 0));
    // A seed of 0 counts as not set; the output name then gives different sounds different noise.
    if (seed == 0) seed = hashText(entry.value("output", std::string()));
    double transpose = numberField(entry, "transpose", 0);
    std::vector<Voice> voices;
    bool loop = false;
    double length = 0;
    if (entry.contains("tracks")) {
        double tempo = numberField(entry, "tempo", 120);
        if (tempo <= 0) throw RecipeError("\"tempo\" must be positive");
        double spb = 60.0 / tempo, beats = 0;
        std::uint64_t t = 0;
        // Seeds of tracks are 1000 apart and notes count up from there, so tracks of up to 1000
        // notes share no seed.
        for (const Json& track : entry["tracks"]) readTrack(track, spb, transpose, seed + 1000 * (++t), voices, beats);
        // An explicit "beats" replaces the measured length and can cut the loop or add silence.
        beats = numberField(entry, "beats", beats);
        length = beats * spb;
        loop = boolField(entry, "loop", true);
    } else {
        Envelope env = readEnvelope(entry.value("env", Json()));
        std::uint64_t n = 0;
        for (const Json& v : requireField(entry, "voices")) voices.push_back(readVoice(v, env, transpose, seed + (++n)));
        for (const Voice& v : voices) length = std::max(length, v.end());
    }
    length = numberField(entry, "length", length);
    if (length <= 0 || length > 120) throw RecipeError("sound length must be between 0 and 120 seconds");

    Echo echo = readEcho(entry.value("echo", Json()));
    // Render past the end for release and echo tails; a loop folds its
    // tail back onto its start so it repeats without a seam.
    double tail = 0;
    for (const Voice& v : voices) tail = std::max(tail, v.end() - length);
    // Room for eight repeats; at the default feedback of 0.35 the echo has then faded to less than
    // a thousandth.
    if (echo.mix > 0) tail += echo.delay * 8;
    size_t n = static_cast<size_t>(std::lround(length * sr));
    std::vector<float> s(n + static_cast<size_t>(std::max(0.0, tail) * sr) + 1, 0.f);
    for (const Voice& v : voices) renderVoice(v, s, sr);
    applyEcho(s, echo, sr);
    Filter master(entry.value("filter", Json()), sr);
    for (size_t i = 0; i < s.size(); ++i) s[i] = master.process(s[i], static_cast<double>(i) / sr);
    if (loop) {
        // The modulo lets a tail longer than the loop wrap round several times. This has to come
        // after echo and filter, whose tails are folded in as well.
        for (size_t i = n; i < s.size(); ++i) s[(i - n) % n] += s[i];
        s.resize(n);
    } else {
        s.resize(n);
        double fadeIn = numberField(entry, "fadeIn", 0.002), fadeOut = numberField(entry, "fadeOut", 0.01);
        size_t fi = static_cast<size_t>(fadeIn * sr), fo = static_cast<size_t>(fadeOut * sr);
        for (size_t i = 0; i < fi && i < n; ++i) s[i] *= static_cast<float>(i) / fi;
        // Runs backwards from the end, so the very last sample is 0.
        for (size_t i = 0; i < fo && i < n; ++i) s[n - 1 - i] *= static_cast<float>(i) / fo;
    }
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    double target = numberField(entry, "peak", 0.8);
    // Near silence is left as it is, not blown up to the target. "gain" applies afterwards: a peak
    // of 0.8 with gain 0.5 ends at 0.4.
    float scale = (peak > 1e-6 && boolField(entry, "normalize", true)) ? static_cast<float>(target / peak) : 1.f;
    scale *= static_cast<float>(numberField(entry, "gain", 1));
    // wavBytes relies on this range for its 16-bit samples.
    for (float& x : s) x = std::clamp(x * scale, -1.f, 1.f);
    return s;
}

std::string wavBytes(const std::vector<float>& samples, int sr) {
    std::string out;
    // Writes the low byte first whatever the machine's own byte order, as WAV requires.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](std::uint16_t v) { out.push_back(static_cast<char>(v & 0xFF)), out.push_back(static_cast<char>(v >> 8)); };
    std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8, plus the data.
    u32(36 + data);
    out += "WAVEfmt ";
    // Format chunk of 16 bytes: PCM, one channel, sample rate, bytes per second, 2 bytes per
    // sample, 16 bits.
    u32(16), u16(1), u16(1), u32(static_cast<std::uint32_t>(sr)), u32(static_cast<std::uint32_t>(sr * 2)), u16(2), u16(16);
    out += "data";
    u32(data);
    for (float x : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(x * 32767.f))));
    return out;
}

void writeSounds(const Json& recipe, const Options& opt, std::vector<std::filesystem::path>& written) {
    const Json& sounds = requireField(recipe, "sounds");
    if (!sounds.is_array()) throw RecipeError("\"sounds\" must be a list");
    int sr = intField(recipe, "sampleRate", 22050);
    int kbps = intField(recipe, "bitrate", 32);
    if (sr != 22050 && sr != 44100 && sr != 16000 && sr != 32000 && sr != 48000 && sr != 24000)
        throw RecipeError("unsupported sample rate " + std::to_string(sr));

    // Sized before the threads start. Each thread writes just the slots of the indices it drew, so
    // no lock is needed.
    std::vector<std::filesystem::path> outs(sounds.size());
    std::vector<std::string> errors(sounds.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one thread, and a thread that finishes early
        // simply takes the next.
        for (size_t i; (i = next++) < sounds.size();) {
            const Json& e = sounds[i];
            std::string name = e.value("output", std::string("?"));
            try {
                std::filesystem::path mp3 = outputPath(opt, requireField(e, "output").get<std::string>());
                int entryRate = intField(e, "sampleRate", sr);
                std::vector<float> pcm = renderSound(e, entryRate);
                // The encoder writes to a ".part" name that is renamed when complete, so a failed
                // run does not leave a half-written MP3 under the final name.
                std::filesystem::path wav = mp3, part = mp3;
                wav += ".wav";
                part += ".part";
                writeFileAtomically(wav, wavBytes(pcm, entryRate));
                encodeMp3(opt, wav, part, entryRate, intField(e, "bitrate", kbps));
                std::filesystem::remove(wav);
                std::filesystem::rename(part, mp3);
                outs[i] = mp3;
            } catch (const std::exception& ex) {
                // An exception that leaves a thread ends the program, so it is kept as text and
                // thrown after the join.
                errors[i] = "sound \"" + name + "\": " + ex.what();
            }
        }
    };
    // hardware_concurrency() may return 0, hence the minimum of one.
    unsigned jobs = opt.jobs > 0 ? static_cast<unsigned>(opt.jobs) : std::max(1u, std::thread::hardware_concurrency());
    jobs = std::min<unsigned>(jobs, static_cast<unsigned>(std::max<size_t>(1, sounds.size())));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: four jobs start three threads.
    for (unsigned t = 1; t < jobs; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // The other sounds are still finished after a failure. The first error in list order is
    // thrown, whichever thread failed first.
    for (const std::string& e : errors)
        if (!e.empty()) throw RecipeError(e);
    // Reached when every sound succeeded, so paths are added in recipe order and not for a failed
    // run.
    for (auto& p : outs) written.push_back(p);
}

}  // namespace assetgen
