// soundgen: renders one sound recipe (JSON) to a 16-bit mono 22050 Hz WAV at build time.
//
// A recipe has a tempo, a length in beats, an optional loop flag and a few tracks. Each track
// has one voice (waveform, envelope, vibrato, slide, filters, echo) and a note string such as
// "C5:0.5 E5 [rest] r:1 C4+E4+G4:2 G5>C6:1!0.7 |" where ":" gives the length in beats, "!" the
// velocity, "+" joins a chord, ">" glides to a second pitch and "|" is only a bar mark.
// Loops are rendered on a circular buffer (tails, filters and echoes wrap round), so the last
// sample runs straight into the first. Output is deterministic: noise comes from a fixed seed.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Turns a JSON recipe into a WAV file in three stages: parsing checks ranges and lays notes out in
// beats, rendering converts beats to samples and works in doubles, and the output stage packs
// 16-bit samples. Each track is rendered into its own buffer, filtered and echoed there, then
// added to a mix that is high-passed, trimmed and scaled to the wanted peak. Voices take their
// noise seeds from one generator in track and note order, so that order is part of the result. An
// error at any stage is thrown up to main, which prints it and returns 1.
constexpr int kSampleRate = 22050;
constexpr double kMaxSeconds = 60.0;  // guards against a typo turning into gigabytes
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Derives from std::runtime_error so that main's one handler covers these and the JSON library's
// own exceptions.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Note {
  std::vector<double> pitches;   // MIDI note numbers (fractions allowed); empty for a rest
  std::optional<double> glideTo; // target pitch of a glide
  // Counted from the start of the sound, not from the previous note. Rests are not stored; they
  // just push later notes along.
  double startBeat = 0;
  double beats = 1;
  double velocity = 1;
};

// The ratio multiplies the note's frequency. Amplitudes are relative, since RenderVoice divides by
// the sum of their absolute values.
struct Partial {
  double ratio = 1;
  double amp = 1;
};

struct Track {
  Wave wave = Wave::Square;
  double duty = 0.5;
  double volume = 0.5;
  // Attack, decay and release are in seconds; sustain is a level between 0 and 1.
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.08;
  // The share of the note's length that is held before the release starts: 0.9 of a 0.5 s note
  // holds 0.45 s. Above 1 the note overlaps the next.
  double gate = 0.9;
  // Rate in cycles per second, depth in semitones, delay in seconds from the note's start.
  double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;
  double slide = 0;       // semitones over slideTime (or over the held part of the note)
  double slideTime = 0;
  // Cutoffs in Hz; 0 leaves the filter out.
  double lowpass = 0, highpass = 0;
  double echoBeats = 0, echoFeedback = 0, echoMix = 0;
  std::vector<Partial> partials;
  std::vector<Note> notes;
};

struct Recipe {
  double tempo = 120;
  double lengthBeats = 0;  // 0: as long as the notes (effects only)
  bool loop = false;
  // Relative to full scale: -3 puts the loudest sample at about 0.708.
  double peakDb = -3;
  uint64_t seed = 1;
  std::vector<Track> tracks;
};

// ---------------------------------------------------------------- parsing

double Number(const nlohmann::json& j, const char* key, double fallback, double lo, double hi) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) throw RecipeError(std::string("'") + key + "' must be a number");
  double v = j[key].get<double>();
  // Written as a negated test so that NaN, which fails both comparisons, is refused too.
  if (!(v >= lo && v <= hi))
    throw RecipeError(std::string("'") + key + "' is out of range");
  return v;
}

Wave ParseWave(const std::string& name) {
  if (name == "sine") return Wave::Sine;
  if (name == "triangle") return Wave::Triangle;
  if (name == "square") return Wave::Square;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  throw RecipeError("unknown waveform '" + name + "'");
}

