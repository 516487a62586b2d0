// make-chime FILE: writes the default start-up sound, a short two-note
// chime, as a 16-bit mono PCM WAV file. The same program always writes the
// same bytes, so the sound is made at build time instead of kept as a binary.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kSeconds = 0.4;

struct Note {
  double start;      // seconds
  double frequency;  // Hz
};
// A falling major third, G5 then E5: a doorbell's "ding-dong".
constexpr Note kNotes[] = {{0.0, 783.99}, {0.14, 659.26}};

// One bell-like note: a quick rise, an exponential ring-out, and two quiet
// overtones for colour.
double NoteAt(const Note& note, double t) {
  const double local = t - note.start;
  if (local < 0) return 0;
  const double rise = std::min(local / 0.004, 1.0);
  const double ring = std::exp(-local / 0.11);
  const double phase = 2 * std::numbers::pi * note.frequency * local;
  return rise * ring * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase));
}

std::vector<std::int16_t> Chime() {
  const int count = static_cast<int>(kSeconds * kRate);
  std::vector<double> mix(count);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    for (const Note& note : kNotes) mix[i] += NoteAt(note, t);
    // The last 30 ms fade to silence, so the end makes no click.
    const double left = (count - 1 - i) / static_cast<double>(kRate);
    mix[i] *= std::min(left / 0.03, 1.0);
  }
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  // Half of full scale: a gentle level, far from clipping.
  const double gain = peak > 0 ? 16384 / peak : 0;
  std::vector<std::int16_t> samples(count);
  for (int i = 0; i < count; ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * gain));
  return samples;
}

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::string Wav(const std::vector<std::int16_t>& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);         // format chunk size
  Put(out, 1, 2);          // PCM
  Put(out, 1, 2);          // mono
  Put(out, kRate, 4);      // samples per second
  Put(out, kRate * 2, 4);  // bytes per second
  Put(out, 2, 2);          // bytes per sample frame
  Put(out, 16, 2);         // bits per sample
  out += "data";
  Put(out, dataBytes, 4);
  for (std::int16_t s : samples) Put(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make-chime FILE.wav\n", stderr);
    return 2;
  }
  const std::string wav = Wav(Chime());
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(wav.data(), static_cast<std::streamsize>(wav.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "make-chime: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
