#include "vision/cards/glyph_net.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tallowin {

namespace {

constexpr int kMaxLayer = 1024;

void PutU16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

int GetU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8;
}

}  // namespace

GlyphNet::GlyphNet(int inputs, int hidden, int outputs)
    : inputs_(inputs), hidden_(hidden), outputs_(outputs) {
  weights_.assign(OutputBias() + static_cast<std::size_t>(outputs), 0.0f);
}

std::vector<float> GlyphNet::Probabilities(std::span<const float> input) const {
  if (Empty() || input.size() != static_cast<std::size_t>(inputs_)) return {};
  std::vector<float> hidden(static_cast<std::size_t>(hidden_));
  for (int h = 0; h < hidden_; ++h) {
    const float* w = weights_.data() + static_cast<std::size_t>(h) * inputs_;
    float sum = weights_[HiddenBias() + h];
    for (int i = 0; i < inputs_; ++i) sum += w[i] * input[i];
    hidden[h] = std::max(0.0f, sum);
  }
  std::vector<float> out(static_cast<std::size_t>(outputs_));
  float top = -INFINITY;
  for (int o = 0; o < outputs_; ++o) {
    const float* w = weights_.data() + OutputWeights() + static_cast<std::size_t>(o) * hidden_;
    float sum = weights_[OutputBias() + o];
    for (int h = 0; h < hidden_; ++h) sum += w[h] * hidden[h];
    out[o] = sum;
    top = std::max(top, sum);
  }
  float total = 0;
  for (float& v : out) total += v = std::exp(v - top);
  for (float& v : out) v /= total;
  return out;
}

// Three sizes of two bytes each, then the weights as little-endian IEEE
// single floats.
void GlyphNet::Serialise(std::vector<std::uint8_t>& out) const {
  PutU16(out, inputs_);
  PutU16(out, hidden_);
  PutU16(out, outputs_);
  for (float w : weights_) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &w, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
}

bool GlyphNet::Parse(std::span<const std::uint8_t> bytes, std::size_t& at) {
  *this = GlyphNet();
  if (at > bytes.size() || bytes.size() - at < 6) return false;
  const int inputs = GetU16(bytes, at), hidden = GetU16(bytes, at + 2),
            outputs = GetU16(bytes, at + 4);
  if (inputs < 1 || hidden < 1 || outputs < 2 || inputs > kMaxLayer || hidden > kMaxLayer ||
      outputs > kMaxLayer)
    return false;
  GlyphNet net(inputs, hidden, outputs);
  const std::size_t count = net.weights_.size();
  if ((bytes.size() - at - 6) / 4 < count) return false;
  std::size_t from = at + 6;
  for (float& w : net.weights_) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t{bytes[from + i]} << (8 * i);
    std::memcpy(&w, &bits, sizeof w);
    if (!std::isfinite(w)) return false;
    from += 4;
  }
  at = from;
  *this = std::move(net);
  return true;
}

}  // namespace tallowin