double ParseNumber(const std::string& s, const std::string& token) {
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(s, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stod stops quietly at the first character it cannot use, so the whole string must have been
  // consumed: "0.5x" uses 3 of 4 characters and is refused. It also accepts "inf" and "nan", hence
  // the finite check.
  if (used == 0 || used != s.size() || !std::isfinite(v)) throw RecipeError("bad number in note '" + token + "'");
  return v;
}

double ParsePitch(const std::string& s) {
  if (s.empty()) throw RecipeError("empty pitch");
  // A leading digit means a plain MIDI number, fractions allowed; anything else is read as letter,
  // accidentals and octave.
  if (std::isdigit(static_cast<unsigned char>(s[0]))) {
    double v = ParseNumber(s, s);
    if (v < 0 || v > 127) throw RecipeError("bad MIDI pitch '" + s + "'");
    return v;
  }
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // Only the first character is folded to upper case, so a leading "b" is the note B while a later
  // one is a flat.
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (letter < 'A' || letter > 'G') throw RecipeError("bad pitch '" + s + "'");
  int semi = kSemis[letter - 'A'];
  size_t i = 1;
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) semi += (s[i++] == '#') ? 1 : -1;
  if (i >= s.size()) throw RecipeError("pitch '" + s + "' has no octave");
  int octave = 0;
  bool negative = false;
  if (s[i] == '-') { negative = true; ++i; }
  // An octave has one or two digits after the optional minus sign.
  if (i >= s.size() || i + 2 < s.size()) throw RecipeError("bad octave in '" + s + "'");
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) throw RecipeError("bad octave in '" + s + "'");
    octave = octave * 10 + (s[i] - '0');
  }
  if (negative) octave = -octave;
  // Octave 4 starts at MIDI 60: "C4" is 12 * 5 + 0 = 60 and "Bb3" is 12 * 4 + 10 = 58.
  double midi = 12.0 * (octave + 1) + semi;
  if (midi < 0 || midi > 127) throw RecipeError("pitch '" + s + "' is out of range");
  return midi;
}

// Appends the notes of one note string, starting at `beat`; returns the beat after the last.
double ParseNotes(const std::string& text, double beat, double step, double shift, std::vector<Note>& out) {
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    if (tok == "|") continue;
    Note n;
    n.startBeat = beat;
    n.beats = step;
    // Suffixes are cut from the right, velocity before length: "G5>C6:1!0.7" becomes "G5>C6:1" and
    // then "G5>C6". Were the length taken first, its number would still carry the "!0.7" and be
    // refused.
    if (auto bang = tok.find('!'); bang != std::string::npos) {
      n.velocity = ParseNumber(tok.substr(bang + 1), tok);
      tok.erase(bang);
    }
    if (auto colon = tok.find(':'); colon != std::string::npos) {
      n.beats = ParseNumber(tok.substr(colon + 1), tok);
      tok.erase(colon);
    }
    if (!(n.beats > 0 && n.beats <= 256) || !(n.velocity >= 0 && n.velocity <= 4))
      throw RecipeError("bad length or velocity in note '" + tok + "'");
    if (tok != "r" && tok != "-") {
      std::string head = tok;
      if (auto gt = tok.find('>'); gt != std::string::npos) {
        head = tok.substr(0, gt);
        // The shift applies to the target as well as to the starting pitch, so transposing a track
        // keeps the size of its glides.
        n.glideTo = ParsePitch(tok.substr(gt + 1)) + shift;
      }
      std::stringstream parts(head);
      std::string p;
      while (std::getline(parts, p, '+')) n.pitches.push_back(ParsePitch(p) + shift);
      if (n.glideTo && n.pitches.size() != 1) throw RecipeError("a glide needs a single pitch: '" + tok + "'");
      out.push_back(n);
    }
    // Rests reach this line too, which is how they leave a gap.
    beat += n.beats;
  }
  return beat;
}

Track ParseTrack(const nlohmann::json& j) {
  if (!j.is_object()) throw RecipeError("a track must be an object");
  Track t;
  if (j.contains("wave")) t.wave = ParseWave(j["wave"].get<std::string>());
  t.duty = Number(j, "duty", t.duty, 0.01, 0.99);
  t.volume = Number(j, "volume", t.volume, 0, 4);
  t.attack = Number(j, "attack", t.attack, 0, 10);
  t.decay = Number(j, "decay", t.decay, 0, 10);
  t.sustain = Number(j, "sustain", t.sustain, 0, 1);
  t.release = Number(j, "release", t.release, 0, 10);
  t.gate = Number(j, "gate", t.gate, 0.01, 16);
  t.slide = Number(j, "slide", 0, -96, 96);
  t.slideTime = Number(j, "slide_time", 0, 0, 10);
  t.lowpass = Number(j, "lowpass", 0, 0, kSampleRate / 2.0);
  t.highpass = Number(j, "highpass", 0, 0, kSampleRate / 2.0);
  // The mere presence of the object switches vibrato on, with these fallbacks for absent keys;
  // without it the depth stays 0. Echo below works the same way through its mix.
  if (j.contains("vibrato")) {
    const auto& v = j["vibrato"];
    t.vibratoRate = Number(v, "rate", 5, 0, 50);
    t.vibratoDepth = Number(v, "depth", 0.2, 0, 12);
    t.vibratoDelay = Number(v, "delay", 0, 0, 10);
  }
  if (j.contains("echo")) {
    const auto& e = j["echo"];
    t.echoBeats = Number(e, "delay", 0.5, 0.01, 16);
    t.echoFeedback = Number(e, "feedback", 0.3, 0, 0.95);
    t.echoMix = Number(e, "mix", 0.5, 0, 1);
  }
  if (j.contains("partials")) {
    for (const auto& p : j["partials"]) {
      if (!p.is_array() || p.size() != 2) throw RecipeError("a partial is [ratio, amplitude]");
      t.partials.push_back({p[0].get<double>(), p[1].get<double>()});
    }
  }
  // The length in beats of a note written without ":".
  double step = Number(j, "step", 1, 0.01, 64);
  // In semitones: octave 1 with transpose -2 gives 10.
  double shift = 12 * Number(j, "octave", 0, -8, 8) + Number(j, "transpose", 0, -48, 48);
  int repeat = static_cast<int>(Number(j, "repeat", 1, 1, 256));
  double beat = Number(j, "start", 0, 0, 4096);
  std::vector<std::string> lines;
  if (j.contains("notes")) {
    if (j["notes"].is_string()) lines.push_back(j["notes"].get<std::string>());
    else for (const auto& l : j["notes"]) lines.push_back(l.get<std::string>());
  }
  // The beat carries over from line to line and from one repeat to the next, so lines play in
  // sequence: two lines of 4 beats make the second repeat start 8 beats after the first.
  for (int r = 0; r < repeat; ++r)
    for (const auto& l : lines) beat = ParseNotes(l, beat, step, shift, t.notes);
  return t;
}

Recipe ParseRecipe(const nlohmann::json& j) {
  if (!j.is_object()) throw RecipeError("the recipe must be an object");
  Recipe r;
  r.tempo = Number(j, "tempo", r.tempo, 1, 1000);
  r.lengthBeats = Number(j, "length", 0, 0, 4096);
  r.loop = j.value("loop", false);
  r.peakDb = Number(j, "peak_db", r.peakDb, -60, 0);
  // The upper limit is below 2^53, so a whole-number seed passes through double unchanged.
  r.seed = static_cast<uint64_t>(Number(j, "seed", 1, 0, 1e15));
  // Render works a length out from the notes just for one-shot sounds; a loop's length fixes where
  // it wraps and has to be given.
  if (r.loop && r.lengthBeats <= 0) throw RecipeError("a loop needs a 'length' in beats");
  if (!j.contains("tracks") || !j["tracks"].is_array() || j["tracks"].empty())
    throw RecipeError("the recipe needs a list of tracks");
  for (const auto& t : j["tracks"]) r.tracks.push_back(ParseTrack(t));
  return r;
}

// ---------------------------------------------------------------- synthesis

// SplitMix64: small, fast and the same everywhere (std distributions differ between libraries).
struct Rng {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Keeps the top 53 bits, which a double holds exactly, and scales them to the range from -1 up
  // to but not including 1.
  double Bipolar() { return static_cast<double>(Next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }
};

// Band-limited step correction; keeps square and saw from sounding harsh at 22 kHz.
double PolyBlep(double t, double dt) {
  // t is the phase from 0 to 1 and dt its advance per sample. The result is nonzero only within
  // one sample of the wrap: it climbs from 0 to 1 just before it and from -1 back to 0 just after.
  // A saw jumping from 1 to -1 thus meets at 0 on both sides.
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

// Gives the level t seconds into a note held for `held` seconds. The release starts from whatever
// level the held part had reached, so a note let go during its attack does not jump: with attack
// 0.1 and held 0.05 it falls from 0.5. Decay and release follow a squared curve, so halfway
// through the release a quarter of that level is left.
double Envelope(const Track& tr, double t, double held) {
  auto on = [&](double u) {
    // With a zero attack this test fails for u = 0, which also avoids the division.
    if (u < tr.attack) return u / tr.attack;
    double d = u - tr.attack;
    if (tr.decay > 0 && d < tr.decay) {
      double k = 1.0 - d / tr.decay;
      return tr.sustain + (1.0 - tr.sustain) * k * k;
    }
    return tr.sustain;
  };
  if (t < held) return on(t);
  if (tr.release <= 0) return 0;
  double k = 1.0 - (t - held) / tr.release;
  return k > 0 ? on(held) * k * k : 0;
}

struct Buffer {
  std::vector<double> data;
  bool circular = false;
  void Add(int64_t i, double v) {
    auto n = static_cast<int64_t>(data.size());
    if (circular) {
      // The remainder keeps the sign of i, so a negative one needs a correction: with n = 100, 103
      // lands on 3 and -1 on 99. The buffer must not be empty; Render refuses a zero length before
      // making one.
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    data[static_cast<size_t>(i)] += v;
  }
};

void RenderVoice(const Track& tr, const Note& note, double pitch, double secondsPerBeat, Rng rng, Buffer& out) {
  const double held = note.beats * secondsPerBeat * tr.gate;
  const double total = held + tr.release;
  // The voice runs past its held part for the length of the release, so it may overlap later notes
  // or the end of the buffer, where Buffer::Add wraps or drops it.
  const auto count = static_cast<int64_t>(std::ceil(total * kSampleRate));
  const auto start = static_cast<int64_t>(std::llround(note.startBeat * secondsPerBeat * kSampleRate));
  const double slideTime = tr.slideTime > 0 ? tr.slideTime : held;
  // A glide written in the note replaces the track's slide; both are a distance in semitones from
  // the starting pitch.
  const double glide = note.glideTo ? *note.glideTo - pitch : tr.slide;
  std::vector<Partial> partials = tr.partials;
  if (partials.empty()) partials.push_back({1, 1});
  double norm = 0;
  for (const auto& p : partials) norm += std::abs(p.amp);
  std::vector<double> phase(partials.size(), 0.0);
  // Starting at 1 makes the first sample draw a noise value at once instead of holding the initial
  // 0.
  double noiseClock = 1.0, noiseValue = 0;
  // Dividing by the amplitude sum keeps added partials from raising the peak level; the fallback
  // of 1 avoids dividing by zero when the amplitudes are all 0.
  const double gain = tr.volume * note.velocity / (norm > 0 ? norm : 1);

  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The slide is linear in semitones and stays at its target once slideTime has passed.
    double semis = pitch + glide * std::min(t / slideTime, 1.0);
    if (tr.vibratoDepth > 0 && t > tr.vibratoDelay) {
      // Vibrato grows to full depth over 0.15 s so that the pitch does not jump when the delay
      // ends.
      double fadeIn = std::min((t - tr.vibratoDelay) / 0.15, 1.0);
      semis += tr.vibratoDepth * fadeIn * std::sin(kTwoPi * tr.vibratoRate * t);
    }
    // MIDI 69 is 440 Hz and each 12 semitones double it, so 81 gives 880 Hz.
    const double freq = 440.0 * std::pow(2.0, (semis - 69.0) / 12.0);
    double v = 0;
    if (tr.wave == Wave::Noise) {
      // Sample-and-hold noise: the note's pitch sets how bright it is.
      noiseClock += 2.0 * freq / kSampleRate;
      if (noiseClock >= 1.0) {
        noiseClock -= std::floor(noiseClock);
        noiseValue = rng.Bipolar();
      }
      v = noiseValue;
    } else {
      for (size_t k = 0; k < partials.size(); ++k) {
        // Capped at half a cycle per sample, the highest frequency the sample rate can carry.
        const double dt = std::min(freq * partials[k].ratio / kSampleRate, 0.5);
        const double ph = phase[k];
        double w = 0;
        switch (tr.wave) {
          case Wave::Sine: w = std::sin(kTwoPi * ph); break;
          case Wave::Triangle: w = 1.0 - 4.0 * std::abs(ph - 0.5); break;
          case Wave::Saw: w = 2.0 * ph - 1.0 - PolyBlep(ph, dt); break;
          case Wave::Square: {
            w = ph < tr.duty ? 1.0 : -1.0;
            w += PolyBlep(ph, dt);
            // Shifts the phase so that the falling edge sits at 0: with duty 0.25, phase 0.25
            // becomes 1.0 and wraps to 0. The sign is opposite to the rising edge's.
            w -= PolyBlep(std::fmod(ph + 1.0 - tr.duty, 1.0), dt);
            break;
          }
          case Wave::Noise: break;
        }
        v += partials[k].amp * w;
        // The phase is accumulated, not computed from t, so the wave stays continuous while glide
        // and vibrato change the frequency.
        phase[k] += dt;
        phase[k] -= std::floor(phase[k]);
      }
    }
    out.Add(start + i, v * gain * Envelope(tr, t, held));
  }
}

// One-pole filters. On a loop they run round twice so the state at the seam is the settled one.
void LowPass(Buffer& b, double cutoff) {
  const double a = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
  double y = 0;
  for (int pass = b.circular ? 0 : 1; pass < 2; ++pass)
    for (auto& x : b.data) {
      // Moves y a fraction of the way to the input; pass 0 only warms y up and writes nothing
      // back, and one-shot sounds skip it.
      y += a * (x - y);
      if (pass == 1) x = y;
    }
}

void HighPass(Buffer& b, double cutoff) {
  const double a = std::exp(-kTwoPi * cutoff / kSampleRate);
  double y = 0, prev = 0;
  for (int pass = b.circular ? 0 : 1; pass < 2; ++pass)
    for (auto& x : b.data) {
      // Saved before x is overwritten, because the next step needs the unfiltered sample.
      const double in = x;
      // Only changes in the input feed y; on a constant input it decays towards 0, which is what
      // removes DC.
      y = a * (y + in - prev);
      prev = in;
      if (pass == 1) x = y;
    }
}

void Echo(Buffer& b, double delaySeconds, double feedback, double mix) {
  const auto n = static_cast<int64_t>(b.data.size());
  // At least one sample, so an echo never reads the position being written.
  const auto d = std::max<int64_t>(1, std::llround(delaySeconds * kSampleRate));
  const std::vector<double> dry = b.data;
  std::vector<double> wet = dry;
  // On a loop the echo of the end lands on the start; a few rounds settle the feedback.
  const int rounds = b.circular ? 4 : 1;
  for (int r = 0; r < rounds; ++r)
    for (int64_t i = 0; i < n; ++i) {
      int64_t j = i - d;
      double back = 0;
      if (j >= 0) back = wet[static_cast<size_t>(j)];
      else if (b.circular) back = wet[static_cast<size_t>(((j % n) + n) % n)];
      // Reads wet, not dry, so echoes repeat: feedback 0.5 gives repeats at 0.5, 0.25, 0.125 of
      // the original.
      wet[static_cast<size_t>(i)] = dry[static_cast<size_t>(i)] + feedback * back;
    }
  for (int64_t i = 0; i < n; ++i) {
    auto k = static_cast<size_t>(i);
    // The difference is the echoes alone, so mix scales them and leaves the dry sound at full
    // level.
    b.data[k] = dry[k] + mix * (wet[k] - dry[k]);
  }
}

std::vector<int16_t> Render(const Recipe& r) {
  // Seconds per beat: tempo 120 gives 0.5.
  const double spb = 60.0 / r.tempo;
  double seconds = r.lengthBeats * spb;
  if (!r.loop) {
    double end = 0;
    for (const auto& t : r.tracks) {
      double tail = 0;
      if (t.echoFeedback > 0 && t.echoMix > 0) {
        // echoes until they fall below -50 dB
        double rounds = std::ceil(std::log(0.003) / std::log(t.echoFeedback));
        tail = std::min(rounds, 32.0) * t.echoBeats * spb;
      } else if (t.echoMix > 0) {
        tail = t.echoBeats * spb;
      }
      // Takes the maximum over the notes because a long early note can outlast the last one.
      for (const auto& n : t.notes)
        end = std::max(end, (n.startBeat + n.beats * t.gate) * spb + t.release + tail);
    }
    // An effect may give a length to cut its tail short; otherwise it lasts as long as its notes.
    if (r.lengthBeats <= 0) seconds = end;
  }
  // The negated test catches NaN as well as 0, the length left when a one-shot recipe has no
  // length and no notes but rests.
  if (!(seconds > 0) || seconds > kMaxSeconds) throw RecipeError("the sound is empty or too long");
  const auto length = static_cast<size_t>(std::llround(seconds * kSampleRate));
  if (length == 0) throw RecipeError("the sound is empty");

  std::vector<double> mix(length, 0.0);
  Rng seeder{r.seed};
  for (const auto& t : r.tracks) {
    Buffer b{std::vector<double>(length, 0.0), r.loop};
    // Every pitch draws a seed, whatever its waveform, so inserting a note changes the noise of
    // the voices after it.
    for (const auto& n : t.notes)
      for (double p : n.pitches) RenderVoice(t, n, p, spb, Rng{seeder.Next()}, b);
    if (t.lowpass > 0) LowPass(b, t.lowpass);
    if (t.highpass > 0) HighPass(b, t.highpass);
    if (t.echoMix > 0) Echo(b, t.echoBeats * spb, t.echoFeedback, t.echoMix);
    for (size_t i = 0; i < length; ++i) mix[i] += b.data[i];
  }
  Buffer master{std::move(mix), r.loop};
  HighPass(master, 18.0);  // square waves carry DC; a click-free loop needs it gone

  size_t used = length;
  if (!r.loop) {
    // Drop the silent tail, then fade the last few milliseconds so the end cannot click.
    double peak = 0;
    for (double v : master.data) peak = std::max(peak, std::abs(v));
    // A thousandth of the peak, or -60 dB.
    const double floor = peak * 0.001;
    while (used > 1 && std::abs(master.data[used - 1]) < floor) --used;
    // 110 samples, about 5 ms, or the whole sound if it is shorter.
    const size_t fade = std::min<size_t>(used, kSampleRate / 200);
    // i counts back from the end, so the last sample is multiplied by 0.
    for (size_t i = 0; i < fade; ++i) master.data[used - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  }
  double peak = 0;
  // Measured afresh because the fade may have lowered the loudest sample.
  for (size_t i = 0; i < used; ++i) peak = std::max(peak, std::abs(master.data[i]));
  // Silence gets scale 0 instead of a division by zero.
  const double scale = peak > 0 ? std::pow(10.0, r.peakDb / 20.0) / peak : 0;
  std::vector<int16_t> pcm(used);
  for (size_t i = 0; i < used; ++i) {
    double v = std::clamp(master.data[i] * scale, -1.0, 1.0) * 32767.0;
    pcm[i] = static_cast<int16_t>(std::lround(v));
  }
  return pcm;
}

// ---------------------------------------------------------------- output

void Put32(std::string& s, uint32_t v) {
  // Writes the lowest byte first by shifting, so the file's little-endian order does not depend on
  // the machine.
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

std::string WavBytes(const std::vector<int16_t>& pcm) {
  const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::string s = "RIFF";
  // The RIFF size leaves out its own 8-byte chunk header, so it is the 44-byte header less 8, plus
  // the data: one second gives 44100 + 36 = 44136.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, 1);  // mono
  Put32(s, kSampleRate);
  // Bytes per second, at two bytes a sample; the next two fields are bytes per frame and bits per
  // sample.
  Put32(s, kSampleRate * 2);
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  for (int16_t v : pcm) Put16(s, static_cast<uint16_t>(v));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: soundgen <recipe.json> <out.wav>\n";
    // Exit code 2 marks wrong usage, 1 a recipe that failed.
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw RecipeError("cannot read the recipe");
    nlohmann::json j = nlohmann::json::parse(in);
    std::vector<int16_t> pcm = Render(ParseRecipe(j));
    std::string bytes = WavBytes(pcm);
    // Written beside the target, since a rename cannot cross file systems.
    std::string tmp = std::string(argv[2]) + ".part";
    {
      // The inner block closes the stream, flushing its buffer, before the rename.
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      if (!out) throw RecipeError("cannot write the output");
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) throw RecipeError("cannot write the output");
    }
    // Replace in one step so a failed run never leaves a half-written sound behind.
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
      std::remove(tmp.c_str());
      throw RecipeError("cannot move the output into place");
    }
  } catch (const std::exception& e) {
    std::cerr << "soundgen: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
